#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <optional>

namespace zavori::test
{
/** A program the test starts as a child process, with limits the kernel enforces: an address
    space (a runaway allocation fails inside the child, never in the test) and processor time
    (a child that spins is killed with SIGXCPU). Its standard output comes back to the test line
    by line; its standard error goes where the test's goes, or with its output. The destructor kills a child that is
    still running and waits for it. */
class LimitedChildProcess
{
public:
    struct Limits
    {
        juce::int64 addressSpaceBytes = 0; ///< 0: no limit (also under AddressSanitizer, whose shadow memory needs terabytes)
        int cpuSeconds = 0;                ///< 0: no limit
    };

    struct Ending
    {
        bool exited = false;  ///< it returned from main or called exit
        int exitCode = -1;
        int signal = 0;       ///< the signal that ended it otherwise
    };

    /** Where the child's standard error goes. */
    enum class ErrorOutput
    {
        test,  ///< where the test's goes
        output ///< into its standard output, read with readLine
    };

    /** environment: variables set for the child on top of the test's own. */
    LimitedChildProcess(const juce::File& program, const juce::StringArray& arguments, Limits limits,
                        const juce::StringPairArray& environment = {}, ErrorOutput errors = ErrorOutput::test);
    ~LimitedChildProcess();
    LimitedChildProcess(const LimitedChildProcess&) = delete;
    LimitedChildProcess& operator=(const LimitedChildProcess&) = delete;

    /** Under AddressSanitizer a child's memory holds the sanitizer's own: its figures and
        address space limits say nothing of the program's. */
    static bool underAddressSanitizer() noexcept;

    bool started() const noexcept { return pid > 0; }

    pid_t processId() const noexcept { return pid; }

    /** Waits for the next line of the child's output; false once the output has ended. */
    bool readLine(juce::String& line);

    /** Sends SIGKILL. */
    void kill();

    /** Sends the signal to a child that is still running. */
    void sendSignal(int signalNumber);

    /** A signal sent to the child has not yet been taken by any of its threads. The kernel
        merges a second signal of one kind into the first while it waits, so a test that sends
        the same signal twice waits for this to turn false in between. */
    bool hasSignalWaiting() const;

    /** The child's main thread is asleep (state S: a program's message loop waiting for work),
        not running or waiting to run. */
    bool mainThreadSleeps() const;

    /** Waits for the child to end. */
    Ending wait();

    /** Waits up to timeoutMs for the child to end; nothing when it is still running. */
    std::optional<Ending> waitFor(int timeoutMs);

private:
    void recordEnding(int status);

    pid_t pid = -1;
    int output = -1;
    std::string pending;
    Ending ending;
    bool ended = false;
};
} // namespace zavori::test
