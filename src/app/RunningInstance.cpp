#include "app/RunningInstance.h"

#include "controller/ProgramFolders.h"
#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramLogFile.h"
#include "platform/UserLockFile.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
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
using Clock = std::chrono::steady_clock;

// What a later start and the first one say to each other, a byte each.
constexpr char startByte = 'S';
constexpr char broughtToFrontByte = 'F';
constexpr char leavingByte = 'L';
// A later start's last word when it stops waiting for the window's answer.
constexpr char handedOverByte = 'H';

// How often the answering thread looks whether the way out has begun while the window has starts
// to serve: a quit signal's handler cannot wake it, and a message loop that has ended serves none.
constexpr int leavingCheckMs = 20;

// Connections the first one keeps at once, and connections it accepts in one turn of its loop.
// When all it keeps are starts, the others wait in the socket's queue.
constexpr size_t connectionsKept = 64;
constexpr int acceptsPerTurn = 16;

// The processes the log remembers having said of that a start waits for the end: beyond them,
// a turn that answers a start "leaving" says it again.
constexpr size_t waitingProcessesRemembered = 1024;

// At the end, the connections read from the socket's queue, which can only shrink once its name
// is gone: the largest queue a socket may have.
constexpr int queueReadAtTheEnd = 4096;

struct SocketAddress
{
    sockaddr_un address {};
    socklen_t length = 0;

    explicit SocketAddress(const std::string& path)
    {
        address.sun_family = AF_UNIX;
        const auto size = std::min(path.size(), sizeof(address.sun_path) - 1);
        std::memcpy(address.sun_path, path.data(), size);
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + size + 1);
    }

    const sockaddr* get() const noexcept { return reinterpret_cast<const sockaddr*>(&address); }
};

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

/** What a start that stopped waiting for the answer has said: its start and its last word, or its
    last word alone when its start was read before. */
bool saysItStoppedWaiting(const char* bytes, ssize_t got, bool startRead)
{
    return got == (startRead ? 1 : 2) && bytes[got - 1] == handedOverByte && (startRead || bytes[0] == startByte);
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

/** The other end has closed, and everything it sent has been read. */
bool hasEnded(int handle)
{
    char byte = 0;
    return ::recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

/** Waits until the handle can be read (a byte, its end, or an error on it): false when the
    deadline passed first. */
bool waitReadable(int handle, Clock::time_point deadline)
{
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched { handle, POLLIN, 0 };
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

juce::String modeText(const struct stat& info)
{
    char mode[8];
    std::snprintf(mode, sizeof(mode), "%o", static_cast<unsigned>(info.st_mode & 0777));
    return mode;
}

/** Why a folder that is there is not one only this user may enter; empty when it is. */
juce::String whyNotPrivate(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return "it is a symbolic link";
    if (! S_ISDIR(info.st_mode))
        return "it is not a folder";
    if (info.st_uid != ::getuid())
        return "it belongs to another user";
    if ((info.st_mode & 022) != 0)
        return "others may write in it (mode " + modeText(info) + ")";
    if ((info.st_mode & 077) != 0)
        return "others may enter it (mode " + modeText(info) + ")";
    return {};
}

/** A folder of this user's that others may enter but not write in: nothing in it can be theirs,
    and closing it to them makes it private. */
bool othersMayOnlyEnter(const struct stat& info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 022) == 0 && (info.st_mode & 077) != 0;
}

bool isPrivateFolder(const juce::String& path)
{
    struct stat info {};
    return path.startsWithChar('/') && ::lstat(path.toRawUTF8(), &info) == 0 && whyNotPrivate(info).isEmpty();
}

/** A line from the answering thread. In the program's last moments the log file may have closed
    while the thread still answers: the line is then added to the file's end. */
void logFromThread(const juce::File& logFolder, const juce::String& line)
{
    programLog.writeWithin(line, std::chrono::seconds(1),
                           [&](const juce::String& text) { ProgramLogFile::appendLine(logFolder, text); });
}
} // namespace

juce::File RunningInstance::defaultFolder()
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable("XDG_RUNTIME_DIR", {});
    if (isPrivateFolder(runtime))
        return juce::File(runtime).getChildFile("corvane-zavori");
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".corvane-zavori");
}

juce::File RunningInstance::defaultSettingsFolder()
{
    return ProgramFolders::locate(getPlatformFolders().getMakerFolder()).programFolder;
}

RunningInstance::RunningInstance(const juce::File& lockFolder, const juce::File& settingsFolder, int quietLimit)
    : folder(lockFolder), quietLimitMs(quietLimit)
{
    juce::String folderProblem, settingsProblem, settingsReplaced, fileProblem, folderLockProblem, socketProblem;
    const auto settingsLock = takeSettingsLock(settingsFolder, settingsProblem, settingsReplaced);
    const auto settingsLockFile = settingsFolder.getChildFile(lockFileName).getFullPathName();
    if (settingsLock == Lock::refused)
    {
        first = false;
        refusalLine = "the lock file " + settingsLockFile + " beside the settings cannot be used (" + settingsProblem + ")";
        return;
    }
    const bool folderUsable = openFolder(folderProblem);
    auto fileLock = Lock::unusable, folderLock = Lock::unusable;
    if (folderUsable && settingsLock != Lock::heldByOther)
    {
        fileLock = takeLockFile(folderHandle, lockHandle, fileProblem);
        if (fileLock != Lock::heldByOther)
            folderLock = takeFolderLock(folderLockProblem);
    }
    // The socket's name is removed only under a lock of its folder: two starts never both
    // remove and bind it.
    const bool holdsAFolderLock = fileLock == Lock::taken || folderLock == Lock::taken;
    first = settingsLock != Lock::heldByOther && fileLock != Lock::heldByOther && folderLock != Lock::heldByOther
            && (! folderUsable || bindSocket(holdsAFolderLock, socketProblem) != Lock::heldByOther);
    if (! first)
    {
        // The folder stays open: the first is told through it.
        closeHandle(settingsLockHandle);
        closeHandle(lockHandle);
        if (holdsFolderLock)
            ::flock(folderHandle, LOCK_UN);
        holdsFolderLock = false;
        return;
    }

    juce::StringArray parts;
    if (settingsLock == Lock::unusable)
        parts.add("Lock file " + settingsLockFile + " beside the settings unusable (" + settingsProblem + ")");
    if (settingsReplaced.isNotEmpty())
        parts.add("Lock file " + settingsLockFile + " beside the settings replaced (" + settingsReplaced + ")");
    if (! folderUsable)
        parts.add("Folder " + folder.getFullPathName() + " unusable for the running program's lock and socket (" + folderProblem
                  + "): later starts cannot reach this one");
    if (folderUsable && fileLock == Lock::unusable)
        parts.add("Lock file " + folder.getChildFile(lockFileName).getFullPathName() + " unusable (" + fileProblem + ")");
    if (folderUsable && folderLock == Lock::unusable)
        parts.add("Folder " + folder.getFullPathName() + " cannot be locked (" + folderLockProblem + ")");
    if (socketProblem.isNotEmpty())
        parts.add("later starts cannot reach this one (" + socketProblem + ")");
    if (! parts.isEmpty())
        parts.add(settingsLock == Lock::taken ? "one instance kept through the lock beside the settings"
                  : fileLock == Lock::taken   ? "one instance kept through the lock file, among starts that use this folder only"
                  : folderLock == Lock::taken ? "one instance kept through the folder's lock, among starts that use this folder only"
                  : socketHandle >= 0         ? "only this one's socket keeps a second start away"
                                              : "nothing keeps a second start away");
    if (narrowedFrom.isNotEmpty())
        parts.insert(0, "Folder " + folder.getFullPathName() + " was open to others (mode " + narrowedFrom + "): closed to them");
    problemLine = parts.joinIntoString("; ");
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
    // The name goes first: a start that comes now finds nobody listening, and once the locks are
    // free it is the first.
    if (socketHandle >= 0)
        ::unlinkat(folderHandle, socketFileName, 0);
    if (listening)
        logStartsLostAtTheEnd();
    closeHandle(socketHandle);
    closeHandle(lockHandle);
    closeHandle(settingsLockHandle);
    closeHandle(folderHandle); // and with it the folder's lock
    // The later starts that wait for this one's end hear of it only now, with the locks free.
    for (const auto& start : laterStarts)
        ::close(start.handle);
    closeHandle(connection);
}

bool RunningInstance::openFolder(juce::String& why)
{
    const auto path = folder.getFullPathName();
    // Made only inside a folder of this user's: a start under sudo leaves nothing in the user's
    // own folders that the user's later starts could not use.
    struct stat info {};
    const bool parentIsOurs = ::lstat(folder.getParentDirectory().getFullPathName().toRawUTF8(), &info) == 0 && info.st_uid == ::getuid();
    if (parentIsOurs)
        ::mkdir(path.toRawUTF8(), 0700);

    folderHandle = ::open(path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderHandle < 0)
    {
        const int error = errno;
        if (::lstat(path.toRawUTF8(), &info) == 0)
            why = whyNotPrivate(info);
        else if (error == ENOENT && ! parentIsOurs)
            why = "it is missing, in a folder of another user's";
        if (why.isEmpty())
            why = systemError(error);
    }
    // Checked, and closed to others, on what was opened: nothing can be swapped in between.
    else if (::fstat(folderHandle, &info) != 0)
        why = systemError(errno);
    else if (othersMayOnlyEnter(info) && ::fchmod(folderHandle, 0700) == 0)
        narrowedFrom = modeText(info);
    else
        why = whyNotPrivate(info);
    if (why.isEmpty())
        return true;
    closeHandle(folderHandle);
    return false;
}

RunningInstance::Lock RunningInstance::takeSettingsLock(const juce::File& settingsFolder, juce::String& why, juce::String& replaced)
{
    if (const auto made = createFolderIfMissing(settingsFolder); made.failed())
    {
        why = made.getErrorMessage();
        return Lock::unusable;
    }
    const int handle = ::open(settingsFolder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
    {
        why = systemError(errno);
        return Lock::unusable;
    }
    const auto lock = UserLockFile::take(handle, lockFileName);
    ::close(handle);
    switch (lock.outcome)
    {
        case UserLockFile::Outcome::taken:
            settingsLockHandle = lock.handle;
            replaced = lock.note;
            return Lock::taken;
        case UserLockFile::Outcome::heldByOther:
            return Lock::heldByOther;
        case UserLockFile::Outcome::refused:
            why = lock.note;
            return Lock::refused;
        case UserLockFile::Outcome::unusable:
            break;
    }
    why = lock.note;
    return Lock::unusable;
}

RunningInstance::Lock RunningInstance::takeLockFile(int inFolder, int& locked, juce::String& why)
{
    const int handle = ::openat(inFolder, lockFileName, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (handle < 0)
    {
        const int error = errno;
        struct stat info {};
        const bool there = ::fstatat(inFolder, lockFileName, &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (there && S_ISDIR(info.st_mode))
            why = "a folder stands in its place";
        else if (there && S_ISLNK(info.st_mode))
            why = "a symbolic link stands in its place";
        else if (there && info.st_uid != ::getuid())
            why = "it belongs to another user";
        else
            why = systemError(error);
        return Lock::unusable;
    }

    // A file that another user could open and lock would let that user keep every start away.
    struct stat info {};
    if (::fstat(handle, &info) != 0 || ! S_ISREG(info.st_mode) || info.st_uid != ::getuid())
    {
        why = S_ISREG(info.st_mode) ? "it belongs to another user" : "it is not a plain file";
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
        why = "it cannot be locked: " + systemError(error);
        return Lock::unusable;
    }
    locked = handle;
    return Lock::taken;
}

RunningInstance::Lock RunningInstance::takeFolderLock(juce::String& why)
{
    if (::flock(folderHandle, LOCK_EX | LOCK_NB) == 0)
    {
        holdsFolderLock = true;
        return Lock::taken;
    }
    if (errno == EWOULDBLOCK)
        return Lock::heldByOther;
    why = systemError(errno);
    return Lock::unusable;
}

std::string RunningInstance::socketPath() const
{
    const auto path = folder.getChildFile(socketFileName).getFullPathName().toStdString();
    // A path too long for a socket's address is reached through the folder's open handle.
    if (path.size() < sizeof(sockaddr_un::sun_path))
        return path;
    return "/proc/self/fd/" + std::to_string(folderHandle) + "/" + socketFileName;
}

RunningInstance::Lock RunningInstance::bindSocket(bool holdsALock, juce::String& why)
{
    const SocketAddress address(socketPath());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (handle < 0)
        {
            why = systemError(errno);
            return Lock::unusable;
        }
        if (::bind(handle, address.get(), address.length) == 0)
        {
            if (::listen(handle, SOMAXCONN) != 0)
            {
                why = systemError(errno);
                ::close(handle);
                ::unlinkat(folderHandle, socketFileName, 0);
                return Lock::unusable;
            }
            socketHandle = handle;
            return Lock::taken;
        }
        const int error = errno;
        ::close(handle);
        if (error != EADDRINUSE)
        {
            why = systemError(error);
            return Lock::unusable;
        }
        // Only this user can have bound it. Someone who listens there is a first whose locks
        // this start could not see; a name nobody listens on is a crash's leftover, removed by
        // a start that holds a lock, so that two starts never both remove and bind it.
        const int probe = connectToFirst();
        if (probe >= 0)
        {
            ::close(probe);
            return Lock::heldByOther;
        }
        if (! holdsALock)
        {
            why = "a socket file that nobody listens on is in the way";
            return Lock::unusable;
        }
        if (::unlinkat(folderHandle, socketFileName, 0) != 0)
        {
            why = "something that cannot be removed stands in its place: " + systemError(errno);
            return Lock::unusable;
        }
    }
    why = "its place was taken again";
    return Lock::unusable;
}

int RunningInstance::connectToFirst() const
{
    if (folderHandle < 0)
        return -1;
    const SocketAddress address(socketPath());
    // A first one whose queue of connections is full takes them soon.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (handle < 0)
            return -1;
        if (::connect(handle, address.get(), address.length) == 0)
            return handle;
        const int error = errno;
        ::close(handle);
        if (error != EAGAIN)
            break;
        juce::Thread::sleep(20);
    }
    return -1;
}

RunningInstance::Answer RunningInstance::tellFirst(int answerLimitMs)
{
    closeHandle(connection);
    connection = connectToFirst();
    if (connection < 0 || ! sendByte(connection, startByte))
        return Answer::gone;
    if (! waitReadable(connection, Clock::now() + std::chrono::milliseconds(answerLimitMs)))
    {
        // The first one has the start; its window takes it once it answers again. Nobody waits
        // for that any more: should the first leave before, the start is lost, and it says so.
        sendByte(connection, handedOverByte);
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

bool RunningInstance::waitForFirstToEnd(Clock::time_point deadline)
{
    return connection < 0 || waitReadable(connection, deadline);
}

void RunningInstance::listen(std::function<void()> callback, std::function<bool()> leaving)
{
    if (! first || listening || socketHandle < 0)
        return;
    listening = true;
    onAnotherStart = std::move(callback);
    isLeaving = std::move(leaving);
    logFolder = getPlatformFolders().getLogFolder();

    // Later starts talk with the thread over the socket; it hands them to the message thread
    // through the notice pipe.
    if (makePipe(wakeRead, wakeWrite) && makePipe(noticeRead, noticeWrite))
    {
        juce::LinuxEventLoop::registerFdCallback(noticeRead, [this](int) { serveStarts(); });
        answerThread = std::thread([this] { answerStarts(); });
    }
}

void RunningInstance::serveStarts()
{
    if (! drainBytes(noticeRead))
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
    std::vector<pollfd> watched;
    while (! stopping.load())
    {
        const auto now = Clock::now();
        dropQuietStarts(now);
        const bool awaitingWindow = answerPassedOnStarts();
        logTurn();

        // The listening socket only while a connection can be taken: else it would stay ready.
        watched.assign({ { wakeRead, POLLIN, 0 }, { hasRoom() ? socketHandle : -1, POLLIN, 0 } });
        int waitMs = awaitingWindow ? leavingCheckMs : -1;
        for (const auto& start : laterStarts)
        {
            watched.push_back({ start.handle, POLLIN, 0 });
            if (start.stage != LaterStart::Stage::unread)
                continue;
            const auto left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(start.quietUntil - now).count());
            waitMs = waitMs < 0 ? left : std::min(waitMs, left);
        }
        if (::poll(watched.data(), watched.size(), waitMs) <= 0)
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
    // What the last turn read: the program is ending.
    answerPassedOnStarts();
    logTurn();
}

bool RunningInstance::answerPassedOnStarts()
{
    const bool leaving = leavingNow();
    wayOutBegun = wayOutBegun || leaving;
    const auto served = startsServed.load();
    // A start whose later start said it stopped waiting for the window: lost if the way out comes
    // first.
    bool awaitingWindow = lastHandedOver > std::max(served, lastLoggedLost);
    if (leaving && awaitingWindow)
    {
        logFromThread(logFolder, "A start handed to this Zavori while its window did not answer is lost: the program is leaving");
        lastLoggedLost = lastHandedOver;
        awaitingWindow = false;
    }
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

void RunningInstance::dropQuietStarts(Clock::time_point now)
{
    for (size_t i = laterStarts.size(); i-- > 0;)
        if (laterStarts[i].stage == LaterStart::Stage::unread && laterStarts[i].quietUntil <= now)
            dropLaterStart(i);
}

void RunningInstance::readLaterStart(size_t index)
{
    auto& start = laterStarts[index];
    // A start says one byte and then waits for the answer; one that stops waiting says a second
    // byte as it goes, which may be read with the first when this one could not read in time.
    // Anything more, or anything else, is not a start.
    char bytes[16];
    const auto got = ::recv(start.handle, bytes, sizeof(bytes), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    const bool saysStart = got >= 1 && bytes[0] == startByte && start.stage == LaterStart::Stage::unread;
    const auto rest = got - (saysStart ? 1 : 0);
    if (saysStart && rest == 0 && ! hasEnded(start.handle))
    {
        if (leavingNow())
            answerLeaving(start);
        else
            passOn(start);
        return;
    }
    if (rest == 1 && bytes[got - 1] == handedOverByte && (saysStart || start.stage == LaterStart::Stage::passedOn))
    {
        if (saysStart)
            passOn(start);
        lastHandedOver = std::max(lastHandedOver, start.number);
    }
    // Its end (a start that had its answer, that stopped waiting, or that went without waiting:
    // nothing waits for the window then), or a client that is not a start.
    dropLaterStart(index);
}

void RunningInstance::passOn(LaterStart& start)
{
    start.number = ++startsPassedOn;
    start.stage = LaterStart::Stage::passedOn;
    writeByte(noticeWrite);
}

bool RunningInstance::hasRoom() const
{
    if (laterStarts.size() < connectionsKept)
        return true;
    return std::any_of(laterStarts.begin(), laterStarts.end(), [this](const LaterStart& start) {
        return start.stage == LaterStart::Stage::unread || (wayOutBegun && start.stage == LaterStart::Stage::leaving);
    });
}

void RunningInstance::makeRoom()
{
    // The room goes to the newcomer: of the connections that have said nothing yet, the one that
    // has waited longest is let go; once the way out has begun, else the start that has waited
    // longest for the end (they are kept in the order they came).
    auto chosen = laterStarts.end();
    for (auto start = laterStarts.begin(); start != laterStarts.end(); ++start)
        if (start->stage == LaterStart::Stage::unread && (chosen == laterStarts.end() || start->quietUntil < chosen->quietUntil))
            chosen = start;
    if (chosen == laterStarts.end() && wayOutBegun)
        chosen = std::find_if(laterStarts.begin(), laterStarts.end(), [](const LaterStart& start) { return start.stage == LaterStart::Stage::leaving; });
    if (chosen != laterStarts.end())
        dropLaterStart(static_cast<size_t>(chosen - laterStarts.begin()));
}

void RunningInstance::acceptLaterStarts()
{
    for (int taken = 0; taken < acceptsPerTurn && hasRoom(); ++taken)
    {
        const int handle = ::accept4(socketHandle, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (handle < 0)
            return;
        if (laterStarts.size() >= connectionsKept)
            makeRoom();
        LaterStart start { handle, Clock::now() + std::chrono::milliseconds(quietLimitMs) };
        ucred peer {};
        socklen_t size = sizeof(peer);
        if (::getsockopt(handle, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
            start.process = peer.pid;
        laterStarts.push_back(start);
        // A start has sent its byte as it connected: read at once, before another could take
        // its room.
        readLaterStart(laterStarts.size() - 1);
    }
}

void RunningInstance::answerLeaving(LaterStart& start)
{
    sendByte(start.handle, leavingByte);
    start.stage = LaterStart::Stage::leaving;
    wayOutBegun = true;
    // A process whose start comes again (let go for room, or a client's over and over) is told
    // of once.
    if (start.process == 0 || waitingProcesses.size() >= waitingProcessesRemembered || waitingProcesses.insert(start.process).second)
        newWaiterThisTurn = true;
}

void RunningInstance::dropLaterStart(size_t index)
{
    ::close(laterStarts[index].handle);
    laterStarts.erase(laterStarts.begin() + static_cast<std::ptrdiff_t>(index));
}

void RunningInstance::logTurn()
{
    // One line a turn, however many starts came in it: a log that hangs costs a turn at most
    // one wait.
    if (newWaiterThisTurn)
        logFromThread(logFolder, "Another start of the program waits for this one to end");
    newWaiterThisTurn = false;
}

void RunningInstance::logStartsLostAtTheEnd()
{
    // Nothing waits here: every read is of what has come already.
    const auto served = startsServed.load();
    bool lost = lastHandedOver > std::max(served, lastLoggedLost);
    char bytes[16];
    for (const auto& start : laterStarts)
    {
        if (start.stage == LaterStart::Stage::leaving)
            continue; // it waits for the end, and starts after it
        const bool startRead = start.stage == LaterStart::Stage::passedOn;
        const auto got = ::recv(start.handle, bytes, sizeof(bytes), MSG_DONTWAIT);
        if (saysItStoppedWaiting(bytes, got, startRead) && (! startRead || start.number > served))
            lost = true;
    }
    // A start still waiting there hears of the end now and comes again: once the locks are free,
    // it is the first.
    for (int taken = 0; taken < queueReadAtTheEnd; ++taken)
    {
        const int handle = ::accept4(socketHandle, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (handle < 0)
            break;
        lost = saysItStoppedWaiting(bytes, ::recv(handle, bytes, sizeof(bytes), MSG_DONTWAIT), false) || lost;
        ::close(handle);
    }
    if (lost)
        logFromThread(logFolder, "A start handed to this Zavori while its window did not answer is lost: the program is leaving");
}
} // namespace zavori
