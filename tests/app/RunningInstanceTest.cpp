#include "AssembledProgram.h"
#include "ProgramInAHome.h"

#include "app/RunningInstance.h"
#include "controller/ProgramFolders.h"
#include "platform/QuitSignals.h"
#include "support/LimitedChildProcess.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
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
} // namespace

TEST(RunningInstance, ALaterStartTellsTheFirstWhichBringsItsWindowToTheFront)
{
    test::AssembledProgram shell;
    test::TemporaryFolder folder;
    auto first = std::make_unique<RunningInstance>(folder.folder());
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
        RunningInstance later(folder.folder());
        EXPECT_FALSE(later.isFirst());
        EXPECT_EQ(tellWhileTheLoopRuns(later), RunningInstance::Answer::broughtToFront) << "start " << start;
        EXPECT_EQ(told, start);
    }
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return ! shell.window().isMinimised(); }, 20000));
    EXPECT_TRUE(shell.window().isVisible());

    // A start that is not the first tells nobody by listening; once the first has ended, the
    // next start is the first, and a start finding no one to tell hears that it has gone.
    RunningInstance notFirst(folder.folder());
    notFirst.listen([&] { ADD_FAILURE() << "not the first"; });
    first.reset();
    EXPECT_FALSE(folder.file("corvane-zavori.pipe").exists());
    EXPECT_EQ(notFirst.tellFirst(20000), RunningInstance::Answer::gone);
    RunningInstance next(folder.folder());
    EXPECT_TRUE(next.isFirst());
}

// A start told while the first's way out begins is answered "leaving", whatever the message
// thread does: the window is not brought to the front, and the later start learns of the first's
// end once its locks are free. The first answers so for as long as it exists.
TEST(RunningInstance, ALaterStartHearsThatTheFirstIsLeavingAndWhenItHasEnded)
{
    test::TemporaryFolder folder;
    auto first = std::make_unique<RunningInstance>(folder.folder());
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

    RunningInstance before(folder.folder());
    EXPECT_EQ(tellWhileTheLoopRuns(before), RunningInstance::Answer::leaving);
    ASSERT_TRUE(leaving);

    // Told once the way out has begun.
    RunningInstance after(folder.folder());
    EXPECT_EQ(after.tellFirst(20000), RunningInstance::Answer::leaving);
    EXPECT_FALSE(after.waitForFirstToEnd(std::chrono::steady_clock::now()));

    ASSERT_TRUE(test::deliverPostedMessages());
    EXPECT_EQ(told, 0);
    first.reset();
    for (auto* later : { &before, &after })
        EXPECT_TRUE(later->waitForFirstToEnd(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    EXPECT_TRUE(RunningInstance(folder.folder()).isFirst());
}

TEST(RunningInstance, APipeThatIsNotTheUsersOwnIsNotWrittenTo)
{
    test::TemporaryFolder folder;
    RunningInstance first(folder.folder());
    ASSERT_TRUE(first.isFirst());
    // Something else in the pipe's place: a plain file and a link to one.
    const auto target = folder.file("target");
    ASSERT_TRUE(target.replaceWithText(""));
    ASSERT_TRUE(target.createSymbolicLink(folder.file("corvane-zavori.pipe"), true));
    RunningInstance later(folder.folder());
    EXPECT_FALSE(later.tellThroughPipe());
    EXPECT_EQ(target.getSize(), 0);
    ASSERT_TRUE(folder.file("corvane-zavori.pipe").deleteFile());
    ASSERT_TRUE(folder.file("corvane-zavori.pipe").replaceWithText(""));
    EXPECT_FALSE(later.tellThroughPipe());
    EXPECT_EQ(folder.file("corvane-zavori.pipe").getSize(), 0);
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
      [](const juce::File& lock, const juce::File&) {
          return lock.replaceWithText("") && (::getuid() != 0 || ::chown(lock.getFullPathName().toRawUTF8(), 65534, 65534) == 0);
      },
      ::getuid() == 0 ? "it belongs to another user" : "" },
};
} // namespace

// A lock file that cannot be locked no longer lets every start run as the first: one program
// runs, a later start still reaches it through the pipe, and the log says why the lock file was
// not used. What stands in the lock file's place stays.
TEST(RunningInstance, KeepsToOneProgramWhenTheLockFileCannotBeLocked)
{
    for (const auto& blocked : blockedLocks)
    {
        SCOPED_TRACE(blocked.what);
        if (juce::String(blocked.reason).isEmpty())
            continue; // only the superuser can give a file away
        test::TemporaryFolder folder, elsewhere;
        const auto lock = folder.file("corvane-zavori.lock");
        ASSERT_TRUE(blocked.block(lock, elsewhere.folder()));

        auto first = std::make_unique<RunningInstance>(folder.folder());
        ASSERT_TRUE(first->isFirst());
        EXPECT_TRUE(first->lockFileProblem().contains(blocked.reason)) << first->lockFileProblem();
        EXPECT_TRUE(first->lockFileProblem().contains("one instance kept")) << first->lockFileProblem();
        int told = 0;
        first->listen([&] { ++told; });

        for (int start = 1; start <= 2; ++start)
        {
            RunningInstance later(folder.folder());
            EXPECT_FALSE(later.isFirst()) << "start " << start;
            EXPECT_EQ(tellWhileTheLoopRuns(later), RunningInstance::Answer::broughtToFront) << "start " << start;
            EXPECT_EQ(told, start);
        }

        first.reset();
        RunningInstance next(folder.folder());
        EXPECT_TRUE(next.isFirst());
        EXPECT_TRUE(lock.exists() || lock.isSymbolicLink());
    }
}

// The lock file can also be taken away while the first runs (a folder cleaned, then something
// else made in its place): the first still holds the other lock.
TEST(RunningInstance, ALockFileReplacedWhileTheFirstRunsKeepsLaterStartsAway)
{
    test::TemporaryFolder folder;
    RunningInstance first(folder.folder());
    ASSERT_TRUE(first.isFirst());
    EXPECT_TRUE(first.lockFileProblem().isEmpty()) << first.lockFileProblem();

    ASSERT_TRUE(folder.file("corvane-zavori.lock").deleteFile());
    EXPECT_FALSE(RunningInstance(folder.folder()).isFirst()) << "a new lock file in its place";
    ASSERT_TRUE(folder.file("corvane-zavori.lock").deleteFile());
    ASSERT_TRUE(folder.file("corvane-zavori.lock").createDirectory());
    EXPECT_FALSE(RunningInstance(folder.folder()).isFirst()) << "a folder in its place";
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
    ASSERT_TRUE(home.file("run/corvane-zavori.lock").createDirectory());
    const auto log = home.file("state/Quorle Audio Engineering/logs/CorvaneVadare.log");

    juce::StringPairArray environment;
    environment.set("XDG_DATA_HOME", home.file("data").getFullPathName());
    environment.set("XDG_STATE_HOME", home.file("state").getFullPathName());
    environment.set("XDG_CONFIG_HOME", home.file("config").getFullPathName());
    environment.set("XDG_RUNTIME_DIR", home.file("run").getFullPathName());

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

using Display = std::unique_ptr<void, void (*)(test::XDisplay)>;

Display openTestDisplay()
{
    return Display(test::openDisplay(juce::SystemStats::getEnvironmentVariable("DISPLAY", {})), test::closeDisplay);
}

/** What a desktop that logs out sends: SIGTERM, and its session's SIGHUP a few milliseconds
    after. */
void logOut(test::LimitedChildProcess& program)
{
    program.sendSignal(SIGTERM);
    // The sender's spacing, not a wait for the program.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    program.sendSignal(SIGHUP);
}

/** A second start that has come to run: its window at rest, its lines in the log; then it leaves
    as a user ends it. */
void expectRunningThenLeaving(test::ProgramInAHome& program, test::LimitedChildProcess& second, test::XDisplay display)
{
    ASSERT_TRUE(program.comesToRest(display, second));
    EXPECT_EQ(program.linesStartingWith("Corvane Zavori v "), 2) << program.log.loadFileAsString();
    second.sendSignal(SIGTERM);
    const auto ending = second.waitFor(60000);
    ASSERT_TRUE(ending.has_value()) << "still running";
    EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
    EXPECT_EQ(ending->exitCode, 0);
}
} // namespace

// A desktop that logs out sends the program at rest SIGTERM and SIGHUP, and the player starts it
// again: at once, as it leaves, or while a slow way out still holds it; or the player closes the
// window and starts it again while a slow way out holds it. The second start used to hand itself to the program that was
// leaving and end with status 0, without a window or a line in the log, and the player was left
// with no program. It now waits for that program to end and then starts as usual.
TEST(RunningInstance, AStartWhileTheProgramLeavesRunsOnceThatHasEnded)
{
    ASSERT_TRUE(heldExitProgram.existsAsFile()) << heldExitProgram.getFullPathName();
    const auto display = openTestDisplay();
    ASSERT_NE(display, nullptr);

    enum class Moment
    {
        atOnce,
        onceTheSignalIsTaken,
        whileTheWayOutIsHeld
    };
    struct Case
    {
        const char* name;
        juce::File first;
        bool closeButton; // or a desktop that logs out
        Moment moment;
    };
    const Case cases[] = {
        { "at once", juce::File(ZAVORI_PROGRAM_FILE), false, Moment::atOnce },
        { "on the way out", juce::File(ZAVORI_PROGRAM_FILE), false, Moment::onceTheSignalIsTaken },
        { "while a slow way out holds it", heldExitProgram, false, Moment::whileTheWayOutIsHeld },
        { "closed, while a slow way out holds it", heldExitProgram, true, Moment::whileTheWayOutIsHeld },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder releaseFolder;
        const auto release = releaseFolder.file("release");
        juce::StringPairArray probeEnvironment;
        probeEnvironment.set("ZAVORI_PROBE_RELEASE", release.getFullPathName());
        test::ProgramInAHome program(c.first, probeEnvironment);
        ASSERT_TRUE(program.ready);
        ASSERT_TRUE(program.comesToRest(display.get()));

        if (c.closeButton)
            test::askToClose(display.get(), test::findWindowTitled(display.get(), "Corvane Pelka - " + program.serial));
        else
            logOut(*program.child);
        if (c.moment == Moment::onceTheSignalIsTaken)
        {
            ASSERT_TRUE(test::waitUntil([&] { return program.logged("Signal 15: quitting"); }, 60000, 2)) << program.log.loadFileAsString();
        }
        if (c.moment == Moment::whileTheWayOutIsHeld)
        {
            ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the way out is held"); }, 60000, 20)) << program.log.loadFileAsString();
        }
        auto second = program.startAgain();
        ASSERT_TRUE(second->started());

        if (c.moment == Moment::whileTheWayOutIsHeld)
        {
            // The program that is leaving says that a start waits for it.
            ASSERT_TRUE(test::waitUntil([&] {
                return program.logged("Another start of the program waits for this one to end") || second->waitFor(0).has_value();
            }, 60000, 20)) << program.log.loadFileAsString();
            ASSERT_FALSE(second->waitFor(0).has_value()) << "the second start ended\n" << program.log.loadFileAsString();
            ASSERT_TRUE(release.create().wasOk());
        }
        const auto firstEnding = program.child->waitFor(60000);
        ASSERT_TRUE(firstEnding.has_value()) << "the first program still runs";
        EXPECT_TRUE(firstEnding->exited) << "ended by signal " << firstEnding->signal;
        EXPECT_EQ(firstEnding->exitCode, 0);

        expectRunningThenLeaving(program, *second, display.get());
        if (c.moment == Moment::whileTheWayOutIsHeld)
        {
            EXPECT_TRUE(program.logged("Started once the Zavori that was leaving had ended")) << program.log.loadFileAsString();
        }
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
    EXPECT_EQ(firstEnding->exitCode, 0);
}

// A program whose window does not answer (its message thread held) but that is not leaving gets a
// second start as before: handed over, for the window to take once it answers; the second start
// ends with status 0. Asked to leave while the second start waits for the window, such a program
// is ended by its quit watch, and the second start, which used to be handed to it all the same,
// runs in its place. The cases run side by side: the first waits out the time a window has to
// answer, the second the quit watch's.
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
        c.second = program.startAgain();
        ASSERT_TRUE(c.second->started());
    }
    for (auto& c : cases)
    {
        if (! c.leaves)
            continue;
        // The second start waits for the window's answer: asleep at every look for a while.
        int looksAsleep = 0;
        ASSERT_TRUE(test::waitUntil([&] {
            looksAsleep = c.second->mainThreadSleeps() ? looksAsleep + 1 : 0;
            return looksAsleep >= 25;
        }, 60000, 20));
        logOut(*c.program->child);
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
            continue;
        }
        const auto firstEnding = program.child->waitFor(QuitSignals::answerLimitMs + 30000);
        ASSERT_TRUE(firstEnding.has_value()) << "the held program still runs";
        EXPECT_EQ(firstEnding->exitCode, QuitSignals::exitStatusAfter(SIGTERM));
        expectRunningThenLeaving(program, *c.second, display.get());
    }
}
} // namespace zavori
