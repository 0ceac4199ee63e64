#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zavori
{
/** The program's one running instance for this user. The first start holds a lock file and
    listens on a named pipe beside it; a later start finds the lock taken, writes a byte into the
    pipe and leaves, and the first one is told on its message thread.

    The framework's own single-instance handling cannot do this on Linux: its lock is one file for
    the whole machine (so one user's program kept every other user's from starting) and its
    handover to the running instance is not implemented there.

    The files are "corvane-zavori.lock" and "corvane-zavori.pipe" in $XDG_RUNTIME_DIR (a folder
    only its user may enter), or in the home folder when that is not set. Nothing is read from
    the pipe but its bytes' arrival. Message thread only.

    Something else can stand where the lock file belongs: a folder, a symbolic link, a file of
    another user (one left by a start under sudo). Such a lock cannot be taken, and a start that
    went on without one would run beside the first on the same settings and account. So every
    start also takes a second lock that nothing in a folder can stand in the way of: a name in
    the kernel's abstract socket space, made of the user's id and the folder, which the kernel
    frees when the process ends however it ends. A start is the first only when it gets every
    lock it can reach. Other users may take such names too: a name another user holds is passed
    over for the next one of a short series, which every start walks in the same order. */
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

    /** A later start: tells the first one. Nothing happens when it cannot be reached. */
    void tellFirst() const;

    /** The first start: calls onAnotherStart on the message thread whenever a later start tells
        it. */
    void listen(std::function<void()> onAnotherStart);

    static juce::File defaultFolder();

private:
    enum class Lock
    {
        taken,       // this start holds it
        heldByOther, // a start of this user holds it
        unusable     // it cannot be had here (for the file, lockProblem says why)
    };

    Lock takeLockFile();
    Lock takeSocketLock(const juce::File& folder);
    void drainPipe();
    void dropProbes();

    juce::File lockFile, pipeFile;
    int lockHandle = -1;
    int socketHandle = -1;
    int pipeHandle = -1;
    bool first = true;
    juce::String lockProblem;
    std::function<void()> onAnotherStart;

    JUCE_DECLARE_NON_COPYABLE(RunningInstance)
};
} // namespace zavori
