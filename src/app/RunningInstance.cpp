#include "app/RunningInstance.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zavori
{
namespace
{
// How many abstract names a start tries before it gives up on the second lock: each one passed
// over is held by another user.
constexpr int socketNameTries = 8;

struct AbstractAddress
{
    sockaddr_un address {};
    socklen_t length = 0;

    explicit AbstractAddress(const std::string& name)
    {
        address.sun_family = AF_UNIX;
        // The leading NUL puts the name in the abstract space: no file, nothing to stand in its way.
        const auto size = std::min(name.size(), sizeof(address.sun_path) - 1);
        std::memcpy(address.sun_path + 1, name.data(), size);
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    }

    const sockaddr* get() const noexcept { return reinterpret_cast<const sockaddr*>(&address); }
};

enum class Holder
{
    thisUser,
    someoneElse
};

/** Who holds a name that is bound: the user the kernel noted when its holder began to listen. A
    start of ours listens as soon as it has bound, so a holder that does not answer after a few
    tries is not one of ours. */
Holder holderOf(const AbstractAddress& address)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (probe < 0)
            return Holder::someoneElse;
        if (::connect(probe, address.get(), address.length) == 0)
        {
            ucred peer {};
            socklen_t size = sizeof(peer);
            const bool known = ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
            ::close(probe);
            return known && peer.uid == ::getuid() ? Holder::thisUser : Holder::someoneElse;
        }
        const int error = errno;
        ::close(probe);
        if (error != ECONNREFUSED && error != EAGAIN)
            break;
        juce::Thread::sleep(20);
    }
    return Holder::someoneElse;
}

juce::String systemError(int error)
{
    return juce::String::fromUTF8(std::strerror(error));
}
} // namespace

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
    const auto fileLock = takeLockFile();
    if (fileLock == Lock::heldByOther)
    {
        first = false;
        return;
    }

    const auto socketLock = takeSocketLock(folder);
    first = socketLock != Lock::heldByOther;
    if (! first && lockHandle >= 0)
    {
        ::close(lockHandle);
        lockHandle = -1;
    }
    if (fileLock == Lock::unusable)
        lockProblem = "Lock file " + lockFile.getFullPathName() + " unusable (" + lockProblem + "): "
                      + (socketLock == Lock::unusable ? "no other lock could be had either, nothing keeps a second start away"
                                                       : "one instance kept through the abstract socket lock");
}

RunningInstance::~RunningInstance()
{
    if (pipeHandle >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback(pipeHandle);
        ::close(pipeHandle);
        ::unlink(pipeFile.getFullPathName().toRawUTF8());
    }
    if (socketHandle >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback(socketHandle);
        ::close(socketHandle);
    }
    if (lockHandle >= 0)
        ::close(lockHandle);
}

RunningInstance::Lock RunningInstance::takeLockFile()
{
    const auto path = lockFile.getFullPathName();
    const int handle = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (handle < 0)
    {
        const int error = errno;
        struct stat info {};
        const bool there = ::lstat(path.toRawUTF8(), &info) == 0;
        if (there && S_ISDIR(info.st_mode))
            lockProblem = "a folder stands in its place";
        else if (there && S_ISLNK(info.st_mode))
            lockProblem = "a symbolic link stands in its place";
        else if (there && info.st_uid != ::getuid())
            lockProblem = "it belongs to another user";
        else
            lockProblem = systemError(error);
        return Lock::unusable;
    }

    // A file that another user could open and lock would let that user keep every start away.
    struct stat info {};
    if (::fstat(handle, &info) != 0 || ! S_ISREG(info.st_mode) || info.st_uid != ::getuid())
    {
        lockProblem = S_ISREG(info.st_mode) ? "it belongs to another user" : "it is not a plain file";
        ::close(handle);
        return Lock::unusable;
    }

    // flock, not fcntl: a lock held through another open file of this process counts too.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        ::close(handle);
        if (error == EWOULDBLOCK)
            return Lock::heldByOther;
        lockProblem = "it cannot be locked: " + systemError(error);
        return Lock::unusable;
    }
    lockHandle = handle;
    return Lock::taken;
}

RunningInstance::Lock RunningInstance::takeSocketLock(const juce::File& folder)
{
    // One series of names per user and folder, so that the lock means what the lock file means.
    const auto series = "corvane-zavori/" + std::to_string(::getuid()) + "/"
                        + juce::String::toHexString(folder.getFullPathName().hashCode64()).toStdString() + "/";

    for (int index = 0; index < socketNameTries; ++index)
    {
        const AbstractAddress address(series + std::to_string(index));
        const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (handle < 0)
            return Lock::unusable;
        if (::bind(handle, address.get(), address.length) == 0)
        {
            if (::listen(handle, SOMAXCONN) != 0)
            {
                ::close(handle);
                return Lock::unusable;
            }
            socketHandle = handle;
            return Lock::taken;
        }
        const int error = errno;
        ::close(handle);
        if (error != EADDRINUSE)
            return Lock::unusable;
        if (holderOf(address) == Holder::thisUser)
            return Lock::heldByOther;
    }
    return Lock::unusable;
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

    // Later starts connect to the second lock to see whose it is; their connections are let go
    // at once, so that the queue never fills.
    if (socketHandle >= 0)
        juce::LinuxEventLoop::registerFdCallback(socketHandle, [this](int) { dropProbes(); });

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

void RunningInstance::dropProbes()
{
    for (;;)
    {
        const int connection = ::accept4(socketHandle, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return;
        ::close(connection);
    }
}
} // namespace zavori
