#include "editors/FlowTestSupport.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "support/UnitFamilies.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/CorvPopupMenuWindow.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

// What the simulation pages do alike, written once and run over every family.
namespace
{
/** A family's simulation page: how the test makes it, runs its timer, and what differs in what
    it should show. */
struct SimulationFamily
{
    UnitModel model;
    bool twoChannel;
    std::function<std::unique_ptr<SimulationPage>(EditorServices&)> make;
    /** One tick of the timer that polls the unit. */
    std::function<void(SimulationPage&)> poll;
    /** The parameters of the power-amp model, the room, the microphone's distance and centre and
        the microphone, channel A's. */
    int ampModelParameter, roomParameter, distanceParameter, centerParameter, microphoneParameter;
    /** The arcade mode parameter, the unit-wide row of the preset playing, the edit buffer's
        preset number and whether its arcade flag is kept (the unit's modified copy). */
    int arcadeModeParameter, presetRow, editBufferPreset;
    bool editBufferFlagged;
    /** The status value each meter shows (input left, input right, output left, output right)
        and the one that lights its clip LED. */
    std::array<int, 4> levelStatus, clipStatus;
    /** The cabinet memory the full-memory case fills, the slot the user replaces, the size of
        the cabinet the unit takes, and the source the channel then plays the cabinet from. */
    int cabinetSlots, replacedSlot;
    std::size_t cabinetSize;
    CabinetSource unitCabinetSource;
    const char* deviceName;
};

/** The family's page and what it should show: the twin page by the family's channel column. */
SimulationFamily simulationFamily(UnitModel model)
{
    const auto& row = UnitFamily::get(model);
    if (! row.twoChannel)
        return {
            model, false, [](EditorServices& s) { return std::make_unique<PelkaComponent>(s); },
            [](SimulationPage& page) { dynamic_cast<PelkaComponent&>(page).timerCallback(); },
            1, 26, 14, 15, 13, 34, row.currentPresetRow, row.editBufferPreset, true,
            { 0, 0, 1, 1 }, { 2, 2, 3, 3 }, row.cabinetSlots, 2, CabinetConverter::singleChannelCabinetSize,
            PelkaCabinetSource::unitCabinet, row.displayName,
        };
    return {
        model, true, [](EditorServices& s) { return std::make_unique<ZTComponent>(s); },
        [](SimulationPage& page) { dynamic_cast<ZTComponent&>(page).timerCallback(ZTComponent::pollTimer); },
        2, 40, 11, 12, 10, 66, row.currentPresetRow, row.editBufferPreset, false,
        { 0, 2, 4, 6 }, { 8, 9, 10, 11 }, row.cabinetSlots, 40, CabinetConverter::fullImageSize,
        ZTCabinetSource::unitCabinet, row.displayName,
    };
}

/** A connected emulated unit of the family, the program's cabinet sender, and the family's page
    over them. */
struct FamilyPage : FlowPageFixture
{
    explicit FamilyPage(UnitModel model) : FlowPageFixture(model), family(simulationFamily(model))
    {
        if (family.twoChannel)
            session.currentChannel = [this] { return editorUnit.getCurrentChannel(); };
    }

    /** Builds the page and waits until the unit has answered what a page asks at its start. */
    void build()
    {
        state.setStatusValue(0, -1);
        page = family.make(services);
        if (family.twoChannel)
        {
            ASSERT_TRUE(runMessageLoopUntil([this] { return state.getStatusValue(0) != -1; }));
        }
    }

    const SimulationFamily family;
    std::unique_ptr<SimulationPage> page;
};

class SimulationPages : public ::testing::TestWithParam<UnitModel>
{
protected:
    /** Connects the unit and builds the page over it. */
    void open()
    {
        ASSERT_TRUE(p.connect());
        ASSERT_NO_FATAL_FAILURE(p.build());
    }

    FamilyPage p { GetParam() };
    const SimulationFamily& family = p.family;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Families, SimulationPages, ::testing::ValuesIn(modelsWithPages()), familyTestName);

// Each meter shows its own status value, as a meter of its kind fed that value directly does,
// and lights its clip LED on its own clip status.
TEST_P(SimulationPages, EachLevelMeterShowsItsOwnStatusValues)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto& page = *p.page;
    const std::array<CorvaneVUMeter*, 4> meters { page.inputMeterLeft, page.inputMeterRight, page.outputMeterLeft,
                                                  page.outputMeterRight };

    // Distinct levels on every status value a meter could read, and no clip.
    auto levelOf = [](int status) { return 250 - 20 * status; };
    for (int status = 0; status < 12; ++status)
        p.state.setStatusValue(status, status < 8 ? levelOf(status) : 0);
    for (int status : family.clipStatus)
        p.state.setStatusValue(status, 0);
    family.poll(page);
    for (size_t m = 0; m < meters.size(); ++m)
    {
        SCOPED_TRACE("meter " + juce::String((int) m));
        CorvaneVUMeter expected(meters[m]->type, meters[m]->ledCount);
        expected.setLevel((float) levelOf(family.levelStatus[m]) / 255.0f);
        EXPECT_EQ(meters[m]->peakLevel, expected.peakLevel);
        EXPECT_FALSE(meters[m]->clipLedOn);
    }

    for (int clip : family.clipStatus)
    {
        SCOPED_TRACE("clip status " + juce::String(clip));
        for (int status : family.clipStatus)
            p.state.setStatusValue(status, status == clip ? 1 : 0);
        family.poll(page);
        for (size_t m = 0; m < meters.size(); ++m)
            EXPECT_EQ(meters[m]->clipLedOn, family.clipStatus[m] == clip) << "meter " << m;
    }
}

// A filter pass whose results are those the cabinet menu was built from leaves the menu as it
// stands: building it again walks every entry on the message thread, 10,000 user impulses for a
// large folder. A pass with other results builds it again.
TEST_P(SimulationPages, TheCabinetMenuIsBuiltAgainOnlyWhenAPassChangedItsResults)
{
    open();
    feedUnitLists(p.filter, *p.emulated);
    auto& page = *p.page;
    auto& box = *page.cabComboBox;
    auto passTaken = [&] {
        return runMessageLoopUntil([&] {
            family.poll(page);
            return p.filter.passState.load() == FilterThread::passEnded && ! p.filter.isThreadRunning()
                   && ! page.filterResultsReady.load();
        });
    };
    p.filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(passTaken());
    ASSERT_GT(box.getNumItems(), 0);

    // A marker the menu's builder does not make: gone when the menu is built again.
    constexpr int markerId = 99999;
    struct Step { const char* what; std::function<void()> pass; bool builtAgain; };
    const Step steps[] = {
        { "every list rebuilt from the same sources", [&] { p.filter.startFiltering(FilterThread::rebuildPass); }, false },
        { "filtered again, nothing changed",          [&] { p.filter.startFiltering(FilterThread::filterPass); },  false },
        { "a search that matches nothing",            [&] { p.filter.setSearchText("zzzz");
                                                            p.filter.startFiltering(FilterThread::filterPass); },  true },
        { "the search cleared",                       [&] { p.filter.setSearchText({});
                                                            p.filter.startFiltering(FilterThread::filterPass); },  true },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        box.addItem("Marker", markerId);
        step.pass();
        ASSERT_TRUE(passTaken());
        EXPECT_EQ(box.indexOfItemId(markerId) < 0, step.builtAgain);
        box.clear(juce::dontSendNotification);
        page.refreshCabinetMenu();
    }
}

// The page's first cabinet menu is built in a message of its own, after the page's build: with
// 10,000 user impulses it holds the message thread as long as the rest of the page. Until then
// the closed box already shows the current cabinet's name; and whatever needs the menu before
// the message comes (a press on the box, the cabinet arrows, the wheel over the box) builds it
// there and then. The current cabinet is a favourite: the menu ticks it under "Favorites", and
// the position the arrows and the wheel step from is that entry's, which only the menu tells.
TEST_P(SimulationPages, TheFirstCabinetMenuComesInAMessageOfItsOwnAndIsBuiltWhereverItIsNeededFirst)
{
    // The unit plays its first cabinet; a page has been there before, so the unit has told it.
    p.emulated->setParameter(7, family.unitCabinetSource.value(), false);
    p.emulated->setParameter(8, 0, false);
    ASSERT_NO_FATAL_FAILURE(open());
    feedUnitLists(p.filter, *p.emulated);
    auto passEnded = [&](int mode) {
        p.filter.startFiltering(mode);
        return runMessageLoopUntil(
            [&] { return p.filter.passState.load() == FilterThread::passEnded && ! p.filter.isThreadRunning(); }, 10000);
    };
    ASSERT_TRUE(passEnded(FilterThread::rebuildPass));
    for (auto entry : p.filter.getAllEntries())
        if (entry.location == locationUnit && entry.isCabinet && entry.index == 0)
            p.filter.toggleFavourite(entry);
    ASSERT_TRUE(passEnded(FilterThread::filterPass));

    // The browser list: the results, then the favourites.
    auto list = p.filter.getResults();
    const int favouritePosition = list.size();
    list.addArray(p.filter.getFavouriteResults());
    ASSERT_EQ(list.size(), favouritePosition + 1);

    struct Case
    {
        const char* what;
        std::function<void(SimulationPage&)> first;
    };
    const Case cases[] = {
        { "its own message", [](SimulationPage&) { ASSERT_TRUE(deliverPostedMessages()); } },
        { "a press on the box", [](SimulationPage& page) { page.cabComboBox->showPopup(); } },
        { "the wheel over the box", [](SimulationPage& page) {
              auto& box = *page.cabComboBox;
              juce::MouseWheelDetails down {};
              down.deltaY = -1.0f;
              box.mouseWheelMove(test::mouseEvent(box, box.getLocalBounds().getCentre(), {}), down);
          } },
        { "the previous-cabinet arrow", [](SimulationPage& page) {
              static_cast<juce::Button::Listener&>(page).buttonClicked(page.arrowButtons[2]);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        p.page.reset();
        p.page = family.make(p.services);
        auto& page = *p.page;
        auto& box = *page.cabComboBox;
        const auto current = p.session.getCurrentCabinet(-1);
        ASSERT_EQ(current.name, list[favouritePosition].name);
        ASSERT_TRUE(current.favourite);

        EXPECT_EQ(box.getNumItems(), 0) << "the page's build left the menu to its message";
        EXPECT_TRUE(box.menu.items.empty());
        EXPECT_EQ(box.getText(), current.name);

        c.first(page);
        EXPECT_EQ(box.getNumItems(), list.size());
        EXPECT_FALSE(box.menu.items.empty());
        if (c.what == cases[1].what)
        {
            const auto& windows = CorvPopupMenu::Window::getOpenWindows();
            EXPECT_EQ(windows.size(), 1);
            if (! windows.isEmpty())
            {
                EXPECT_EQ(windows[0]->getNumItemComponents(), (int) box.menu.items.size());
                windows[0]->dismissMenu(nullptr);
                EXPECT_TRUE(runMessageLoopUntil([] { return CorvPopupMenu::Window::getOpenWindows().isEmpty(); }));
            }
        }
        else if (c.what == cases[2].what)
        {
            // From the favourite, the last item, round to the first.
            EXPECT_EQ(box.getSelectedItemIndex(), 0);
        }
        else if (c.what == cases[3].what)
        {
            // The last case: the page loads the cabinet it steps to. From the favourite, the
            // last entry, to the one before it.
            EXPECT_EQ(p.session.getCurrentCabinet(-1).name, list[favouritePosition - 1].name);
        }
        else
        {
            EXPECT_EQ(box.getText(), current.name) << "the box showed what the build shows";
            EXPECT_EQ(box.getSelectedId(), favouritePosition + 1);
            EXPECT_EQ(page.selectedCabinetIndex, favouritePosition);

            // The unit tells its cabinet again, as after every dump: the page's poll keeps the
            // favourite's entry, which names the same cabinet as the results' one.
            p.emulated->setParameter(7, family.unitCabinetSource.value());
            ASSERT_TRUE(p.unitReportsTaken());
            family.poll(page);
            EXPECT_EQ(page.selectedCabinetIndex, favouritePosition) << "after the unit's report";
        }
        EXPECT_FALSE(page.isCabinetMenuPending()) << "the message finds nothing left to build";
    }
}

// The power-amp and room menus, chosen or stepped by the arrows: the unit takes the choice and
// the page shows the model's picture. The arrows wrap round the eight models.
TEST_P(SimulationPages, ThePowerAmpAndRoomMenusSendTheChoiceAndShowItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto& page = *p.page;

    // The unit reports each value it takes back to the page; the page's poll has shown that
    // report before the next step, so a late one cannot put an older model back meanwhile.
    auto unitTookAndReported = [&](int value) {
        const bool took = p.unitReceives(family.ampModelParameter, value);
        const bool reported = p.unitReportsTaken();
        family.poll(page);
        return took && reported;
    };

    page.powerAmpModelBox->setSelectedId(6, juce::sendNotificationSync);
    EXPECT_TRUE(unitTookAndReported(5));
    EXPECT_TRUE(page.powerAmpImage->getImage() == SimulationPage::powerAmpPicture(6));

    page.powerAmpModelBox->setSelectedId(8, juce::dontSendNotification);
    page.arrowButtons[1]->triggerClick();
    EXPECT_TRUE(unitTookAndReported(0));
    EXPECT_EQ(page.powerAmpModelBox->getSelectedId(), 1);
    page.arrowButtons[0]->triggerClick();
    EXPECT_TRUE(unitTookAndReported(7));
    EXPECT_TRUE(page.powerAmpImage->getImage() == SimulationPage::powerAmpPicture(8));

    page.reverbTypeBox->setSelectedId(5, juce::sendNotificationSync);
    EXPECT_TRUE(p.unitReceives(family.roomParameter, 4));
}

// The distance and centre knobs send their value and place the microphone on the pad.
TEST_P(SimulationPages, TheMicrophoneKnobsPlaceTheMicrophoneOnThePad)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto& page = *p.page;

    // The unit takes 0..127 for 0..100 %.
    page.distanceSlider->setValue(50.0, juce::sendNotificationSync);
    page.centerSlider->setValue(100.0, juce::sendNotificationSync);
    EXPECT_TRUE(p.unitReceives(family.distanceParameter, 64));
    EXPECT_TRUE(p.unitReceives(family.centerParameter, 127));
    EXPECT_FLOAT_EQ(page.micPositioner->distance, 0.5f);
    EXPECT_FLOAT_EQ(page.micPositioner->center, 1.0f);
}

// During a store preview the microphone menu lists the previewed cabinet's microphones: a
// microphone chosen there shows its own kind on the pad, not that of the channel's cabinet. The
// preview of another store cabinet lends it none of its own.
TEST_P(SimulationPages, AMicrophoneChosenDuringAPreviewShowsThePreviewedCabinetsKind)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto& page = *p.page;
    p.session.setCabinetSender(nullptr);
    MicrophoneTable channelA, channelB;
    for (size_t i = 0; i < 8; ++i)
    {
        channelA[i] = { "Channel A mic " + juce::String((int) i), 0 };
        channelB[i] = { "Channel B mic " + juce::String((int) i), 1 };
        p.session.previewMicrophones[i] = { "Preview mic " + juce::String((int) i), (int) (i % 2) == 0 ? 2 : 3 };
    }
    p.session.setMicrophoneTable(0, channelA);
    p.session.setMicrophoneTable(1, channelB);
    p.session.previewCabinetName = "Foo Bar";
    CabinetDescription previewed;
    previewed.isCabinet = true;
    previewed.name = "Foo Bar";
    previewed.location = locationOnline;
    p.makeCurrent(previewed);
    page.refreshMicrophoneMenu(true);
    ASSERT_EQ(page.micComboBox->getItemText(1), "Preview mic 1");

    page.micComboBox->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_TRUE(p.unitReceives(family.microphoneParameter, 1));
    EXPECT_EQ(page.micPositioner->getMicrophone(), 3);

    p.session.previewCabinetName = "Other Cab";
    page.refreshMicrophoneMenu(true);
    EXPECT_EQ(page.micComboBox->getNumItems(), 0) << page.micComboBox->getItemText(0);
}

// The unit's arcade mode sets the program's and flags the unit preset playing, whose letter the
// preset box then shows; the edit buffer's number is flagged only where it stands for the unit's
// modified copy.
TEST_P(SimulationPages, TheUnitsArcadeModeFlagsThePresetPlaying)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto& page = *p.page;
    struct Case
    {
        int preset;
        bool flagged;
    };
    for (const auto& c : { Case { 5, true }, Case { family.editBufferPreset, family.editBufferFlagged } })
    {
        SCOPED_TRACE(c.preset);
        p.editorUnit.setUnitPresetSelected(true);
        p.emulated->setParameter(family.presetRow, c.preset, true);
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.state.getParameterEntryAt(family.presetRow).value == c.preset; }));

        // The reader sets the program's arcade mode as the unit's report comes in, before any
        // poll of the page: the page's poll follows once the report is in the table.
        for (int mode : { 1, 0 })
        {
            p.emulated->setParameter(family.arcadeModeParameter, mode, true);
            ASSERT_TRUE(p.unitReportsTaken());
            family.poll(page);
            EXPECT_EQ(p.editorUnit.getArcadeMode(), mode == 1);
            EXPECT_EQ(p.editorUnit.getUnitPresetArcadeFlag(c.preset), mode == 1 && c.flagged) << "mode " << mode;
            // The preset box's letter says the slot's new mode.
            if (c.preset == 5)
            {
                EXPECT_TRUE(page.presetComboBox->getText().startsWith(mode == 1 ? "A06 " : "S06 ")) << page.presetComboBox->getText();
            }
        }
    }
}

TEST_P(SimulationPages, AFullCabinetMemoryTakesTheCabinetInPlaceOfTheChosenOneAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(loadIntoAFullMemory(p, family.cabinetSlots, family.replacedSlot));

    // The chosen slot is erased, the cabinet goes in its place, and the unit lists its cabinets
    // again.
    std::vector<std::vector<int>> steps;
    bool erased = false;
    for (const auto& c : commandsTaken(*p.emulated))
    {
        erased = erased || c[0] == 108;
        if (erased && (c[0] == 108 || c[0] == 14 || c[0] == 8))
            steps.push_back(c[0] == 14 ? std::vector<int> { 14 } : (c[0] == 8 ? std::vector<int> { 8, c[1] } : c));
    }
    const std::vector<std::vector<int>> expected { { 108, family.replacedSlot, 0 }, { 14 }, { 8, 0 } };
    EXPECT_EQ(steps, expected);
    const auto files = p.emulated->getReceivedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].zone, family.replacedSlot);
    EXPECT_EQ(files[0].bank, 0);
    EXPECT_EQ(files[0].data.size(), family.cabinetSize);

    auto* window = p.page->getFlows().getDialogs().getTransferWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mTitleLabel->getText(), "Transfer succeeded!");
    EXPECT_EQ(window->mMessageLabel->getText(), "The Foo Bar cabinet has been successfully transferred into your Corvane "
                                                    + juce::String(family.deviceName) + ".");
    // The channel now plays the cabinet from the unit.
    EXPECT_TRUE(p.unitReceives(8, family.replacedSlot));
    EXPECT_EQ(p.state.getParameterValue(7), family.unitCabinetSource.value());
    EXPECT_EQ(p.page->cabinetSource, family.unitCabinetSource);

    // "Close" closes the window.
    ASSERT_NE(window->mSingleButton, nullptr);
    window->mSingleButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->getFlows().getDialogs().getTransferWindow() == nullptr; }));
}
