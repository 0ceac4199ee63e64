/*
 * Drives the store page of both unit families against an emulated unit, a local HTTP server and a
 * small fixed catalogue. The checks cover categories, search and filters, the cart and its
 * discounts, preview downloads, votes, parameter sends from the page's controls, row hit areas and
 * painted positions. StoreListPage sets up the session and lists in its constructor. Its open()
 * connects, runs the filter thread to the end of a rebuild pass and only then makes the page. Most
 * checks wait through runMessageLoopUntil because filter passes, downloads and unit replies finish
 * on other threads or later messages. Tests that turn on store mode on the sender reset the page
 * before turning it off again.
 */
#include "editors/FlowTestSupport.h"
#include "store/MarkettaPageOfFamily.h"
#include "store/PelkaMarkettaComponent.h"
#include "store/ZTMarkettaComponent.h"
#include "support/TestHttpServer.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
// The cabinet size follows the instrument: "4x12" for instrument 0 and "8x10" for any other. The
// row tests look for this text as a label, and the description is the name plus " in the store".
StoreCabinet storeCabinet(int id, const char* name, float price, int instrument, bool bought = false)
{
    StoreCabinet c;
    c.id = id;
    c.name = name;
    c.price = price;
    c.instrument = instrument;
    c.bought = bought;
    c.cabSize = instrument == 0 ? "4x12" : "8x10";
    c.description = juce::String(name) + " in the store";
    return c;
}

// cabinetCount is taken from ids.size(), so the count and the id list always agree. The
// description is the name plus " cabinets", which the page shows as the category's text.
StoreCategory category(const char* name, juce::Array<int> ids)
{
    StoreCategory c;
    c.catName = name;
    c.catDescription = juce::String(name) + " cabinets";
    c.cabinetIds = ids;
    c.cabinetCount = ids.size();
    return c;
}

// The cart test reaches the quantity-3 discount with four cabinets and never reaches quantity 5,
// so "Three" is the one shown.
StoreDiscount discount(const char* name, int quantity, int percent)
{
    StoreDiscount d;
    d.discountName = name;
    d.discountQuantity = quantity;
    d.discountPercent = percent;
    return d;
}

/** A store page over an emulated unit, the program's cabinet sender and a small store: four
    cabinets in two categories ("Thunder 810" bought, two named "Twin"), discounts from three. */
struct StoreListPage : FlowPageFixture
{
    // The account is marked online and logged in so the page's store actions pass the connection
    // check. Categories and discounts go to the lists before any page exists, so a page made later
    // reads them at once.
    explicit StoreListPage(UnitModel model) : FlowPageFixture(model)
    {
        session.accountOnline = session.accountLoggedIn = true;
        // Ids 11 to 15 in this order; 14 and 15 share the name "Twin" so tests tell rows apart by
        // id. The 0.125 prices lie between two cents, and the cart test expects each to count as
        // 0.12 in the total.
        session.storeCatalogue = { storeCabinet(11, "Foo Bar", 12.5f, 0), storeCabinet(12, "Blue 212", 33.4f, 0),
                                   storeCabinet(13, "Thunder 810", 9.99f, 1, true), storeCabinet(14, "Twin", 0.125f, 1),
                                   storeCabinet(15, "Twin", 0.125f, 1) };
        // Both categories hold the bought cabinet 13 and three cabinets each. That is why open()'s
        // default count of 3 matches the first category, "British".
        lists().takeServiceLists({ category("British", { 11, 12, 13 }), category("Bass", { 13, 14, 15 }) },
                                 { discount("Three", 3, 10), discount("Five", 5, 20) });
    }

    // Returns the lists kept for the fixture's model; the fixture holds no copy, so the same
    // object is read before and after a page is made or reset.
    StorePageLists& lists()
    {
        return markettaPageLists(model);
    }

    /** Connects, gives the filter the store's cabinets and opens the page on the first category,
        which shows that many items. */
    bool open(int items = 3)
    {
        // When connect() fails, open() returns false at once, so ASSERT_TRUE(p.open()) stops the
        // test instead of waiting on the filter.
        if (! connect())
            return false;
        // Each catalogue cabinet becomes an online list entry carrying its id, instrument and
        // size; these entries, not the catalogue itself, are what the filter pass works from.
        juce::Array<CabinetListEntry> records;
        for (const auto& c : session.storeCatalogue)
        {
            CabinetListEntry r;
            r.name = c.name;
            r.online = true;
            r.productId = c.id;
            r.instrument = c.instrument;
            r.cabSize = c.cabSize;
            records.add(r);
        }
        // The order is the unit's lists, an empty local file list, the online entries, then a full
        // rebuild pass started over all of them.
        feedUnitLists(filter, *emulated);
        filter.setCabinetFileList({});
        filter.setOnlineCabinets(records);
        filter.startFiltering(FilterThread::rebuildPass);
        // The page is made only after the pass has ended and the thread has stopped, so it reads
        // finished lists. After 10 seconds the wait gives up and open() returns false instead of
        // hanging.
        if (! runMessageLoopUntil([&] { return filter.passState.load() == FilterThread::passEnded && ! filter.isThreadRunning(); }, 10000))
            return false;
        // makeMarkettaPage picks the page type for the model, and refreshStoreData fills it from
        // the session and lists already prepared.
        page = makeMarkettaPage(model, services);
        page->refreshStoreData();
        // Success means the page's count label reached the expected text, e.g. "3 available items"
        // for the first category.
        return showsCount(items);
    }

    bool showsCount(int items)
    {
        // The count label is the page's visible result of a filter pass, so polling its text waits
        // out asynchronous rebuilds after a search, toggle or category change.
        return runMessageLoopUntil([&] { return page->searchLabel->getText() == juce::String(items) + " available items"; }, 10000);
    }

    juce::StringArray cartNames()
    {
        juce::StringArray names;
        // Each entry is name#id, so cabinets with the same name stay apart: "Twin#14,Twin#15".
        for (const auto& c : page->getCartCabinets())
            names.add(c.name + "#" + juce::String(c.id));
        return names;
    }

    /** How many values of that parameter the unit has taken. */
    int sendsOf(int number) const
    {
        // Counts received reports whose first byte is 1 and second byte is the parameter number.
        // Tests compare counts before and after a click to prove nothing was sent.
        int n = 0;
        for (const auto& r : emulated->getReceivedReports())
            n += r.bytes[0] == 1 && r.bytes[1] == number ? 1 : 0;
        return n;
    }

    // Builds the cart's money text, the amount then a space then the currency sign. The cabinet
    // view's price is written with no space, as the first test checks.
    juce::String euro(const char* amount) { return juce::String(amount) + " " + juce::String::fromUTF8("\xe2\x82\xac"); }

    // Members are initialised after the FlowPageFixture base, so emulated already exists when the
    // model is read from its family.
    UnitModel model = emulated->getFamily().model;
    // Null until open() or a test makes a page; tests reset it to show that the cart and session
    // outlive the page.
    std::unique_ptr<MarkettaPage> page;
};
} // namespace

// The catalogue lists cabinets not yet bought before bought ones, each group by name. "Blue 212"
// comes before "Foo Bar", and the bought "Thunder 810" comes last.
TEST(MarkettaPageLists, CategoriesShowTheirCataloguesAndSearchAndFiltersNarrowThem)
{
    StoreListPage p(UnitModel::pelka);
    ASSERT_TRUE(p.open());
    auto& page = *p.page;
    // Two rows for the two categories. The first is selected on opening, and its description is
    // shown with a trailing newline.
    EXPECT_EQ(page.categoryListBox->getModel()->getNumRows(), 2);
    EXPECT_EQ(page.previewTitle->getText(), "British");
    EXPECT_EQ(page.previewDescription->getText(), "British cabinets\n");
    // Not bought before bought, each by name.
    ASSERT_EQ(p.lists().pageCabList.size(), 3);
    EXPECT_EQ(p.lists().pageCabList[0].name, "Blue 212");
    EXPECT_EQ(p.lists().pageCabList[2].name, "Thunder 810");
    // After a list rebuild, the first row becomes the current cabinet.
    EXPECT_EQ(page.currentCabinet.name, "Blue 212");

    // Passing true makes the text change notify the page, which starts a filter pass; the count is
    // then polled, not read at once.
    page.searchField->setText("foo", true);
    EXPECT_TRUE(p.showsCount(1));
    EXPECT_EQ(p.lists().pageCabList[0].name, "Foo Bar");
    page.buttonClicked(page.clearButton);
    EXPECT_TRUE(p.showsCount(3));
    // Toggle 0 hides instrument 0, leaving only "Thunder 810", whose instrument is 1, of the three
    // British cabinets.
    page.filterToggles[0]->triggerClick(); // guitars off
    EXPECT_TRUE(p.showsCount(1));
    EXPECT_EQ(p.lists().pageCabList[0].name, "Thunder 810");

    // Another category: every filter on again, its own catalogue.
    page.categoryListBox->selectRow(1);
    // A category change rebuilds asynchronously. In "Bass" the two unbought "Twin" come before the
    // bought "Thunder 810", so "Twin" heads the list.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.lists().pageCabList.size() == 3 && p.lists().pageCabList[0].name == "Twin"; }));
    // A category change turns toggle 0 back on after it was turned off above.
    EXPECT_TRUE(page.filterToggles[0]->getToggleState());
    EXPECT_EQ(page.previewTitle->getText(), "Bass");

    // The cabinet view and back: the price has no blank, a bought cabinet offers no "Add".
    page.showCabinet(2, false);
    EXPECT_EQ(page.previewTitle->getText(), "Thunder 810");
    EXPECT_EQ(page.cabPrice->getText(), juce::String::fromUTF8("9.99\xe2\x82\xac"));
    EXPECT_FALSE(page.addButton->isVisible());
    EXPECT_FALSE(page.cabListBox->isVisible());
    // Next from the last of three wraps to 0, and previous from 0 wraps back to 2.
    page.buttonClicked(page.nextCabButton);
    EXPECT_EQ(page.shownCabinetIndex, 0);
    page.buttonClicked(page.previousCabButton);
    EXPECT_EQ(page.shownCabinetIndex, 2);
    page.buttonClicked(page.backToListButton);
    // Back to the list sets the shown index to -1, and the row of the last shown cabinet is
    // selected.
    EXPECT_EQ(page.shownCabinetIndex, -1);
    EXPECT_TRUE(page.cabListBox->isVisible());
    EXPECT_EQ(page.cabListBox->getSelectedRow(), 2);
}

// Adding a cabinet already in the cart, or a bought one, changes nothing. After the calls below
// the cart holds exactly two cabinets in the order added, totalling 12.50 + 33.40 = 45.90, which
// is below every discount's quantity.
TEST(MarkettaPageLists, TheCartCountsDiscountsAndRemovesTheRowClicked)
{
    StoreListPage p(UnitModel::halvo);
    ASSERT_TRUE(p.open());
    auto& page = *p.page;
    const auto& shown = p.lists().pageCabList;

    page.addToCart(shown[0]);
    page.addToCart(shown[0]);            // already in the cart
    page.addToCart(shown[2]);            // bought
    page.showCabinet(1, false);
    page.buttonClicked(page.addButton);      // "Foo Bar"
    EXPECT_EQ(p.cartNames().joinIntoString(","), "Blue 212#12,Foo Bar#11");
    EXPECT_EQ(page.cartTotal->getText(), p.euro("45.90"));
    EXPECT_EQ(page.cartDiscount->getText(), "");
    EXPECT_EQ(page.cartListBox->getModel()->getNumRows(), 2);
    // Counts how many of category 0's cabinets are in the cart: "Blue 212" and "Foo Bar", not the
    // bought "Thunder 810".
    EXPECT_EQ(inCartCount(p.lists().pageCatList[0], p.session.getCartIds()), 2);

    page.categoryListBox->selectRow(1);
    ASSERT_TRUE(runMessageLoopUntil([&] { return shown.size() == 3 && shown[0].name == "Twin"; }));
    // The pack button adds the shown category's cabinets that are neither bought nor already in
    // the cart.
    page.buttonClicked(page.addPackButton); // both "Twin", not the bought one
    EXPECT_EQ(p.cartNames().joinIntoString(","), "Blue 212#12,Foo Bar#11,Twin#14,Twin#15");
    // Four cabinets reach "Three" (quantity 3) but not "Five" (quantity 5).
    EXPECT_EQ(page.cartDiscount->getText(), "Three");
    // 12.50 + 33.40 + 0.12 + 0.12 = 46.14, less 10 %.
    EXPECT_EQ(page.cartTotal->getText(), p.euro("41.53"));

    // The remove button of the second "Twin" removes that row, not the first of the name.
    page.removeCartRow(3);
    // Removing cart row 3 takes out Twin#15 by position, not the first "Twin" by name.
    EXPECT_EQ(p.cartNames().joinIntoString(","), "Blue 212#12,Foo Bar#11,Twin#14");
    // Three cabinets still take 10 %: (12.50 + 33.40 + 0.12) x 0.9 = 41.418, shown as 41.42.
    EXPECT_EQ(page.cartTotal->getText(), p.euro("41.42"));

    // The cart outlives the page: a new page counts it again.
    p.page.reset();
    // The new page is built directly from the same services and recomputes the total from the
    // session's cart.
    p.page = std::make_unique<ZTMarkettaComponent>(p.services, MarkettaWelcome {});
    EXPECT_EQ(p.page->cartTotal->getText(), p.euro("41.42"));
    // Emptying the cart clears the session's cart itself, not only the page's view of it, so the
    // size read from the session is 0.
    p.page->buttonClicked(p.page->emptyCartButton);
    EXPECT_EQ(p.session.getCartSize(), 0);
    EXPECT_EQ(p.page->cartTotal->getText(), p.euro("0.00"));
    EXPECT_EQ(p.page->cartDiscount->getText(), "");
}

// Runs for each edited model with its own server. "Foo Bar" is served as preview bytes and "Blue
// 212" first answers 404, then is served correctly, to show a failure is not remembered.
TEST(MarkettaPageLists, APreviewIsFetchedOnceAndPlaysOnTheUnitAndAFailedOneCanBeRetried)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        TestHttpServer server;
        // The path holds a space. The request is expected to arrive percent-encoded as
        // "Foo%20Bar", which the server matches to this path.
        server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::bytes(previewContainer("Foo Bar")));
        server.serve("/quorle_data/qvx/qvx_preview_cabinets/Blue 212.qlcab", TestHttpServer::Reply::text("gone").withStatus(404));
        StoreListPage p(model);
        p.session.storeAddress = StoreAddress(server.rootUrl());
        ASSERT_TRUE(p.open());
        // Store mode on the sender lets the preview file reach the emulated unit; it is turned off
        // again after the page is reset.
        p.sender.setMarkettaMode(true);
        auto& page = *p.page;
        // Files the unit already holds from connecting. Each later check counts new files relative
        // to this, one per preview played.
        const auto files = p.emulated->getReceivedFiles().size();

        page.showCabinet(1, false);
        ASSERT_EQ(page.currentCabinet.name, "Foo Bar");
        page.buttonClicked(page.downloadButton);
        // The preview counts as played once the unit has one more file. Exactly one request
        // reached the server.
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == files + 1; }, 10000));
        ASSERT_EQ(server.getRequests().size(), 1u);
        EXPECT_EQ(server.getRequests()[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Foo%20Bar.qlcab");
        // The microphone section follows the cabinet under preview.
        EXPECT_TRUE(runMessageLoopUntil([&] { return page.cabPreviewLabel->getText() == "Foo Bar" && page.micBox->getNumItems() == 8; }));

        // The cabinet the unit plays is not fetched again.
        page.buttonClicked(page.downloadButton);
        // Clicking download for the cabinet the unit already plays sends no second request.
        EXPECT_EQ(server.getRequests().size(), 1u);

        // A failed preview leaves nothing recorded: asked again, it is fetched again.
        page.showCabinet(0, false);
        page.buttonClicked(page.downloadButton);
        // The wait covers both the request for "Blue 212" and the download thread's end, so the
        // 404 is fully handled before the reply is replaced.
        ASSERT_TRUE(server.waitForRequestCount(2, 5000));
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.session.getPreviewDownloadThread()->isThreadRunning(); }));
        server.serve("/quorle_data/qvx/qvx_preview_cabinets/Blue 212.qlcab", TestHttpServer::Reply::bytes(previewContainer("Blue 212")));
        page.buttonClicked(page.downloadButton);
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == files + 2; }, 10000));
        // The retry makes a third request and plays a second file, showing the failure was not
        // recorded as played.
        EXPECT_EQ(server.getRequests().size(), 3u);
        EXPECT_TRUE(runMessageLoopUntil([&] { return page.cabPreviewLabel->getText() == "Blue 212"; }));
        // The page goes before store mode is turned off on the shared sender.
        p.page.reset();
        p.sender.setMarkettaMode(false);
    }
}

// Each slider sends its value minus its minimum. Parameter 24 on the single-channel unit sends -95
// - (-95) = 0 at -95 and 0 - (-95) = 95 at 0. Parameter 35 on the two-channel unit sends 20 at 20,
// so its minimum is 0.
TEST(MarkettaPageLists, TryOutSlidersSendTheirOffsetFromTheMinimum)
{
    struct Case
    {
        UnitModel model;
        int parameter;
        double value;
        int sent;
    };
    const std::vector<Case> cases {
        { UnitModel::pelka, 24, -95.0, 0 },
        { UnitModel::pelka, 24, 0.0, 95 },
        { UnitModel::pelka, 35, 12.0, 107 },
        { UnitModel::halvo, 36, 12.0, 107 },
        { UnitModel::halvo, 35, 20.0, 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.parameter) + " at " + juce::String(c.value));
        StoreListPage p(c.model);
        ASSERT_TRUE(p.connect());
        p.page = makeMarkettaPage(c.model, p.services);
        // A control that is not a slider, or a number with no control, gives null and fails the
        // assert below.
        auto* slider = dynamic_cast<juce::Slider*>(p.page->parameterControls.get(c.parameter));
        ASSERT_NE(slider, nullptr);
        // From the other end of the range first, so the value always changes.
        slider->setValue(c.value == slider->getMinimum() ? slider->getMaximum() : slider->getMinimum(), juce::sendNotificationSync);
        slider->setValue(c.value, juce::sendNotificationSync);
        // The expected number is the offset from the slider's minimum computed above, not the
        // displayed value itself.
        EXPECT_TRUE(p.unitReceives(c.parameter, c.sent));
    }
}

// Each case serves one reply for requests with opt=vote, then votes 4 on "Foo Bar". Only a reply
// with rated 1 is a success. Ratings come from the reply's rate: 2.4 gives 2 and 3.6 gives 4.
TEST(MarkettaPageLists, AVoteEndsAsTheStoreAnswers)
{
    TestHttpServer server;
    StoreListPage p(UnitModel::pelka);
    p.session.storeAddress = StoreAddress(server.rootUrl());
    p.session.storeLogin = "player@example.com";
    p.session.storePasswordCipher = "a+b/c=";
    ASSERT_TRUE(p.open());
    auto& page = *p.page;
    const juce::String api = "/modules/qlLicenses/api.php";

    // "-1" is the store's refusal; no answer at all (empty, not XML) changes nothing and says
    // nothing; an answer that does not count the vote takes its values but is no success.
    struct Case
    {
        juce::String reply;
        juce::String title;
        bool rated;
        int rating;
    };
    const std::vector<Case> cases {
        { "-1", "Error!", false, 0 },
        { "", {}, false, 0 },
        { "<rated>1", {}, false, 0 },
        { "<r><rated>0</rated><rate>2.4</rate></r>", "Error!", false, 2 },
        { "<r><rated>1</rated><rate>3.6</rate></r>", "Thank you", true, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reply);
        // The reply applies only to requests whose opt parameter is vote, and replaces the
        // previous case's reply.
        server.serve(api, { { "opt", "vote" } }, TestHttpServer::Reply::text(c.reply, "text/plain"));
        p.messages.shown.clear();
        page.showCabinet(1, false);
        page.vote(4);
        // The vote finishes off the message thread; posted messages are then delivered so any
        // message box appears before shown is read.
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! page.isVoteRunning(); }, 10000));
        ASSERT_TRUE(deliverPostedMessages());
        if (c.title.isEmpty())
            EXPECT_TRUE(p.messages.shown.empty());
        else
        {
            ASSERT_FALSE(p.messages.shown.empty());
            EXPECT_EQ(p.messages.shown.back().title, c.title);
        }
        EXPECT_EQ(page.currentCabinet.rated, c.rated);
        EXPECT_EQ(page.currentCabinet.rating, c.rating);
    }
    // Each query value travels escaped on its own.
    const auto last = server.getRequests().back();
    EXPECT_EQ(last.parameters["login"], "player@example.com");
    EXPECT_EQ(last.parameters["pwdR"], "a+b/c=");
    EXPECT_EQ(last.parameters["val"], "4");
    EXPECT_EQ(last.parameters["id"], "11");
    EXPECT_TRUE(last.rawTarget.contains("pwdR=a%2Bb%2Fc%3D"));

    // A rated cabinet takes no second vote.
    const auto requests = server.getRequests().size();
    // After the last case the current cabinet is rated, so vote(2) starts nothing and the request
    // count stays the same.
    page.vote(2);
    EXPECT_FALSE(page.isVoteRunning());
    EXPECT_EQ(server.getRequests().size(), requests);
}

// Before the page exists, the unit's power amp is set on with model 0, so the page opens with the
// box visible and id 1, since ids are values plus one. The back arrow from 0 wraps to 7 (id 8),
// the forward arrow from 7 wraps to 0, then steps to 1.
TEST(MarkettaPageLists, TheArrowsStepTheirBoxRoundTheEightAndMuteFlipsTheUnitsValue)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        StoreListPage p(model);
        ASSERT_TRUE(p.connect());
        const auto& table = isTwoChannel(model) ? ztMarkettaTable() : pelkaMarkettaTable();
        p.services.unit.setParameter(table.powerAmpOnOff, 1, 0);
        p.services.unit.setParameter(table.powerAmpModel, 0, 0);
        p.page = makeMarkettaPage(model, p.services);
        auto& page = *p.page;
        // The unit's answers to what the two-channel page asks when it opens come in first: they
        // would put back the values the arrows change. A value the unit reports after them
        // shows that they have been taken.
        ASSERT_TRUE(p.unitTookEverythingQueued());
        // The volume parameter's number differs by family: 3 on the two-channel unit, 2 otherwise.
        const int volumeNumber = isTwoChannel(model) ? 3 : 2;
        auto* volume = dynamic_cast<juce::Slider*>(page.parameterControls.get(volumeNumber));
        ASSERT_NE(volume, nullptr);
        p.emulated->setParameter(volumeNumber, 17, true);
        // The unit reports 17, and the slider shows it as its minimum plus 17, the same offset the
        // sliders send.
        ASSERT_TRUE(runMessageLoopUntil([&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 17; }));
        ASSERT_TRUE(page.powerAmpModels->isVisible());
        ASSERT_EQ(page.powerAmpModels->getSelectedId(), 1);

        clickByTrigger(*page.arrows[0]); // back from the first: the last
        EXPECT_TRUE(p.unitReceives(table.powerAmpModel, 7));
        EXPECT_EQ(page.powerAmpModels->getSelectedId(), 8);
        clickByTrigger(*page.arrows[1]); // on from the last: the first
        EXPECT_TRUE(p.unitReceives(table.powerAmpModel, 0));
        clickByTrigger(*page.arrows[1]);
        EXPECT_TRUE(p.unitReceives(table.powerAmpModel, 1));

        // Without a cabinet under preview the microphone box is hidden and its arrows do nothing.
        ASSERT_FALSE(page.micBox->isVisible());
        // Arrow 3 steps the microphone. With no preview it must add no microphone report, and the
        // box keeps id 0, meaning nothing is selected.
        const int microphoneSends = p.sendsOf(table.microphone);
        clickByTrigger(*page.arrows[3]);
        ASSERT_TRUE(p.unitTookEverythingQueued());
        EXPECT_EQ(p.sendsOf(table.microphone), microphoneSends);
        EXPECT_EQ(page.micBox->getSelectedId(), 0);

        // Only pages that have a mute button run this part. Each click flips the unit's value, 1
        // then 0.
        if (page.muteButton != nullptr)
        {
            clickByTrigger(*page.muteButton);
            EXPECT_TRUE(p.unitReceives(table.mute, 1));
            clickByTrigger(*page.muteButton);
            EXPECT_TRUE(p.unitReceives(table.mute, 0));
        }
    }
}

TEST(MarkettaPageLists, AMicrophoneOrSideChangeDuringAPreviewPlaysTheCabinetAgain)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        TestHttpServer server;
        server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::bytes(previewContainer("Foo Bar")));
        StoreListPage p(model);
        p.session.storeAddress = StoreAddress(server.rootUrl());
        const auto& table = isTwoChannel(model) ? ztMarkettaTable() : pelkaMarkettaTable();
        ASSERT_TRUE(p.open());
        // Miking on with microphone 0 before the preview, so the box opens at id 1 once the eight
        // microphones of the previewed cabinet load.
        p.services.unit.setParameter(table.mikingOnOff, 1, 0);
        p.services.unit.setParameter(table.microphone, 0, 0);
        p.sender.setMarkettaMode(true);
        auto& page = *p.page;
        const auto files = p.emulated->getReceivedFiles().size();

        page.showCabinet(1, false);
        page.buttonClicked(page.downloadButton);
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == files + 1; }, 10000));
        ASSERT_TRUE(runMessageLoopUntil([&] { return page.micBox->getNumItems() == 8 && page.micBox->isVisible(); }));
        ASSERT_EQ(page.micBox->getSelectedId(), 1);

        // The next microphone: the unit takes it and plays the cabinet built for it.
        clickByTrigger(*page.arrows[3]);
        EXPECT_TRUE(p.unitReceives(table.microphone, 1));
        // The new microphone makes the page send the cabinet again, so the unit receives a second
        // file.
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == files + 2; }, 10000));
        // The pad shows the kind of the preview table's entry 1, clamped to 0..3.
        const int family = juce::jlimit(0, 3, p.session.getPreviewMicrophoneTable(-1)[1].kind);
        EXPECT_EQ(page.micPad->getMicrophone(), family);
        EXPECT_TRUE(page.micPicture->getImage().isValid());

        // Choosing the microphone the unit has already sends nothing.
        const int microphoneSends = p.sendsOf(table.microphone);
        page.micBox->setSelectedId(1, juce::dontSendNotification);
        // Id 2 is value 1, which the unit already has. First setting id 1 without notice makes
        // this a real change in the box, yet no report and no new file may follow.
        page.micBox->setSelectedId(2, juce::sendNotificationSync);
        ASSERT_TRUE(p.unitTookEverythingQueued());
        EXPECT_EQ(p.sendsOf(table.microphone), microphoneSends);
        EXPECT_EQ(p.emulated->getReceivedFiles().size(), files + 2);

        // The other side of the cabinet.
        clickByTrigger(*page.frontBackSwitch);
        // The value sent is the switch's new toggle state, and a third file follows it.
        EXPECT_TRUE(p.unitReceives(table.frontBack, page.frontBackSwitch->getToggleState() ? 1 : 0));
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == files + 3; }, 10000));
        p.page.reset();
        p.sender.setMarkettaMode(false);
    }
}

TEST(MarkettaPageLists, CatalogueAndCartRowsAnswerWhereEachPagePutsTheirItems)
{
    // Builds a mouse event at x, y in the component's own coordinates, so listBoxItemClicked can
    // be called with a chosen position and no real mouse.
    auto mouseAt = [](juce::Component& c, int x, int y) {
        const juce::Point<float> at((float) x, (float) y);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now, at, now, 1, false);
    };
    // Finds the row's direct child button with exactly that tooltip; null when there is none.
    auto buttonWithTip = [](juce::Component& row, const juce::String& tip) -> juce::Button* {
        for (auto* c : row.getChildren())
            if (auto* b = dynamic_cast<juce::Button*>(c); b != nullptr && b->getTooltip() == tip)
                return b;
        return nullptr;
    };

    // The single-channel page: real buttons with tooltips and a pointing hand, at their places.
    {
        StoreListPage p(UnitModel::pelka);
        ASSERT_TRUE(p.open());
        auto& page = *p.page;
        auto* row = page.cabListBox->getComponentForRowNumber(1); // "Foo Bar", available
        ASSERT_NE(row, nullptr);
        auto& element = *row;
        auto* info = buttonWithTip(element, "More cab info");
        auto* add = buttonWithTip(element, "Add this cabinet to cart");
        auto* download = buttonWithTip(element, "Download and listen to this cabinet");
        ASSERT_TRUE(info != nullptr && add != nullptr && download != nullptr);
        for (auto* b : { info, add, download })
            EXPECT_EQ(b->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
        const auto loupe = loadResourceImage("loupe_png"), addShort = loadResourceImage("add_short_png");
        // The info and add buttons take the size of their pictures; the download button's size is
        // not checked.
        EXPECT_EQ(info->getBounds(), juce::Rectangle<int>(245, 15, loupe.getWidth(), loupe.getHeight()));
        EXPECT_EQ(add->getBounds(), juce::Rectangle<int>(355, 10, addShort.getWidth(), addShort.getHeight()));
        EXPECT_EQ(download->getPosition(), juce::Point<int>(305, 10));

        clickByTrigger(*add);
        EXPECT_EQ(p.cartNames().joinIntoString(","), "Foo Bar#11");
        clickByTrigger(*info);
        EXPECT_EQ(page.shownCabinetIndex, 1);

        auto* cartRow = page.cartListBox->getComponentForRowNumber(0);
        ASSERT_NE(cartRow, nullptr);
        auto* remove = buttonWithTip(*cartRow, "Remove from cart");
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
        // With a single cart row the remove button sits at 380. The six-row test below expects
        // 355.
        EXPECT_EQ(remove->getX(), 380);
        clickByTrigger(*remove);
        EXPECT_EQ(p.session.getCartSize(), 0);
    }

    // The two-channel page paints its rows; its click areas stand off the pictures.
    {
        StoreListPage p(UnitModel::halvo);
        ASSERT_TRUE(p.open());
        auto& page = *p.page;
        auto* model = page.cabListBox->getModel();
        // Two-channel rows have no row component. Clicks reach the model with positions, so hit
        // areas are checked by x just either side of an edge.
        EXPECT_EQ(page.cabListBox->getComponentForRowNumber(1), nullptr);
        // Positions within the row.
        auto* row = page.cabListBox;

        // The add picture is drawn at 330; its area starts at 340.
        model->listBoxItemClicked(1, mouseAt(*row, 335, 15));
        // x 335 lies over the drawn add picture but before its click area at 340, so nothing is
        // added.
        EXPECT_EQ(p.session.getCartSize(), 0);
        model->listBoxItemClicked(1, mouseAt(*row, 341, 12));
        EXPECT_EQ(p.cartNames().joinIntoString(","), "Foo Bar#11");

        // The information area starts 5 above the drawn loupe.
        model->listBoxItemClicked(1, mouseAt(*row, 222, 11));
        EXPECT_EQ(page.shownCabinetIndex, 1);

        // The download area starts at 270, 10 left of the drawn frame.
        p.session.accountOnline = false; // the connection check stops the download itself
        page.currentCabinet = {};
        model->listBoxItemClicked(0, mouseAt(*row, 271, 12));
        EXPECT_EQ(page.currentCabinet.id, p.lists().pageCabList[0].id);
    }
}

// The second store-button click comes after closing. The add between the two clicks adds nothing,
// and store mode is turned off only once.
TEST(MarkettaPageLists, ClosingTheStoreLeavesStoreModeOnceAndTheGoingPageTakesNoMoreClicks)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        StoreListPage p(model);
        ASSERT_TRUE(p.open());
        auto& page = *p.page;
        page.showCabinet(1, false);
        p.session.sendLog.clear();

        page.buttonClicked(page.markettaButton);
        page.buttonClicked(page.addButton);
        page.buttonClicked(page.markettaButton);
        EXPECT_EQ(p.session.sendLog.joinIntoString(","), "store mode off");
        EXPECT_EQ(p.session.getCartSize(), 0);
    }
}

// Six cabinets, ids 21 to 26, in one category "Many"; the fixture's five cabinets stay in the
// catalogue but belong to no category now. With more than five rows the info, download and add
// buttons move from 245, 305 and 355 to 220, 280 and 330, and the cart's remove button from 380 to
// 355.
TEST(MarkettaPageLists, RowItemsMoveLeftOnceTheListHoldsMoreThanFiveRows)
{
    StoreListPage p(UnitModel::pelka);
    juce::Array<int> ids;
    for (int id = 21; id <= 26; ++id)
    {
        p.session.storeCatalogue.add(storeCabinet(id, ("Cab " + juce::String(id)).toRawUTF8(), 1.0f, 0));
        ids.add(id);
    }
    p.lists().takeServiceLists({ category("Many", ids) }, {});
    ASSERT_TRUE(p.open(6));
    auto& page = *p.page;
    auto* row = page.cabListBox->getComponentForRowNumber(0);
    ASSERT_NE(row, nullptr);
    int buttons = 0;
    for (auto* c : row->getChildren())
        if (auto* b = dynamic_cast<juce::Button*>(c))
        {
            const auto tip = b->getTooltip();
            // A button that is neither info nor add is the download button, expected at 280.
            const int x = tip == "More cab info" ? 220 : tip == "Add this cabinet to cart" ? 330 : 280;
            EXPECT_EQ(b->getX(), x) << tip;
            ++buttons;
        }
    // Exactly three buttons in the catalogue row, so none is left out of the position check.
    EXPECT_EQ(buttons, 3);

    for (const auto& cabinet : p.lists().pageCabList)
        page.addToCart(cabinet);
    ASSERT_EQ(p.session.getCartSize(), 6);
    auto* cartRow = page.cartListBox->getComponentForRowNumber(0);
    ASSERT_NE(cartRow, nullptr);
    for (auto* c : cartRow->getChildren())
    {
        if (auto* b = dynamic_cast<juce::Button*>(c))
        {
            EXPECT_EQ(b->getX(), 355);
        }
    }
}

// A catalogue row draws its cabinet's size in the bold face of the row's name, smaller.
TEST(MarkettaPageLists, TheSingleChannelRowsDrawTheSizeInTheBoldFace)
{
    StoreListPage p(UnitModel::pelka);
    ASSERT_TRUE(p.open());
    auto* row = p.page->cabListBox->getComponentForRowNumber(1); // "Foo Bar", 4x12
    ASSERT_NE(row, nullptr);
    juce::Label* size = nullptr;
    for (auto* c : row->getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(c); label != nullptr && label->getText() == "4x12")
            size = label;
    // The size label is found by its text "4x12", the size of instrument 0 cabinets such as "Foo
    // Bar".
    ASSERT_NE(size, nullptr);

    // The same text as a label in each face would draw it.
    auto drawnIn = [&](const char* face) {
        // A label with the same text, colour, bounds, justification and no border, drawn in the
        // given face at 20. Its snapshot is what that face would show, and the LookAndFeel is
        // cleared before the label goes away.
        juce::Label expected({}, size->getText());
        expected.setLookAndFeel(&CorvaneLookAndFeel::getInstance());
        expected.setFont(makeResourceFont(face, 20.0f));
        expected.setBorderSize({});
        expected.setJustificationType(juce::Justification::bottomLeft);
        expected.setColour(juce::Label::textColourId, size->findColour(juce::Label::textColourId));
        expected.setBounds(size->getLocalBounds());
        auto picture = expected.createComponentSnapshot(expected.getLocalBounds(), false);
        expected.setLookAndFeel(nullptr);
        return picture;
    };
    // Compares pixel by pixel over the first picture's size; both pictures come from the same
    // bounds here.
    auto same = [](const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };
    const auto shown = size->createComponentSnapshot(size->getLocalBounds(), false);
    // The two faces must draw differently, or the match below could not tell which face the row
    // uses.
    ASSERT_FALSE(same(drawnIn("corvane_sans_1"), drawnIn("corvane_sans_0")));
    EXPECT_TRUE(same(shown, drawnIn("corvane_sans_1")));
}

// A preview asked for shows the wait at once, while the server still holds its reply, and the
// wait goes once the cabinet is on the unit.
TEST(MarkettaPageLists, APreviewShowsTheWaitBeforeTheServersFirstByte)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        TestHttpServer server;
        server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::bytes(previewContainer("Foo Bar")));
        // holdReplies keeps the server from answering, so the wait label can be checked before any
        // byte arrives.
        server.holdReplies();
        StoreListPage p(model);
        p.session.storeAddress = StoreAddress(server.rootUrl());
        ASSERT_TRUE(p.open());
        p.sender.setMarkettaMode(true);
        auto& page = *p.page;
        const auto files = p.emulated->getReceivedFiles().size();

        page.showCabinet(1, false);
        ASSERT_EQ(page.currentCabinet.name, "Foo Bar");
        page.buttonClicked(page.downloadButton);
        ASSERT_TRUE(server.waitForRequestCount(1, 5000));
        // Three timer ticks pass during the held reply; the label keeps its text, and the download
        // thread is still running afterwards.
        for (int tick = 0; tick < 3; ++tick)
        {
            EXPECT_TRUE(page.waitLabel->isVisible());
            EXPECT_EQ(page.waitLabel->getText(), "Connecting to server...");
            page.timerCallback();
        }
        EXPECT_TRUE(p.session.getPreviewDownloadThread()->isThreadRunning());

        // Once replies are released, the file reaches the unit and the wait label hides.
        server.releaseReplies();
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == files + 1; }, 10000));
        EXPECT_TRUE(runMessageLoopUntil([&] { return ! page.waitLabel->isVisible(); }, 10000));
        p.page.reset();
        p.sender.setMarkettaMode(false);
    }
}

namespace
{
/** What the page paints itself, without its children. */
juce::Image ownPainting(MarkettaPage& page)
{
    // A cleared ARGB picture of the page's size, holding only what paint draws; children are not
    // drawn into it.
    juce::Image picture(juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    juce::Graphics g(picture);
    page.paint(g);
    return picture;
}

/** The smallest rectangle holding every pixel where the two pictures differ, or every pixel of
    that colour. */
juce::Rectangle<int> boundsWhere(const juce::Image& picture, const std::function<bool(int, int)>& wanted)
{
    // Unions a 1 x 1 rectangle for every pixel where the predicate holds. An empty rectangle comes
    // back if none holds.
    juce::Rectangle<int> bounds;
    bool any = false;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (wanted(x, y))
            {
                const juce::Rectangle<int> pixel(x, y, 1, 1);
                bounds = any ? bounds.getUnion(pixel) : pixel;
                any = true;
            }
    return bounds;
}

juce::Rectangle<int> scaledRect(juce::Rectangle<int> r, float s)
{
    // Each of x, y, width and height is scaled and rounded on its own, e.g. 140 x 0.75 = 105 and
    // 300 x 0.75 = 225. The right edge is therefore x plus the rounded width, not the scaled right
    // edge rounded.
    auto round = [s](int v) { return juce::roundToInt((float) v * s); };
    return { round(r.getX()), round(r.getY()), round(r.getWidth()), round(r.getHeight()) };
}
} // namespace

// The cabinet view shows the cabinet's picture centred over the panel from the line under the
// studio's name, and the heading of its description.
TEST(MarkettaPageLists, TheCabinetViewPaintsTheCabinetsPictureAndTheStoryHeading)
{
    // Expected red at x 658 + (413 - 300) / 2 = 714, y 140, the full 300 by 200. Below row 404,
    // every change from the overview must lie inside the story picture placed at 673, 521,
    // reaching its bottom.
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        StoreListPage p(model);
        juce::Image red(juce::Image::ARGB, 300, 200, true);
        red.clear(red.getBounds(), juce::Colours::red);
        p.session.storeCatalogue.getReference(0).picture = red; // "Foo Bar"
        ASSERT_TRUE(p.open());
        auto& page = *p.page;
        const auto overview = ownPainting(page);
        page.showCabinet(1, false);
        ASSERT_EQ(page.currentCabinet.name, "Foo Bar");
        const auto cabinetView = ownPainting(page);

        const auto isRed = [&](int x, int y) { return cabinetView.getPixelAt(x, y) == juce::Colours::red; };
        EXPECT_EQ(boundsWhere(cabinetView, isRed), juce::Rectangle<int>(658 + (413 - 300) / 2, 140, 300, 200));
        const auto story = loadResourceImage("story_png");
        const juce::Rectangle<int> storyArea(673, 521, story.getWidth(), story.getHeight());
        const auto changedBelow = boundsWhere(cabinetView, [&](int x, int y) {
            return y >= 404 && cabinetView.getPixelAt(x, y) != overview.getPixelAt(x, y);
        });
        EXPECT_TRUE(storyArea.contains(changedBelow)) << changedBelow.toString();
        EXPECT_EQ(changedBelow.getBottom(), storyArea.getBottom());
    }
}

// At the middle window size every picture the page paints stands where a child of the same
// design place would: the cabinet's picture and the story heading at their scaled places, and
// the single-channel unit's label at its own place for that size.
TEST(MarkettaPageLists, AtTheMiddleSizeThePaintedPicturesStandAtTheirScaledPlaces)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        StoreListPage p(model);
        juce::Image red(juce::Image::ARGB, 300, 200, true);
        red.clear(red.getBounds(), juce::Colours::red);
        p.session.storeCatalogue.getReference(0).picture = red;
        p.environment.guiScale = 0.75f;
        ASSERT_TRUE(p.open());
        auto& page = *p.page;
        // guiScale 0.75 gives a page 1467 wide. Rows from 303, the scaled 404, are compared
        // against the overview.
        ASSERT_EQ(page.getWidth(), 1467);
        const auto overview = ownPainting(page);
        page.showCabinet(1, false);
        const auto cabinetView = ownPainting(page);

        // Placed as the children are: each edge scaled and rounded on its own.
        const float s = 0.75f;
        const auto isRed = [&](int x, int y) { return cabinetView.getPixelAt(x, y) == juce::Colours::red; };
        EXPECT_EQ(boundsWhere(cabinetView, isRed), scaledRect({ 714, 140, 300, 200 }, s));
        juce::Component child;
        page.setScaledBounds(&child, 714, 140, 300, 200);
        EXPECT_EQ(child.getBounds(), scaledRect({ 714, 140, 300, 200 }, s));

        // 673, 521, 335, 33 scaled one by one round to 505, 391, 251, 25, so the changed area must
        // start at x 505 and end at row 416.
        const auto storyArea = scaledRect({ 673, 521, 335, 33 }, s);
        const auto changedBelow = boundsWhere(cabinetView, [&](int x, int y) {
            return y >= 303 && cabinetView.getPixelAt(x, y) != overview.getPixelAt(x, y);
        });
        EXPECT_TRUE(storyArea.contains(changedBelow)) << changedBelow.toString();
        EXPECT_EQ(changedBelow.getX(), storyArea.getX());
        EXPECT_EQ(changedBelow.getBottom(), storyArea.getBottom());

        if (! isTwoChannel(model))
        {
            // The medium label of the single-channel unit, 142 by 46. Every fully opaque pixel
            // must appear unchanged in the painting offset by 75, 11, and more than 100 such
            // pixels keep the check from passing on an empty picture.
            const auto label = loadResourceImage(("corvane_" + juce::String(UnitFamily::get(model).name) + "_label_m_png").toRawUTF8());
            ASSERT_EQ(label.getBounds(), juce::Rectangle<int>(142, 46));
            int opaque = 0, matching = 0;
            for (int y = 0; y < label.getHeight(); ++y)
                for (int x = 0; x < label.getWidth(); ++x)
                    if (label.getPixelAt(x, y).getAlpha() == 255)
                    {
                        ++opaque;
                        matching += cabinetView.getPixelAt(75 + x, 11 + y) == label.getPixelAt(x, y) ? 1 : 0;
                    }
            EXPECT_GT(opaque, 100);
            EXPECT_EQ(matching, opaque);
        }
    }
}
