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

/** Serves the catalogue. */
std::function<void(TestHttpServer&)> serving(juce::MemoryOutputStream& catalogue)
{
    return [text = catalogue.toUTF8()](TestHttpServer& server) {
        server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, TestHttpServer::Reply::text(text));
    };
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

/** The catalogue of three products the account has bought, which are not on the computer. */
juce::String threeBoughtProducts()
{
    juce::String text = "<store><taxRate value=\"20\"/><products>";
    for (int i = 1; i <= 3; ++i)
        text << "<p name=\"" << cabinetName(i) << "\" id=\"" << i << "\" onSale=\"1\" cabBought=\"1\"/>";
    return text + "</products></store>";
}

/** How a case ends. Through "Later": the window of missing cabinets comes and "Later" is
    clicked; the peaks are read once the window shows and once the run that "Later" started has
    ended. Otherwise the peak is read once the sign-in's store run and listing have ended and, when
    given, a line starting with refusal has been logged, or the window has come (a reply taken
    whole offers the missing cabinets). atSignIn serves what the program should first meet after
    the sign-in. */
struct Walk
{
    bool throughLater = true;
    juce::String refusal;
    std::function<void(TestHttpServer&)> atSignIn;
};

/** A store whose account has bought cabinets that are not on the computer, which the update list
    offers: three, or what serve puts in their place. */
void expectPeaksUnderTheGoal(const juce::String& caseName, const std::function<void(TestHttpServer&)>& serve,
                             const juce::StringArray& offered, const Walk& walk = {})
{
    TestHttpServer server;
    serveStore(server);
    server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, TestHttpServer::Reply::text(threeBoughtProducts()));
    server.serve("/modules/qlLicenses/update.php", TestHttpServer::Reply::text(updateListOffering(offered)));
    serve(server);

    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("player").getChildFile(caseName);
    folder.deleteRecursively();
    VirtualScreen screen(1280, 800, folder);
    ASSERT_EQ(screen.startFailure(), "");
    PlayerProgram program(screen, { "pelka:0A1B2C3D", server.rootUrl(), folder });
    ASSERT_TRUE(program.waitForPage("Corvane Pelka - 0A1B2C3D")) << program.saveScreen("no_page");
    const auto log = folder.getChildFile("home/state/Quorle Audio Engineering/logs/CorvaneVadare.log");
    const auto missingCabinetsWindow = [&] { return screen.findClient("Download missing Quorle Cabinets") != 0; };

    if (walk.atSignIn)
        walk.atSignIn(server);
    ASSERT_TRUE(program.signIn()) << program.saveScreen("not_signed_in");
    // The store's run at the sign-in reports; the update check then finds the cabinets missing.
    ASSERT_TRUE(waitUntil([&] { return countLinesStartingWith(log, "IIS Status") >= 1; }, 120000, 200))
        << log.getFullPathName();
    if (! walk.throughLater)
    {
        ASSERT_TRUE(waitUntil([&] {
            return countLinesStartingWith(log, "Tsr Status") >= 1
                   && (walk.refusal.isEmpty() || countLinesStartingWith(log, walk.refusal) > 0 || missingCabinetsWindow());
        }, 120000, 200)) << log.getFullPathName();
        const auto peak = program.peakResidentBytes();
        std::cout << caseName << ": peak signed in " << peak / (1024 * 1024) << " MB" << std::endl;
        ASSERT_GT(peak, 0);
        EXPECT_LT(peak, peakGoal) << "signed in: " << peak / (1024 * 1024) << " MB";
        return;
    }
    ASSERT_TRUE(waitUntil(missingCabinetsWindow, 120000, 200)) << program.saveScreen("no_missing_cabinets_window");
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

const juce::StringArray firstThree { cabinetName(1), cabinetName(2), cabinetName(3) };

/** A zlib stream of a cabinet information file whose picture payload makes its text about
    megabytes long. */
juce::MemoryBlock informationFileOf(int megabytes)
{
    juce::MemoryBlock packed;
    juce::MemoryOutputStream out(packed, false);
    {
        juce::GZIPCompressorOutputStream zlib(out);
        zlib << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"2\" InfDate=\"2016-01-01\"><Image Data=\"";
        const juce::String quarterMegabyte = juce::String::repeatedString("0a", 128 * 1024);
        for (int i = 0; i < megabytes * 4 - 1; ++i)
            zlib << quarterMegabyte;
        zlib << "\"/></Cab>";
    }
    out.flush();
    return packed;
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
    expectPeaksUnderTheGoal("catalogue_at_its_cap", serving(text), firstThree);
}

// Products of a name and a flag each: 40,000 of them, the most a catalogue may name (the rest of
// the 4 MB a comment), are read, and what each product costs the program (the account's list,
// the missing cabinets and their window, the information files) weighs most against the reply's
// size; the 120,000 that fill the 4 MB are refused. They raised the peak to 159 MB.
TEST(PlayerMemory, CataloguesOfTheSmallestProductsKeepThePeakUnder100MB)
{
    {
        juce::MemoryOutputStream text;
        text << "<s><products>";
        for (int i = 1; i <= productCap; ++i)
            text << "<p name=\"C" << i << "\" cabBought=\"1\"/>";
        text << "</products><!--";
        while (text.getDataSize() + 40 < replyCap)
            text << "padding padding padding padding ";
        text << "--></s>";
        expectPeaksUnderTheGoal("catalogue_of_the_most_products", serving(text), { "C1", "C2", "C3" });
    }
    {
        juce::MemoryOutputStream text;
        text << "<s><products>";
        for (int i = 1; text.getDataSize() + 60 < replyCap; ++i)
            text << "<p name=\"C" << i << "\" cabBought=\"1\"/>";
        text << "</products></s>";
        expectPeaksUnderTheGoal("catalogue_of_too_many_products", serving(text), { "C1", "C2", "C3" }, { false });
    }
}

// An update list or a discounts reply of 4 MB of empty elements took 80 MB as the framework's
// elements: the update list, read at the start and again after the sign-in, raised the peak to
// 118-123 MB. Such a document is refused once its elements pass what a reply of ours can take.
TEST(PlayerMemory, RepliesOfTinyElementsKeepThePeakUnder100MB)
{
    const auto flood = [](juce::String head, const juce::String& tail) {
        juce::MemoryOutputStream text;
        text << head;
        while (text.getDataSize() + (size_t) tail.length() + 4 < replyCap)
            text << "<a/>";
        text << tail;
        return text.toUTF8();
    };
    // The update list is asked for at the start too: it is flooded for the check after the sign-in.
    const auto list = flood(updateListOffering(firstThree).upToLastOccurrenceOf("</quorle>", false, false), "</quorle>");
    expectPeaksUnderTheGoal("update_list_of_tiny_elements", [](TestHttpServer&) {}, firstThree,
                            { false, "Update list not readable", [&](TestHttpServer& server) {
                                  server.serve("/modules/qlLicenses/update.php", TestHttpServer::Reply::text(list));
                              } });

    const auto discounts = flood("<d>", "</d>");
    expectPeaksUnderTheGoal("discounts_of_tiny_elements", [&](TestHttpServer& server) {
        server.serve("/modules/qlLicenses/api.php", { { "opt", "gpi" } }, TestHttpServer::Reply::text(discounts));
    }, firstThree);
}

// A cabinet information file of a few kilobytes inflated to 64 MB of text, held three times
// over while it was read and unpacked: one fetched after "Later" raised the peak to 243 MB.
// Its text is refused past 16 MB, and the largest it may have is held twice at most.
TEST(PlayerMemory, InformationFilesAtTheirCapKeepThePeakUnder100MB)
{
    for (const int megabytes : { 64, 15 })
    {
        const auto file = informationFileOf(megabytes);
        expectPeaksUnderTheGoal("information_file_of_" + juce::String(megabytes) + "_mb", [&](TestHttpServer& server) {
            server.serve("/quorle_data/cabinets_info/" + cabinetName(1) + ".infocab", TestHttpServer::Reply::bytes(file));
        }, firstThree);
    }
}

// The information files are fetched eight at once: a store whose every file inflates to the 16 MB
// a description may have had eight read at the same time (300 MB after Later), and each worker's
// heap kept what its last one had held.
TEST(PlayerMemory, ManyInformationFilesAtTheirCapKeepThePeakUnder100MB)
{
    const auto file = informationFileOf(15);
    expectPeaksUnderTheGoal("information_files_of_15_mb", [&](TestHttpServer& server) {
        juce::String text = "<store><taxRate value=\"20\"/><products>";
        for (int i = 1; i <= 16; ++i)
        {
            text << "<p name=\"" << cabinetName(i) << "\" id=\"" << i << "\" onSale=\"1\" cabBought=\"1\"/>";
            server.serve("/quorle_data/cabinets_info/" + cabinetName(i) + ".infocab", TestHttpServer::Reply::bytes(file));
        }
        server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, TestHttpServer::Reply::text(text + "</products></store>"));
    }, firstThree);
}
} // namespace zavori::test::player
