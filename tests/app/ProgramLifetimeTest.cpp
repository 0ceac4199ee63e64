#include "AssembledProgram.h"

#include "app/ShellController.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

TEST(ProgramLifetime, CommandLineStartsInCabinetInstallationMode)
{
    AssembledProgram shell({ {}, test::TestHttpServer::refusedRootUrl(), "1#0A1B2C3D#3" });
    auto& unit = shell.controller().getUnitState();
    EXPECT_EQ(shell.controller().getShellFlags().cabinetInstallMode.load(), ShellFlags::installMissingCabinets);
    EXPECT_EQ(shell.controller().getUnitPresence().startupMode.load(), ShellFlags::installMissingCabinets);
    EXPECT_EQ(unit.getUnitSerial(), "0A1B2C3D");
    EXPECT_EQ(unit.deviceType.load(), DeviceType::pelka);
}

TEST(ProgramLifetime, MalformedCommandLineChangesNothing)
{
    AssembledProgram shell({ {}, test::TestHttpServer::refusedRootUrl(), "1#not-a-serial#3" });
    EXPECT_EQ(shell.controller().getShellFlags().cabinetInstallMode.load(), ShellFlags::normalStart);
    EXPECT_EQ(shell.controller().getUnitPresence().startupMode.load(), ShellFlags::normalStart);
    EXPECT_TRUE(shell.controller().getUnitState().getUnitSerial().isEmpty());
}

TEST(ProgramLifetime, AUnitAttachedAtStartIsChosenAtOnce)
{
    test::ScopedXdgHome home;
    test::writeStoreAddressOverride(ProgramFolders::locate(getPlatformFolders().getMakerFolder()).programFolder,
                                    test::TestHttpServer::refusedRootUrl());
    ::setenv("ZAVORI_EMULATED_UNITS", "pelka", 1);
    ProgramLifetime lifetime([] {});
    lifetime.initialise({});
    ::setenv("ZAVORI_EMULATED_UNITS", "", 1);

    // The start leaves the unit unopened until the message loop runs, and the first look for
    // units is due at its first turn, not a full interval later.
    auto& presence = MainTraitement::getInstance()->getUnitPresence();
    EXPECT_EQ(presence.getCurrentReader(), nullptr);
    EXPECT_LT(presence.getTimerInterval(UnitPresence::arrivalTimer), 1000);
    // The window names the unit at the state tick after that.
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return lifetime.getWindow()->getName().startsWith("Corvane Pelka - "); }, 10000))
        << lifetime.getWindow()->getName();
    lifetime.shutdown();
}

// Exit and the close button leave the same way: the quit flag first, then, when the framework
// calls shutdown, the window with its main component, then the controller.
TEST(ProgramLifetime, ExitAndCloseShutDownCleanlyWithAUnitOpen)
{
    for (const bool viaExit : { true, false })
    {
        auto shell = std::make_unique<AssembledProgram>();
        shell->addUnit(UnitModel::halvo);
        ASSERT_TRUE(shell->waitForPage("ZTComponent"));

        if (viaExit)
            shell->main().menuItemSelected(MainComponent::exitItem, MainComponent::fileMenu);
        else
            shell->window().closeButtonPressed();
        EXPECT_EQ(shell->quitRequests(), 1);
        EXPECT_TRUE(ShellController::isQuitting());

        // Asked again (the desktop's quit after the close button) it is still one request.
        shell->window().requestQuit();
        EXPECT_EQ(shell->quitRequests(), 1);

        shell->getLifetime().shutdown();
        EXPECT_EQ(MainTraitement::getInstance(), nullptr);
        EXPECT_EQ(shell->getLifetime().getWindow(), nullptr);
        shell.reset();
    }
}
} // namespace zavori
