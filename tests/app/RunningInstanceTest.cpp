#include "AssembledProgram.h"

#include "app/RunningInstance.h"

#include <gtest/gtest.h>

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
} // namespace zavori
