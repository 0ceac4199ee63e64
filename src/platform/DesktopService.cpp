#include "platform/DesktopService.h"

#include "platform/LogWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zavori
{
namespace
{
std::atomic<DesktopService*> installedService { nullptr };

void closeDescriptorsExcept(int keep, long openMax)
{
    // The started program may live long (a browser): it must not keep the unit's device or
    // our files open.
    if (keep > 3 && ::close_range(3, static_cast<unsigned>(keep - 1), 0) != 0)
        for (int fd = 3; fd < keep; ++fd) ::close(fd);
    const int from = keep >= 3 ? keep + 1 : 3;
    if (::close_range(static_cast<unsigned>(from), UINT_MAX, 0) != 0)
        for (long fd = from; fd < openMax; ++fd)
            if (fd != keep) ::close(static_cast<int>(fd));
}

/** Starts argv[0] (searched in PATH) with the given arguments in a new session and does not wait
    for it. True once the program has started. Only async-signal-safe calls run between fork and
    exec, since other threads may hold locks. */
bool launchDetached(const juce::StringArray& arguments)
{
    std::vector<std::string> storage;
    for (const auto& a : arguments)
        storage.emplace_back(a.toStdString());
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    long openMax = ::sysconf(_SC_OPEN_MAX);
    if (openMax < 0 || openMax > 65536)
        openMax = 65536;

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0)
    {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            closeDescriptorsExcept(pipeFds[1], openMax);
            ::execvp(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] auto written = ::write(pipeFds[1], &error, sizeof(error));
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }

    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    int execError = 0;
    ssize_t got;
    while ((got = ::read(pipeFds[0], &execError, sizeof(execError))) < 0 && errno == EINTR) {}
    ::close(pipeFds[0]);

    const bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return forked && got == 0;
}

bool openWithXdg(const juce::String& target)
{
    if (launchDetached({ "xdg-open", target }))
        return true;
    programLog.logPrintf("Cannot open %s", target);
    return false;
}
} // namespace

bool XdgDesktopService::openUrl(const juce::String& url)
{
    const bool allowed = url.startsWithIgnoreCase("http://") || url.startsWithIgnoreCase("https://")
                      || url.startsWithIgnoreCase("mailto:");
    if (!allowed)
    {
        programLog.logPrintf("Address refused: %s", url);
        return false;
    }
    return openWithXdg(url);
}

bool XdgDesktopService::openFile(const juce::File& file)
{
    return file.existsAsFile() && openWithXdg(file.getFullPathName());
}

bool XdgDesktopService::revealFile(const juce::File& file)
{
    if (file.isDirectory())
        return openWithXdg(file.getFullPathName());
    const auto folder = file.getParentDirectory();
    return file.exists() && folder.isDirectory() && openWithXdg(folder.getFullPathName());
}

DesktopService& getDesktopService()
{
    static XdgDesktopService xdg;
    auto* installed = installedService.load();
    return installed != nullptr ? *installed : xdg;
}

void setDesktopService(DesktopService* service)
{
    installedService.store(service);
}
} // namespace zavori
