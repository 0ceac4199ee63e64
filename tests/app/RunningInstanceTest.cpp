#include "AssembledProgram.h"

#include "app/RunningInstance.h"
#include "controller/ProgramFolders.h"
#include "support/LimitedChildProcess.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace zavori
{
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
        later.tellFirst();
        EXPECT_TRUE(test::runMessageLoopUntil([&] { return told == start; }, 20000)) << "start " << start;
    }
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return ! shell.window().isMinimised(); }, 20000));
    EXPECT_TRUE(shell.window().isVisible());

    // A start that is not the first tells nobody by listening; once the first has ended, the
    // next start is the first, and a start finding no one to tell does nothing.
    RunningInstance notFirst(folder.folder());
    notFirst.listen([&] { ADD_FAILURE() << "not the first"; });
    first.reset();
    EXPECT_FALSE(folder.file("corvane-zavori.pipe").exists());
    notFirst.tellFirst();
    RunningInstance next(folder.folder());
    EXPECT_TRUE(next.isFirst());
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
    later.tellFirst();
    EXPECT_EQ(target.getSize(), 0);
    ASSERT_TRUE(folder.file("corvane-zavori.pipe").deleteFile());
    ASSERT_TRUE(folder.file("corvane-zavori.pipe").replaceWithText(""));
    later.tellFirst();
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
            later.tellFirst();
            EXPECT_TRUE(test::runMessageLoopUntil([&] { return told == start; }, 20000)) << "start " << start;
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
} // namespace zavori
