#include "app/RunningInstance.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zavori
{
juce::File RunningInstance::defaultFolder()
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable("XDG_RUNTIME_DIR", {});
    if (runtime.startsWithChar('/') && juce::File(runtime).isDirectory())
        return juce::File(runtime);
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

RunningInstance::RunningInstance(const juce::File& folder)
    : lockFile(folder.getChildFile("corvane-zavori.lock")), pipeFile(folder.getChildFile("corvane-zavori.pipe"))
{
    lockHandle = ::open(lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockHandle < 0)
        return;
    // flock, not fcntl: a lock held through another open file of this process counts too.
    if (::flock(lockHandle, LOCK_EX | LOCK_NB) != 0)
    {
        first = errno != EWOULDBLOCK;
        ::close(lockHandle);
        lockHandle = -1;
    }
}

RunningInstance::~RunningInstance()
{
    if (pipeHandle >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback(pipeHandle);
        ::close(pipeHandle);
        ::unlink(pipeFile.getFullPathName().toRawUTF8());
    }
    if (lockHandle >= 0)
        ::close(lockHandle);
}

void RunningInstance::tellFirst() const
{
    // Only a pipe of this user is written to; a later start never blocks on it.
    const int handle = ::open(pipeFile.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (handle < 0)
        return;
    struct stat info {};
    if (::fstat(handle, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == ::getuid())
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(handle, &byte, 1);
    }
    ::close(handle);
}

void RunningInstance::listen(std::function<void()> callback)
{
    if (! first || pipeHandle >= 0)
        return;
    onAnotherStart = std::move(callback);

    // A pipe left by a start that ended without cleaning up is made afresh.
    const auto path = pipeFile.getFullPathName();
    ::unlink(path.toRawUTF8());
    if (::mkfifo(path.toRawUTF8(), 0600) != 0)
        return;
    // Open for writing too, so that the pipe never reads as closed between two later starts.
    pipeHandle = ::open(path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pipeHandle < 0)
        return;
    juce::LinuxEventLoop::registerFdCallback(pipeHandle, [this](int) { drainPipe(); });
}

void RunningInstance::drainPipe()
{
    char bytes[64];
    bool told = false;
    while (::read(pipeHandle, bytes, sizeof(bytes)) > 0)
        told = true;
    if (told && onAnotherStart)
        onAnotherStart();
}
} // namespace zavori
