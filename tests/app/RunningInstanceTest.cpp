#include "AssembledProgram.h"
#include "ProgramInAHome.h"

#include "app/RunningInstance.h"
#include "controller/ProgramFolders.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramLogFile.h"
#include "platform/QuitSignals.h"
#include "support/LimitedChildProcess.h"
#include "support/TestHttpServer.h"
#include "support/UnixSockets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zavori
{
namespace
{
/** A later start tells the first on a thread of its own: the first's window answers on this,
    the message thread, which runs meanwhile. */
RunningInstance::Answer tellWhileTheLoopRuns(RunningInstance& later, int answerLimitMs = 20000)
{
    auto answer = std::async(std::launch::async, [&] { return later.tellFirst(answerLimitMs); });
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, answerLimitMs + 10000));
    return answer.get();
}

/** Settings of a start's own, which no other start uses: only the private folder's locks keep
    such a start from being the first. */
juce::File settingsOfItsOwn()
{
    static const test::TemporaryFolder settings;
    static int made = 0;
    return settings.file("settings " + juce::String(++made));
}

/** A later start of this user, told while the loop runs: the first, whose onAnotherStart counts
    in told, brought its window to the front for it. */
void expectALaterStartIsAnswered(const juce::File& folder, const int& told, const juce::File& settings = settingsOfItsOwn())
{
    const int before = told;
    RunningInstance later(folder, settings);
    EXPECT_FALSE(later.isFirst());
    EXPECT_EQ(tellWhileTheLoopRuns(later), RunningInstance::Answer::broughtToFront);
    EXPECT_EQ(told, before + 1);
}

/** The folder of the locks and the socket in a home of the test's, made as the program makes it. */
juce::File privateFolder(const test::TemporaryFolder& home)
{
    const auto folder = home.file("corvane-zavori");
    folder.createDirectory();
    ::chmod(folder.getFullPathName().toRawUTF8(), 0700);
    return folder;
}

// Another user, for the clients that must not reach this user's program.
constexpr int nobody = 65534;
constexpr const char* onlyTheSuperuserBecomesAnother = "only the superuser can run a client as another user (nobody) here";

/** A process's or thread's state as /proc shows it ('R' running, 'S' asleep, 'T' stopped, ...). */
char processState(pid_t pid, pid_t thread = 0)
{
    const auto path = "/proc/" + juce::String(pid) + (thread != 0 ? "/task/" + juce::String(thread) : juce::String()) + "/stat";
    // "pid (name) state ...": the name may hold spaces and parentheses of its own.
    const auto state = juce::File(path).loadFileAsString().fromLastOccurrenceOf(")", false, false).trimStart();
    return state.isEmpty() ? '?' : static_cast<char>(state[0]);
}

/** probe_channel_client (tests/probes/app/channel_client.cpp) at work on a channel's names, as
    this user or as another one; its lines are collected as they come. */
class ChannelClient
{
public:
    explicit ChannelClient(juce::StringArray arguments, int asUser = -1)
    {
        if (asUser >= 0)
            arguments.insert(0, "--user=" + juce::String(asUser));
        child = std::make_unique<test::LimitedChildProcess>(test::probeProgram("channel_client"), arguments,
                                                            test::LimitedChildProcess::Limits());
        reader = std::thread([this] {
            juce::String line;
            while (child->readLine(line))
            {
                const std::lock_guard<std::mutex> guard(mutex);
                lines.add(line);
            }
        });
    }

    ~ChannelClient()
    {
        child->kill();
        reader.join();
    }

    bool said(const juce::String& start) const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        for (const auto& line : lines)
            if (line.startsWith(start))
                return true;
        return false;
    }

    /** Waits until it has said a line starting so (or has ended without). */
    bool says(const juce::String& start)
    {
        return test::waitUntil([&] { return said(start) || ! running(); }, 60000, 5) && said(start);
    }

    juce::String everything() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return lines.joinIntoString("\n");
    }

    bool running() { return ! child->waitFor(0).has_value(); }

    /** Stops it where it stands (SIGSTOP) and waits until it has stopped: it makes no further
        connection until it goes on. */
    bool pause()
    {
        child->sendSignal(SIGSTOP);
        return test::waitUntil([&] { return processState(child->processId()) == 'T'; }, 60000, 1);
    }

    void goOn() { child->sendSignal(SIGCONT); }

private:
    std::unique_ptr<test::LimitedChildProcess> child;
    std::thread reader;
    mutable std::mutex mutex;
    juce::StringArray lines;
};

juce::StringArray withMode(const char* mode, const juce::StringArray& names)
{
    juce::StringArray arguments;
    arguments.addTokens(mode, " ", {});
    arguments.addArray(names);
    return arguments;
}

/** The names this process listens on that it did not listen on before. */
juce::StringArray namesSince(const juce::StringArray& before)
{
    juce::StringArray names;
    for (const auto& name : test::listeningSocketNames(::getpid()))
        if (! before.contains(name))
            names.add(name);
    return names;
}

/** Holds a first's answering thread where it looks whether the program is leaving (it never
    is): once asked, at its next look, until let go. Meanwhile the thread takes nothing. */
class HeldLook
{
public:
    /** For listen: the look that holds. It shares what it holds on with this object, so that it
        may outlive it. */
    std::function<bool()> isLeaving() const
    {
        return [state = state] {
            std::unique_lock<std::mutex> lock(state->mutex);
            if (state->asked)
            {
                state->asked = false;
                state->holding = true;
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return state->letGo; });
            }
            return false;
        };
    }

    /** Asks for the thread to be held at its next look, calls makeALook (something that has the
        thread look again), and waits until it is held. */
    bool hold(const std::function<void()>& makeALook)
    {
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->asked = true;
        }
        makeALook();
        std::unique_lock<std::mutex> lock(state->mutex);
        return state->changed.wait_for(lock, std::chrono::seconds(60), [&] { return state->holding; });
    }

    /** For good: no look is held from now on. */
    void letGo()
    {
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->asked = false;
        state->letGo = true;
        state->changed.notify_all();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool asked = false, holding = false, letGo = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

/** A first one in a home of the test's, listening (onAnotherStart counts in told; look can hold
    its answering thread), and the names it listens on. */
struct ListeningFirst
{
    explicit ListeningFirst(int quietLimitMs = RunningInstance::defaultQuietLimitMs)
    {
        const auto before = test::listeningSocketNames(::getpid());
        first = std::make_unique<RunningInstance>(folder, settingsOfItsOwn(), quietLimitMs);
        first->listen([this] { ++told; }, look.isLeaving());
        names = namesSince(before);
    }

    // A first whose thread is held would wait for it without end.
    ~ListeningFirst() { look.letGo(); }

    test::TemporaryFolder home;
    juce::File folder = home.file("corvane-zavori");
    HeldLook look;
    std::unique_ptr<RunningInstance> first;
    juce::StringArray names;
    int told = 0;
};

/** Connections made to a socket file and left in its queue: all but the last closed at once (the
    listener still finds them there), the last kept open to tell what became of it. */
class QueuedConnections
{
public:
    QueuedConnections(const juce::String& path, int count)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copyToUTF8(address.sun_path, sizeof(address.sun_path));
        for (int i = 0; i < count; ++i)
        {
            const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (handle < 0 || ::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            {
                if (handle >= 0)
                    ::close(handle);
                return;
            }
            ++made;
            if (i + 1 < count)
                ::close(handle);
            else
                last = handle;
        }
    }

    ~QueuedConnections()
    {
        if (last >= 0)
            ::close(last);
    }

    int count() const noexcept { return made; }

    enum class Fate
    {
        waiting, ///< nothing has happened to it yet
        taken,   ///< the listener took it and has closed it since
        refused  ///< the listener closed before it took it
    };

    Fate lastOne()
    {
        // The kernel tells of a reset once: the first answer other than waiting is kept.
        char byte = 0;
        const auto got = ::recv(last, &byte, 1, MSG_DONTWAIT);
        if (fate == Fate::waiting && got == 0)
            fate = Fate::taken;
        else if (fate == Fate::waiting && got < 0 && errno == ECONNRESET)
            fate = Fate::refused;
        return fate;
    }

private:
    int made = 0;
    int last = -1;
    Fate fate = Fate::waiting;
};
} // namespace

TEST(RunningInstance, ALaterStartTellsTheFirstWhichBringsItsWindowToTheFront)
{
    test::AssembledProgram shell;
    test::TemporaryFolder home;
    const auto folder = home.file("corvane-zavori");
    auto first = std::make_unique<RunningInstance>(folder, settingsOfItsOwn());
    ASSERT_TRUE(first->isFirst());
    int told = 0;
    first->listen([&] {
        ++told;
        shell.window().bringToFront();
    });

    shell.window().setMinimised(true);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return shell.window().isMinimised(); }, 20000));

    for (int start = 1; start <= 2; ++start)
    {
        RunningInstance later(folder, settingsOfItsOwn());
        EXPECT_FALSE(later.isFirst());
        EXPECT_EQ(tellWhileTheLoopRuns(later), RunningInstance::Answer::broughtToFront) << "start " << start;
        EXPECT_EQ(told, start);
    }
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return ! shell.window().isMinimised(); }, 20000));
    EXPECT_TRUE(shell.window().isVisible());

    // A start that is not the first tells nobody by listening; once the first has ended, the
    // next start is the first, and a start finding no one to tell hears that it has gone.
    RunningInstance notFirst(folder, settingsOfItsOwn());
    notFirst.listen([&] { ADD_FAILURE() << "not the first"; });
    first.reset();
    EXPECT_FALSE(folder.getChildFile(RunningInstance::socketFileName).exists());
    EXPECT_EQ(notFirst.tellFirst(20000), RunningInstance::Answer::gone);
    RunningInstance next(folder, settingsOfItsOwn());
    EXPECT_TRUE(next.isFirst());
}

// The socket file a first one left behind (a crash, a kill) is in the way of the next first's:
// the next first removes it and listens, and later starts reach that one; also when the lock file
// cannot be used, and when the folder's path is too long for a socket's address.
TEST(RunningInstance, AFirstListensWhereAnEndedOneLeftItsSocket)
{
    struct Case
    {
        const char* what;
        juce::String folder;
        bool lockFileBlocked;
    };
    const Case cases[] = {
        { "as it is", "corvane-zavori", false },
        { "a folder in the lock file's place", "corvane-zavori", true },
        { "a long path", juce::String::repeatedString("a long folder name/", 6) + "corvane-zavori", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        test::TemporaryFolder home;
        const auto folder = home.file(c.folder);
        ASSERT_TRUE(folder.getParentDirectory().createDirectory());
        if (c.lockFileBlocked)
        {
            ASSERT_TRUE(privateFolder(home).getChildFile(RunningInstance::lockFileName).createDirectory());
        }
        const auto socket = folder.getChildFile(RunningInstance::socketFileName);
        {
            // What a crash leaves: the socket file, with nobody listening on it.
            RunningInstance crashed(folder, settingsOfItsOwn());
            ASSERT_TRUE(crashed.isFirst());
            ASSERT_TRUE(socket.exists());
            ASSERT_TRUE(socket.moveFileTo(home.file("kept")));
        }
        ASSERT_TRUE(home.file("kept").moveFileTo(socket));

        RunningInstance first(folder, settingsOfItsOwn());
        ASSERT_TRUE(first.isFirst());
        EXPECT_FALSE(first.problem().contains("later starts cannot reach")) << first.problem();
        int told = 0;
        first.listen([&] { ++told; });
        expectALaterStartIsAnswered(folder, told);
    }
}

// A start told while the first's way out begins is answered "leaving", whatever the message
// thread does: the window is not brought to the front, and the later start learns of the first's
// end once its locks are free. The first answers so for as long as it exists, and says so in the
// log also once the log file has closed (the program's last moments).
TEST(RunningInstance, ALaterStartHearsThatTheFirstIsLeavingAndWhenItHasEnded)
{
    ASSERT_EQ(juce::Logger::getCurrentLogger(), nullptr) << "the log file is open";
    test::ScopedXdgHome xdg;
    const auto log = getPlatformFolders().getLogFolder().getChildFile(ProgramLogFile::fileName);
    test::TemporaryFolder home;
    const auto folder = home.file("corvane-zavori");
    auto first = std::make_unique<RunningInstance>(folder, settingsOfItsOwn());
    ASSERT_TRUE(first->isFirst());
    // The way out begins as the window comes to serve the start: at the first look from the
    // message thread. The start has been handed to the window; nothing will serve it there.
    std::atomic<bool> leaving { false };
    const auto leavingOnceTheWindowLooks = [&] {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            leaving = true;
        return leaving.load();
    };
    int told = 0;
    first->listen([&] { ++told; }, leavingOnceTheWindowLooks);

    RunningInstance before(folder, settingsOfItsOwn());
    EXPECT_EQ(tellWhileTheLoopRuns(before), RunningInstance::Answer::leaving);
    ASSERT_TRUE(leaving);

    // Told once the way out has begun.
    RunningInstance after(folder, settingsOfItsOwn());
    EXPECT_EQ(after.tellFirst(20000), RunningInstance::Answer::leaving);
    EXPECT_FALSE(after.waitForFirstToEnd(std::chrono::steady_clock::now()));

    ASSERT_TRUE(test::deliverPostedMessages());
    EXPECT_EQ(told, 0);
    first.reset();
    for (auto* later : { &before, &after })
        EXPECT_TRUE(later->waitForFirstToEnd(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    EXPECT_TRUE(RunningInstance(folder, settingsOfItsOwn()).isFirst());
    EXPECT_TRUE(log.loadFileAsString().contains("Another start of the program waits for this one to end")) << log.loadFileAsString();
}

namespace
{
/** What stands where the folder of the locks and the socket belongs, when that is not a folder
    only this user may enter. */
struct UnusableFolder
{
    const char* what;
    bool needsSuperuser; // to give something away
    std::function<bool(const juce::File& folder, const juce::File& elsewhere)> make;
    const char* reason;
    bool leftThere;
};

bool giveAway(const juce::File& file)
{
    return ::chown(file.getFullPathName().toRawUTF8(), nobody, nobody) == 0;
}

bool makeFolder(const juce::File& folder, mode_t mode)
{
    return folder.createDirectory().wasOk() && ::chmod(folder.getFullPathName().toRawUTF8(), mode) == 0;
}

// What is in a folder others may write in may be theirs.
const UnusableFolder unusableFolders[] = {
    { "a folder others may write in", false, [](const juce::File& folder, const juce::File&) { return makeFolder(folder, 0757); },
      "others may write in it (mode 757)", true },
    { "a folder only others may write in", false, [](const juce::File& folder, const juce::File&) { return makeFolder(folder, 0703); },
      "others may write in it (mode 703)", true },
    { "a folder its group may write in", false, [](const juce::File& folder, const juce::File&) { return makeFolder(folder, 0770); },
      "others may write in it (mode 770)", true },
    { "a link to a folder of the user's", false,
      [](const juce::File& folder, const juce::File& elsewhere) {
          return ::chmod(elsewhere.getFullPathName().toRawUTF8(), 0700) == 0 && elsewhere.createSymbolicLink(folder, true);
      },
      "it is a symbolic link", true },
    { "a plain file", false, [](const juce::File& folder, const juce::File&) { return folder.replaceWithText(""); },
      "it is not a folder", true },
    { "another user's folder", true,
      [](const juce::File& folder, const juce::File&) { return makeFolder(folder, 0700) && giveAway(folder); },
      "it belongs to another user", true },
    // Where another user could make it first: the start makes nothing there either.
    { "nothing, in another user's folder", true,
      [](const juce::File& folder, const juce::File&) { return giveAway(folder.getParentDirectory()); },
      "it is missing, in a folder of another user's", false },
};

juce::String octal(mode_t mode)
{
    return juce::String::formatted("%o", static_cast<unsigned>(mode));
}

juce::String modeOf(const juce::File& file)
{
    struct stat info {};
    if (::lstat(file.getFullPathName().toRawUTF8(), &info) != 0)
        return "missing";
    return (S_ISDIR(info.st_mode) ? "folder " : "not a folder ") + octal(info.st_mode & 0777);
}
} // namespace

// The socket and its lock live in a folder that only this user may enter, made so when it is
// missing: the kernel keeps every other user out of it. A folder of the user's that others may
// only enter is closed to them, and the log says so. Any other is not used at all: the log says
// that later starts cannot reach the first, and the lock beside the settings is all that keeps a
// second start away.
TEST(RunningInstance, UsesOnlyAFolderNoOtherUserMayEnter)
{
    const std::pair<const char*, mode_t> usable[] = {
        { "missing", 0 }, { "others may enter", 0755 }, { "only others may enter", 0705 }, { "its group may enter", 0750 },
    };
    for (const auto& [what, mode] : usable)
    {
        SCOPED_TRACE(what);
        test::TemporaryFolder home;
        const auto folder = home.file("corvane-zavori");
        if (mode != 0)
        {
            ASSERT_TRUE(makeFolder(folder, mode));
        }
        RunningInstance first(folder, settingsOfItsOwn());
        EXPECT_TRUE(first.isFirst());
        EXPECT_EQ(modeOf(folder), "folder 700");
        if (mode == 0)
            EXPECT_TRUE(first.problem().isEmpty()) << first.problem();
        else
            EXPECT_EQ(first.problem(), "Folder " + folder.getFullPathName() + " was open to others (mode " + octal(mode) + "): closed to them");
        EXPECT_FALSE(RunningInstance(folder, settingsOfItsOwn()).isFirst());
    }
    for (const auto& unusable : unusableFolders)
    {
        SCOPED_TRACE(unusable.what);
        if (unusable.needsSuperuser && ::getuid() != 0)
            continue; // only the superuser can give a folder away
        test::TemporaryFolder home, elsewhere;
        const auto folder = home.file("place/corvane-zavori");
        ASSERT_TRUE(folder.getParentDirectory().createDirectory());
        ASSERT_TRUE(unusable.make(folder, elsewhere.folder()));
        const auto modeBefore = modeOf(folder);

        const auto settings = settingsOfItsOwn();
        RunningInstance first(folder, settings);
        EXPECT_TRUE(first.isFirst());
        EXPECT_TRUE(first.problem().contains(unusable.reason)) << first.problem();
        EXPECT_TRUE(first.problem().contains("later starts cannot reach this one; one instance kept through the lock beside the settings"))
            << first.problem();
        first.listen([] { ADD_FAILURE() << "told"; });
        EXPECT_FALSE(RunningInstance(folder, settings).isFirst());
        EXPECT_TRUE(RunningInstance(folder, settingsOfItsOwn()).isFirst());
        EXPECT_EQ(modeOf(folder), modeBefore);
        // Nothing was made in it, nor where it leads.
        EXPECT_EQ(folder.exists(), unusable.leftThere);
        for (const auto& place : { folder, elsewhere.folder() })
            if (place.isDirectory())
            {
                EXPECT_EQ(place.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 0) << place.getFullPathName();
            }
    }
}

// The private folder goes in $XDG_RUNTIME_DIR only when that is the user's alone, as a desktop
// makes it: in one that others may write in, another user could make it first.
TEST(RunningInstance, ThePrivateFolderIsInTheRuntimeFolderOnlyWhenThatIsTheUsersAlone)
{
    struct RuntimeVariable
    {
        const char* const old = std::getenv("XDG_RUNTIME_DIR");
        const std::string before = old != nullptr ? old : "";
        void set(const juce::String& value) const { ::setenv("XDG_RUNTIME_DIR", value.toRawUTF8(), 1); }
        ~RuntimeVariable()
        {
            if (old != nullptr)
                ::setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
            else
                ::unsetenv("XDG_RUNTIME_DIR");
        }
    } variable;
    test::TemporaryFolder home;
    const auto inHome = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".corvane-zavori");
    for (const mode_t mode : { 0700, 0705, 0750, 0757 })
    {
        SCOPED_TRACE(octal(mode));
        const auto runtime = home.file("run " + octal(mode));
        ASSERT_TRUE(makeFolder(runtime, mode));
        variable.set(runtime.getFullPathName());
        EXPECT_EQ(RunningInstance::defaultFolder(), mode == 0700 ? runtime.getChildFile("corvane-zavori") : inHome);
    }
    variable.set("");
    EXPECT_EQ(RunningInstance::defaultFolder(), inHome);
}

namespace
{
/** Something in the lock file's place that the program cannot lock, and what the log says of it. */
struct BlockedLock
{
    const char* what;
    std::function<bool(const juce::File& lock, const juce::File& elsewhere)> block;
    const char* reason;
};

const BlockedLock blockedLocks[] = {
    { "a folder", [](const juce::File& lock, const juce::File&) { return lock.createDirectory().wasOk(); },
      "a folder stands in its place" },
    { "a link to the user's file",
      [](const juce::File& lock, const juce::File& elsewhere) {
          return elsewhere.getChildFile("target").replaceWithText("")
                 && elsewhere.getChildFile("target").createSymbolicLink(lock, true);
      },
      "a symbolic link stands in its place" },
    { "a link to nothing",
      [](const juce::File& lock, const juce::File& elsewhere) {
          return elsewhere.getChildFile("missing").createSymbolicLink(lock, true);
      },
      "a symbolic link stands in its place" },
    // Another user could lock it and so keep every start away; the superuser opens any file,
    // so ownership is what counts.
    { "another user's file",
      [](const juce::File& lock, const juce::File&) { return lock.replaceWithText("") && (::getuid() != 0 || giveAway(lock)); },
      ::getuid() == 0 ? "it belongs to another user" : "" },
};
} // namespace

// A lock file that cannot be locked no longer lets every start run as the first: one program
// runs, a later start still reaches it, and the log says why the lock file was not used. What
// stands in the private folder's lock file's place stays. What stands where the lock beside the
// settings belongs is replaced by a lock only the user may open, and the log says what stood
// there: the later starts here use the same settings.
TEST(RunningInstance, KeepsToOneProgramWhenTheLockFileCannotBeLocked)
{
    for (const bool besideTheSettings : { false, true })
        for (const auto& blocked : blockedLocks)
        {
            SCOPED_TRACE(blocked.what + juce::String(besideTheSettings ? ", beside the settings" : ""));
            if (juce::String(blocked.reason).isEmpty())
                continue; // only the superuser can give a file away
            test::TemporaryFolder home, elsewhere;
            const auto folder = privateFolder(home);
            const auto settings = home.file("settings");
            ASSERT_TRUE(settings.createDirectory());
            const auto lock = (besideTheSettings ? settings : folder).getChildFile(RunningInstance::lockFileName);
            ASSERT_TRUE(blocked.block(lock, elsewhere.folder()));
            const auto settingsOfAStart = [&] { return besideTheSettings ? settings : settingsOfItsOwn(); };

            auto first = std::make_unique<RunningInstance>(folder, settingsOfAStart());
            ASSERT_TRUE(first->isFirst());
            EXPECT_TRUE(first->problem().contains(blocked.reason)) << first->problem();
            EXPECT_EQ(first->problem().contains("beside the settings replaced (" + juce::String(blocked.reason)), besideTheSettings)
                << first->problem();
            EXPECT_TRUE(first->problem().contains("one instance kept through the lock beside the settings")) << first->problem();
            int told = 0;
            first->listen([&] { ++told; });

            for (int start = 1; start <= 2; ++start)
            {
                SCOPED_TRACE(start);
                expectALaterStartIsAnswered(folder, told, settingsOfAStart());
            }

            first.reset();
            RunningInstance next(folder, settingsOfAStart());
            EXPECT_TRUE(next.isFirst());
            EXPECT_EQ(next.problem().isEmpty(), besideTheSettings) << next.problem();
            struct stat info {};
            ASSERT_EQ(::lstat(lock.getFullPathName().toRawUTF8(), &info), 0);
            if (besideTheSettings)
            {
                EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0) << octal(info.st_mode);
            }
            else
            {
                EXPECT_FALSE(S_ISREG(info.st_mode) && info.st_uid == ::getuid()) << "what stood in the private folder's lock file's place";
            }
        }
}

// The lock file can also be taken away while the first runs (a folder cleaned, then something
// else made in its place): the first still holds the other lock.
TEST(RunningInstance, ALockFileReplacedWhileTheFirstRunsKeepsLaterStartsAway)
{
    test::TemporaryFolder home;
    const auto folder = home.file("corvane-zavori");
    const auto lock = folder.getChildFile(RunningInstance::lockFileName);
    RunningInstance first(folder, settingsOfItsOwn());
    ASSERT_TRUE(first.isFirst());
    EXPECT_TRUE(first.problem().isEmpty()) << first.problem();

    ASSERT_TRUE(lock.deleteFile());
    EXPECT_FALSE(RunningInstance(folder, settingsOfItsOwn()).isFirst()) << "a new lock file in its place";
    ASSERT_TRUE(lock.deleteFile());
    ASSERT_TRUE(lock.createDirectory());
    EXPECT_FALSE(RunningInstance(folder, settingsOfItsOwn()).isFirst()) << "a folder in its place";
}

// No other user reaches the first: the kernel refuses another user's connection to any name the
// first listens on before the first reads anything, and the user's own later start still gets
// through.
TEST(RunningInstance, AnotherUsersClientsCannotReachTheFirst)
{
    if (::getuid() != 0)
        GTEST_SKIP() << onlyTheSuperuserBecomesAnother;
    ListeningFirst f;
    ASSERT_TRUE(f.first->isFirst());
    ASSERT_FALSE(f.names.isEmpty());

    ChannelClient stranger(withMode("loop", f.names), nobody);
    for (const auto& name : f.names)
        EXPECT_TRUE(stranger.says("refused " + name + ": Permission denied")) << stranger.everything();
    EXPECT_FALSE(stranger.said("reached")) << stranger.everything();

    expectALaterStartIsAnswered(f.folder, f.told);
}

// Another user who binds the names a first uses before it starts (as far as the kernel lets
// them) stands in no start's way: a first that starts after them is the first, with nothing to
// report, and later starts reach it.
TEST(RunningInstance, AnotherUserTakingTheNamesFirstDoesNotStandInTheWay)
{
    if (::getuid() != 0)
        GTEST_SKIP() << onlyTheSuperuserBecomesAnother;
    test::TemporaryFolder home;
    const auto folder = home.file("corvane-zavori");
    // Round after round, whatever names a first takes are taken by the other user before the
    // next first, until the other user cannot take them.
    std::vector<std::unique_ptr<ChannelClient>> takers;
    for (int round = 0; round < 20; ++round)
    {
        const auto before = test::listeningSocketNames(::getpid());
        auto names = [&] {
            RunningInstance first(folder, settingsOfItsOwn());
            EXPECT_TRUE(first.isFirst());
            return namesSince(before);
        }();
        if (names.isEmpty())
            break;
        takers.push_back(std::make_unique<ChannelClient>(withMode("take", names), nobody));
        ASSERT_TRUE(takers.back()->says("done")) << takers.back()->everything();
        if (! takers.back()->said("took"))
            break;
    }

    RunningInstance first(folder, settingsOfItsOwn());
    ASSERT_TRUE(first.isFirst());
    EXPECT_TRUE(first.problem().isEmpty()) << first.problem();
    int told = 0;
    first.listen([&] { ++told; });
    expectALaterStartIsAnswered(folder, told);
}

// The user's own programs can connect. One that says nothing is let go after a short while, and
// one that sends anything but a start (before or after one) at once, so that none keeps a
// connection of the first's. The window here never serves a start.
TEST(RunningInstance, AClientThatSaysNothingOrAnythingButAStartIsLetGo)
{
    ListeningFirst f;
    ASSERT_TRUE(f.first->isFirst());
    ASSERT_EQ(f.names.size(), 1);

    for (const auto* mode : { "idle 1", "garbage", "garbage-after-start" })
    {
        ChannelClient client(withMode(mode, f.names));
        EXPECT_TRUE(client.says("dropped")) << mode << "\n" << client.everything();
    }
}

// However many connections the user's other programs hold and say nothing on, a start is
// answered at once: the first lets the oldest quiet one go to make room for it. Here none is let
// go for being quiet (the limit is an hour), so an answer shows that the room was made.
TEST(RunningInstance, AStartIsAnsweredWhateverOtherClientsHold)
{
    ListeningFirst f(60 * 60 * 1000);
    ASSERT_TRUE(f.first->isFirst());
    ASSERT_EQ(f.names.size(), 1);

    ChannelClient holder(withMode("idle 300", f.names));
    ASSERT_TRUE(holder.says("holding 300")) << holder.everything();
    expectALaterStartIsAnswered(f.folder, f.told);
}

// The first's way out waits for no client: it ends while the user's programs connect and close
// over and over, stream what is not a start, and hold connections, and while another user's
// programs try to connect. Once the way out has begun the first takes no more than the turn it is
// in, and then, its name gone so that nothing more can come, reads once what waits in its queue
// (a start that stopped waiting there is lost, and the log is to say so): the connections made
// while its thread is held, ahead of the clients' own, are all read, and it ends however fast
// the clients connect.
TEST(RunningInstance, TheFirstEndsWhileClientsKeepConnecting)
{
    ListeningFirst f;
    ASSERT_TRUE(f.first->isFirst());
    ASSERT_EQ(f.names.size(), 1);
    const auto name = f.names[0];
    std::future<void> ending;

    // Each at work: what it says once it has reached the first.
    const std::pair<const char*, const char*> work[] = {
        { "loop", "reached" }, { "loop", "reached" }, { "loop", "reached" }, { "loop", "reached" },
        { "loop", "reached" }, { "loop", "reached" }, { "loop", "reached" }, { "loop", "reached" },
        { "garbage", "connected" }, { "idle 100", "holding" },
    };
    std::vector<std::unique_ptr<ChannelClient>> clients, strangers;
    for (const auto& [mode, reached] : work)
    {
        clients.push_back(std::make_unique<ChannelClient>(withMode(mode, f.names)));
        ASSERT_TRUE(clients.back()->says(reached)) << clients.back()->everything();
    }
    if (::getuid() == 0)
        for (int i = 0; i < 2; ++i)
            strangers.push_back(std::make_unique<ChannelClient>(withMode("loop", f.names), nobody));
    // Whatever fails below, the first's thread is let go before the test waits for its end.
    struct LetGoAtTheEnd
    {
        HeldLook& look;
        ~LetGoAtTheEnd() { look.letGo(); }
    } letGoAtTheEnd { f.look };

    // The user's clients stop while the first empties its queue, and its thread is held.
    for (auto& client : clients)
        ASSERT_TRUE(client->pause()) << client->everything();
    ASSERT_TRUE(test::waitUntil([&] { return test::connectionsTo(name).waiting == 0; }, 60000, 2));
    ASSERT_TRUE(f.look.hold([&] { QueuedConnections(name, 1); }));

    // Far more connections than one turn of its loop takes, all in its queue (a connection to a
    // socket that listens is made there), then the clients' own behind them.
    QueuedConnections queued(name, 500);
    ASSERT_EQ(queued.count(), 500);
    for (auto& client : clients)
        client->goOn();
    ASSERT_TRUE(test::waitUntil([&] { return test::connectionsTo(name).waiting > queued.count(); }, 60000, 2));

    // The way out has begun once the thread that ends the first waits for the held one.
    std::atomic<pid_t> ender { 0 };
    ending = std::async(std::launch::async, [&] {
        ender = ::gettid();
        f.first.reset();
    });
    ASSERT_TRUE(test::waitUntil([&] { return ender != 0 && processState(::getpid(), ender) == 'S'; }, 60000, 1));
    f.look.letGo();

    const auto ended = [&] { return ending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    ASSERT_TRUE(test::waitUntil(ended, 60000, 2)) << "the first has not ended";
    EXPECT_EQ(queued.lastOne(), QueuedConnections::Fate::taken) << "the first ended without reading every connection that waited";
    for (auto& client : clients)
        EXPECT_TRUE(client->running()) << client->everything();
}

// A start that stopped waiting while it was still in the first's queue (the first kept as many
// starts as it may, all waiting for a window that does not serve them here) is lost when the
// first ends without having read it: the first reads its queue once at its end, and the log says
// so. A start still waiting there is not lost: it comes again once the first has ended.
TEST(RunningInstance, AStartThatStoppedWaitingInTheQueueIsLoggedAsLostAtTheEnd)
{
    ASSERT_EQ(juce::Logger::getCurrentLogger(), nullptr) << "the log file is open";
    test::ScopedXdgHome xdg;
    const auto log = getPlatformFolders().getLogFolder().getChildFile(ProgramLogFile::fileName);
    const juce::String lost = "A start handed to this Zavori while its window did not answer is lost";
    for (const bool stoppedWaiting : { false, true })
    {
        SCOPED_TRACE(stoppedWaiting ? "stopped waiting" : "still waiting");
        log.deleteFile();
        ListeningFirst f;
        ASSERT_TRUE(f.first->isFirst());
        ASSERT_EQ(f.names.size(), 1);
        const auto name = f.names[0];
        const auto connect = [&](const char* said) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            name.copyToUTF8(address.sun_path, sizeof(address.sun_path));
            const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            EXPECT_EQ(::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
            EXPECT_EQ(::send(handle, said, std::strlen(said), MSG_NOSIGNAL), static_cast<ssize_t>(std::strlen(said)));
            return handle;
        };
        // The message loop does not run: the window serves none of them.
        std::vector<int> handles;
        for (int i = 0; i < 64; ++i)
            handles.push_back(connect("S"));
        ASSERT_TRUE(test::waitUntil([&] { return test::connectionsTo(name).accepted == 64; }, 60000, 2));
        handles.push_back(connect(stoppedWaiting ? "SH" : "S"));

        f.first.reset();
        EXPECT_EQ(log.loadFileAsString().contains(lost), stoppedWaiting) << log.loadFileAsString();
        for (const int handle : handles)
            ::close(handle);
    }
}

// The assembled program, started twice with a folder where its lock file belongs: the second
// start hands over to the first and ends, and the first logs why it did without the lock file.
TEST(RunningInstance, ASecondProgramEndsWhenTheLockFileIsAFolder)
{
    const juce::File program(ZAVORI_PROGRAM_FILE);
    ASSERT_TRUE(program.existsAsFile()) << program.getFullPathName();

    test::TemporaryFolder home;
    const auto folders = ProgramFolders::locate(home.file("data/Quorle Audio Engineering"));
    test::writeStoreAddressOverride(folders.programFolder, test::TestHttpServer::refusedRootUrl());
    const auto runtime = home.file("run");
    ASSERT_TRUE(runtime.getChildFile("corvane-zavori").getChildFile(RunningInstance::lockFileName).createDirectory());
    for (const auto& folder : { runtime, runtime.getChildFile("corvane-zavori") })
        ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0700), 0);
    const auto log = home.file("state/Quorle Audio Engineering/logs/CorvaneVadare.log");

    juce::StringPairArray environment;
    environment.set("XDG_DATA_HOME", home.file("data").getFullPathName());
    environment.set("XDG_STATE_HOME", home.file("state").getFullPathName());
    environment.set("XDG_CONFIG_HOME", home.file("config").getFullPathName());
    environment.set("XDG_RUNTIME_DIR", runtime.getFullPathName());

    test::LimitedChildProcess first(program, {}, {}, environment);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(test::waitUntil([&] { return log.loadFileAsString().contains("a folder stands in its place"); }, 60000, 20))
        << log.loadFileAsString();

    test::LimitedChildProcess second(program, {}, {}, environment);
    ASSERT_TRUE(second.started());
    const auto ending = second.waitFor(60000);
    ASSERT_TRUE(ending.has_value()) << "a second program runs";
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->exitCode, 0);
    EXPECT_FALSE(first.waitFor(0).has_value()) << "the first program ended";

    first.sendSignal(SIGTERM);
    EXPECT_TRUE(first.waitFor(60000).has_value());
}

namespace
{
// The program, its way out held until a file appears, and its start's wait for a program that is
// leaving as short as asked (tests/probes/app/held_exit.cpp).
const juce::File heldExitProgram = test::probeProgram("held_exit");
// The program, its message thread held once it has started (tests/probes/app/held_window.cpp).
const juce::File heldWindowProgram = test::probeProgram("held_window");
// The program on file systems that lock nothing: every flock fails (tests/probes/app/no_locks.cpp).
const juce::File noLocksProgram = test::probeProgram("no_locks");

using Display = std::unique_ptr<void, void (*)(test::XDisplay)>;

Display openTestDisplay()
{
    return Display(test::openDisplay(juce::SystemStats::getEnvironmentVariable("DISPLAY", {})), test::closeDisplay);
}

/** What a desktop that logs out sends: SIGTERM, and its session's SIGHUP a few milliseconds
    after. The program is stopped while both are sent, so that they reach it together however
    long the test takes between them: a signal a second or more after the first is a new request,
    which ends the program at once. Which of the two it notes first is the kernel's choice
    (quitting, endedByTheQuitWatch). */
void logOut(test::LimitedChildProcess& program)
{
    program.sendSignal(SIGSTOP);
    program.sendSignal(SIGTERM);
    program.sendSignal(SIGHUP);
    program.sendSignal(SIGCONT);
}

/** The program's window has taken the logout's request: it leaves its own way. */
bool quitting(const test::ProgramInAHome& program)
{
    return program.signalLogged({ SIGTERM, SIGHUP }, ": quitting") != 0;
}

/** The program, its window not answering, was ended by its quit watch at the time limit of the
    logout's request: the exit status is that of the signal the watch's line names. */
testing::AssertionResult endedByTheQuitWatch(const test::ProgramInAHome& program, const test::LimitedChildProcess::Ending& ending)
{
    const auto named = program.signalLogged({ SIGTERM, SIGHUP }, ": the window did not answer within ");
    if (ending.exited && named != 0 && ending.exitCode == QuitSignals::exitStatusAfter(named))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << (ending.exited ? "exit status " : "ended by signal ") << (ending.exited ? ending.exitCode : ending.signal)
                                       << ", the watch's line names signal " << named << "\n" << program.log.loadFileAsString();
}

/** The name of the one socket a program listens on: where later starts reach it. */
juce::String channelOf(test::LimitedChildProcess& program)
{
    const auto names = test::listeningSocketNames(program.processId());
    EXPECT_EQ(names.size(), 1) << names.joinIntoString(", ");
    return names[0];
}

/** A program that runs (one of program's home) leaves as a user ends it, with status 0. */
void expectLeavingWhenAsked(const test::ProgramInAHome& program, test::LimitedChildProcess& running)
{
    ASSERT_FALSE(running.waitFor(0).has_value()) << "it had ended\n" << program.log.loadFileAsString();
    running.sendSignal(SIGTERM);
    const auto ending = running.waitFor(60000);
    ASSERT_TRUE(ending.has_value()) << "still running";
    EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
    EXPECT_EQ(ending->exitCode, 0) << program.log.loadFileAsString();
}

/** A second start that has come to run: its window at rest, its lines in the log; then it leaves
    as a user ends it. */
void expectRunningThenLeaving(test::ProgramInAHome& program, test::LimitedChildProcess& second, test::XDisplay display)
{
    ASSERT_TRUE(program.comesToRest(display, second));
    EXPECT_EQ(program.linesStartingWith("Corvane Zavori v "), 2) << program.log.loadFileAsString();
    expectLeavingWhenAsked(program, second);
}
} // namespace

// A desktop that logs out sends the program at rest SIGTERM and SIGHUP, and the player starts it
// again as it leaves, or while a slow way out still holds it; or the player closes the window and
// starts it again while a slow way out holds it. The second start used to hand itself to the
// program that was leaving and end with status 0, without a window or a line in the log, and the
// player was left with no program. It now waits for that program to end and then starts as
// usual, and both say so in the log. The program's own way out is short: it is stopped (SIGSTOP)
// while the second start reaches it, so that the start surely comes while it leaves.
TEST(RunningInstance, AStartWhileTheProgramLeavesRunsOnceThatHasEnded)
{
    ASSERT_TRUE(heldExitProgram.existsAsFile()) << heldExitProgram.getFullPathName();
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);

    struct Case
    {
        const char* name;
        juce::File first;
        bool closeButton; // or a desktop that logs out
    };
    const Case cases[] = {
        { "on the way out", juce::File(ZAVORI_PROGRAM_FILE), false },
        { "while a slow way out holds it", heldExitProgram, false },
        { "closed, while a slow way out holds it", heldExitProgram, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool held = c.first == heldExitProgram;
        test::TemporaryFolder releaseFolder;
        const auto release = releaseFolder.file("release");
        juce::StringPairArray probeEnvironment;
        probeEnvironment.set("ZAVORI_PROBE_RELEASE", release.getFullPathName());
        test::ProgramInAHome program(c.first, probeEnvironment);
        ASSERT_TRUE(program.ready);
        ASSERT_TRUE(program.comesToRest(display.get()));
        const auto channel = channelOf(*program.child);

        if (c.closeButton)
            test::askToClose(display.get(), test::findWindowTitled(display.get(), "Corvane Pelka - " + program.serial));
        else
            logOut(*program.child);
        ASSERT_TRUE(test::waitUntil([&] { return held ? program.logged("Test: the way out is held") : quitting(program); }, 60000, 2))
            << program.log.loadFileAsString();
        if (! held)
        {
            program.child->sendSignal(SIGSTOP);
            ASSERT_TRUE(test::listeningSocketNames(program.child->processId()).contains(channel))
                << "the program had ended its way out before it was stopped";
        }
        auto second = program.startAgain();
        ASSERT_TRUE(second->started());
        if (! held)
        {
            ASSERT_TRUE(test::waitUntil([&] { return test::connectionsTo(channel).waiting > 0 || second->waitFor(0).has_value(); }, 60000, 2));
            ASSERT_GT(test::connectionsTo(channel).waiting, 0) << "the second start ended\n" << program.log.loadFileAsString();
            program.child->sendSignal(SIGCONT);
        }

        // The program that is leaving says that a start waits for it.
        ASSERT_TRUE(test::waitUntil([&] {
            return program.logged("Another start of the program waits for this one to end") || second->waitFor(0).has_value();
        }, 60000, 20)) << program.log.loadFileAsString();
        ASSERT_FALSE(second->waitFor(0).has_value()) << "the second start ended\n" << program.log.loadFileAsString();
        if (held)
        {
            ASSERT_TRUE(release.create().wasOk());
        }
        const auto firstEnding = program.child->waitFor(60000);
        ASSERT_TRUE(firstEnding.has_value()) << "the first program still runs";
        EXPECT_TRUE(firstEnding->exited) << "ended by signal " << firstEnding->signal;
        EXPECT_EQ(firstEnding->exitCode, 0) << program.log.loadFileAsString();

        expectRunningThenLeaving(program, *second, display.get());
        EXPECT_TRUE(program.logged("Started once the Zavori that was leaving had ended")) << program.log.loadFileAsString();
    }
}

// The wait has a limit: a second start whose running program is leaving but has not ended by then
// says so on its error output and in the log, and ends with status 1, without a window.
TEST(RunningInstance, AStartSaysSoWhenTheProgramLeavingDoesNotEndInTime)
{
    ASSERT_TRUE(heldExitProgram.existsAsFile()) << heldExitProgram.getFullPathName();
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);

    test::TemporaryFolder releaseFolder;
    const auto release = releaseFolder.file("release");
    juce::StringPairArray probeEnvironment;
    probeEnvironment.set("ZAVORI_PROBE_RELEASE", release.getFullPathName());
    test::ProgramInAHome program(heldExitProgram, probeEnvironment);
    ASSERT_TRUE(program.ready);
    ASSERT_TRUE(program.comesToRest(display.get()));
    logOut(*program.child);
    ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the way out is held"); }, 60000, 20)) << program.log.loadFileAsString();

    juce::StringPairArray shortWait;
    shortWait.set("ZAVORI_PROBE_START_WAIT_MS", "1000");
    auto second = program.startAgain(heldExitProgram, shortWait, test::LimitedChildProcess::ErrorOutput::output);
    ASSERT_TRUE(second->started());
    const auto ending = second->waitFor(60000);
    ASSERT_TRUE(ending.has_value()) << "the second start still runs";
    EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
    EXPECT_EQ(ending->exitCode, 1);
    juce::String output, line;
    while (second->readLine(line))
        output << line << "\n";
    const juce::String said = "A second start ends without a window: the Zavori already running was leaving and did not end within 1 s";
    EXPECT_TRUE(output.contains("Corvane Zavori: " + said)) << output;
    EXPECT_TRUE(program.logged(said)) << program.log.loadFileAsString();
    EXPECT_EQ(program.linesStartingWith("Corvane Zavori v "), 1) << program.log.loadFileAsString();

    EXPECT_FALSE(program.child->waitFor(0).has_value()) << "the held program ended";
    ASSERT_TRUE(release.create().wasOk());
    const auto firstEnding = program.child->waitFor(60000);
    ASSERT_TRUE(firstEnding.has_value()) << "the first program still runs";
    EXPECT_EQ(firstEnding->exitCode, 0) << program.log.loadFileAsString();
}

// A program whose window does not answer (its message thread held) but that is not leaving gets a
// second start as before: handed over, for the window to take once it answers; the second start
// ends with status 0. When that program then leaves (a desktop that logs out; its quit watch ends
// it), the start is lost, and its log says so. Asked to leave while the second start still waits
// for the window, such a program is ended by its quit watch, and the second start, which used to
// be handed to it all the same, runs in its place. The cases run side by side: the first waits
// out the time a window has to answer, the second the quit watch's.
TEST(RunningInstance, AStartMadeWhileTheWindowDoesNotAnswer)
{
    ASSERT_TRUE(heldWindowProgram.existsAsFile()) << heldWindowProgram.getFullPathName();
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);

    struct Case
    {
        bool leaves;
        std::unique_ptr<test::ProgramInAHome> program;
        std::unique_ptr<test::LimitedChildProcess> second;
    };
    Case cases[] = { { false, {}, {} }, { true, {}, {} } };
    for (auto& c : cases)
    {
        c.program = std::make_unique<test::ProgramInAHome>(heldWindowProgram);
        ASSERT_TRUE(c.program->ready);
    }
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.leaves ? "leaving" : "held");
        auto& program = *c.program;
        ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the message thread is held"); }, 60000, 20))
            << program.log.loadFileAsString();
        const auto channel = channelOf(*program.child);
        c.second = program.startAgain();
        ASSERT_TRUE(c.second->started());
        // The program has taken the start (its thread answers whatever the window does), and the
        // second start still waits for the window's answer.
        ASSERT_TRUE(test::waitUntil([&] { return test::connectionsTo(channel).accepted > 0 || c.second->waitFor(0).has_value(); }, 60000, 2));
        ASSERT_FALSE(c.second->waitFor(0).has_value()) << "the second start ended";
        if (c.leaves)
            logOut(*program.child);
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.leaves ? "leaving" : "held");
        auto& program = *c.program;
        if (! c.leaves)
        {
            const auto ending = c.second->waitFor(QuitSignals::answerLimitMs + 30000);
            ASSERT_TRUE(ending.has_value()) << "the second start still runs";
            EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
            EXPECT_EQ(ending->exitCode, 0);
            EXPECT_FALSE(program.child->waitFor(0).has_value()) << "the held program ended";
            logOut(*program.child);
        }
        const auto firstEnding = program.child->waitFor(QuitSignals::answerLimitMs + 30000);
        ASSERT_TRUE(firstEnding.has_value()) << "the held program still runs\n" << program.log.loadFileAsString();
        EXPECT_TRUE(endedByTheQuitWatch(program, *firstEnding));
        const juce::String lost = "A start handed to this Zavori while its window did not answer is lost";
        if (! c.leaves)
            EXPECT_TRUE(program.logged(lost)) << program.log.loadFileAsString();
        else
        {
            EXPECT_FALSE(program.logged(lost)) << program.log.loadFileAsString();
            expectRunningThenLeaving(program, *c.second, display.get());
        }
    }
}

// The program's channel flooded by other programs: the user's own connecting and closing over and
// over, streaming what is not a start and holding connections that say nothing; another user's
// trying to connect. A second start still brings the window to the front and ends; the program
// still ends when the desktop logs out, while they go on; and a start made as it leaves comes up
// with its window, its channel flooded in turn.
TEST(RunningInstance, TheProgramAnswersAndEndsWhileClientsFloodItsChannel)
{
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);
    test::ProgramInAHome program;
    ASSERT_TRUE(program.ready);
    ASSERT_TRUE(program.comesToRest(display.get()));
    const juce::StringArray names { channelOf(*program.child) };

    const std::pair<const char*, const char*> work[] = {
        { "loop", "reached" }, { "loop", "reached" }, { "garbage", "connected" }, { "idle 200", "holding" },
    };
    std::vector<std::unique_ptr<ChannelClient>> clients;
    for (const auto& [mode, reached] : work)
    {
        clients.push_back(std::make_unique<ChannelClient>(withMode(mode, names)));
        ASSERT_TRUE(clients.back()->says(reached)) << clients.back()->everything();
    }
    std::vector<std::unique_ptr<ChannelClient>> strangers;
    if (::getuid() == 0)
        for (int i = 0; i < 2; ++i)
        {
            strangers.push_back(std::make_unique<ChannelClient>(withMode("loop", names), nobody));
            ASSERT_TRUE(strangers.back()->says("re")) << strangers.back()->everything();
        }

    auto second = program.startAgain();
    const auto secondEnding = second->waitFor(60000);
    ASSERT_TRUE(secondEnding.has_value()) << "the second start still runs";
    EXPECT_TRUE(secondEnding->exited) << "ended by signal " << secondEnding->signal;
    EXPECT_EQ(secondEnding->exitCode, 0);
    EXPECT_FALSE(program.child->waitFor(0).has_value()) << "the program ended";

    logOut(*program.child);
    ASSERT_TRUE(test::waitUntil([&] { return quitting(program); }, 60000, 2)) << program.log.loadFileAsString();
    auto third = program.startAgain();
    const auto firstEnding = program.child->waitFor(60000);
    ASSERT_TRUE(firstEnding.has_value()) << "the program still runs";
    EXPECT_TRUE(firstEnding->exited) << "ended by signal " << firstEnding->signal;
    EXPECT_EQ(firstEnding->exitCode, 0) << program.log.loadFileAsString();
    for (auto& client : clients)
        EXPECT_TRUE(client->running()) << client->everything();
    for (auto& stranger : strangers)
        EXPECT_FALSE(stranger->said("reached")) << stranger->everything();
    expectRunningThenLeaving(program, *third, display.get());
}

// A start is lost only when one was. A later start waited in vain for the window of a program that
// could not even read its start (stopped), and went; the program then leaves: its log says that
// the start was lost, and not that a start waits for it to end, where none does. A client that
// sends a start's byte and goes without waiting loses nothing, read before the way out or after,
// and the log says nothing of it. The window here does not answer: nothing but the way out takes a
// start handed to it.
TEST(RunningInstance, TheLogSaysAStartIsLostOnlyWhenOneWas)
{
    ASSERT_TRUE(heldWindowProgram.existsAsFile()) << heldWindowProgram.getFullPathName();
    struct Case
    {
        const char* name;
        bool aStart;  // or a client that sends a start's byte and goes
        bool stopped; // the program, while the start or the client comes and goes
        std::unique_ptr<test::ProgramInAHome> program;
    };
    Case cases[] = {
        { "a start that stopped waiting before the program read it", true, true, {} },
        { "a client that sent a start's byte and went", false, false, {} },
        { "a client that sent a start's byte and went before the program read it", false, true, {} },
    };
    // Side by side: each waits out the time a window has to answer.
    for (auto& c : cases)
    {
        c.program = std::make_unique<test::ProgramInAHome>(heldWindowProgram);
        ASSERT_TRUE(c.program->ready);
    }
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& program = *c.program;
        ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the message thread is held"); }, 60000, 20))
            << program.log.loadFileAsString();
        const auto channel = channelOf(*program.child);
        if (c.stopped)
        {
            program.child->sendSignal(SIGSTOP);
            ASSERT_TRUE(test::waitUntil([&] { return processState(program.child->processId()) == 'T'; }, 60000, 1));
        }
        if (c.aStart)
        {
            const auto second = program.startAgain();
            ASSERT_TRUE(second->started());
            const auto ending = second->waitFor(QuitSignals::answerLimitMs + 30000);
            ASSERT_TRUE(ending.has_value()) << "the second start still runs";
            EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
            EXPECT_EQ(ending->exitCode, 0);
        }
        else
        {
            ChannelClient client(withMode("start-and-go", { channel }));
            ASSERT_TRUE(client.says("sent")) << client.everything();
            // A program that runs takes the connection and lets it go.
            ASSERT_TRUE(test::waitUntil([&] {
                const auto connections = test::connectionsTo(channel);
                return c.stopped || (connections.waiting == 0 && connections.accepted == 0);
            }, 60000, 2));
        }
        logOut(*program.child); // and lets a stopped program go on
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& program = *c.program;
        const auto ending = program.child->waitFor(QuitSignals::answerLimitMs + 30000);
        ASSERT_TRUE(ending.has_value()) << "the held program still runs\n" << program.log.loadFileAsString();
        EXPECT_TRUE(endedByTheQuitWatch(program, *ending));
        EXPECT_EQ(program.logged("A start handed to this Zavori while its window did not answer is lost"), c.aStart)
            << program.log.loadFileAsString();
        EXPECT_FALSE(program.logged("Another start of the program waits for this one to end")) << program.log.loadFileAsString();
    }
}

// The lock beside the settings keeps the user's data to one program, whatever folder a start
// finds for its socket. A start made without $XDG_RUNTIME_DIR, or after the runtime folder was
// removed, or with a folder in the home that others may write in (not used) cannot reach the
// running program: it says so on its error output and in the log and ends with status 1, where
// it used to run a second program on the same settings. A folder in the home that others may only
// enter is closed to them, and a second start reaches the program through it.
TEST(RunningInstance, OneProgramRunsOnTheUsersDataWhateverItsRuntimeFolder)
{
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);

    struct Case
    {
        const char* name;
        mode_t homeFolderMode; // of ~/.corvane-zavori, made beforehand; both starts without $XDG_RUNTIME_DIR
        bool secondWithoutRuntimeFolder;
        bool runtimeFolderRemoved;
        bool reached;
        test::TemporaryFolder userHome;
        std::unique_ptr<test::ProgramInAHome> program;
        std::unique_ptr<test::LimitedChildProcess> second;
    };
    Case cases[] = {
        { "the second without $XDG_RUNTIME_DIR", 0, true, false, false },
        { "the runtime folder removed", 0, false, true, false },
        { "a home folder others may write in", 0757, false, false, false },
        { "a home folder others may enter", 0755, false, false, true },
    };
    const auto withoutRuntimeFolder = [](const Case& c) {
        juce::StringPairArray environment;
        environment.set("XDG_RUNTIME_DIR", "");
        environment.set("HOME", c.userHome.folder().getFullPathName());
        return environment;
    };
    const auto homeFolder = [](const Case& c) { return c.userHome.file(".corvane-zavori"); };

    // Side by side: each refused start waits out the time a program has to answer.
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.homeFolderMode != 0)
        {
            ASSERT_TRUE(makeFolder(homeFolder(c), c.homeFolderMode));
        }
        c.program = std::make_unique<test::ProgramInAHome>(juce::File(ZAVORI_PROGRAM_FILE),
                                                          c.homeFolderMode != 0 ? withoutRuntimeFolder(c) : juce::StringPairArray());
        ASSERT_TRUE(c.program->ready);
    }
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& program = *c.program;
        ASSERT_TRUE(program.comesToRest(display.get()));
        if (c.runtimeFolderRemoved)
        {
            std::error_code error;
            std::filesystem::remove_all(program.home.file("run/corvane-zavori").getFullPathName().toStdString(), error);
            ASSERT_FALSE(error) << error.message();
        }
        const bool secondWithout = c.homeFolderMode != 0 || c.secondWithoutRuntimeFolder;
        c.second = program.startAgain(juce::File(ZAVORI_PROGRAM_FILE), secondWithout ? withoutRuntimeFolder(c) : juce::StringPairArray(),
                                      test::LimitedChildProcess::ErrorOutput::output);
        ASSERT_TRUE(c.second->started());
    }

    const juce::String refused = "A second start ends without a window: the Zavori already running holds its lock but cannot be reached";
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& program = *c.program;
        const auto ending = c.second->waitFor(QuitSignals::answerLimitMs + 60000);
        ASSERT_TRUE(ending.has_value()) << "a second program runs\n" << program.log.loadFileAsString();
        EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
        EXPECT_EQ(ending->exitCode, c.reached ? 0 : 1);
        juce::String output, line;
        while (c.second->readLine(line))
            output << line << "\n";
        EXPECT_EQ(output.contains("Corvane Zavori: " + refused), ! c.reached) << output;
        EXPECT_EQ(program.logged(refused), ! c.reached) << program.log.loadFileAsString();
        EXPECT_EQ(program.linesStartingWith("Corvane Zavori v "), 1) << program.log.loadFileAsString();
        if (c.homeFolderMode != 0)
        {
            EXPECT_EQ(modeOf(homeFolder(c)), "folder " + octal(c.reached ? 0700 : c.homeFolderMode));
        }
        expectLeavingWhenAsked(program, *program.child);
    }
}

// On file systems that lock nothing (a home on NFS without its lock service) the socket alone
// keeps to one program: a second start reaches the first. The socket file of a program that was
// killed stays, and a start that holds no lock does not remove it, since two such starts could
// both remove it and bind their own: it runs without, and its log says that nothing keeps a
// second start away.
TEST(RunningInstance, WithoutLocksOnlyTheSocketKeepsToOneProgram)
{
    ASSERT_TRUE(noLocksProgram.existsAsFile()) << noLocksProgram.getFullPathName();
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);
    test::ProgramInAHome program(noLocksProgram);
    ASSERT_TRUE(program.ready);
    ASSERT_TRUE(program.comesToRest(display.get()));
    const auto logText = [&] { return program.log.loadFileAsString(); };
    EXPECT_TRUE(logText().contains("(No locks available); only this one's socket keeps a second start away")) << logText();
    const auto channel = channelOf(*program.child);

    const auto second = program.startAgain(noLocksProgram);
    const auto secondEnding = second->waitFor(60000);
    ASSERT_TRUE(secondEnding.has_value()) << "a second program runs";
    EXPECT_EQ(secondEnding->exitCode, 0);

    program.child->sendSignal(SIGKILL);
    ASSERT_TRUE(program.child->waitFor(60000).has_value());
    ASSERT_TRUE(juce::File(channel).exists());

    const auto third = program.startAgain(noLocksProgram);
    const juce::String withoutSocket = "later starts cannot reach this one (a socket file that nobody listens on is in the way)";
    ASSERT_TRUE(test::waitUntil([&] { return logText().contains(withoutSocket) || third->waitFor(0).has_value(); }, 60000, 20)) << logText();
    ASSERT_TRUE(program.comesToRest(display.get(), *third));
    EXPECT_TRUE(logText().contains(withoutSocket + "; nothing keeps a second start away")) << logText();
    EXPECT_TRUE(test::listeningSocketNames(third->processId()).isEmpty());
    EXPECT_TRUE(juce::File(channel).exists());
    expectLeavingWhenAsked(program, *third);
}

namespace
{
// Another user holding a lock file it may read (tests/probes/app/lock_holder.cpp).
const juce::File lockHolderProgram = test::probeProgram("lock_holder");

/** A start's environment with a runtime folder of its own, in home: it cannot reach a program of
    the same user started with another. */
juce::StringPairArray withARuntimeFolderIn(const test::TemporaryFolder& home)
{
    juce::StringPairArray environment;
    environment.set("XDG_RUNTIME_DIR", "");
    environment.set("HOME", home.folder().getFullPathName());
    return environment;
}

/** A second start has ended (it is waited for, and fails once it runs as a program of its own)
    with the exit status given and the line given on its error output. */
void expectEndedWith(const test::ProgramInAHome& program, test::LimitedChildProcess& start, int exitCode, const juce::String& line)
{
    ASSERT_TRUE(test::waitUntil([&] { return start.waitFor(0).has_value() || program.linesStartingWith("Corvane Zavori v ") > 1; },
                                QuitSignals::answerLimitMs + 60000, 20))
        << "still running\n" << program.log.loadFileAsString();
    const auto ending = start.waitFor(0);
    ASSERT_TRUE(ending.has_value()) << "a second program runs\n" << program.log.loadFileAsString();
    EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
    EXPECT_EQ(ending->exitCode, exitCode);
    juce::String output, said;
    while (start.readLine(said))
        output << said << "\n";
    EXPECT_TRUE(output.contains("Corvane Zavori: " + line)) << output;
}
} // namespace

// The lock beside the settings keeps the user's data to one program whatever stands in its place.
// The program is started in a home of its own, then again with another runtime folder, through
// which the second cannot reach the first. What could not be trusted as the lock (a folder, a
// link, another user's file, a file others may read and another user holds) used to be taken as
// "kept" (and two programs ran on one data folder) or to keep every start out (status 1, no
// program): it is replaced by a lock only the user may open, the log says what stood there, and
// the second start ends, saying that the running program cannot be reached. A folder with
// something in it is left alone, and no start runs: each says why, with status 1.
TEST(RunningInstance, OneProgramRunsOnTheUsersDataWhateverStandsWhereItsLockBelongs)
{
    ASSERT_TRUE(lockHolderProgram.existsAsFile()) << lockHolderProgram.getFullPathName();
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);

    struct Case
    {
        const char* name;
        bool needsSuperuser; // to give something away, or to be another user
        const char* replaced; // what the log says stood there; empty: nothing was replaced
        const char* refused;  // why no start runs; empty: the first runs
        std::function<bool(struct Case&, const juce::File& lock)> make;
        test::TemporaryFolder elsewhere, secondHome;
        std::unique_ptr<test::LimitedChildProcess> holder;
        std::unique_ptr<test::ProgramInAHome> program;
        std::unique_ptr<test::LimitedChildProcess> second;
        bool failed = false; // the other cases go on
    };
    const auto makeFile = [](const juce::File& lock, mode_t mode) {
        return lock.replaceWithText("") && ::chmod(lock.getFullPathName().toRawUTF8(), mode) == 0;
    };
    Case cases[] = {
        { "the user's lock", false, "", "", [&](Case&, const juce::File& lock) { return makeFile(lock, 0600); } },
        { "an empty folder", false, "a folder stands in its place", "",
          [](Case&, const juce::File& lock) { return lock.createDirectory().wasOk(); } },
        { "a folder with something in it", false, "", "a folder with something in it stands in its place",
          [](Case&, const juce::File& lock) { return lock.createDirectory().wasOk() && lock.getChildFile("kept").replaceWithText("kept"); } },
        { "a link to a file of the user's", false, "a symbolic link stands in its place", "",
          [](Case& c, const juce::File& lock) {
              return c.elsewhere.file("target").replaceWithText("kept") && c.elsewhere.file("target").createSymbolicLink(lock, true);
          } },
        // As a start under sudo leaves it.
        { "another user's file", true, "it belongs to another user (uid 65534)", "",
          [&](Case&, const juce::File& lock) { return makeFile(lock, 0600) && giveAway(lock); } },
        { "a file others may read, held by another user", true, "others may open it (mode 644)", "",
          [&](Case& c, const juce::File& lock) {
              if (! makeFile(lock, 0644))
                  return false;
              c.holder = std::make_unique<test::LimitedChildProcess>(lockHolderProgram,
                                                                     juce::StringArray { "--user=" + juce::String(nobody), lock.getFullPathName() },
                                                                     test::LimitedChildProcess::Limits());
              juce::String line;
              return c.holder->readLine(line) && line.startsWith("holding");
          } },
    };
    const auto lockOf = [](const test::ProgramInAHome& program) { return program.folders.programFolder.getChildFile(RunningInstance::lockFileName); };

    // Side by side: each second start that runs waits out the time a program has to answer.
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.needsSuperuser && ::getuid() != 0)
            continue; // only the superuser can give a file away or be another user
        c.program = std::make_unique<test::ProgramInAHome>(juce::File(ZAVORI_PROGRAM_FILE), juce::StringPairArray(),
                                                          test::TestHttpServer::refusedRootUrl(), "pelka",
                                                          [&](const test::ProgramInAHome& program) { return c.make(c, lockOf(program)); });
        ASSERT_TRUE(c.program->ready);
    }
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.program == nullptr)
            continue;
        auto& program = *c.program;
        if (juce::String(c.refused).isEmpty())
        {
            const auto atRest = program.comesToRest(display.get());
            c.failed = ! atRest;
            if (c.failed)
            {
                ADD_FAILURE() << atRest.message();
                continue;
            }
        }
        c.second = program.startAgain(juce::File(ZAVORI_PROGRAM_FILE), withARuntimeFolderIn(c.secondHome),
                                      test::LimitedChildProcess::ErrorOutput::output);
        ASSERT_TRUE(c.second->started());
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.program == nullptr || c.failed)
            continue;
        auto& program = *c.program;
        const auto lock = lockOf(program);
        const auto log = [&] { return program.log.loadFileAsString(); };
        const auto lockLine = "Lock file " + lock.getFullPathName() + " beside the settings";
        if (juce::String(c.refused).isNotEmpty())
        {
            const juce::String refusal = "A start ends without a window: the lock file " + lock.getFullPathName()
                                         + " beside the settings cannot be used (" + c.refused + ")";
            const auto firstEnding = program.child->waitFor(60000);
            EXPECT_TRUE(firstEnding.has_value()) << "the first start runs\n" << log();
            if (firstEnding.has_value())
            {
                EXPECT_EQ(firstEnding->exitCode, 1);
            }
            expectEndedWith(program, *c.second, 1, refusal);
            EXPECT_EQ(program.linesStartingWith(refusal), 2) << log();
            EXPECT_EQ(program.linesStartingWith("Corvane Zavori v "), 0) << log();
            EXPECT_EQ(lock.getChildFile("kept").loadFileAsString(), "kept");
            continue;
        }
        expectEndedWith(program, *c.second, 1,
                        "A second start ends without a window: the Zavori already running holds its lock but cannot be reached");
        EXPECT_EQ(program.linesStartingWith("Corvane Zavori v "), 1) << log();
        EXPECT_EQ(log().contains(lockLine + " replaced (" + c.replaced + ")"), juce::String(c.replaced).isNotEmpty()) << log();
        EXPECT_FALSE(log().contains(lockLine + " unusable")) << log();
        struct stat info {};
        EXPECT_EQ(::lstat(lock.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0) << octal(info.st_mode);
        if (c.elsewhere.file("target").exists())
        {
            EXPECT_EQ(c.elsewhere.file("target").loadFileAsString(), "kept");
        }
        expectLeavingWhenAsked(program, *program.child);
    }
}

// Starts of the user's own crowd the channel of a program that is leaving: a client holding 80
// starts that wait for its end (more than it keeps), or one starting over and over and reading
// each answer. A real start made then used to sit in the queue unread, stop waiting after 5 s and
// end with no program after it and nothing in the log; and the flood wrote a "waits" line for
// nearly every start it made. The real start is now answered and waits, and runs once the program
// has ended (had it stopped waiting all the same, the log would say it was lost); and the log says
// once of each process that a start of it waits.
TEST(RunningInstance, AStartAmongOtherStartsWhileTheProgramLeavesRunsOnceThatHasEnded)
{
    ASSERT_TRUE(heldExitProgram.existsAsFile()) << heldExitProgram.getFullPathName();
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);
    const juce::String waits = "Another start of the program waits for this one to end";
    const juce::String lost = "A start handed to this Zavori while its window did not answer is lost";

    struct Crowd
    {
        const char* mode;
        const char* crowded; // what the client says once it crowds the channel
        int kept;            // the connections the program keeps of it once it has taken them all
    };
    const Crowd crowds[] = { { "starts 80", "started 80", 64 }, { "start-loop", "answered 100", 0 } };
    for (const auto& [mode, crowded, kept] : crowds)
    {
        SCOPED_TRACE(mode);
        test::TemporaryFolder releaseFolder;
        const auto release = releaseFolder.file("release");
        juce::StringPairArray probeEnvironment;
        probeEnvironment.set("ZAVORI_PROBE_RELEASE", release.getFullPathName());
        test::ProgramInAHome program(heldExitProgram, probeEnvironment);
        ASSERT_TRUE(program.ready);
        ASSERT_TRUE(program.comesToRest(display.get()));
        const auto channel = channelOf(*program.child);
        const auto log = [&] { return program.log.loadFileAsString(); };
        logOut(*program.child);
        ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the way out is held"); }, 60000, 20)) << log();

        auto client = std::make_unique<ChannelClient>(withMode(mode, { channel }));
        ASSERT_TRUE(client->says(crowded)) << client->everything();
        ASSERT_TRUE(test::waitUntil([&] { return program.logged(waits) && test::connectionsTo(channel).accepted >= kept; }, 60000, 2))
            << log();
        const int waitsBefore = program.linesStartingWith(waits);

        auto second = program.startAgain();
        ASSERT_TRUE(second->started());
        // Answered, it waits (and the log says so of it); else it stops waiting and ends.
        ASSERT_TRUE(test::waitUntil([&] { return program.linesStartingWith(waits) > waitsBefore || second->waitFor(0).has_value(); }, 60000, 20))
            << log();
        const bool stoppedWaiting = second->waitFor(0).has_value();
        ASSERT_TRUE(release.create().wasOk());
        const auto firstEnding = program.child->waitFor(60000);
        ASSERT_TRUE(firstEnding.has_value()) << "the first program still runs";
        EXPECT_EQ(firstEnding->exitCode, 0) << log();
        // The client's starts were there as long as the first was.
        client.reset();

        EXPECT_FALSE(stoppedWaiting) << "the second start ended\n" << log();
        EXPECT_EQ(program.logged(lost), stoppedWaiting) << log();
        if (! stoppedWaiting)
        {
            expectRunningThenLeaving(program, *second, display.get());
            EXPECT_TRUE(program.logged("Started once the Zavori that was leaving had ended")) << log();
        }
        // One line a process: the client's and the second start's.
        EXPECT_EQ(program.linesStartingWith(waits), 2) << log();
    }
}
} // namespace zavori
