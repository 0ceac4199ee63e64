#include "support/MessageLoop.h"
#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "web/InternetInfosThread.h"
#include "web/StoreReplies.h"
#include "web/TsrListThread.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
using Reply = test::TestHttpServer::Reply;

// The catalogue of count products, each bought and on sale.
juce::String catalogueOf(int count)
{
    juce::MemoryOutputStream text;
    text << "<s><products>";
    for (int i = 0; i < count; ++i)
        text << "<p name=\"C" << i << "\" onSale=\"1\" cabBought=\"1\"/>";
    text << "</products></s>";
    return text.toUTF8();
}

class SignedInHost final : public InternetInfosThread::Host, public TsrListThread::Host
{
public:
    StoreSession getStoreSession() override { return { StoreAddress(root), "4.0.3", "player@example.com", "abcdef" }; }
    int verifyStoreAccount() override { return InternetInfosThread::signedIn; }
    juce::File getStoreCabinetsFolder() override { return folder; }
    TsrListThread::State getCabinetListState() override { return TsrListThread::State::finished; }
    bool isUpdateThreadDownloadingCabinets() override { return false; }
    juce::File getCabinetFolder() override { return folder; }
    void cabinetListingStarted() override {}

    juce::String root;
    juce::File folder;
};
} // namespace

// The products are the children of the first "products" of the root, whatever their tags; the
// tax rate is the first "taxRate"'s. Tag names match ignoring case, attribute names exactly, as
// the framework's elements matched them.
TEST(CatalogueReply, ProductsAreTheChildrenOfTheFirstProductsList)
{
    const auto reply = CatalogueReply::read(
        "<s><TAXRATE value=\"7\"/><taxRate value=\"9\"/><other><p name=\"Outside\"/></other>"
        "<Products>text<p name=\"A\" id=\"3\" onSale=\"yes\" cabBought=\"0\" cabSize=\"2x12\" cabRate=\"3.5\" rated=\"t\""
        " cabPrice=\"10\" infDate=\"2015-06-01\"><p name=\"Nested\"/></p><!-- a comment --><q name=\"B&amp;B\" ID=\"4\"/>"
        "</Products><products><p name=\"Second list\"/></products></s>");

    ASSERT_EQ(reply.status, CatalogueReply::Status::ok);
    EXPECT_EQ(reply.taxRate, 7.0f);
    ASSERT_EQ(reply.products.size(), 2u);

    const auto& a = reply.products[0];
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.id, 3);
    EXPECT_TRUE(a.onSale);
    EXPECT_FALSE(a.cabBought);
    EXPECT_EQ(a.cabSize, "2x12");
    EXPECT_EQ(a.cabRate, 3.5);
    EXPECT_TRUE(a.rated);
    EXPECT_EQ(a.cabPrice, 10.0);
    EXPECT_TRUE(a.hasInfDate);
    EXPECT_EQ(a.infDate, "2015-06-01");

    const auto& b = reply.products[1];
    EXPECT_EQ(b.name, "B&B");
    EXPECT_EQ(b.id, 0) << "\"ID\" is not \"id\"";
    EXPECT_FALSE(b.hasInfDate);
    EXPECT_EQ(b.infDate, "");

    struct Case { const char* text; CatalogueReply::Status status; float taxRate; };
    for (const auto& c : { Case { "false", CatalogueReply::Status::refused, 0.0f },
                           Case { "", CatalogueReply::Status::notXml, 0.0f },
                           Case { "<s><taxRate value=\"5\"/><products><p name=\"Cut\"", CatalogueReply::Status::notXml, 0.0f },
                           Case { "<s><taxRate value=\"5\"/></s>", CatalogueReply::Status::noProducts, 5.0f },
                           Case { "<s><taxRate value=\"5\"/><products/></s>", CatalogueReply::Status::ok, 5.0f } })
    {
        SCOPED_TRACE(c.text);
        const auto other = CatalogueReply::read(c.text);
        EXPECT_EQ(other.status, c.status);
        EXPECT_EQ(other.taxRate, c.taxRate);
        EXPECT_TRUE(other.products.empty());
    }
}

// A catalogue at the size cap holds some 30,000 products a store sends; one of tiny elements
// could name a hundred thousand, each of which costs the program its records. Past the most a
// store's reply can name, the reply is refused whole: the store information keeps no catalogue
// and the account's list falls back to the cabinets on the computer.
TEST(CatalogueReply, ACatalogueOfMoreProductsThanAStoreCanNameIsRefusedWhole)
{
    const auto atTheLimit = CatalogueReply::read(catalogueOf(CatalogueReply::maxProducts));
    EXPECT_EQ(atTheLimit.status, CatalogueReply::Status::ok);
    EXPECT_EQ((int) atTheLimit.products.size(), CatalogueReply::maxProducts);

    const auto tooMany = catalogueOf(CatalogueReply::maxProducts + 1);
    const auto refused = CatalogueReply::read(tooMany);
    EXPECT_EQ(refused.status, CatalogueReply::Status::tooManyProducts);
    EXPECT_TRUE(refused.products.empty());

    test::TemporaryFolder folder;
    test::TestHttpServer server;
    test::ScopedLogCapture log;
    SignedInHost host;
    host.root = server.rootUrl();
    host.folder = folder.file("Cabinets");
    host.folder.createDirectory();
    server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, Reply::text(tooMany));
    const juce::String ignored = "Store catalogue names more than " + juce::String(CatalogueReply::maxProducts) + " products: ignored";

    InternetInfosThread store(host);
    store.addAction(InternetInfosThread::loadStoreCabinetsAction);
    store.start();
    ASSERT_TRUE(store.waitForThreadToExit(60000));
    EXPECT_TRUE(store.getStoreCabinets().isEmpty());
    EXPECT_TRUE(log.contains(ignored)) << log.lines().joinIntoString(" | ");
    EXPECT_FALSE(log.lines().joinIntoString("\n").contains("Err 612")) << "no product was read";

    log.clear();
    TsrListThread list(host);
    list.startListing({}, false);
    ASSERT_TRUE(test::waitUntil([&] { return list.getState() == TsrListThread::State::finished; }, 60000));
    EXPECT_TRUE(log.contains(ignored)) << log.lines().joinIntoString(" | ");
    EXPECT_EQ(list.getNumMissingFiles(), 0) << "the products refused are not the account's cabinets";
    EXPECT_EQ(list.getStatus(), TsrListThread::noCabinets) << "the folder's cabinets, none";
}
} // namespace zavori
