#include "AssembledProgram.h"
#include "TwoCabinetStore.h"

#include "dialogs/QuorleMessageWindow.h"
#include "editors/FlowTestSupport.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "store/PelkaMarkettaComponent.h"
#include "store/ZTMarkettaComponent.h"

#include <gtest/gtest.h>

#include <set>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;
using test::installTwoCabinetDescriptions;
using test::serveTwoCabinets;

namespace
{
/** The program on an emulated Pelka or Halvo over the two-cabinet store, with the cabinets'
    descriptions installed. */
struct TwoCabinetStore
{
    explicit TwoCabinetStore(bool pelka) : program({ pelka ? "pelka" : "halvo", serveTwoCabinets(server) })
    {
        installTwoCabinetDescriptions(program);
    }

    TestHttpServer server;
    AssembledProgram program;
};

/** The pointer moves to a point of a component, presses and lets go, as the window's peer
    hands on the events of the X server. */
void pointerClick(juce::Component& component, juce::Point<int> at)
{
    auto* peer = component.getPeer();
    ASSERT_NE(peer, nullptr);
    const auto where = peer->globalToLocal(component.localPointToGlobal(at).toFloat());
    auto send = [&](juce::ModifierKeys keys) {
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, where, keys, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    send({});
    send(juce::ModifierKeys::leftButtonModifier);
    send({});
}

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

juce::Point<int> centreOf(juce::Component& c)
{
    return c.getLocalBounds().getCentre();
}

juce::Button* buttonWithTip(juce::Component& row, const juce::String& tip)
{
    for (auto* c : row.getChildren())
        if (auto* b = dynamic_cast<juce::Button*>(c); b != nullptr && b->getTooltip() == tip)
            return b;
    return nullptr;
}

/** Signs in and opens the store page of the unit's family. */
MarkettaPage* openStore(AssembledProgram& program, bool pelka)
{
    if (program.signIn("player@example.com", "secret") != 1
        || ! program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }))
        return nullptr;
    if (pelka)
    {
        // Log In puts the idle page up while its window is open; the editor comes back after.
        if (! program.waitForPage("PelkaComponent"))
            return nullptr;
        program.click(*program.page<PelkaComponent>()->storeButton);
    }
    else
        program.controller().getCabinetSender().setMarkettaMode(true);
    if (! program.waitForPage(pelka ? "PelkaMarkettaComponent" : "ZTMarkettaComponent"))
        return nullptr;
    auto* page = program.page<MarkettaPage>();
    if (auto* welcome = page->getWelcomeWindow())
        program.click(*welcome->mSingleButton);
    return page;
}
/** The editor of the program's unit is up: a Pelka fresh from the factory plays an arcade
    preset and is asked for a simulation one; a Halvo's editor follows its type. */
bool unitsEditorShows(AssembledProgram& program, bool pelka)
{
    if (! pelka)
        return program.waitFor([&] { return program.controller().getUnitState().deviceType.load() == DeviceType::halvo; });
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    return program.waitForPage("PelkaComponent");
}

} // namespace

// A player tries a store cabinet on the unit with the try-out strip: the arrows step the power
// amp, Mute mutes, another microphone or the other side plays the cabinet again through it.
TEST(StoreTryOutProgram, EveryStripControlReachesTheUnitAndAMicrophoneChangePlaysThePreviewAgain)
{
    for (const bool pelka : { true, false })
    {
        SCOPED_TRACE(pelka ? "Pelka" : "Halvo");
        TwoCabinetStore store(pelka);
        auto& program = store.program;
        const auto& table = pelka ? pelkaMarkettaTable() : ztMarkettaTable();
        ASSERT_TRUE(unitsEditorShows(program, pelka));
        program.unit().setParameter(table.powerAmpOnOff, 1, true);
        program.unit().setParameter(table.powerAmpModel, 0, true);
        program.unit().setParameter(table.mikingOnOff, 1, true);
        program.unit().setParameter(table.microphone, 0, true);
        program.unit().clearLogs();
        auto* page = openStore(program, pelka);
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
        const int volumeNumber = pelka ? 2 : 3;
        auto* volume = dynamic_cast<juce::Slider*>(page->parameterControls.get(volumeNumber));
        ASSERT_NE(volume, nullptr);
        program.unit().setParameter(volumeNumber, 17, true);
        ASSERT_TRUE(program.waitFor([&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 17; }));

        program.click(*page->arrows[0]);
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.powerAmpModel) == 7; }));
        program.click(*page->arrows[1]);
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.powerAmpModel) == 0; }));
        if (page->muteButton != nullptr)
        {
            const int muted = program.unit().getParameter(table.mute);
            program.click(*page->muteButton);
            EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.mute) == (muted == 0 ? 1 : 0); }));
        }

        page->showCabinet(1, false);
        ASSERT_EQ(page->currentCabinet.name, "Foo Bar");
        const auto files = program.unit().getReceivedFiles().size();
        program.click(*page->downloadButton);
        ASSERT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 1; }));
        ASSERT_TRUE(program.waitFor([&] { return page->micBox->isVisible() && page->micBox->getNumItems() == 8; }));
        // The microphone pad takes the cabinet under preview and draws the microphone before it
        // (this cabinet gives no height, so no picture of it).
        EXPECT_TRUE(isPainted(page->micPad->getRenderImage()));

        program.click(*page->arrows[3]);
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(table.microphone) == 1; }));
        EXPECT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 2; }));

        program.click(*page->frontBackSwitch);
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
        TwoCabinetStore store(false);
        auto& program = store.program;
        ASSERT_TRUE(program.waitForPage("ZTComponent"));
        if (channel == 1)
        {
            auto* editor = program.page<ZTComponent>();
            ASSERT_NE(editor, nullptr);
            editor->keyPressed(juce::KeyPress(juce::KeyPress::rightKey), editor);
            ASSERT_TRUE(program.waitFor([&] { return program.controller().getUnitState().currentChannel.load() == 1; }));
        }
        auto* page = openStore(program, false);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }));
        page->showCabinet(1, false);
        ASSERT_EQ(page->currentCabinet.name, "Foo Bar");
        const auto files = program.unit().getReceivedFiles().size();
        program.click(*page->downloadButton);
        ASSERT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 1; }));
        EXPECT_EQ(program.unit().getReceivedFiles().back().channel, channel);
    }
}

// The catalogue and cart rows answer the pointer where each page puts their items.
TEST(StoreTryOutProgram, RowsAnswerThePointerWithTheirTooltipsAndAtTheirPlaces)
{
    for (const bool pelka : { true, false })
    {
        SCOPED_TRACE(pelka ? "Pelka" : "Halvo");
        TwoCabinetStore store(pelka);
        auto& program = store.program;
        ASSERT_TRUE(unitsEditorShows(program, pelka));
        auto* page = openStore(program, pelka);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }));
        const auto& rows = pelka ? PelkaMarkettaComponent::pageLists().pageCabList : ZTMarkettaComponent::pageLists().pageCabList;
        const int fooBar = rows[0].name == "Foo Bar" ? 0 : 1;
        const float s = page->scale;
        auto scaled = [s](int x, int y) { return juce::Point<int>(juce::roundToInt((float) x * s), juce::roundToInt((float) y * s)); };

        if (pelka)
        {
            auto* row = page->cabListBox->getComponentForRowNumber(fooBar);
            ASSERT_NE(row, nullptr);
            auto* add = buttonWithTip(*row, "Add this cabinet to cart");
            auto* info = buttonWithTip(*row, "More cab info");
            ASSERT_NE(buttonWithTip(*row, "Download and listen to this cabinet"), nullptr);
            ASSERT_TRUE(add != nullptr && info != nullptr);
            EXPECT_EQ(add->getPosition(), scaled(355, 10));
            pointerClick(*add, centreOf(*add));
            EXPECT_EQ(page->getCartCabinets().size(), 1);
            pointerClick(*info, centreOf(*info));
            EXPECT_EQ(page->shownCabinetIndex, fooBar);
            program.click(*page->backToListButton);
        }
        else
        {
            // Painted rows: the add area starts 10 right of the drawn picture.
            const auto row = page->cabListBox->getRowPosition(fooBar, true).getPosition();
            pointerClick(*page->cabListBox, row + scaled(332, 15));
            EXPECT_EQ(page->getCartCabinets().size(), 0);
            pointerClick(*page->cabListBox, row + scaled(342, 15));
            EXPECT_EQ(page->getCartCabinets().size(), 1);
            // The download area starts 10 left of the drawn frame.
            const auto files = program.unit().getReceivedFiles().size();
            pointerClick(*page->cabListBox, row + scaled(272, 15));
            EXPECT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() == files + 1; }));
        }

        test::writePageSnapshot(*page, juce::String(pelka ? "PelkaMarkettaComponent" : "ZTMarkettaComponent") + "-rows.png");
        auto* cartRow = page->cartListBox->getComponentForRowNumber(0);
        ASSERT_NE(cartRow, nullptr);
        auto* remove = buttonWithTip(*cartRow, "Remove from cart");
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
        pointerClick(*remove, centreOf(*remove));
        EXPECT_EQ(page->getCartCabinets().size(), 0);

        // Closing the store: the page is covered until the unit is put back and it goes.
        pointerClick(*page->markettaButton, centreOf(*page->markettaButton));
        auto* overlay = program.find<juce::Component>("Transparent Top Component");
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->getBounds(), program.main().getLocalBounds());
        EXPECT_TRUE(program.waitFor([&] { return ! program.controller().getCabinetSender().isMarkettaMode(); }));
        EXPECT_TRUE(program.waitFor([&] { return program.pageClass() != (pelka ? "PelkaMarkettaComponent" : "ZTMarkettaComponent"); }))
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
    for (const bool pelka : { true, false })
    {
        SCOPED_TRACE(pelka ? "Pelka" : "Halvo");
        TwoCabinetStore store(pelka);
        auto& program = store.program;
        ASSERT_TRUE(unitsEditorShows(program, pelka));
        auto* page = openStore(program, pelka);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }));
        EXPECT_TRUE(program.waitFor([&] { return page->getTimerInterval() == PollPace::restPeriodMs; }))
            << page->getTimerInterval();

        const int volumeNumber = pelka ? 2 : 3;
        auto* volume = dynamic_cast<juce::Slider*>(page->parameterControls.get(volumeNumber));
        ASSERT_NE(volume, nullptr);
        program.unit().setParameter(volumeNumber, 13, true);
        EXPECT_TRUE(program.waitFor([&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 13; }));
    }
}
} // namespace zavori
