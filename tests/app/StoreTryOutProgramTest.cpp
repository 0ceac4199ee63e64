#include "AssembledProgram.h"
#include "StoreUnits.h"
#include "TwoCabinetStore.h"

#include "dialogs/QuorleMessageWindow.h"
#include "editors/FlowTestSupport.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "store/MarkettaPageOfFamily.h"
#include "store/PelkaMarkettaComponent.h"
#include "store/ZTMarkettaComponent.h"
#include "support/WindowPointer.h"
#include "support/SamePixels.h"
#include "widgets/CorvaneImagesButton.h"

#include <gtest/gtest.h>

#include <set>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;
using test::samePixels;
using test::installTwoCabinetDescriptions;
using test::serveTwoCabinets;

namespace
{
/** The program on an emulated unit of the family over the two-cabinet store, with the cabinets'
    descriptions installed. */
struct TwoCabinetStore
{
    explicit TwoCabinetStore(UnitModel model) : program({ UnitFamily::get(model).name, serveTwoCabinets(server) })
    {
        installTwoCabinetDescriptions(program);
    }

    TestHttpServer server;
    AssembledProgram program;
};

bool isPainted(const juce::Image& image)
{
    if (! image.isValid())
        return false;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour(x, y).getAlpha() > 0)
                return true;
    return false;
}


juce::Button* buttonWithTip(juce::Component& row, const juce::String& tip)
{
    for (auto* c : row.getChildren())
        if (auto* b = dynamic_cast<juce::Button*>(c); b != nullptr && b->getTooltip() == tip)
            return b;
    return nullptr;
}

/** Signs in and opens the store page of the unit's family. */
MarkettaPage* openStore(AssembledProgram& program, UnitModel model)
{
    if (program.signIn("player@example.com", "secret") != 1
        || ! program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }))
        return nullptr;
    if (! test::isTwoChannel(model))
    {
        // Log In puts the idle page up while its window is open; the editor comes back after.
        if (! program.waitForPage(test::pageClassName(model, "Component")))
            return nullptr;
        test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
    }
    else
        program.controller().getCabinetSender().setMarkettaMode(true);
    if (! program.waitForPage(test::pageClassName(model, "MarkettaComponent")))
        return nullptr;
    auto* page = program.page<MarkettaPage>();
    if (auto* welcome = page->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    return page;
}
/** The editor of the program's unit is up: a single-channel unit fresh from the factory plays an
    arcade preset and is asked for a simulation one; a two-channel unit's editor follows its type. */
bool unitsEditorShows(AssembledProgram& program, UnitModel model)
{
    if (test::isTwoChannel(model))
        return program.waitFor([&] { return program.controller().getUnitState().deviceType.load() == UnitFamily::get(model).deviceKind; });
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    return program.waitForPage(test::pageClassName(model, "Component"));
}


/** The Halvo editor's channel given is under edit, the store opened and "Foo Bar" tried: the
    store page once the unit has taken the cabinet, else nullptr. */
MarkettaPage* tryFooBarOnChannel(AssembledProgram& program, int channel)
{
    if (! program.waitForPage("ZTComponent"))
        return nullptr;
    if (channel == 1)
    {
        auto* editor = program.page<ZTComponent>();
        editor->keyPressed(juce::KeyPress(juce::KeyPress::rightKey), editor);
        if (! program.waitFor([&] { return program.controller().getUnitState().currentChannel.load() == 1; }))
            return nullptr;
    }
    auto* page = openStore(program, UnitModel::halvo);
    if (page == nullptr || ! program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }))
        return nullptr;
    page->showCabinet(1, false);
    if (page->currentCabinet.name != "Foo Bar")
        return nullptr;
    const auto files = program.unit().getReceivedFiles().size();
    test::clickByTrigger(*page->downloadButton);
    if (! program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 1; }))
        return nullptr;
    return page;
}

} // namespace

// A player tries a store cabinet on the unit with the try-out strip: the arrows step the power
// amp, Mute mutes, another microphone or the other side plays the cabinet again through it.
TEST(StoreTryOutProgram, EveryStripControlReachesTheUnitAndAMicrophoneChangePlaysThePreviewAgain)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        const bool singleChannel = ! test::isTwoChannel(model);
        TwoCabinetStore store(model);
        auto& program = store.program;
        const auto& table = singleChannel ? pelkaMarkettaTable() : ztMarkettaTable();
        ASSERT_TRUE(unitsEditorShows(program, model));
        program.unit().setParameter(table.powerAmpOnOff, 1, true);
        program.unit().setParameter(table.powerAmpModel, 0, true);
        program.unit().setParameter(table.mikingOnOff, 1, true);
        program.unit().setParameter(table.microphone, 0, true);
        program.unit().clearLogs();
        auto* page = openStore(program, model);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }));
        ASSERT_TRUE(program.waitFor([&] { return page->powerAmpModels->isVisible() && page->powerAmpModels->getSelectedId() == 1; }));
        // The unit answers what the two-channel page asks when it opens with the values it has
        // then: a value it reports once it has taken every question shows the answers are in.
        ASSERT_TRUE(program.waitFor([&] {
            std::set<int> questions;
            for (const auto& r : program.unit().getReceivedReports())
                if (r.bytes[0] == 4)
                    questions.insert(r.bytes[1]);
            for (const auto code : table.openingRequests)
                if (questions.count(code) == 0)
                    return false;
            return true;
        }));
        const int volumeNumber = singleChannel ? 2 : 3;
        auto* volume = dynamic_cast<juce::Slider*>(page->parameterControls.get(volumeNumber));
        ASSERT_NE(volume, nullptr);
        program.unit().setParameter(volumeNumber, 17, true);
        ASSERT_TRUE(program.waitFor([&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 17; }));

        test::clickByTrigger(*page->arrows[0]);
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.powerAmpModel) == 7; }));
        test::clickByTrigger(*page->arrows[1]);
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.powerAmpModel) == 0; }));
        if (page->muteButton != nullptr)
        {
            const int muted = program.unit().getParameter(table.mute);
            test::clickByTrigger(*page->muteButton);
            EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.mute) == (muted == 0 ? 1 : 0); }));
        }

        page->showCabinet(1, false);
        ASSERT_EQ(page->currentCabinet.name, "Foo Bar");
        const auto files = program.unit().getReceivedFiles().size();
        test::clickByTrigger(*page->downloadButton);
        ASSERT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 1; }));
        ASSERT_TRUE(program.waitFor([&] { return page->micBox->isVisible() && page->micBox->getNumItems() == 8; }));
        // The microphone pad takes the cabinet under preview and draws the microphone before it
        // (this cabinet gives no height, so no picture of it).
        EXPECT_TRUE(isPainted(page->micPad->getRenderImage()));

        test::clickByTrigger(*page->arrows[3]);
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.microphone) == 1; }));
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 2; }));

        test::clickByTrigger(*page->frontBackSwitch);
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 3; }));
        test::writePageSnapshot(*page, juce::String(table.className) + "-try-out.png");
    }
}

// On a two-channel unit the store plays a cabinet it tries on the channel under edit.
TEST(StoreTryOutProgram, APreviewPlaysOnTheTwoChannelUnitsChannelUnderEdit)
{
    for (const int channel : { 1, 0 })
    {
        SCOPED_TRACE(channel == 1 ? "channel B" : "channel A");
        TwoCabinetStore store(UnitModel::halvo);
        auto& program = store.program;
        ASSERT_NE(tryFooBarOnChannel(program, channel), nullptr) << program.pageClass();
        EXPECT_EQ(program.unit().getReceivedFiles().back().channel, channel);
    }
}

// A player chose the Halvo editor's channel B, opened the store and tried a cabinet there: the
// store's microphone box shows channel B's microphone among that cabinet's, and its arrows and
// choices set channel B's microphone (row 77) and play the cabinet again on B; channel A's
// microphone (row 10) is left alone. A microphone the unit reports for B shows in the box. On
// channel A the same, the other way round.
TEST(StoreTryOutProgram, TheMicrophoneBoxAndItsArrowsActOnTheChannelTheStoreTriesItsCabinetsOn)
{
    for (const int channel : { 1, 0 })
    {
        SCOPED_TRACE(channel == 1 ? "channel B" : "channel A");
        const int microphoneRow = ZTParameter::microphone + 67 * channel;
        const int otherRow = ZTParameter::microphone + 67 * (1 - channel);
        TwoCabinetStore store(UnitModel::halvo);
        auto& program = store.program;
        auto& unit = program.unit();
        ASSERT_TRUE(program.waitForPage("ZTComponent"));
        unit.setParameter(microphoneRow, 2, true);
        unit.setParameter(otherRow, 0, true);
        auto* page = tryFooBarOnChannel(program, channel);
        ASSERT_NE(page, nullptr) << program.pageClass();
        // The files before the try-out.
        const auto files = unit.getReceivedFiles().size() - 1;
        ASSERT_TRUE(program.waitFor([&] { return page->micBox->isVisible() && page->micBox->getNumItems() == 8; }));
        EXPECT_EQ(page->micBox->getSelectedId(), 3);
        EXPECT_EQ(page->micBox->getText(), test::previewMicrophonesOf("Foo Bar")[2]);

        auto sentRows = [&unit](int row) {
            juce::Array<int> values;
            for (const auto& r : unit.getReceivedReports())
                if (r.bytes[0] == 1 && r.bytes[1] == row)
                    values.add(r.bytes[2]);
            return values;
        };
        const auto otherSentBefore = sentRows(otherRow).size();
        auto expectPlayedAgainWith = [&](int microphone, size_t sent) {
            EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(microphoneRow) == microphone; }))
                << unit.getParameter(microphoneRow);
            ASSERT_TRUE(program.waitFor([&] { return unit.getReceivedFiles().size() == sent; }));
            EXPECT_EQ(unit.getReceivedFiles().back().channel, channel);
            EXPECT_EQ(page->micBox->getSelectedId(), microphone + 1);
        };
        test::clickByTrigger(*page->arrows[3]);
        expectPlayedAgainWith(3, files + 2);
        test::clickByTrigger(*page->arrows[2]);
        expectPlayedAgainWith(2, files + 3);
        page->micBox->setSelectedId(6, juce::sendNotificationSync);
        expectPlayedAgainWith(5, files + 4);
        ASSERT_TRUE(program.unitTookEverythingQueued());
        EXPECT_EQ(sentRows(microphoneRow).getLast(), 5);
        EXPECT_EQ(sentRows(otherRow).size(), otherSentBefore) << "the other channel's microphone was sent";
        EXPECT_EQ(unit.getParameter(otherRow), 0);

        // The player picks another microphone on the unit for that channel.
        unit.setParameter(microphoneRow, 7, true);
        EXPECT_TRUE(program.waitFor([&] { return page->micBox->getSelectedId() == 8; })) << page->micBox->getSelectedId();
    }
}

// A unit that has not told its microphone (its reports of it lost): the store's microphone box
// shows none of the tried cabinet's microphones, rather than the first, and the first chosen is
// sent to the unit, which plays the cabinet again through it.
TEST(StoreTryOutProgram, TheMicrophoneBoxShowsNoMicrophoneUntilTheUnitToldItsOwn)
{
    test::StoreUnits units("");
    auto& program = units.program;
    auto unit = program.addUnit(UnitModel::pelka);
    unit->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::drop, 100000, UnitMessage::parameter,
                     PelkaParameter::microphone });
    unit->playPreset(AssembledProgram::firstSimulationPreset);
    unit->setParameter(PelkaParameter::microphone, 4, false);
    ASSERT_TRUE(units.signIn("PelkaComponent"));
    auto* store = units.openStore();
    ASSERT_NE(store, nullptr) << program.pageClass();
    ASSERT_TRUE(units.tryInStore(*store, "Foo Bar", *unit));
    ASSERT_TRUE(program.waitFor([&] { return store->micBox->isVisible() && store->micBox->getNumItems() == 8; }));
    ASSERT_FALSE(program.controller().getUnitState().isParameterGiven(PelkaParameter::microphone, 0));
    EXPECT_EQ(store->micBox->getSelectedId(), 0) << store->micBox->getText();

    const auto files = unit->getReceivedFiles().size();
    store->micBox->setSelectedId(1, juce::sendNotificationSync);
    EXPECT_TRUE(program.waitFor([&] { return unit->getParameter(PelkaParameter::microphone) == 0; }))
        << unit->getParameter(PelkaParameter::microphone);
    EXPECT_TRUE(program.waitFor([&] { return unit->getReceivedFiles().size() == files + 1; }));
    EXPECT_EQ(store->micBox->getSelectedId(), 1);
}

// The store opened from a Halvo's channel B before the unit told that channel's microphone: the
// box shows none of the tried cabinet's microphones, then the one the unit tells.
TEST(StoreTryOutProgram, TheMicrophoneBoxTakesTheMicrophoneTheUnitTellsAfterTheTry)
{
    test::StoreUnits units("halvo");
    auto& program = units.program;
    auto& unit = units.unit(0);
    const int microphoneRow = ZTParameter::microphone + 67;
    ASSERT_TRUE(units.signIn("ZTComponent"));
    ASSERT_TRUE(test::showChannel(program, *program.page<ZTComponent>(), 1));
    auto* store = units.openStore();
    ASSERT_NE(store, nullptr) << program.pageClass();
    // The answers to what the page asked as it opened are in; then the program knows channel B's
    // microphone no more, as before the unit has told it.
    ASSERT_TRUE(program.unitTookEverythingQueued());
    ASSERT_TRUE(program.waitFor([&] { return program.controller().getUnitState().isRowGiven(microphoneRow); }));
    program.controller().getUnitState().storeParameterValue(microphoneRow, UnitState::noValueYet);
    ASSERT_TRUE(units.tryInStore(*store, "Foo Bar", unit));
    ASSERT_TRUE(program.waitFor([&] { return store->micBox->isVisible() && store->micBox->getNumItems() == 8; }));
    EXPECT_EQ(store->micBox->getSelectedId(), 0) << store->micBox->getText();

    const int told = (unit.getParameter(microphoneRow) + 3) % 8;
    unit.setParameter(microphoneRow, told, true);
    EXPECT_TRUE(program.waitFor([&] { return store->micBox->getSelectedId() == told + 1; })) << store->micBox->getSelectedId();
    EXPECT_EQ(store->micBox->getText(), test::previewMicrophonesOf("Foo Bar")[told]);
}

// A player trying a store cabinet on a two-channel unit switches miking off and on, then steps
// the microphone: the unit then plays the cabinet again in its preview mode, and the microphone
// choice stays while miking is on. With miking off the cabinet's row goes, its name with it.
TEST(StoreTryOutProgram, TheTwoChannelMicrophoneChoiceStaysWhileMikingIsOn)
{
    struct Size
    {
        int item;
        float scale;
        const char* suffix;
    };
    for (const auto& size : { Size { MainComponent::smallViewItem, 0.5f, "s" }, Size { MainComponent::mediumViewItem, 0.75f, "m" } })
    {
        SCOPED_TRACE(size.suffix);
        TwoCabinetStore store(UnitModel::halvo);
        auto& program = store.program;
        ASSERT_TRUE(unitsEditorShows(program, UnitModel::halvo));
        auto* page = openStore(program, UnitModel::halvo);
        ASSERT_NE(page, nullptr) << program.pageClass();
        program.chooseMenuItem(MainComponent::viewMenu, size.item);
        ASSERT_TRUE(program.waitFor([&] { return page->scale == size.scale && program.main().getWidth() == page->getWidth(); }));
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }));

        const test::WindowPointer pointer(program.window());
        page->showCabinet(1, false);
        ASSERT_EQ(page->currentCabinet.name, "Foo Bar");
        const auto files = program.unit().getReceivedFiles().size();
        pointer.click(pointer.centreOf(*page->downloadButton));
        ASSERT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 1; }));
        ASSERT_TRUE(program.waitFor([&] { return page->micBox->isVisible() && page->micBox->getNumItems() == 8; }));

        // What the microphone row and the cabinet's name look like on the page.
        const auto microphoneRow = page->micPicture->getBounds()
                                       .getUnion(page->micBox->getBounds())
                                       .getUnion(page->arrows[2]->getBounds())
                                       .getUnion(page->arrows[3]->getBounds());
        const auto nameRow = page->cabPreviewLabel->getBounds();
        auto look = [&](juce::Rectangle<int> area) { return page->createComponentSnapshot(area, true); };
        auto* miking = dynamic_cast<CorvaneImagesButton*>(page->mikingOnOff);
        ASSERT_NE(miking, nullptr);
        // The switch steps 1, 0 from whatever state the unit's store mode left it in.
        auto clickMiking = [&] {
            pointer.click(pointer.centreOf(*page->mikingOnOff));
            return program.waitFor([&] {
                const int v = program.unit().getParameter(ztMarkettaTable().mikingOnOff);
                return (v == 0 || v == 1) && miking->getValue() == (double) v;
            });
        };
        ASSERT_TRUE(clickMiking());
        if (program.unit().getParameter(ztMarkettaTable().mikingOnOff) != 0)
        {
            ASSERT_TRUE(clickMiking());
        }
        ASSERT_EQ(program.unit().getParameter(ztMarkettaTable().mikingOnOff), 0);
        EXPECT_FALSE(page->cabPreviewLabel->isVisible());
        const auto microphoneRowOff = look(microphoneRow), nameRowOff = look(nameRow);
        test::writePageSnapshot(*page, juce::String("store_halvo_miking_off_") + size.suffix + ".png");

        ASSERT_TRUE(clickMiking());
        ASSERT_EQ(program.unit().getParameter(ztMarkettaTable().mikingOnOff), 1);
        EXPECT_FALSE(samePixels(look(nameRow), nameRowOff)) << "the cabinet's name does not show with miking on";

        const auto microphone = program.unit().getParameter(ztMarkettaTable().microphone);
        pointer.click(pointer.centreOf(*page->arrows[3]));
        ASSERT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 2; }));
        EXPECT_EQ(program.unit().getParameter(ztMarkettaTable().microphone), (microphone + 1) % 8);
        // The page has seen the preview mode the cabinet sent again put the unit in.
        ASSERT_TRUE(program.waitFor([&] { return miking->getValue() == 6.0; })) << miking->getValue();
        test::writePageSnapshot(*page, juce::String("store_halvo_microphone_stepped_") + size.suffix + ".png");
        for (auto* c : std::initializer_list<juce::Component*> { page->micPicture, page->micBox, page->arrows[2], page->arrows[3] })
            EXPECT_TRUE(c->isVisible()) << c->getName();
        EXPECT_FALSE(samePixels(look(microphoneRow), microphoneRowOff)) << "the microphone row looks as with miking off";
        EXPECT_EQ(page->micBox->getSelectedId(), (microphone + 1) % 8 + 1);
    }
}

// The catalogue and cart rows answer the pointer where each page puts their items.
TEST(StoreTryOutProgram, RowsAnswerThePointerWithTheirTooltipsAndAtTheirPlaces)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        const bool singleChannel = ! test::isTwoChannel(model);
        TwoCabinetStore store(model);
        auto& program = store.program;
        ASSERT_TRUE(unitsEditorShows(program, model));
        auto* page = openStore(program, model);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }));
        const auto& rows = test::markettaPageLists(model).pageCabList;
        const int fooBar = rows[0].name == "Foo Bar" ? 0 : 1;
        const test::WindowPointer pointer(program.window());
        const float s = page->scale;
        auto scaled = [s](int x, int y) { return juce::Point<int>(juce::roundToInt((float) x * s), juce::roundToInt((float) y * s)); };

        if (singleChannel)
        {
            auto* row = page->cabListBox->getComponentForRowNumber(fooBar);
            ASSERT_NE(row, nullptr);
            auto* add = buttonWithTip(*row, "Add this cabinet to cart");
            auto* info = buttonWithTip(*row, "More cab info");
            ASSERT_NE(buttonWithTip(*row, "Download and listen to this cabinet"), nullptr);
            ASSERT_TRUE(add != nullptr && info != nullptr);
            EXPECT_EQ(add->getPosition(), scaled(355, 10));
            pointer.click(pointer.centreOf(*add));
            EXPECT_EQ(page->getCartCabinets().size(), 1);
            pointer.click(pointer.centreOf(*info));
            EXPECT_EQ(page->shownCabinetIndex, fooBar);
            test::clickByTrigger(*page->backToListButton);
        }
        else
        {
            // Painted rows: the add area starts 10 right of the drawn picture.
            const auto row = page->cabListBox->getRowPosition(fooBar, true).getPosition();
            pointer.click(pointer.at(*page->cabListBox, row + scaled(332, 15)));
            EXPECT_EQ(page->getCartCabinets().size(), 0);
            pointer.click(pointer.at(*page->cabListBox, row + scaled(342, 15)));
            EXPECT_EQ(page->getCartCabinets().size(), 1);
            // The download area starts 10 left of the drawn frame.
            const auto files = program.unit().getReceivedFiles().size();
            pointer.click(pointer.at(*page->cabListBox, row + scaled(272, 15)));
            EXPECT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 1; }));
        }

        test::writePageSnapshot(*page, juce::String("store_") + UnitFamily::get(model).name + "-rows.png");
        auto* cartRow = page->cartListBox->getComponentForRowNumber(0);
        ASSERT_NE(cartRow, nullptr);
        auto* remove = buttonWithTip(*cartRow, "Remove from cart");
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
        pointer.click(pointer.centreOf(*remove));
        EXPECT_EQ(page->getCartCabinets().size(), 0);

        // Closing the store: the page is covered until the unit is put back and it goes.
        pointer.click(pointer.centreOf(*page->markettaButton));
        auto* overlay = program.find<juce::Component>("Transparent Top Component");
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->getBounds(), program.main().getLocalBounds());
        EXPECT_TRUE(program.waitFor([&] { return ! program.controller().getCabinetSender().isMarkettaMode(); }));
        EXPECT_TRUE(program.waitFor([&] { return program.pageClass() != test::pageClassName(model, "MarkettaComponent"); }))
            << program.pageClass();
        EXPECT_FALSE(program.find<juce::Component>("Transparent Top Component")->isVisible());
    }
}
} // namespace zavori

namespace zavori
{
// A store page left alone rests like the editors: once the catalogue is in and nothing is under
// way its poll slows to the rest period; a knob turned on the unit still reaches the page.
TEST(StoreTryOutProgram, AnIdleStorePageRestsAndStillFollowsTheUnit)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        const bool singleChannel = ! test::isTwoChannel(model);
        TwoCabinetStore store(model);
        auto& program = store.program;
        ASSERT_TRUE(unitsEditorShows(program, model));
        auto* page = openStore(program, model);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }));
        EXPECT_TRUE(program.waitFor([&] { return page->getTimerInterval() == PollPace::restPeriodMs; }))
            << page->getTimerInterval();

        const int volumeNumber = singleChannel ? 2 : 3;
        auto* volume = dynamic_cast<juce::Slider*>(page->parameterControls.get(volumeNumber));
        ASSERT_NE(volume, nullptr);
        program.unit().setParameter(volumeNumber, 13, true);
        EXPECT_TRUE(program.waitFor([&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 13; }));
    }
}
} // namespace zavori
