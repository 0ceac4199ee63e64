#include "app/RunningInstance.h"

#include "platform/LogWriter.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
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

// What a later start and the first one say to each other, a byte each.
constexpr char startByte = 'S';
constexpr char broughtToFrontByte = 'F';
constexpr char leavingByte = 'L';

// How often the answering thread looks whether the way out has begun while the window has starts
// to serve: a quit signal's handler cannot wake it, and a message loop that has ended serves none.
constexpr int leavingCheckMs = 20;

// Later starts the first one keeps connections of at once; one more is let go at once (it tries
// again).
constexpr size_t connectionsKept = 64;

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

bool peerIsThisUser(int handle)
{
    ucred peer {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(handle, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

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
            const bool ours = peerIsThisUser(probe);
            ::close(probe);
            return ours ? Holder::thisUser : Holder::someoneElse;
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

bool makePipe(int& readEnd, int& writeEnd)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

void closeHandle(int& handle)
{
    if (handle >= 0)
        ::close(handle);
    handle = -1;
}

// A full pipe already holds a notice that has not been taken.
void writeByte(int handle)
{
    const char byte = 1;
    if (handle >= 0)
        [[maybe_unused]] const auto written = ::write(handle, &byte, 1);
}

bool drainBytes(int handle)
{
    char bytes[64];
    bool any = false;
    while (::read(handle, bytes, sizeof(bytes)) > 0)
        any = true;
    return any;
}

// A later start that has gone is no reason to end: no SIGPIPE.
bool sendByte(int handle, char byte)
{
    return ::send(handle, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
}

/** Waits until the handle can be read (a byte, its end, or an error on it): false when the
    deadline passed first. */
bool waitReadable(int handle, std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watched { handle, POLLIN, 0 };
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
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
    : lockFile(folder.getChildFile("corvane-zavori.lock")), pipeFile(folder.getChildFile("corvane-zavori.pipe")),
      // One series of names per user and folder, so that the lock means what the lock file means.
      socketSeries("corvane-zavori/" + std::to_string(::getuid()) + "/"
                   + juce::String::toHexString(folder.getFullPathName().hashCode64()).toStdString() + "/")
{
    const auto fileLock = takeLockFile();
    if (fileLock == Lock::heldByOther)
    {
        first = false;
        return;
    }

    const auto socketLock = takeSocketLock();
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
    if (answerThread.joinable())
    {
        stopping.store(true);
        writeByte(wakeWrite);
        answerThread.join();
    }
    if (noticeRead >= 0)
        juce::LinuxEventLoop::unregisterFdCallback(noticeRead);
    for (auto* handle : { &wakeRead, &wakeWrite, &noticeRead, &noticeWrite })
        closeHandle(*handle);
    if (pipeHandle >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback(pipeHandle);
        closeHandle(pipeHandle);
        ::unlink(pipeFile.getFullPathName().toRawUTF8());
    }
    closeHandle(socketHandle);
    closeHandle(lockHandle);
    // The later starts that wait for this one's end hear of it only now, with the locks free.
    for (const auto& start : laterStarts)
        ::close(start.handle);
    closeHandle(connection);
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

RunningInstance::Lock RunningInstance::takeSocketLock()
{
    for (int index = 0; index < socketNameTries; ++index)
    {
        const AbstractAddress address(socketSeries + std::to_string(index));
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

int RunningInstance::connectToFirst() const
{
    for (int index = 0; index < socketNameTries; ++index)
    {
        const AbstractAddress address(socketSeries + std::to_string(index));
        // A first one whose queue of connections is full has them taken soon.
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (handle < 0)
                return -1;
            if (::connect(handle, address.get(), address.length) == 0)
            {
                if (peerIsThisUser(handle))
                    return handle;
                ::close(handle);
                break;
            }
            const int error = errno;
            ::close(handle);
            if (error != EAGAIN)
                break;
            juce::Thread::sleep(20);
        }
    }
    return -1;
}

RunningInstance::Answer RunningInstance::tellFirst(int answerLimitMs)
{
    closeHandle(connection);
    connection = connectToFirst();
    // The pipe is for a first one that took no socket lock, not for one whose socket has just
    // gone with it: a pipe still open in a process that is ending would take the start and never
    // answer.
    if (connection < 0)
        return ! lockFileWasLetGo() && tellThroughPipe() ? Answer::handedOver : Answer::gone;
    if (! sendByte(connection, startByte))
        return Answer::gone;
    if (! waitReadable(connection, std::chrono::steady_clock::now() + std::chrono::milliseconds(answerLimitMs)))
    {
        // The first one has the start; its window takes it once it answers again.
        closeHandle(connection);
        return Answer::handedOver;
    }
    char answer = 0;
    if (::recv(connection, &answer, 1, 0) == 1)
    {
        if (answer == broughtToFrontByte)
            return Answer::broughtToFront;
        if (answer == leavingByte)
            return Answer::leaving;
    }
    return Answer::gone;
}

bool RunningInstance::lockFileWasLetGo() const
{
    const int handle = ::open(lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (handle < 0)
        return false;
    const bool free = ::flock(handle, LOCK_EX | LOCK_NB) == 0;
    ::close(handle); // and with it the lock just taken
    return free;
}

bool RunningInstance::waitForFirstToEnd(std::chrono::steady_clock::time_point deadline)
{
    return connection < 0 || waitReadable(connection, deadline);
}

bool RunningInstance::tellThroughPipe() const
{
    // Only a pipe of this user is written to; a later start never blocks on it.
    const int handle = ::open(pipeFile.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (handle < 0)
        return false;
    struct stat info {};
    bool told = false;
    if (::fstat(handle, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == ::getuid())
    {
        const char byte = 1;
        told = ::write(handle, &byte, 1) == 1 || errno == EAGAIN;
    }
    ::close(handle);
    return told;
}

void RunningInstance::listen(std::function<void()> callback, std::function<bool()> leaving)
{
    if (! first || listening)
        return;
    listening = true;
    onAnotherStart = std::move(callback);
    isLeaving = std::move(leaving);

    // Later starts talk with the thread over the second lock's socket; it hands them to the
    // message thread through the notice pipe.
    if (socketHandle >= 0 && makePipe(wakeRead, wakeWrite) && makePipe(noticeRead, noticeWrite))
    {
        juce::LinuxEventLoop::registerFdCallback(noticeRead, [this](int) { serveStarts(noticeRead); });
        answerThread = std::thread([this] { answerStarts(); });
    }

    // A pipe left by a start that ended without cleaning up is made afresh.
    const auto path = pipeFile.getFullPathName();
    ::unlink(path.toRawUTF8());
    if (::mkfifo(path.toRawUTF8(), 0600) != 0)
        return;
    // Open for writing too, so that the pipe never reads as closed between two later starts.
    pipeHandle = ::open(path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pipeHandle < 0)
        return;
    juce::LinuxEventLoop::registerFdCallback(pipeHandle, [this](int) { serveStarts(pipeHandle); });
}

void RunningInstance::serveStarts(int noticeHandle)
{
    if (! drainBytes(noticeHandle))
        return;
    // Read after the notices: every start counted by now is served by the window coming to the
    // front below.
    const auto passedOn = startsPassedOn.load();
    if (leavingNow())
        return; // the thread answers them "leaving"
    if (onAnotherStart)
        onAnotherStart();
    startsServed.store(passedOn);
    writeByte(wakeWrite);
}

void RunningInstance::answerStarts()
{
    juce::Thread::setCurrentThreadName("Running instance");
    while (! stopping.load())
    {
        const bool awaitingWindow = answerPassedOnStarts();
        std::vector<pollfd> watched { { wakeRead, POLLIN, 0 }, { socketHandle, POLLIN, 0 } };
        for (const auto& start : laterStarts)
            watched.push_back({ start.handle, POLLIN, 0 });
        if (::poll(watched.data(), watched.size(), awaitingWindow ? leavingCheckMs : -1) <= 0)
            continue;
        if (watched[0].revents != 0)
            drainBytes(wakeRead);
        // From the last: a start read to its end goes from the list.
        for (size_t i = laterStarts.size(); i-- > 0;)
            if (watched[i + 2].revents != 0)
                readLaterStart(i);
        if (watched[1].revents != 0)
            acceptLaterStarts();
    }
}

bool RunningInstance::answerPassedOnStarts()
{
    const bool leaving = leavingNow();
    const auto served = startsServed.load();
    bool awaitingWindow = false;
    for (size_t i = laterStarts.size(); i-- > 0;)
    {
        auto& start = laterStarts[i];
        if (start.stage != LaterStart::Stage::passedOn)
            continue;
        if (start.number <= served)
        {
            sendByte(start.handle, broughtToFrontByte);
            dropLaterStart(i);
        }
        else if (leaving)
            answerLeaving(start);
        else
            awaitingWindow = true;
    }
    return awaitingWindow;
}

void RunningInstance::readLaterStart(size_t index)
{
    auto& start = laterStarts[index];
    char byte = 0;
    const auto got = ::recv(start.handle, &byte, 1, MSG_DONTWAIT);
    if (got == 1 && start.stage == LaterStart::Stage::unread && byte == startByte)
    {
        if (leavingNow())
            answerLeaving(start);
        else
        {
            start.number = ++startsPassedOn;
            start.stage = LaterStart::Stage::passedOn;
            writeByte(noticeWrite);
        }
    }
    else if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
    {
        // Its end: a probe that has seen whose lock this is, or a start that stopped waiting (the
        // window still comes to the front for it).
        dropLaterStart(index);
    }
}

void RunningInstance::acceptLaterStarts()
{
    for (;;)
    {
        const int handle = ::accept4(socketHandle, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (handle < 0)
            return;
        // Anyone may connect to a name in the abstract space: only this user's starts are
        // listened to.
        if (! peerIsThisUser(handle) || laterStarts.size() >= connectionsKept)
            ::close(handle);
        else
            laterStarts.push_back({ handle });
    }
}

void RunningInstance::answerLeaving(LaterStart& start)
{
    sendByte(start.handle, leavingByte);
    start.stage = LaterStart::Stage::leaving;
    programLog.writeWithin("Another start of the program waits for this one to end", std::chrono::seconds(1));
}

void RunningInstance::dropLaterStart(size_t index)
{
    ::close(laterStarts[index].handle);
    laterStarts.erase(laterStarts.begin() + static_cast<std::ptrdiff_t>(index));
}
} // namespace zavori
