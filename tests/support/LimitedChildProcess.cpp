/*
 * Forks and execs a program under optional address-space and CPU limits, with stdout, and
 * optionally stderr, on a pipe that readLine splits into lines. wait, or waitFor's polling, reaps
 * the child and stores its ending through recordEnding. After that, kill, sendSignal and the /proc
 * probes do nothing. The destructor kills and reaps a running child and closes the pipe.
 */
#include "support/LimitedChildProcess.h"
#include "support/MessageLoop.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace zavori::test
{
namespace
{
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the address-space limit is skipped, as the sanitizer reserves far more
// virtual memory than such a limit allows.
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif
} // namespace

bool LimitedChildProcess::underAddressSanitizer() noexcept
{
    return sanitized;
}

LimitedChildProcess::LimitedChildProcess(const juce::File& program, const juce::StringArray& arguments, Limits limits,
                                         const juce::StringPairArray& environment, ErrorOutput errors)
{
    // Everything the child needs is made before fork: between fork and exec only system calls.
    std::vector<std::string> texts { program.getFullPathName().toStdString() };
    for (const auto& a : arguments)
        texts.push_back(a.toStdString());
    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    // An inherited variable is kept unless environment names it, then every override is appended:
    // overriding LANG drops the parent's LANG. A variable without '=' is matched by its whole
    // text.
    for (char** v = environ; *v != nullptr; ++v)
    {
        const std::string variable(*v);
        const auto name = juce::String(variable.substr(0, variable.find('=')));
        if (! environment.getAllKeys().contains(name))
            variables.push_back(variable);
    }
    for (const auto& name : environment.getAllKeys())
        variables.push_back((name + "=" + environment[name]).toStdString());
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    rlimit space { (rlim_t) limits.addressSpaceBytes, (rlim_t) limits.addressSpaceBytes };
    // The hard CPU limit is one second above the soft one: Linux sends SIGXCPU at the soft limit
    // and SIGKILL at the hard, e.g. at 5 and 6 seconds. Limits of 0 are not applied.
    rlimit cpu { (rlim_t) limits.cpuSeconds, (rlim_t) limits.cpuSeconds + 1 };
    const bool limitSpace = limits.addressSpaceBytes > 0 && ! sanitized;

    int pipeEnds[2];
    // O_CLOEXEC closes both original ends in the child at execve; dup2's copies lack the flag, so
    // stdout and stderr survive.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;

    pid = ::fork();
    if (pid == 0)
    {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        if (errors == ErrorOutput::output)
            ::dup2(pipeEnds[1], STDERR_FILENO);
        if (limitSpace)
            ::setrlimit(RLIMIT_AS, &space);
        if (limits.cpuSeconds > 0)
            ::setrlimit(RLIMIT_CPU, &cpu);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent's write end is closed so read sees end of file once the child closes its copy.
    if (pid < 0)
        ::close(pipeEnds[0]);
    else
        output = pipeEnds[0];
}

LimitedChildProcess::~LimitedChildProcess()
{
    if (pid > 0 && ! ended)
    {
        kill();
        wait();
    }
    if (output >= 0)
        ::close(output);
}

bool LimitedChildProcess::readLine(juce::String& line)
{
    for (;;)
    {
        // Pending "a\nb" yields "a" and keeps "b"; text after the last newline at end of output is
        // never returned.
        if (const auto end = pending.find('\n'); end != std::string::npos)
        {
            line = juce::String::fromUTF8(pending.data(), (int) end);
            pending.erase(0, end + 1);
            return true;
        }
        if (output < 0)
            return false;
        char buffer[256];
        const auto got = ::read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        pending.append(buffer, (size_t) got);
    }
}

void LimitedChildProcess::kill()
{
    if (pid > 0 && ! ended)
        ::kill(pid, SIGKILL);
}

void LimitedChildProcess::sendSignal(int signalNumber)
{
    if (pid > 0 && ! ended)
        ::kill(pid, signalNumber);
}

bool LimitedChildProcess::hasSignalWaiting() const
{
    if (pid <= 0 || ended)
        return false;
    juce::StringArray lines;
    // ShdPnd is the hex mask of signals pending for the whole process.
    lines.addLines(juce::File("/proc/" + juce::String(pid) + "/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith("ShdPnd:"))
            return line.fromFirstOccurrenceOf(":", false, false).trim().getHexValue64() != 0;
    return false;
}

bool LimitedChildProcess::mainThreadSleeps() const
{
    if (pid <= 0 || ended)
        return false;
    const auto stat = juce::File("/proc/" + juce::String(pid) + "/task/" + juce::String(pid) + "/stat").loadFileAsString();
    // "pid (name) state ...": the name may hold spaces and parentheses of its own.
    return stat.fromLastOccurrenceOf(")", false, false).trimStart().startsWithChar('S');
}

void LimitedChildProcess::recordEnding(int status)
{
    ended = true;
    ending.exited = WIFEXITED(status);
    // Killed by a signal gives exitCode -1; a normal exit gives signal 0.
    ending.exitCode = ending.exited ? WEXITSTATUS(status) : -1;
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

LimitedChildProcess::Ending LimitedChildProcess::wait()
{
    if (pid <= 0 || ended)
        return ending;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    recordEnding(status);
    return ending;
}

std::optional<LimitedChildProcess::Ending> LimitedChildProcess::waitFor(int timeoutMs)
{
    const bool over = waitUntil([this] {
        int status = 0;
        if (pid > 0 && ! ended && ::waitpid(pid, &status, WNOHANG) == pid)
            recordEnding(status);
        // pid <= 0 counts as over at once, returning the stored ending.
        return pid <= 0 || ended;
    }, timeoutMs, 10);
    if (! over)
        return std::nullopt;
    return ending;
}
} // namespace zavori::test
