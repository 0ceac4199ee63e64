#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unordered_set>
#include <vector>

namespace zavori
{
/** The program's one running instance for this user's data. The first start holds the locks
    and listens for later starts on a socket; a later start finds a lock taken, tells the first
    one over that socket and waits for its answer.

    The framework's own single-instance handling cannot do this on Linux: its lock is one file for
    the whole machine (so one user's program kept every other user's from starting) and its
    handover to the running instance is not implemented there.

    The lock that keeps the user's data to one program lies beside the settings
    (defaultSettingsFolder, "corvane-zavori.lock"): two programs on one settings file, account and
    preset folder would write over each other's, and nothing else tells two starts on the same
    data apart for certain ($XDG_RUNTIME_DIR set for one and not for the other, the runtime
    folder removed while the first runs). Such a start cannot reach the first through its own
    folder, and ends: the application says why. It is a lock only the user can take
    (UserLockFile): what stands in its place and cannot be trusted is replaced, and where that may
    not or cannot be done the start is refused (refusal()), since nothing else would keep the
    user's data to one program. Only a file system that locks nothing lets a start run without it.

    The socket "corvane-zavori.socket" lies in a folder that only this user may enter
    (defaultFolder), beside a lock of that folder's own ("corvane-zavori.lock" too). The folder is
    made with mode 0700 when missing, and used only when it is a real folder (not a link) owned by
    this user that others may not write in: the kernel then keeps every other user from reaching
    the socket, binding its name first or holding a lock, before anything is read. Others may not
    have put anything in such a folder, so one that they may enter is closed to them (mode 0700).
    A folder that is not so is not used; the start then runs without its locks and socket, and
    problem() says why.

    Something can stand where the private folder's lock file belongs: a folder, a symbolic link, a
    file of another user. Such a lock cannot be taken, so every start also locks that folder, which
    nothing in it can stand in the way of. A start is the first only when no other start holds
    any of the locks. A socket file left by a start that ended without removing it (a crash) is
    removed by the next first that holds a lock of that folder: nobody else listens there then.

    A later start sends a start, and a thread of the first one answers, whatever the first one's
    message thread is doing. The answer is "brought to the front" once the message thread has
    brought the window to the front, or "leaving" once the program's way out has begun (a quit
    signal, File > Exit, the close button): the message loop that would show the window may
    already have ended. After "leaving" the connection stays open until the first one has let go
    of its locks, so that its closing tells the later start that it may now be the first. A later
    start that has waited in vain for the window says so as it goes: the start is handed over, and
    logged as lost if the way out begins before the window has served it. One that goes without
    saying so waited for nothing, and nothing is lost. At the end, what the thread has not read (a
    kept start's last word, the connections still in the socket's queue once its name is gone) is
    read once without waiting: a start that stopped waiting is logged as lost wherever it waited.
    The log says once for each process that a start of it waits for this one to end, however
    often it comes.

    Other programs of this user may connect too. The thread keeps a bounded number of
    connections, lets go of one that has said nothing within the quiet limit (the oldest such one
    at once when it needs the room for another) and of one that sends anything but a start, and
    accepts a bounded number in each turn of its loop, so that it looks whether it is to stop
    between any two turns: no client can hold the program's way out, nor keep a start away. Once
    the way out has begun, a start that waits for the end gives up its room to a newcomer too (the
    one that has waited longest): it hears of an end too soon and comes again.

    Threads: a first one is made, listens and is destroyed on the message thread, where
    onAnotherStart runs; a later start is used by one thread at a time. The "Running instance"
    thread of a first one that listens accepts and answers the later starts: it touches only its
    connections, the socket's handle (polled, never closed while it runs), its wake pipe, the
    message thread's notice pipe (written), the starts' counters (atomic) and programLog
    (writeWithin; once the log has closed, the log file's end), and calls isLeaving, which must be
    safe on any thread. */
class RunningInstance
{
public:
    /** How long a connection may stay without saying anything. */
    static constexpr int defaultQuietLimitMs = 1000;

    /** folder: the private folder of the socket and its lock; settingsFolder: the folder of the
        settings, whose lock keeps the user's data to one program. Both are made when missing. */
    RunningInstance(const juce::File& folder, const juce::File& settingsFolder, int quietLimitMs = defaultQuietLimitMs);
    ~RunningInstance();

    /** This start holds the locks (also when none of them could be had: then nothing stops a
        start). */
    bool isFirst() const noexcept { return first; }

    /** One line for the log telling which lock or what of the socket could not be had or was
        replaced, and what that means; empty when everything could be had as it was. */
    const juce::String& problem() const noexcept { return problemLine; }

    /** Why this start may not run: the lock beside the settings could not be used, nor what
        stands in its place replaced. Empty when it may; such a start is never the first. */
    const juce::String& refusal() const noexcept { return refusalLine; }

    /** What the first one made of a later start. */
    enum class Answer
    {
        broughtToFront, ///< its window came to the front
        handedOver,     ///< its window did not answer in time: it comes to the front once it does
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

    /** The first start: calls onAnotherStart on the message thread whenever a later start tells
        it, unless isLeaving then says that the program's way out has begun: such a start is
        answered "leaving". isLeaving is read on any thread. */
    void listen(std::function<void()> onAnotherStart, std::function<bool()> isLeaving = {});

    /** $XDG_RUNTIME_DIR/corvane-zavori when $XDG_RUNTIME_DIR is a folder only this user may
        enter, else ~/.corvane-zavori. */
    static juce::File defaultFolder();

    /** The folder of the program's settings file ("Corvane Zavori" in the maker folder). */
    static juce::File defaultSettingsFolder();

    static constexpr const char* lockFileName = "corvane-zavori.lock";
    static constexpr const char* socketFileName = "corvane-zavori.socket";

private:
    enum class Lock
    {
        taken,       // this start holds it
        heldByOther, // a start of this user holds it
        unusable,    // it cannot be had here
        refused      // what stands in its place keeps this start from running
    };

    bool openFolder(juce::String& why);
    static Lock takeLockFile(int inFolder, int& locked, juce::String& why);
    Lock takeSettingsLock(const juce::File& settingsFolder, juce::String& why, juce::String& replaced);
    Lock takeFolderLock(juce::String& why);
    Lock bindSocket(bool holdsALock, juce::String& why);
    std::string socketPath() const;

    /** A later start's connection, as the answering thread keeps it. */
    struct LaterStart
    {
        enum class Stage
        {
            unread,   // connected, nothing said yet
            passedOn, // a start, for the message thread to bring the window to the front for
            leaving   // a start answered "leaving", waiting for this one's end
        };

        int handle;
        std::chrono::steady_clock::time_point quietUntil; // while unread
        Stage stage = Stage::unread;
        std::uint64_t number = 0; // of a start passed on, in startsPassedOn's count
        pid_t process = 0;        // that connected, when the kernel tells it
    };

    int connectToFirst() const;
    void serveStarts();
    bool leavingNow() const { return isLeaving && isLeaving(); }

    // The answering thread's.
    void answerStarts();
    bool answerPassedOnStarts();
    void dropQuietStarts(std::chrono::steady_clock::time_point now);
    void readLaterStart(size_t index);
    void passOn(LaterStart& start);
    void acceptLaterStarts();
    bool hasRoom() const;
    void makeRoom();
    void answerLeaving(LaterStart& start);
    void dropLaterStart(size_t index);
    void logTurn();
    void logStartsLostAtTheEnd();

    juce::File folder;
    const int quietLimitMs;
    int folderHandle = -1;
    int lockHandle = -1;
    int settingsLockHandle = -1;
    bool holdsFolderLock = false;
    int socketHandle = -1;
    bool first = true;
    bool listening = false;
    juce::String problemLine;
    juce::String refusalLine;
    juce::String narrowedFrom; // the private folder's mode, when this start closed it to others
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
    // The thread's: the last start passed on whose later start said it stopped waiting,
    // the last one logged as lost, whether the way out has begun, the processes whose starts the
    // log has said wait for the end (and whether this turn answered a start of another), and where
    // the log is.
    std::uint64_t lastHandedOver = 0;
    std::uint64_t lastLoggedLost = 0;
    bool wayOutBegun = false;
    std::unordered_set<pid_t> waitingProcesses;
    bool newWaiterThisTurn = false;
    juce::File logFolder;

    JUCE_DECLARE_NON_COPYABLE(RunningInstance)
};
} // namespace zavori
