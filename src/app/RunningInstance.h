#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zavori
{
/** The program's one running instance for this user. The first start holds a lock file and a
    second lock (below), and listens for later starts; a later start finds the locks taken, tells
    the first one and waits for its answer.

    The framework's own single-instance handling cannot do this on Linux: its lock is one file for
    the whole machine (so one user's program kept every other user's from starting) and its
    handover to the running instance is not implemented there.

    The files are "corvane-zavori.lock" and "corvane-zavori.pipe" in $XDG_RUNTIME_DIR (a folder
    only its user may enter), or in the home folder when that is not set.

    Something else can stand where the lock file belongs: a folder, a symbolic link, a file of
    another user (one left by a start under sudo). Such a lock cannot be taken, and a start that
    went on without one would run beside the first on the same settings and account. So every
    start also takes a second lock that nothing in a folder can stand in the way of: a name in
    the kernel's abstract socket space, made of the user's id and the folder, which the kernel
    frees when the process ends however it ends. A start is the first only when it gets every
    lock it can reach. Other users may take such names too: a name another user holds is passed
    over for the next one of a short series, which every start walks in the same order.

    A later start talks with the first one over that socket: it sends a start, and a thread of the
    first one answers, whatever the first one's message thread is doing. The answer is "brought to
    the front" once the message thread has brought the window to the front, or "leaving" once the
    program's way out has begun (a quit signal, File > Exit, the close button): the message loop
    that would show the window may already have ended. After "leaving" the connection stays open
    until the first one has let go of its locks, so that its closing tells the later start that it
    may now be the first. A first one that took no socket lock is told through the pipe instead,
    without an answer.

    Threads: a first one is made, listens and is destroyed on the message thread, where
    onAnotherStart runs; a later start is used by one thread at a time. The "Running instance"
    thread of a first one that listens accepts and answers the later starts: it touches only its
    connections, the socket lock's handle (polled, never closed while it runs), its wake pipe, the
    message thread's notice pipe (written), the starts' counters (atomic) and programLog
    (writeWithin), and calls isLeaving, which must be safe on any thread. */
class RunningInstance
{
public:
    explicit RunningInstance(const juce::File& folder = defaultFolder());
    ~RunningInstance();

    /** This start holds the locks (also when none of them could be had: then nothing stops a
        start). */
    bool isFirst() const noexcept { return first; }

    /** A line for the log telling why the lock file could not be used and what stood in for
        it; empty when it was used. */
    const juce::String& lockFileProblem() const noexcept { return lockProblem; }

    /** What the first one made of a later start. */
    enum class Answer
    {
        broughtToFront, ///< its window came to the front
        handedOver,     ///< told, without an answer: through the pipe, or its window did not answer in time (it comes to the front once it does)
        leaving,        ///< its way out has begun: waitForFirstToEnd
        gone            ///< nothing answered: it has ended or is ending, or cannot be reached
    };

    /** A later start: tells the first one and waits up to answerLimitMs for its answer. Blocks:
        never on the message thread of the first one it tells (in the program, another
        process's). */
    Answer tellFirst(int answerLimitMs);

    /** After Answer::leaving: waits until the first one has let go of its locks, or the deadline
        has passed (false). */
    bool waitForFirstToEnd(std::chrono::steady_clock::time_point deadline);

    /** A later start: writes a byte into the first one's pipe, the way to a first one that took no
        socket lock. False when it cannot be reached that way either. */
    bool tellThroughPipe() const;

    /** The first start: calls onAnotherStart on the message thread whenever a later start tells
        it, unless isLeaving then says that the program's way out has begun: such a start is
        answered "leaving". isLeaving is read on any thread. */
    void listen(std::function<void()> onAnotherStart, std::function<bool()> isLeaving = {});

    static juce::File defaultFolder();

private:
    enum class Lock
    {
        taken,       // this start holds it
        heldByOther, // a start of this user holds it
        unusable     // it cannot be had here (for the file, lockProblem says why)
    };

    Lock takeLockFile();
    Lock takeSocketLock();

    /** A later start's connection, as the answering thread keeps it. */
    struct LaterStart
    {
        enum class Stage
        {
            unread,   // connected: a start, or another start probing whose lock this is
            passedOn, // a start, for the message thread to bring the window to the front for
            leaving   // a start answered "leaving", waiting for this one's end
        };

        int handle;
        Stage stage = Stage::unread;
        std::uint64_t number = 0; // of a start passed on, in startsPassedOn's count
    };

    int connectToFirst() const;
    bool lockFileWasLetGo() const;
    void serveStarts(int noticeHandle);
    bool leavingNow() const { return isLeaving && isLeaving(); }

    // The answering thread's.
    void answerStarts();
    bool answerPassedOnStarts();
    void readLaterStart(size_t index);
    void acceptLaterStarts();
    void answerLeaving(LaterStart& start);
    void dropLaterStart(size_t index);

    juce::File lockFile, pipeFile;
    std::string socketSeries;
    int lockHandle = -1;
    int socketHandle = -1;
    int pipeHandle = -1;
    bool first = true;
    bool listening = false;
    juce::String lockProblem;
    std::function<void()> onAnotherStart;
    std::function<bool()> isLeaving;

    // A later start's connection to the first one.
    int connection = -1;

    // The first one's answering thread, the pipes between it and the message thread, the starts
    // it has passed on and those the message thread has brought the window to the front for, and
    // the later starts' connections (the thread's; the destructor's once it has stopped).
    std::thread answerThread;
    int wakeRead = -1, wakeWrite = -1;
    int noticeRead = -1, noticeWrite = -1;
    std::atomic<bool> stopping { false };
    std::atomic<std::uint64_t> startsPassedOn { 0 };
    std::atomic<std::uint64_t> startsServed { 0 };
    std::vector<LaterStart> laterStarts;

    JUCE_DECLARE_NON_COPYABLE(RunningInstance)
};
} // namespace zavori
