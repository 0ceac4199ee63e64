/*
 * Tests that ProgramFolders::locate derives every path from the maker folder it is given, and that
 * the two create calls build the folders. Folders for cabinets are only named, never created,
 * here. When a folder cannot be created, each failure is logged and the remaining creates still
 * run.
 */
#include <gtest/gtest.h>

#include "controller/ProgramFolders.h"
#include "platform/PlatformFolders.h"
#include "support/FakePlatform.h"
#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"

using namespace zavori;

TEST(ProgramFolders, AreCreatedUnderTheXdgDataHome)
{
    // Redirects the data home to a temporary folder, so getMakerFolder resolves beneath it and the
    // test never touches the real home.
    test::ScopedXdgHome home;
    const auto folders = ProgramFolders::locate(getPlatformFolders().getMakerFolder());
    folders.createMakerFolders();
    folders.createSettingsFolders();

    const auto maker = home.dataHome().getChildFile("Quorle Audio Engineering");
    EXPECT_EQ(folders.makerFolder, maker);
    for (const char* name : { "Corvane Zavori", "Licenses", "Common Files" })
        EXPECT_TRUE(maker.getChildFile(name).isDirectory()) << name;
    EXPECT_EQ(folders.configFile, maker.getChildFile("Corvane Zavori/Zavori.cfg"));
    EXPECT_EQ(folders.userSettingsFile, maker.getChildFile("Licenses/Activation Infos.xfg"));
    // Only named here; the cabinet listing and the managers fill them.
    EXPECT_FALSE(folders.qvxCabinetsFolder.exists());
    EXPECT_FALSE(folders.cabinetsFolder.exists());
}

TEST(ProgramFolders, AFolderThatCannotBeCreatedIsLoggedAndTheRestGoesOn)
{
    test::TemporaryFolder temp;
    const auto maker = temp.file("Quorle Audio Engineering");
    // A plain file takes the maker folder's path, so the maker folder and every folder beneath it
    // fail to be created.
    ASSERT_TRUE(maker.replaceWithText("a file, not a folder"));
    const auto folders = ProgramFolders::locate(maker);

    test::ScopedLogCapture log;
    folders.createMakerFolders();
    folders.createSettingsFolders();
    // There is one message per folder, in creation order, starting with the maker folder. The
    // later three appear too, which shows a failure does not stop the folders after it.
    EXPECT_EQ(log.lines(), juce::StringArray({ "Erreur d'ecriture du dossier Quorle!",
                                               "Erreur d'ecriture du dossier Corvane Zavori!",
                                               "Erreur d'ecriture du dossier Licenses!",
                                               "Erreur d'ecriture du dossier Common Files!" }));
}
