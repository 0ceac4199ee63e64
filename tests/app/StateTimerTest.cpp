#include "AssembledProgram.h"

#include "app/UpdateWindow.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::runMessageLoopUntil;

// What the state timer shows for units that cannot simply be edited.
TEST(StateTimer, UnitsThatAreNotEditedAsTheyAre)
{
    struct Case
    {
        const char* what;
        UnitModel model;
        std::function<void(EmulatedUnit&)> setUp;
        const char* idleText; // or nullptr when a page is expected
        const char* page;
    };
    const Case cases[] = {
        { "Halvo with firmware 3.98 and no file", UnitModel::halvo,
          [](EmulatedUnit& u) { u.setFirmwareVersion(3, 98); },
          "Incompatible firmware version.\nPlease download a new firmware and update your Corvane.", nullptr },
        { "Halvo in its firmware loader", UnitModel::halvo, [](EmulatedUnit& u) { u.setUnitMode(UnitMode::firmwareLoader); }, nullptr,
          "CorvaneUpdateComponent" },
        { "blank Pelka", UnitModel::pelka, [](EmulatedUnit& u) { u.setSerial("FFFFFFFF"); }, "No serial...", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AssembledProgram shell;
        auto unit = shell.addUnit(c.model);
        c.setUp(*unit);
        if (c.idleText != nullptr)
            EXPECT_TRUE(shell.waitForIdleText(c.idleText)) << shell.idleText();
        else
            EXPECT_TRUE(shell.waitForPage(c.page)) << shell.pageClass() << " " << shell.idleText();
    }
}

// The unit's page is built when the last of what it waits for has come from the unit, not at the
// state timer's next tick: with the ticks an hour apart the page still comes.
TEST(StateTimer, UnitPageIsBuiltWhenTheUnitHasToldAllItWaitsFor)
{
    for (const auto model : test::editedModels())
    {
        const auto page = test::pageClassName(model, "Component");
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        AssembledProgram shell;
        shell.main().setStateTimerInterval(3600 * 1000);
        shell.addUnit(model);
        EXPECT_TRUE(shell.waitForPage(page)) << shell.pageClass() << " " << shell.idleText();
    }
}

TEST(StateTimer, BlankUnitGetsTheSerialPageOnRequest)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::pelka)->setSerial("FFFFFFFF");
    ASSERT_TRUE(shell.waitForIdleText("No serial..."));

    shell.main().menuItemSelected(MainComponent::updateSerialItem, MainComponent::updateMenu);
    const auto topChild = [&] { return shell.main().getChildComponent(shell.main().getNumChildComponents() - 1); };
    ASSERT_TRUE(runMessageLoopUntil([&] { return topChild()->getName() == "UpdateSerialComponent"; }, 20000));
    // The window keeps the serial page's size at the state timer's next ticks too.
    shell.main().timerCallback();
    EXPECT_EQ(shell.main().getWidth(), topChild()->getWidth());
    EXPECT_EQ(shell.main().getHeight(), topChild()->getHeight());
}

TEST(StateTimer, FirmwareFileOnTheComputerIsOfferedOnce)
{
    AssembledProgram shell;
    const auto binaries = shell.controller().getSettings().binariesFolder;
    ASSERT_TRUE(binaries.getChildFile("Corvane_Halvo_v3_99.tfa").replaceWithText("a"));
    ASSERT_TRUE(binaries.getChildFile("Corvane_Halvo_v3_99.tfb").replaceWithText("b"));
    shell.addUnit(UnitModel::halvo)->setFirmwareVersion(3, 98);

    const auto updateWindow = [&] { return dynamic_cast<UpdateWindow*>(shell.main().getDialog()); };
    ASSERT_TRUE(runMessageLoopUntil([&] { return updateWindow() != nullptr; }, 20000)) << shell.idleText();
    EXPECT_EQ(updateWindow()->getMode(), 3); // required firmware on the computer (4), shown as 3
    EXPECT_EQ(shell.idleText(), "Incompatible firmware version.\nPlease update your Corvane.");

    updateWindow()->getLaterButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return shell.main().getDialog() == nullptr; }, 20000));
    // Not at the state timer's next ticks either.
    for (int tick = 0; tick < 3; ++tick)
        shell.main().timerCallback();
    ASSERT_TRUE(test::deliverPostedMessages());
    EXPECT_EQ(updateWindow(), nullptr);
}
} // namespace zavori
