// The store's replies at the largest size their caps let through, met as a player meets them: the
// real program signed in through User > Log In to a store whose reply fills its cap, walked
// through the window that offers the missing cabinets ("Later" has the catalogue read once more),
// and its peak resident memory (VmHWM) read from outside.

#include "player/PlayerProgram.h"
#include "support/StoreService.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace zavori::test::player
{
namespace
{
// A reply read whole is never larger than this (WebRequest::maxWholeReplyBytes); a catalogue
// names at most this many products (CatalogueReply::maxProducts).
constexpr size_t replyCap = 4 * 1024 * 1024;
constexpr int productCap = 40000;
constexpr juce::int64 peakGoal = 100 * 1024 * 1024;

juce::String cabinetName(int i)
{
    return "Cabinet " + juce::String(i).paddedLeft('0', 5);
}

/** The update list: the account's first few cabinets, which are not on the computer. */
juce::String updateListOffering(const juce::StringArray& names)
{
    juce::String list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle>";
    for (const auto& name : names)
        list << "<impulse><name>" << name << "</name><fileurl>cabinets/" << name.replace(" ", "%20")
             << ".qlcab</fileurl><filesize>1000</filesize><filechecksum>1a;2b</filechecksum></impulse>";
    return list + "</quorle>";
}

int countLinesStartingWith(const juce::File& log, const juce::String& start)
{
    juce::StringArray lines;
    lines.addLines(log.loadFileAsString());
    int count = 0;
    for (const auto& line : lines)
        if (line.startsWith(start))
            ++count;
    return count;
}

/** A store whose catalogue is the text given, all of whose products the account has bought and
    none of which is on the computer; the update list offers the named few. The program signs
    in, the window of missing cabinets comes, "Later" is clicked; the peaks are read once the
    window shows and once the run that "Later" started has ended. Without offered cabinets, no
    window is awaited: the peak is read once the sign-in's listing and store run have ended. */
void expectPeaksUnderTheGoal(const juce::String& caseName, const juce::String& catalogue, const juce::StringArray& offered)
{
    TestHttpServer server;
    serveStore(server);
    server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, TestHttpServer::Reply::text(catalogue));
    server.serve("/modules/qlLicenses/update.php", TestHttpServer::Reply::text(updateListOffering(offered)));

    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("player").getChildFile(caseName);
    folder.deleteRecursively();
    VirtualScreen screen(1280, 800, folder);
    ASSERT_EQ(screen.startFailure(), "");
    PlayerProgram program(screen, { "pelka:0A1B2C3D", server.rootUrl(), folder });
    ASSERT_TRUE(program.waitForPage("Corvane Pelka - 0A1B2C3D")) << program.saveScreen("no_page");
    const auto log = folder.getChildFile("home/state/Quorle Audio Engineering/logs/CorvaneVadare.log");

    ASSERT_TRUE(program.signIn()) << program.saveScreen("not_signed_in");
    // The store's run at the sign-in reports; the update check then finds the cabinets missing.
    ASSERT_TRUE(waitUntil([&] { return countLinesStartingWith(log, "IIS Status") >= 1; }, 120000, 200))
        << log.getFullPathName();
    if (offered.isEmpty())
    {
        ASSERT_TRUE(waitUntil([&] { return countLinesStartingWith(log, "Tsr Status") >= 1; }, 120000, 200))
            << log.getFullPathName();
        const auto peak = program.peakResidentBytes();
        std::cout << caseName << ": peak signed in " << peak / (1024 * 1024) << " MB" << std::endl;
        ASSERT_GT(peak, 0);
        EXPECT_LT(peak, peakGoal) << "signed in: " << peak / (1024 * 1024) << " MB";
        return;
    }
    ASSERT_TRUE(waitUntil([&] { return screen.findClient("Download missing Quorle Cabinets") != 0; }, 120000, 200))
        << program.saveScreen("no_missing_cabinets_window");
    const auto signedIn = program.peakResidentBytes();

    ASSERT_TRUE(program.answerDialog(true)) << program.saveScreen("later_not_taken");
    // "Later": the information files' run reads the catalogue again and ends with its report.
    ASSERT_TRUE(waitUntil([&] { return countLinesStartingWith(log, "IIS Status") >= 2; }, 240000, 200))
        << log.getFullPathName();
    const auto afterLater = program.peakResidentBytes();

    std::cout << caseName << ": peak signed in " << signedIn / (1024 * 1024) << " MB, after Later "
              << afterLater / (1024 * 1024) << " MB" << std::endl;
    ASSERT_GT(signedIn, 0);
    EXPECT_LT(signedIn, peakGoal) << "signed in: " << signedIn / (1024 * 1024) << " MB";
    EXPECT_LT(afterLater, peakGoal) << "after Later: " << afterLater / (1024 * 1024) << " MB";
}
} // namespace

// Some 30,600 products as the store sends them fill the 4 MB cap. Read for the account's
// cabinets and for the store at the sign-in, and once more after "Later", they raised the peak
// to 90-117 MB, and to 115-137 MB after "Later".
TEST(PlayerMemory, TheCatalogueAtItsCapKeepsThePeakUnder100MB)
{
    const juce::String end = "</products></store>";
    juce::MemoryOutputStream text;
    text << "<store><taxRate value=\"20\"/><products>";
    for (int i = 1;; ++i)
    {
        juce::String product;
        product << "<p name=\"" << cabinetName(i) << "\" id=\"" << i << "\" onSale=\"1\" cabBought=\"1\" cabSize=\"4x12\""
                << " cabRate=\"3.5\" rated=\"0\" cabPrice=\"9.99\" infDate=\"2015-06-01\"/>";
        if (text.getDataSize() + product.getNumBytesAsUTF8() + end.getNumBytesAsUTF8() > replyCap)
            break;
        text << product;
    }
    text << end;
    expectPeaksUnderTheGoal("catalogue_at_its_cap", text.toUTF8(), { cabinetName(1), cabinetName(2), cabinetName(3) });
}

// The most products a catalogue may name, each as small as a product can be, the rest of the
// 4 MB a comment: what the account's list, the missing cabinets and the information files cost
// a product weighs most against the reply's size.
TEST(PlayerMemory, TheMostProductsACatalogueMayNameKeepThePeakUnder100MB)
{
    juce::MemoryOutputStream text;
    text << "<s><products>";
    for (int i = 1; i <= productCap; ++i)
        text << "<p name=\"C" << i << "\" cabBought=\"1\"/>";
    text << "</products><!--";
    while (text.getDataSize() + 40 < replyCap)
        text << "padding padding padding padding ";
    text << "--></s>";
    expectPeaksUnderTheGoal("catalogue_of_small_products", text.toUTF8(), { "C1", "C2", "C3" });
}
} // namespace zavori::test::player

namespace zavori::test::player
{
// The 4 MB of a catalogue can name over 120,000 products of a name and a flag each, four times
// what a store's products fill it with. Such a reply is refused: the program holds no more for
// it than for the catalogue at its cap.
TEST(PlayerMemory, ACatalogueOfMoreProductsThanAStoreNamesKeepsThePeakUnder100MB)
{
    juce::MemoryOutputStream text;
    text << "<s><products>";
    for (int i = 1; text.getDataSize() + 60 < replyCap; ++i)
        text << "<p name=\"C" << i << "\" cabBought=\"1\"/>";
    text << "</products></s>";
    expectPeaksUnderTheGoal("catalogue_of_too_many_products", text.toUTF8(), {});
}
} // namespace zavori::test::player
