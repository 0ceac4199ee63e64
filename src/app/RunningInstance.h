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
    the pipe but its bytes' arrival. Message thread only. */
class RunningInstance
{
public:
    explicit RunningInstance(const juce::File& folder = defaultFolder());
    ~RunningInstance();

    /** This start holds the lock (also when the lock file cannot be made: then nothing stops a
        start). */
    bool isFirst() const noexcept { return first; }

    /** A later start: tells the first one. Nothing happens when it cannot be reached. */
    void tellFirst() const;

    /** The first start: calls onAnotherStart on the message thread whenever a later start tells
        it. */
    void listen(std::function<void()> onAnotherStart);

    static juce::File defaultFolder();

private:
    void drainPipe();

    juce::File lockFile, pipeFile;
    int lockHandle = -1;
    int pipeHandle = -1;
    bool first = true;
    std::function<void()> onAnotherStart;

    JUCE_DECLARE_NON_COPYABLE(RunningInstance)
};
} // namespace zavori
