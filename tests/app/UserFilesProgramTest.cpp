// The assembled program over a home where the user keeps files the program must never take for
// its own.

#include "AssembledProgram.h"

#include "web/CabinetDescriptionFile.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;

// Files that only look like what a stopped save leaves, and an installed cabinet whose
// description still carries an empty data payload (a cut or forged download): the start-up
// clean-up and the cabinet listing after the sign-in leave all of it, and the cabinet is listed.
TEST(UserFilesProgram, StartAndCabinetListingKeepTheUsersFiles)
{
    const char* userFiles[] = {
        "Presets/.song_temp1.top",
        "Presets/.notes.txt.tmp",
        "Presets/Backup/0A1B2C3D/.holiday.partial/photo.jpg",
    };
    juce::MemoryBlock installedData;

    TestHttpServer server;
    AssembledProgram::serveStore(server, { "Studio Cab" });
    AssembledProgram program({ "pelka", server.rootUrl(), {}, true, [&](const ProgramFolders& folders) {
                                   for (auto* path : userFiles)
                                   {
                                       const auto file = folders.makerFolder.getChildFile(path);
                                       file.getParentDirectory().createDirectory();
                                       file.replaceWithText("the user's");
                                   }

                                   test::installComputerCabinet(folders, "Studio Cab");
                                   folders.qvxCabinetsFolder.getChildFile("Studio Cab.qvx").loadFileAsData(installedData);
                                   juce::XmlElement description("Cab");
                                   description.setAttribute("Version", 2);
                                   description.createNewChildElement("Qvx")->setAttribute("Data", "");
                                   const auto packed = CabinetDescriptionFile::compress(description);
                                   folders.qvxCabinetsFolder.getChildFile("Studio Cab.qlcab").replaceWithData(packed.getData(), packed.getSize());
                               } });
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    auto& listing = program.controller().getTsrListThread();
    EXPECT_TRUE(program.waitFor([&] { return listing.getNumCabinets() == 1; })) << "the installed cabinet is listed";

    juce::MemoryBlock data;
    program.getFolders().qvxCabinetsFolder.getChildFile("Studio Cab.qvx").loadFileAsData(data);
    EXPECT_TRUE(data == installedData) << "the installed data file is gone or changed";
    for (auto* path : userFiles)
        EXPECT_EQ(program.getFolders().makerFolder.getChildFile(path).loadFileAsString(), "the user's") << path;
}
} // namespace zavori
