// The store's replies at the largest size their caps let through, met as a player meets them: the
// real program signed in through User > Log In to a store whose reply fills its cap, walked
// through the window that offers the missing cabinets ("Later" has the catalogue read once more),
// and its peak resident memory (VmHWM) read from outside.

#include "player/PlayerProgram.h"
#include "support/StoreService.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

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
    /** What the player does once the peak after "Later" has been read; the peak is read again
        afterwards. */
    std::function<void(PlayerProgram&)> afterwards;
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

    if (walk.afterwards)
    {
        walk.afterwards(program);
        const auto atTheEnd = program.peakResidentBytes();
        std::cout << caseName << ": peak at the end " << atTheEnd / (1024 * 1024) << " MB" << std::endl;
        EXPECT_LT(atTheEnd, peakGoal) << "at the end: " << atTheEnd / (1024 * 1024) << " MB";
    }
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

/** A zlib stream of a cabinet information file with its card picture, whose description is one
    unbroken word of about the bytes given (a sentence when 0). */
juce::MemoryBlock informationFileDescribed(int descriptionBytes)
{
    juce::Image picture(juce::Image::RGB, 300, 260, true);
    picture.clear(picture.getBounds(), juce::Colours::darkred);
    juce::MemoryOutputStream card;
    juce::PNGImageFormat().writeImageToStream(picture, card);
    juce::MemoryBlock packed;
    juce::MemoryOutputStream out(packed, false);
    {
        juce::GZIPCompressorOutputStream zlib(out);
        zlib << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"2\" InfDate=\"2016-01-01\" Size=\"6\""
                " Instrument=\"0\" Studio=\"Quorle Studio\"><CabDsc>";
        if (descriptionBytes == 0)
            zlib << "A closed back of four twelves.";
        else
            for (int written = 0; written < descriptionBytes; written += 64 * 1024)
                zlib << juce::String::repeatedString("o", 64 * 1024);
        zlib << "</CabDsc><Image_c Data=\"" << juce::String::toHexString(card.getData(), (int) card.getDataSize(), 0)
             << "\"/></Cab>";
    }
    out.flush();
    return packed;
}

/** Bytes as the store sends them: hexadecimal text, two digits a byte. */
juce::String hexOf(const void* data, size_t size)
{
    return juce::String::toHexString(data, (int) size, 0);
}

/** A zlib stream of the text at the compression level given (0: stored, as large as the text). */
juce::MemoryBlock zlibOf(const juce::String& text, int level = -1)
{
    juce::MemoryBlock packed;
    {
        juce::MemoryOutputStream out(packed, false);
        juce::GZIPCompressorOutputStream zlib(out, level);
        zlib.writeText(text, false, false, nullptr);
    }
    return packed;
}

/** A store cabinet's preview that plays, sent uncompressed: a cabinet container with the data
    file of a cabinet (its 216-byte header of format 8, then 1,148,160 bytes of responses), the
    pictures given, and filler that brings its text to about textBytes: more responses in the data
    file, or a picture payload that is no picture. */
juce::MemoryBlock previewOf(const juce::String& name, int textBytes, bool fillTheDataFile,
                            const juce::MemoryBlock& picture = {})
{
    juce::MemoryOutputStream data;
    data.writeInt(216);
    juce::MemoryBlock header(216, true);
    header[0] = 8;
    header.copyFrom(name.toRawUTF8(), 2, juce::jmin(58, (int) name.getNumBytesAsUTF8()));
    data << header;
    juce::MemoryBlock responses(1148160, true);
    for (size_t i = 0; i < responses.getSize(); i += 3)
        responses[i] = (char) (i / 3);
    data << responses;

    juce::String pictures;
    if (! picture.isEmpty())
        for (auto* element : { "Image", "Image_t", "Image_b", "Image_c" })
            pictures << "<" << element << " Data=\"" << hexOf(picture.getData(), picture.getSize()) << "\"/>";

    const juce::String head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"2\" Size=\"6\" Instrument=\"0\">"
                              "<CabDsc>Closed back</CabDsc>";
    const int filler = juce::jmax(0, (textBytes - (int) (head.getNumBytesAsUTF8() + pictures.getNumBytesAsUTF8())
                                      - 2 * (int) data.getDataSize() - 64) / 2);
    juce::String text = head;
    if (fillTheDataFile)
    {
        data << juce::MemoryBlock((size_t) filler, true);
        text << "<Qvx Data=\"" << hexOf(data.getData(), data.getDataSize()) << "\"/>" << pictures;
    }
    else
    {
        text << "<Qvx Data=\"" << hexOf(data.getData(), data.getDataSize()) << "\"/>" << pictures << "<Image_c Data=\""
             << juce::String::repeatedString("0a", filler) << "\"/>";
    }
    return zlibOf(text + "</Cab>", 0);
}

/** A PNG of one colour at the most pixels a picture from outside may have. */
juce::MemoryBlock largestPicture()
{
    juce::Image image(juce::Image::ARGB, 2048, 2048, true);
    image.clear(image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(image, png);
    return png.getMemoryBlock();
}

/** A store of the one cabinet named, for sale in one category, whose stored description the
    computer holds (as an earlier visit leaves it), and whose preview is the bytes given. */
void serveOneCabinetStore(TestHttpServer& server, const juce::File& home, const juce::String& name,
                          const juce::MemoryBlock& preview)
{
    using Reply = TestHttpServer::Reply;
    serveStore(server);
    const juce::String api = "/modules/qlLicenses/api.php";
    server.serve(api, { { "opt", "lic" } }, Reply::text("<s><taxRate value=\"20\"/><products><p name=\"" + name
                                                        + "\" id=\"7\" onSale=\"1\" cabBought=\"0\" cabPrice=\"10\"/></products></s>"));
    server.serve(api, { { "opt", "glct" } },
                 Reply::text("<c><category catID=\"1\" catName=\"British\" catDescription=\"Closed backs\">"
                             "<cabsNotBought a=\"7\"/></category></c>"));
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/" + name + ".qlcab", Reply::bytes(preview));

    const auto description = zlibOf("<Cab Version=\"2\" Size=\"6\" Instrument=\"0\"><CabDsc>Closed back</CabDsc></Cab>");
    const auto stored = home.getChildFile("data/Quorle Audio Engineering/Cabinets").getChildFile(name + ".qlcab");
    stored.getParentDirectory().createDirectory();
    stored.replaceWithData(description.getData(), description.getSize());
}

// Where a Pelka's Arcade page (its design 1240 wide) has its store button, and the store page
// (1956 wide) its catalogue's first row's download button.
constexpr int arcadeWidth = 1240, storeWidth = 1956;
constexpr int arcadeStoreButtonX = 140, arcadeStoreButtonY = 70;
constexpr int firstRowDownloadX = 659 + 305 + 18, firstRowDownloadY = 421 + 10 + 16;

/** The program signed in to a store of one cabinet whose preview is the bytes given: the store
    opened with the Arcade page's store button, its welcome window closed, the preview asked for
    with the first row's download button. The peak is read once the preview has played, or has
    been refused (a line starting with one of the refusals given), and is under the goal. */
void expectPreviewPeakUnderTheGoal(const juce::String& caseName, const juce::MemoryBlock& preview,
                                   const juce::StringArray& refusals = {})
{
    const juce::String name = "Big Cab";
    TestHttpServer server;
    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("player").getChildFile(caseName);
    folder.deleteRecursively();
    serveOneCabinetStore(server, folder.getChildFile("home"), name, preview);

    VirtualScreen screen(1280, 800, folder);
    ASSERT_EQ(screen.startFailure(), "");
    PlayerProgram program(screen, { "pelka:0A1B2C3D", server.rootUrl(), folder });
    const juce::String title = "Corvane Pelka - 0A1B2C3D";
    ASSERT_TRUE(program.waitForPage(title)) << program.saveScreen("no_page");
    const auto log = folder.getChildFile("home/state/Quorle Audio Engineering/logs/CorvaneVadare.log");

    ASSERT_TRUE(program.signIn()) << program.saveScreen("not_signed_in");
    ASSERT_TRUE(waitUntil([&] { return countLinesStartingWith(log, "IIS Status") >= 1; }, 120000, 200))
        << log.getFullPathName();
    ASSERT_TRUE(program.waitForPage(title)) << program.saveScreen("no_page_after_sign_in");

    const auto arcade = program.settledPicture();
    program.clickDesignPoint(arcadeWidth, arcadeStoreButtonX, arcadeStoreButtonY);
    ASSERT_TRUE(program.waitForChange(arcade, 0.25)) << program.saveScreen("no_store");
    ASSERT_TRUE(program.answerDialog()) << program.saveScreen("no_welcome");
    program.settledPicture();

    // A player who sees nothing happen clicks again (the page may not yet take clicks).
    const auto asked = [&] {
        for (const auto& request : server.getRequests())
            if (request.path.startsWith("/quorle_data/qvx/qvx_preview_cabinets/"))
                return true;
        return false;
    };
    for (int attempt = 0; attempt < 3 && ! asked(); ++attempt)
    {
        program.clickDesignPoint(storeWidth, firstRowDownloadX, firstRowDownloadY);
        waitUntil(asked, 10000, 100);
    }
    ASSERT_TRUE(asked()) << program.saveScreen("preview_not_asked");
    const auto ended = [&] {
        if (countLinesStartingWith(log, "preview = " + name) > 0)
            return true;
        for (const auto& refusal : refusals)
            if (countLinesStartingWith(log, refusal) > 0)
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(ended, 120000, 200)) << program.saveScreen("no_preview") << " " << log.getFullPathName();

    const auto peak = program.peakResidentBytes();
    std::cout << caseName << ": peak with the preview " << peak / (1024 * 1024) << " MB" << std::endl;
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, peakGoal) << "with the preview: " << peak / (1024 * 1024) << " MB";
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

// Where a Pelka's Arcade page has its cabinet (a click opens the fly case with its cabinet list),
// the fly case's search field, the first row's information button and the information panel's
// back button.
constexpr int arcadeCabinetX = 509, arcadeCabinetY = 549;
constexpr int flyCaseSearchX = 1109, flyCaseSearchY = 116;
constexpr int firstRowInfoX = 1084, firstRowInfoY = 470;
constexpr int infoBackX = 913, infoBackY = 363;

// A description is a paragraph for a panel. A store whose information files hold descriptions of
// one unbroken word of 16 MB (under the text cap, so read) had every list of cabinets keep each
// whole: after "Later" the peak reached 1.5-2.2 GB with such a file for every cabinet, 337-351 MB
// with sixteen among normal ones; and the Arcade page's fly case that showed one froze the window.
// The player then finds such a cabinet in the fly case and opens its information, and goes back.
TEST(PlayerMemory, LongDescriptionsKeepThePeakUnder100MBAndTheWindowAnswering)
{
    const auto longOne = informationFileDescribed(16 * 1024 * 1024 - 64 * 1024);
    const auto plain = informationFileDescribed(0);
    constexpr int products = 40;

    const auto showTheFirstCabinet = [](PlayerProgram& player) {
        auto before = player.settledPicture();
        player.clickDesignPoint(arcadeWidth, arcadeCabinetX, arcadeCabinetY);
        ASSERT_TRUE(player.waitForChange(before, 0.02)) << player.saveScreen("no_fly_case");
        before = player.settledPicture();
        player.clickDesignPoint(arcadeWidth, flyCaseSearchX, flyCaseSearchY);
        player.type("00001");
        ASSERT_TRUE(player.waitForChange(before, 0.02)) << player.saveScreen("not_searched");

        before = player.settledPicture();
        player.clickDesignPoint(arcadeWidth, firstRowInfoX, firstRowInfoY);
        ASSERT_TRUE(player.waitForChange(before, 0.02)) << player.saveScreen("no_information");
        player.saveScreen("information");

        before = player.settledPicture();
        player.clickDesignPoint(arcadeWidth, infoBackX, infoBackY);
        ASSERT_TRUE(player.waitForChange(before, 0.02)) << player.saveScreen("no_way_back");
    };

    for (const int longOnes : { products, 16 })
    {
        expectPeaksUnderTheGoal("descriptions_of_16_mb_" + juce::String(longOnes), [&](TestHttpServer& server) {
            juce::String text = "<store><taxRate value=\"20\"/><products>";
            for (int i = 1; i <= products; ++i)
            {
                text << "<p name=\"" << cabinetName(i) << "\" id=\"" << i << "\" onSale=\"1\" cabBought=\"1\" cabSize=\"4x12\"/>";
                // The long ones are spread among the others, the first cabinet among them.
                const bool isLong = (i - 1) % (products / longOnes) == 0 && (i - 1) / (products / longOnes) < longOnes;
                server.serve("/quorle_data/cabinets_info/" + cabinetName(i) + ".infocab",
                             TestHttpServer::Reply::bytes(isLong ? longOne : plain));
            }
            server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, TestHttpServer::Reply::text(text + "</products></store>"));
        }, firstThree, { true, {}, {}, showTheFirstCabinet });
    }
}
} // namespace zavori::test::player

namespace zavori::test::player
{
// A store cabinet's preview is downloaded into memory, as the player asks for it in the store: a
// reply of 64 MB (the download's cap before), which is no cabinet; previews that play whose text
// is the most a description may have, sent uncompressed, its filler in a picture payload or in the
// data file; one whose four pictures have the most pixels a picture may have. They raised the
// peak to 127, 109, 117 and 130 MB: the download's cap, its bytes kept beside the text and the
// cabinet they held, the pictures decoded at once.
TEST(PlayerMemory, PreviewsAtTheirCapKeepThePeakUnder100MB)
{
    juce::MemoryBlock sixtyFour(64 * 1024 * 1024);
    for (size_t i = 0; i < sixtyFour.getSize(); ++i)
        sixtyFour[i] = (char) (i * 7 + 1);
    expectPreviewPeakUnderTheGoal("preview_of_64_mb", sixtyFour,
                                  { "preview Big Cab is not a cabinet", "Download of Big Cab stopped" });
    const int textCap = 16 * 1024 * 1024 - 64 * 1024;
    expectPreviewPeakUnderTheGoal("preview_at_the_text_cap", previewOf("Big Cab", textCap, false));
    expectPreviewPeakUnderTheGoal("preview_data_at_the_text_cap", previewOf("Big Cab", textCap, true));
    expectPreviewPeakUnderTheGoal("preview_of_the_largest_pictures", previewOf("Big Cab", 0, false, largestPicture()));
}
} // namespace zavori::test::player
