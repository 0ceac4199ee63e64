/*
 * Unit tests for the single-channel editor page, each built over an emulated unit that the fixture
 * connects before or after the page exists. Each test sets rows or cabinet bytes on the emulated
 * unit, connects, builds the page and then checks one of two directions: widget gestures arriving
 * at the unit as parameter reports, or unit values reaching widgets, covers and menus through the
 * page's poll. Values that must be present when the page is built are set on the unit before
 * connect, so the page is constructed on them rather than on later reports. Preset-file tests go
 * through a second fixture that adds a preset folder, a cabinet list and a message log.
 */
#include "editors/EditorPageFixture.h"
#include "data/ParameterTables.h"
#include "editors/PelkaComponent.h"
#include "editors/PresetFilePageFixture.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
// Builds a press at the centre of c, with the current time as both event and down time and a click
// count of 1, so a page widget can be handed a left click carrying extra modifier keys such as
// Alt.
juce::MouseEvent mouseEventOn(juce::Component& c, juce::ModifierKeys mods)
{
    const auto p = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, 1, false);
}

/** A connected emulated unit and the page built over it. */
struct PelkaPage : EditorPageFixture
{
    // The model goes straight to the base fixture, which owns the emulated unit, its state and the
    // services the page is built from.
    explicit PelkaPage(UnitModel model = UnitModel::pelka) : EditorPageFixture(model) {}

    void build()
    {
        // Each call replaces the page, so a test can set the scale or unit state first and build
        // afterwards; the scale test builds without connecting at all.
        page = std::make_unique<PelkaComponent>(services);
    }

    std::unique_ptr<PelkaComponent> page;
};
} // namespace

// Cases run in order on one page, so each starts where the previous one left it: the next-model
// arrow moves from id 6 (value 5), set by the case before it, to id 7 and sends 6.
TEST(PelkaComponent, EveryKindOfControlSendsItsReport)
{
    PelkaPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;

    struct Case
    {
        const char* gesture;
        std::function<void()> act;
        int number, value;
    };
    const Case cases[] = {
        // Knobs send value - minimum; percent parameters go out on the unit's 0..127 scale.
        { "volume knob to 20 dB", [&] { page.powerAmpVolumeSlider->setValue(20.0, juce::sendNotificationSync); }, 2, 20 },
        { "EQ band 1 Alt-click", [&] {
              // Alt-click resets an EQ band to its centre; under value minus minimum with a
              // minimum of -20 dB, 0 dB goes out as 20, so the band is set to 7 first to make the
              // reset visible.
              page.eqGainSliders[0]->setValue(7.0, juce::sendNotificationSync);
              page.eqGainSliders[0]->mouseDown(mouseEventOn(*page.eqGainSliders[0],
                                                            juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier));
          }, 19, 20 },
        { "presence knob to 100 %", [&] { page.powerAmpPresenceSlider->setValue(100.0, juce::sendNotificationSync); }, 3, 127 },
        { "master knob to -50 dB", [&] { page.setupOutputVolumeSlider->setValue(-50.0, juce::sendNotificationSync); }, 35, 45 },
        { "power amp switch on", [&] { page.powerAmpOnOffButton->triggerClick(); }, 0, 1 },
        { "front/back switch on", [&] { page.frontBackSwitch->triggerClick(); }, 16, 1 },
        { "power amp model PP EL34", [&] { page.powerAmpModelBox->setSelectedId(6, juce::sendNotificationSync); }, 1, 5 },
        { "next model arrow", [&] { page.arrowButtons[1]->triggerClick(); }, 1, 6 },
        { "previous arrow at the first model wraps", [&] {
              // Selecting id 1 without a notification puts the box on the first model silently, so
              // the only report comes from the arrow, which wraps to the last id, 8, and sends 7.
              page.powerAmpModelBox->setSelectedId(1, juce::dontSendNotification);
              page.arrowButtons[0]->triggerClick();
          }, 1, 7 },
        { "room Hall A", [&] { page.reverbTypeBox->setSelectedId(5, juce::sendNotificationSync); }, 26, 4 },
        { "mute", [&] { page.muteButton->triggerClick(); }, 36, 1 },
        { "unit preset 05", [&] {
              // With fileChosen cleared, the selected id is read as a unit slot and not as a file:
              // id 5 goes out as slot 4.
              page.presetComboBox->fileChosen = false;
              selectIdWithChangeMessage(*page.presetComboBox, 5, juce::sendNotificationSync);
          }, 38, 4 },
    };

    // A failure reports the gesture and the last value the unit received for that parameter
    // number.
    for (const auto& c : cases)
    {
        c.act();
        EXPECT_TRUE(p.unitReceives(c.number, c.value)) << c.gesture << ": last value " << p.lastReportedValue(c.number);
    }
}

// The pad's position goes out on the unit's 0..127 scale: distance 0.5 gives 63.5, which rounds to
// 64, and centre 1.0 gives 127. The distance knob shows the same position as 50 percent.
TEST(PelkaComponent, MovingTheMicrophoneSendsDistanceAndCentre)
{
    PelkaPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& pad = *p.page->micPositioner;
    pad.distance = 0.5f;
    pad.center = 1.0f;
    // The page's callback is called directly, standing in for the pad's own notification after a
    // drag.
    p.page->micPositionChanged(&pad);
    EXPECT_TRUE(p.unitReceives(14, 64));
    EXPECT_TRUE(p.unitReceives(15, 127));
    EXPECT_EQ(p.page->distanceSlider->getValue(), 50.0);
}

TEST(PelkaComponent, UnitChangesReachTheirWidgetsWithinThePoll)
{
    PelkaPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;

    // Each unitSets changes a row on the unit and waits for the page's poll to show it. The unit's
    // value v shows as v plus the knob's minimum: EQ 5 becomes -15 dB and 40 becomes 20 dB
    // (minimum -20), output 90 becomes -5 dB (minimum -95), and 127 becomes 100 percent.
    EXPECT_TRUE(p.unitSets(2, 25, [&] { return page.powerAmpVolumeSlider->getValue() == 25.0; }));
    EXPECT_TRUE(p.unitSets(19, 5, [&] { return page.eqGainSliders[0]->getValue() == -15.0; }));
    EXPECT_TRUE(p.unitSets(27, 127, [&] { return page.reverbDryWetSlider->getValue() == 100.0; }));
    EXPECT_TRUE(p.unitSets(24, 90, [&] { return page.outputVolumeSlider->getValue() == -5.0; }));
    EXPECT_TRUE(p.unitSets(14, 127, [&] { return page.distanceSlider->getValue() == 100.0 && page.micPositioner->distance == 1.0f; }));

    // Switches with the covers of their sections.
    EXPECT_TRUE(p.unitSets(0, 1, [&] { return page.powerAmpOnOffButton->getToggleState() && ! page.powerAmpCover->isVisible(); }));
    // The presence cover follows the model: it is up for model 0 and gone once model 4 (id 5) is
    // selected.
    EXPECT_TRUE(page.presenceCover->isVisible()); // model 0 (SE 6L6) has no presence control
    EXPECT_TRUE(p.unitSets(1, 4, [&] { return page.powerAmpModelBox->getSelectedId() == 5; }));
    EXPECT_FALSE(page.presenceCover->isVisible());
    EXPECT_TRUE(page.powerAmpPresenceSlider->isVisible());
    EXPECT_TRUE(p.unitSets(17, 1, [&] { return page.eqOnOffButton->getToggleState() && ! page.eqCover->isVisible(); }));
    EXPECT_TRUE(p.unitSets(18, 1, [&] { return page.eqGuitarBassSwitch->getToggleState(); }));
    EXPECT_TRUE(p.unitSets(25, 1, [&] { return page.reverbOnOffButton->getToggleState() && page.reverbTypeBox->isVisible(); }));
    EXPECT_FALSE(page.reverbCover->isVisible());
    EXPECT_TRUE(p.unitSets(5, 1, [&] { return page.pentodeSwitch->getToggleState(); }));
    EXPECT_TRUE(p.unitSets(36, 1, [&] { return page.muteButton->getToggleState(); }));
    EXPECT_TRUE(p.unitSets(6, 1, [&] { return ! page.cabinetColumnCover->isVisible(); }));
    // Setting row 6 back to 0 must bring the cabinet column cover back, so the cover is checked in
    // both directions.
    EXPECT_TRUE(p.unitSets(6, 0, [&] { return page.cabinetColumnCover->isVisible(); }));

    // Menus select item value + 1, and values past the list its last item.
    EXPECT_TRUE(p.unitSets(26, 12, [&] { return page.reverbTypeBox->getSelectedId() == 8; }));
    // Model 9 is past the end of the list, so the last id, 8, is selected, just as reverb 12
    // selects id 8.
    EXPECT_TRUE(p.unitSets(1, 9, [&] { return page.powerAmpModelBox->getSelectedId() == 8; }));

    // "FrontBack" 0 shows the cabinet's back.
    EXPECT_TRUE(p.unitSets(16, 1, [&] { return page.frontBackSwitch->getToggleState(); }));
    // FrontBack is checked in both directions because 0 is the back and not a default off state.
    EXPECT_TRUE(p.unitSets(16, 0, [&] { return ! page.frontBackSwitch->getToggleState(); }));
}

// A page built over the writer's stand-in for a microphone the unit has not reported yet (0, its
// flag up) selects none; the unit's report selects its own.
TEST(PelkaComponent, APageBuiltOverTheWritersStandInSelectsNoMicrophone)
{
    // The unit's own microphone 2 is set without a report, so only the state's noValueYet entry
    // decides what the page shows when it is built.
    PelkaPage p;
    p.emulated->setParameter(PelkaParameter::microphone, 2, false);
    ASSERT_TRUE(p.connect());
    // This is written after connect so that it replaces the value connect read from the unit.
    p.state.storeParameterValue(PelkaParameter::microphone, UnitState::noValueYet);
    p.build();
    auto& page = *p.page;
    ASSERT_GT(page.micComboBox->getNumItems(), 2);
    EXPECT_EQ(page.micComboBox->getSelectedId(), 0);
    // When the report arrives, unit microphone 2 selects id 3.
    EXPECT_TRUE(p.unitSets(PelkaParameter::microphone, 2, [&] { return page.micComboBox->getSelectedId() == 3; }));
}

// A unit slot n shows as id n + 1 with a two-digit S number, so slot 4 is id 5, "S05". A modified
// copy plays from edit buffer 128 and shows as id 129, with an asterisk and the name of its source
// slot.
TEST(PelkaComponent, PresetMenuFollowsTheUnitsModifiedCopy)
{
    PelkaPage p;
    // Slot 4 is named before connect so that the unit's preset list, read at connect, already
    // carries the name.
    p.unitHoldsPreset(4, "CLEAN", 35);
    ASSERT_TRUE(p.connect());
    p.build();
    auto& box = *p.page->presetComboBox;

    // The unit switches to slot 4.
    p.emulated->setParameter(PelkaParameter::setupPreset, 4, true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return box.getSelectedId() == 5; }));
    EXPECT_EQ(box.getText(), "S05 CLEAN");
    EXPECT_EQ(box.getTooltip(), "S05 CLEAN");

    // Then plays a modified copy of it: the copy follows slot 4 as item 129, ticked.
    p.emulated->setParameter(PelkaParameter::setupFlagModifPreset, 1, true);
    p.emulated->setParameter(PelkaParameter::setupPresetSource, 4, true);
    p.emulated->setParameter(PelkaParameter::setupPreset, 128, true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return box.getSelectedId() == 129; }));
    EXPECT_EQ(box.getText(), "S05* CLEAN");

    // The top menu has the unit's sub-menu at item 0 and the computer's at item 1. Only the one
    // holding the current choice is ticked.
    auto* unitMenu = box.menu.getSubMenu(0);
    ASSERT_NE(unitMenu, nullptr);
    EXPECT_EQ(box.menu.items[0].text, "Corvane");
    EXPECT_TRUE(box.menu.items[0].isTicked);
    EXPECT_EQ(box.menu.items[1].text, "Computer");
    ASSERT_GE(unitMenu->items.size(), 6u);
    EXPECT_EQ(unitMenu->items[4].itemID, 5);
    EXPECT_EQ(unitMenu->items[4].text, "S05 CLEAN");
    EXPECT_FALSE(unitMenu->items[4].isTicked);
    // The copy is inserted right after its source slot, so every later slot moves down one index:
    // index 5 is the copy and index 128 is slot 128.
    EXPECT_EQ(unitMenu->items[5].itemID, 129);
    EXPECT_EQ(unitMenu->items[5].text, "S05* CLEAN");
    EXPECT_TRUE(unitMenu->items[5].isTicked);
    EXPECT_EQ(unitMenu->items[0].text, "S01 PRESET 001");
    EXPECT_EQ(unitMenu->items[128].text, "S128 PRESET 128");
}

TEST(PelkaComponent, PageSizeAndPlacesFollowTheWindowScale)
{
    // Each scale gets a fresh page, so the sizes come from construction alone. 1640 by 760 is the
    // full size, and every place is scaled and rounded the same way.
    for (float scale : { 1.0f, 0.75f, 0.5f })
    {
        PelkaPage p;
        p.environment.guiScale = scale;
        p.build();
        EXPECT_EQ(p.page->getWidth(), juce::roundToInt(1640.0f * scale)) << scale;
        EXPECT_EQ(p.page->getHeight(), juce::roundToInt(760.0f * scale)) << scale;
        EXPECT_EQ(p.page->onlineIndicator->getX(), juce::roundToInt(1318.0f * scale)) << scale;
        EXPECT_EQ(p.page->powerAmpVolumeSlider->getBounds(),
                  juce::Rectangle<int>(juce::roundToInt(310 * scale), juce::roundToInt(294 * scale),
                                       juce::roundToInt(68 * scale), juce::roundToInt(104 * scale)))
            << scale;
        EXPECT_TRUE(PelkaComponent::modelLabelPicture(DeviceType::pelka, scale).isNotEmpty());
    }
    // Picture names carry a size suffix: xl at scale 1.0, s at 0.5.
    EXPECT_EQ(PelkaComponent::modelLabelPicture(DeviceType::drx, 1.0f), "corvane_drx_label_xl_png");
    EXPECT_EQ(PelkaComponent::eqVoicingPicture(true, 0.5f), "bass_eq_s_png");
    // 0.6 lies between the window sizes and gets no label picture.
    EXPECT_TRUE(PelkaComponent::modelLabelPicture(DeviceType::pelka, 0.6f).isEmpty());

    // A new window size reaches the page on its next tick.
    PelkaPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    p.environment.guiScale = 0.5f;
    // The scale is read on the page's timer tick, called directly here, so the page stays at full
    // size until the tick and then becomes 820 by 380.
    p.page->timerCallback();
    EXPECT_EQ(p.page->getWidth(), 820);
    EXPECT_EQ(p.page->getHeight(), 380);
}

// The writer's open fills the rows with 0 until the unit's values come; a page built once the
// unit is connected is built on the unit's values, however late they come.
TEST(PelkaComponent, IsBuiltOnTheUnitsValuesEvenWhenTheyComeLate)
{
    // The model and EQ rows are set without reports, and the fault delays the unit's replies, so
    // the page is built before the values could arrive by the normal path.
    PelkaPage p;
    p.emulated->setParameter(PelkaParameter::pwAmpModel, 3, false);
    p.emulated->setParameter(PelkaParameter::eqOnOff, 1, false);
    p.emulated->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::delay, 1, 1, 0, 0, 300 });
    ASSERT_TRUE(p.connect());
    p.build();
    // Model 3 selects id 4, and the EQ cover is gone because the EQ is on.
    EXPECT_EQ(p.page->powerAmpModelBox->getSelectedId(), 4);
    EXPECT_FALSE(p.page->eqCover->isVisible());
}

// Each case sets its rows on a fresh unit before connect and checks the covers right after
// construction, with no poll in between.
TEST(PelkaComponent, CoversFollowTheUnitsValuesAtConstruction)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> values;
        std::function<bool(PelkaComponent&)> holds;
    };
    const Case cases[] = {
        { "power amp off", { { 0, 0 }, { 1, 2 } },
          [](PelkaComponent& c) { return c.powerAmpCover->isVisible() && ! c.presenceCover->isVisible(); } },
        { "power amp on, model 3", { { 0, 1 }, { 1, 3 } },
          [](PelkaComponent& c) {
              // Model 3 has no presence control, so the presence cover hides the knob; model 4
              // shows it.
              return ! c.powerAmpCover->isVisible() && c.presenceCover->isVisible() && ! c.powerAmpPresenceSlider->isVisible();
          } },
        { "power amp on, model 4", { { 0, 1 }, { 1, 4 } },
          [](PelkaComponent& c) { return ! c.presenceCover->isVisible() && c.powerAmpPresenceSlider->isVisible(); } },
        { "model 12 selects the last model", { { 1, 12 } },
          [](PelkaComponent& c) { return c.powerAmpModelBox->getSelectedId() == 8 && c.powerAmpImage->getImage().isValid(); } },
        { "equaliser and reverb off", { { 17, 0 }, { 25, 0 } },
          [](PelkaComponent& c) {
              return c.eqCover->isVisible() && c.reverbCover->isVisible() && ! c.reverbTypeBox->isVisible();
          } },
        { "equaliser and reverb on", { { 17, 1 }, { 25, 1 } },
          [](PelkaComponent& c) {
              return ! c.eqCover->isVisible() && ! c.reverbCover->isVisible() && c.reverbTypeBox->isVisible();
          } },
        { "simulation off", { { 6, 0 } },
          [](PelkaComponent& c) { return c.cabinetColumnCover->isVisible() && c.micPlacementCover->isVisible(); } },
        { "simulation on with a unit cabinet", { { 6, 1 }, { 7, 0 }, { 8, 1 } },
          [](PelkaComponent& c) {
              // Unit cabinet 1 is the factory "1x12 Black".
              return ! c.cabinetColumnCover->isVisible() && ! c.micPlacementCover->isVisible()
                     && c.cabNameLabel->getText() == "1x12 Black";
          } },
        { "simulation on with a user impulse", { { 6, 1 }, { 7, 1 }, { 9, 1 } },
          [](PelkaComponent& c) {
              // With a user impulse, the name label replaces the microphone menu and the placement
              // pad stays covered.
              return c.micPlacementCover->isVisible() && c.userNameLabel->isVisible()
                     && c.userNameLabel->getText() == "EMULATED IR 2" && ! c.micComboBox->isVisible();
          } },
        { "EQ band at 40 shows 20 dB", { { 19, 40 } },
          [](PelkaComponent& c) { return c.eqGainSliders[0]->getValue() == 20.0; } },
    };

    for (const auto& c : cases)
    {
        PelkaPage p;
        for (auto [row, value] : c.values)
            p.emulated->setParameter(row, value, false);
        ASSERT_TRUE(p.connect()) << c.what;
        p.build();
        EXPECT_TRUE(c.holds(*p.page)) << c.what;
    }
}

// The page as a player sees it, written to build/pages for review: pelka.png at the largest
// window size, pelka_m.png and pelka_s.png at the two smaller ones, pelka_sections_off.png with
// every section switched off, pelka_details.png with the cabinet details panel open.
TEST(PelkaComponent, SnapshotOfThePageOnAnEmulatedPelka)
{
    // For each window size, a snapshot of a page with every section on, a unit cabinet and
    // mid-range values.
    for (auto [scale, name] : { std::pair(1.0f, "pelka.png"), std::pair(0.75f, "pelka_m.png"), std::pair(0.5f, "pelka_s.png") })
    {
        PelkaPage p;
        p.environment.guiScale = scale;
        for (auto [row, value] : std::vector<std::pair<int, int>> { { 0, 1 }, { 1, 5 }, { 2, 12 }, { 3, 80 }, { 4, 64 },
                                                                     { 5, 1 }, { 6, 1 }, { 7, 0 }, { 8, 2 }, { 13, 1 },
                                                                     { 14, 40 }, { 15, 30 }, { 16, 1 }, { 17, 1 }, { 19, 26 },
                                                                     { 20, 18 }, { 21, 22 }, { 22, 25 }, { 23, 16 }, { 24, 85 },
                                                                     { 25, 1 }, { 26, 2 }, { 27, 70 }, { 35, 90 } })
            p.emulated->setParameter(row, value, false);
        // Four microphones are written into unit cabinet 2: a kind byte at 76 + m and a 12-byte
        // name at 84 + 12m, one character per byte.
        const char* microphones[] = { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121", "DYNAMIC 421" };
        auto entry = p.emulated->getCabinetEntry(2);
        for (int m = 0; m < 4; ++m)
        {
            entry[(size_t) (76 + m)] = (std::uint8_t) m;
            for (int c = 0; c < juce::String(microphones[m]).length(); ++c)
                entry[(size_t) (84 + 12 * m + c)] = (std::uint8_t) microphones[m][c];
        }
        entry[61] = 6; // 4x12
        p.emulated->setCabinetEntry(2, entry);
        ASSERT_TRUE(p.connect());
        // Status values 0 and 1 set levels that the meters show in the snapshot.
        p.state.setStatusValue(0, 150);
        p.state.setStatusValue(1, 190);
        p.build();
        // The predicate is never true, so this only runs the message loop for 400 ms while
        // animations settle.
        runMessageLoopUntil([] { return false; }, 400); // the room fades in and the meters take the levels
        EXPECT_EQ(p.page->getWidth(), juce::roundToInt(1640 * scale));
        writePageSnapshot(*p.page, name);

        // Only the full-size page is also captured with the details panel open and with its
        // sections off.
        if (scale == 1.0f)
        {
            p.page->infoButton->triggerClick();
            runMessageLoopUntil([] { return false; }, 100);
            writePageSnapshot(*p.page, "pelka_details.png");
            p.page->infoBackButton->triggerClick();

            // These rows are set with a report, so the page's poll takes them and brings up the
            // power amp, simulation, EQ and reverb covers.
            for (int row : { 0, 6, 17, 25 })
                p.emulated->setParameter(row, 0, true);
            ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->reverbCover->isVisible() && p.page->cabinetColumnCover->isVisible(); }));
            runMessageLoopUntil([] { return false; }, 400);
            writePageSnapshot(*p.page, "pelka_sections_off.png");
        }
    }
}

namespace
{
/** The page over a unit with a preset folder holding the test's one-instance preset, whose
    cabinet is "2x12 Blue", and a cabinet list in which that cabinet lies where `location` says. */
struct PresetFilePage : PresetFilePageFixture<PelkaPage>
{
    // A location equal to locationUnit places the cabinet in the unit at index 3; any other
    // location gives index -1.
    explicit PresetFilePage(int location)
    {
        presetFile = folder.file("Blue Crunch.top");
        // The copied file is a single-preset test file whose cabinet matches the one described
        // below.
        testDataFile("presets/single_pelka.top").copyFileTo(presetFile);
        cabinet.name = "2x12 Blue";
        cabinet.isCabinet = true;
        cabinet.type = cabinetTypeGuitar;
        cabinet.location = location;
        // Only a unit cabinet has a slot index.
        cabinet.index = location == locationUnit ? 3 : -1;
    }

    /** Builds the page; once its first filter pass is over, the filter lists the cabinet. */
    void buildWithCabinetList()
    {
        // The wait below must hold before the file is chosen; otherwise the page's first report of
        // the unit's preset could still be pending and be read as the unit switching away from the
        // file.
        build();
        // The page's poll has taken the unit's first report of its preset: a later poll would
        // otherwise take it for a choice of the unit's made after the file.
        ASSERT_TRUE(runMessageLoopUntil([this] {
            // All three must hold: the first filter pass over and its thread stopped, and the
            // preset row no longer marked changed.
            return filter.passState.load() == FilterThread::passEnded && ! filter.isThreadRunning() && ! state.getParameterEntryAt(PelkaParameter::setupPreset).changed;
        }));
        // The list holds only the test cabinet, so the page finds it there when the file names it.
        filter.setAllEntries({ cabinet }, 1);
    }

    juce::File presetFile;
    CabinetDescription cabinet;
};
} // namespace

// Choosing a file whose cabinet is only on the computer sends the preset to edit buffer 128,
// selects the file and previews the cabinet.
TEST(PelkaComponent, PresetFileGoesToTheEditBufferAndItsComputerCabinetIsPreviewed)
{
    // Location 1 is one that is not locationUnit, so the cabinet has index -1.
    PresetFilePage p(1);
    ASSERT_TRUE(p.connect());
    p.buildWithCabinetList();
    // The logs are cleared so that the reports scanned below come only from the choice.
    p.emulated->clearLogs();
    p.choose(p.presetFile);

    // Name, cabinet name and the 35 values, all for the edit buffer 128.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getEditBufferName() == "BLUE CRUNCH"; }));
    // 12 and 18 are the file's values for power amp volume and EQ band 1.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getParameter(PelkaParameter::pwAmpVolume) == 12 && p.emulated->getParameter(PelkaParameter::eqGain1) == 18; }));
    // A received report whose first two bytes are 2 and 128 is taken here as a block addressed to
    // edit buffer 128.
    bool blockForEditBuffer = false;
    for (const auto& r : p.emulated->getReceivedReports())
        if (r.bytes[0] == 2 && r.bytes[1] == 128)
            blockForEditBuffer = true;
    EXPECT_TRUE(blockForEditBuffer);

    // Once a file is chosen, neither the session nor the unit side treats a unit slot as selected,
    // and the session keeps both the file and its folder.
    EXPECT_FALSE(p.editorUnit.isUnitPresetSelected());
    EXPECT_EQ(p.session.currentPresetFile, p.presetFile);
    EXPECT_EQ(p.session.lastPresetFolder, p.folder.folder());
    EXPECT_EQ(p.page->presetComboBox->getText(), "Blue Crunch");
    EXPECT_TRUE(p.page->presetComboBox->menu.items[1].isTicked); // "Computer"

    // Exactly one message is shown, so the preview message is not repeated.
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].windowName, "Warning");
    EXPECT_EQ(p.messages.shown[0].text,
              "This preset contains the 2x12 Blue cabinet, which is currently not loaded in your Corvane Pelka. This "
              "cabinet has been loaded in Preview mode. Click the transfer icon at the top of the room to transfer it "
              "into your Corvane device.");
    EXPECT_EQ(p.messages.shown[0].justification, juce::Justification::horizontallyJustified);
    // The computer cabinet is sent for the unit to play: source 6.
    EXPECT_TRUE(p.session.sendLog.contains("computer cabinet 2x12 Blue -1"));
    // Row 7 going to 6 selects the computer cabinet as the unit's source.
    EXPECT_TRUE(p.unitReceives(7, 6));
    EXPECT_EQ(p.session.getCurrentCabinet(-1).name, "2x12 Blue");
}

TEST(PelkaComponent, PresetFileWhoseCabinetIsInTheUnitShowsNoMessage)
{
    // With the cabinet already in the unit, the preset plays it directly: no message, and the
    // session's current cabinet is unit slot 3.
    PresetFilePage p(0);
    ASSERT_TRUE(p.connect());
    p.buildWithCabinetList();
    p.choose(p.presetFile);
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getEditBufferName() == "BLUE CRUNCH"; }));
    EXPECT_TRUE(p.messages.shown.empty());
    EXPECT_EQ(p.session.getCurrentCabinet(-1).index, 3);
}

// An unreadable file shows one error and changes nothing: a unit preset stays selected and no file
// is recorded.
TEST(PelkaComponent, UnreadablePresetFileLeavesTheCurrentPreset)
{
    PresetFilePage p(1);
    ASSERT_TRUE(p.connect());
    p.buildWithCabinetList();
    p.chooseUnreadableFile();

    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].windowName, "Error");
    EXPECT_EQ(p.messages.shown[0].text, "This Corvane preset is invalid and cannot be loaded.");
    EXPECT_TRUE(p.editorUnit.isUnitPresetSelected());
    EXPECT_EQ(p.session.currentPresetFile, juce::File());
}

// A speaker byte and a microphone byte outside their tables must not name anything, while the
// cabinet's own name and microphone name still come through.
TEST(PelkaComponent, UnitCabinetBytesOutsideTheirTablesNameNothing)
{
    PelkaPage p;
    auto entry = p.emulated->getCabinetEntry(1);
    // 40 is outside the speaker table, so the size name is empty, the size index is -1 and the
    // label keeps only the type and its trailing space.
    entry[61] = 40;  // no such speaker configuration
    entry[76] = 9;   // no such microphone kind
    for (int c = 0; c < 12; ++c)
        entry[(size_t) (84 + c)] = c < 5 ? (std::uint8_t) "MIC A"[c] : 0;
    p.emulated->setCabinetEntry(1, entry);
    // Simulation on, unit cabinet 1 as the source, microphone 0, so menu id 1 is selected.
    for (auto [row, value] : std::vector<std::pair<int, int>> { { 6, 1 }, { 7, 0 }, { 8, 1 }, { 13, 0 } })
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    p.build();

    const auto cabinet = p.session.getCurrentCabinet(-1);
    EXPECT_EQ(cabinet.name, "1x12 Black");
    EXPECT_TRUE(cabinet.sizeName.isEmpty());
    EXPECT_EQ(cabinet.sizeIndex, -1);
    EXPECT_EQ(p.page->cabTypeAndSizeLabel->getText(), "Guitar ");
    EXPECT_EQ(p.page->micComboBox->getItemText(0), "MIC A");
    EXPECT_EQ(p.page->micComboBox->getSelectedId(), 1);
    // The out-of-table kind 9 is held as kind 3 in both the session's table and the pad.
    EXPECT_EQ(p.session.getMicrophoneTable(0)[0].kind, 3);
    EXPECT_EQ(p.page->micPositioner->getMicrophone(), 3);
}

// Filter buttons act through clickByTrigger, which delivers the click through the message loop, so
// each effect is checked right after the call.
TEST(PelkaComponent, FilterTogglesReachTheFilterAndOnlineNeedsTheServer)
{
    PelkaPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    // Clicks and typed text reach the page through the message loop.

    clickByTrigger(*page.typeFilterButtons[1]);
    // Button 1 of the type row controls the bass type, and button 1 of the location row controls
    // the computer location.
    EXPECT_FALSE(p.filter.getTypeFilter(cabinetTypeBass));
    clickByTrigger(*page.locationFilterButtons[1]);
    EXPECT_FALSE(p.filter.getLocationFilter(locationComputer));

    // Without the store server the online toggle stays off and the filter as it was.
    const bool onlineBefore = p.filter.getLocationFilter(locationOnline);
    clickByTrigger(*page.locationFilterButtons[2]);
    EXPECT_FALSE(page.locationFilterButtons[2]->getToggleState());
    EXPECT_EQ(p.filter.getLocationFilter(locationOnline), onlineBefore);

    // Once the server answers, the click that finds it applies the filter and clicks toggle again.
    p.session.accountOnline = true;
    clickByTrigger(*page.locationFilterButtons[2]);
    clickByTrigger(*page.locationFilterButtons[2]);
    EXPECT_TRUE(page.locationFilterButtons[2]->getToggleState());
    EXPECT_TRUE(p.filter.getLocationFilter(locationOnline));

    // Typing into the search field filters and swaps the magnifier for the clear button.
    page.searchField->setText("4x12", true);
    // The search text reaches the filter through the message loop, so the check waits for it.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.filter.getSearchText() == "4x12"; }));
    // The button's width tells which icon it shows: 15 for the clear button while text is present,
    // 19 for the magnifier once the field is empty.
    EXPECT_EQ(page.clearSearchButton->getWidth(), 15);
    clickByTrigger(*page.clearSearchButton);
    EXPECT_TRUE(page.searchField->isEmpty());
    EXPECT_TRUE(p.filter.getSearchText().isEmpty());
    EXPECT_EQ(page.clearSearchButton->getWidth(), 19);
}
