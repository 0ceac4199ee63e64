#include "editors/FlowTestSupport.h"
#include "data/ParameterTables.h"
#include "editors/PresetFilePageFixture.h"
#include "editors/ZTComponent.h"
#include "editors/ZTDisplayTables.h"
#include "support/UnitFamilies.h"
#include "usb/UnitProtocol.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

#include <set>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A connected emulated two-channel unit and the page built over it. */
struct ZTPage : EditorPageFixture
{
    explicit ZTPage(UnitModel model = UnitModel::halvo)
        : EditorPageFixture(model)
    {
        session.currentChannel = [this] { return editorUnit.getCurrentChannel(); };
    }

    /** Sets values "on the unit" before it is connected: row, value pairs. */
    void unitHolds(std::initializer_list<std::pair<int, int>> rows)
    {
        for (auto [row, value] : rows)
            emulated->setParameter(row, value, false);
    }

    /** Builds the page, waits for the unit's answers to the page's questions (its channel,
        compare and solo states, then its levels) and lets the page take them, so that nothing
        of the start overtakes what a test does next. */
    void build()
    {
        state.setStatusValue(0, -1);
        page = std::make_unique<ZTComponent>(services);
        ASSERT_TRUE(runMessageLoopUntil([this] { return state.getStatusValue(0) != -1; }));
        tick();
    }

    /** Shows channel B as a click on its strip does, and waits until the unit has taken the
        switch and answered the page's questions that follow it (its unit-wide rows end with
        row 152, which stands at a value the unit never sends until then). */
    bool showChannelB()
    {
        state.parameterValues[152].store(77);
        page->showChannel(1);
        return runMessageLoopUntil(
            [this] { return emulated->getCurrentChannel() == 1 && state.getParameterEntryAt(ZTParameter::setupCompare).value != 77; });
    }

    /** The command reports [4, code, ...] the unit took, in order. */
    std::vector<std::vector<int>> commands() const
    {
        std::vector<std::vector<int>> found;
        for (const auto& r : emulated->getReceivedReports())
            if (r.bytes[0] == 4)
                found.push_back({ r.bytes[1], r.bytes[2] });
        return found;
    }

    /** The last [4, code, argument] the unit took; -1 when none. */
    int lastCommandArgument(int code) const
    {
        int argument = -1;
        for (const auto& c : commands())
            if (c[0] == code)
                argument = c[1];
        return argument;
    }

    int parameterReports() const
    {
        int n = 0;
        for (const auto& r : emulated->getReceivedReports())
            n += r.bytes[0] == 1 ? 1 : 0;
        return n;
    }

    /** A few ticks of both timers, run at once. */
    void tick()
    {
        for (int i = 0; i < 3; ++i)
        {
            page->timerCallback(ZTComponent::pollTimer);
            page->timerCallback(ZTComponent::statusTimer);
        }
    }

    /** Gives the unit's cabinet in slot its microphones, and only those: names, kinds 0, 1, 2, 3,
        0, ... */
    void cabinetMicrophones(int slot, const juce::StringArray& names)
    {
        auto entry = emulated->getCabinetEntry(slot);
        // Over the factory cabinet's own microphones: what the list leaves out is cleared.
        for (int m = 0; m < 8; ++m)
        {
            entry[(size_t) (76 + m)] = (std::uint8_t)(m % 4);
            const auto name = names[m];
            for (int c = 0; c < 12; ++c)
                entry[(size_t) (84 + 12 * m + c)] = (std::uint8_t) (c < name.length() ? name[c] : 0);
        }
        emulated->setCabinetEntry(slot, entry);
    }

    std::unique_ptr<ZTComponent> page;
};

/** The value boxes of the page's knobs have all gone (none is held after a change). */
bool noValueBoxShows(juce::Component& page)
{
    for (auto* child : page.getChildren())
        if (auto* knob = dynamic_cast<juce::Slider*>(child); knob != nullptr && knob->isVisible())
            if (auto* box = findSliderValueBox(*knob); box != nullptr && box->isVisible())
                return false;
    return true;
}

/** Holds Shift down for the page's handlers while it lives. */
struct ShiftHeld
{
    ShiftHeld() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier); }
    ~ShiftHeld() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
};
} // namespace

// The page as a player sees it, written to build/pages for review: zt.png at the largest window
// size with channel A edited, zt_b.png with channel B, zt_m.png, zt_b_m.png, zt_s.png and
// zt_b_s.png the same at the two smaller sizes, zt_expanded_eq.png with B's parametric EQ opened.
TEST(ZTComponent, SnapshotOfThePageOnAnEmulatedHalvo)
{
    for (auto [scale, suffix] : { std::pair(1.0f, ""), std::pair(0.75f, "_m"), std::pair(0.5f, "_s") })
    {
        const juce::String name = juce::String("zt") + suffix + ".png";
        ZTPage p;
        p.environment.guiScale = scale;
        p.unitHolds({ { 0, 1 },
                      { 1, 1 },
                      { 2, 3 },
                      { 3, 12 },
                      { 7, 1 },
                      { 8, 2 },
                      { 10, 1 },
                      { 11, 40 },
                      { 12, 30 },
                      { 14, 20 },
                      { 15, 40 },
                      { 16, 110 },
                      { 17, 1 },
                      { 20, 1 },
                      { 21, 24 },
                      { 22, 17 },
                      { 23, 22 },
                      { 26, 1 },
                      { 29, 1 },
                      { 39, 1 },
                      { 40, 4 },
                      { 36, 90 },
                      { 37, 40 },
                      // Channel B follows A's cabinet and reverb, with its own amp.
                      { 67 + 1, 1 },
                      { 67 + 7, 3 },
                      { 67 + 20, 4 },
                      // B's parametric EQ: Low, 2 and 4 on, the others off and covered.
                      { 67 + 56, 0b010101 },
                      { 67 + 39, 2 },
                      { 67 + 36, 80 },
                      { 67 + 37, 90 } });
        // A name of twelve characters: the mixer's display shows it still.
        p.emulated->setCabinet(2, "VINTAGE 4X12", 6); // 4x12
        p.cabinetMicrophones(2, { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121", "DYNAMIC 421" });
        ASSERT_TRUE(p.connect());
        for (auto [index, value] :
             std::vector<std::pair<int, int>> { { 0, 160 }, { 2, 150 }, { 4, 190 }, { 6, 180 }, { 12, 6 } })
            p.state.setStatusValue(index, value);
        p.build();
        // The room fades in, the meters take the levels, the value boxes of the first poll go.
        runMessageLoopUntil([] { return false; }, 400);
        EXPECT_TRUE(runMessageLoopUntil([&] { return noValueBoxShows(*p.page); }));
        EXPECT_EQ(p.page->getWidth(), juce::roundToInt(1956 * scale));
        writePageSnapshot(*p.page, name);

        ASSERT_TRUE(p.showChannelB());
        runMessageLoopUntil([] { return false; }, 400);
        EXPECT_TRUE(runMessageLoopUntil([&] { return noValueBoxShows(*p.page); }));
        // B's reverb follows A's: covered, as its exciter and compressor are.
        EXPECT_TRUE(p.page->reverbCover->isVisible() && p.page->exciterCover->isVisible()) << name;
        writePageSnapshot(*p.page, juce::String("zt_b") + suffix + ".png");
        if (scale == 1.0f)
        {
            p.page->eqExpandButton->triggerClick();
            EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->eqExpandedImage->isVisible(); }));
            writePageSnapshot(*p.page, "zt_expanded_eq.png");
        }
    }
}

TEST(ZTComponent, BuildingThePageAsksForTheUnitsStateAndSendsNoParameter)
{
    for (const auto model : twoChannelModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        ZTPage p(model);
        ASSERT_TRUE(p.connect());
        p.emulated->clearLogs();
        p.build();
        // The page queues 10, 11, 26, 22, 23, 24; the writer's mailboxes, one per code, may
        // reorder them on the wire.
        const std::vector<std::vector<int>> asked { { 10, 0 }, { 11, 0 }, { 22, 0 }, { 23, 0 }, { 24, 0 }, { 26, 0 } };
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.commands().size() >= asked.size(); }));

        // The unit's answers come in and are shown; a marker sent after that passes the writer
        // behind anything the page could have queued.
        p.tick();
        p.page->timerCallback(ZTComponent::pollTimer);
        p.editorUnit.sendMessage({ 2 });
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(2) != -1; }));
        auto commands = p.commands();
        commands.pop_back();
        std::sort(commands.begin(), commands.end());
        EXPECT_EQ(commands, asked);
        EXPECT_EQ(p.parameterReports(), 0);
    }
}

TEST(ZTComponent, EachUnitTypeHasItsInputVolumeRange)
{
    struct Case
    {
        UnitModel model;
        double minimum, maximum, altClick;
    };
    for (const auto& c : { Case { UnitModel::halvo, 0.0, 20.0, 0.0 }, Case { UnitModel::zt515, -95.0, 12.0, 0.0 } })
    {
        ZTPage p(c.model);
        ASSERT_TRUE(p.connect());
        p.build();
        auto& knob = *p.page->inputVolumeSlider;
        EXPECT_EQ(knob.getMinimum(), c.minimum);
        EXPECT_EQ(knob.getMaximum(), c.maximum);
        EXPECT_EQ(knob.getInterval(), 1.0);
        EXPECT_EQ(knob.resetValue, c.altClick);
        // Everything else is the same for both.
        EXPECT_EQ(p.page->outputVolumeSlider->getMinimum(), -95.0);
    }
}

TEST(ZTComponent, ControlsOfTheShownChannelSendTheirReports)
{
    ZTPage p;
    p.unitHolds({ { 0, 1 },
                  { 67, 1 },
                  { 7, 0 },
                  { 13, 0 },
                  { 17, 1 },
                  { 67 + 17, 1 },
                  { 20, 1 },
                  { 26, 0 },
                  { 67 + 26, 0 },
                  { 67 + 38, 0 },
                  { 50, 0 },
                  { 55, 0 } });
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    page.lastCabinetSource[0] = ZTCabinetSource::unitImpulse;

    struct Case
    {
        const char* gesture;
        std::function<void()> act;
        int number, value;
    };
    const Case cases[] = {
        // Knobs send value - minimum; percent parameters go out on the unit's 0..127 scale.
        { "volume knob to 20 dB", [&] { page.powerAmpVolumeSlider->setValue(20.0, juce::sendNotificationSync); }, 3,
          20 },
        { "presence knob to 100 %", [&] { page.powerAmpPresenceSlider->setValue(100.0, juce::sendNotificationSync); },
          4, 127 },
        { "threshold to -10 dB", [&] { page.compThresholdSlider->setValue(-10.0, juce::sendNotificationSync); }, 30,
          53 },
        { "power amp model PP EL34", [&] { page.powerAmpModelBox->setSelectedId(6, juce::sendNotificationSync); }, 2,
          5 },
        { "next model arrow", [&] { page.arrowButtons[1]->triggerClick(); }, 2, 6 },
        { "previous arrow at the first model wraps",
          [&] {
              page.powerAmpModelBox->setSelectedId(1, juce::dontSendNotification);
              page.arrowButtons[0]->triggerClick();
          },
          2, 7 },
        { "room Custom", [&] { page.reverbTypeBox->setSelectedId(9, juce::sendNotificationSync); }, 40, 8 },
        { "exciter on", [&] { page.exciterOnOffButton->triggerClick(); }, 26, 1 },
        { "front/back", [&] { page.frontBackSwitch->triggerClick(); }, 13, 1 },
        // Miking on restores the channel's last cabinet source.
        { "miking on in A's strip", [&] { page.mixerA.mikingButton->triggerClick(); }, 7, 2 },
        { "low band type", [&] { page.eqTypeLowSwitch->triggerClick(); }, 50, 1 },
        { "high band type", [&] { page.eqTypeHighSwitch->triggerClick(); }, 55, 1 },
        { "bass EQ", [&] { page.eqGuitarBassSwitch->triggerClick(); }, 20, 2 },
        { "mute B", [&] { page.mixerB.muteButton->triggerClick(); }, 67 + 38, 1 },
        { "exciter of B in its strip", [&] { page.mixerB.exciterButton->triggerClick(); }, 67 + 26, 1 },
        { "effects off, both channels", [&] { page.postFxOnOffButton->triggerClick(); }, 67 + 17, 0 },
        { "simulation off, both channels", [&] { page.spkrMicOnOffButton->triggerClick(); }, 67 + 0, 0 },
    };
    for (const auto& c : cases)
    {
        c.act();
        EXPECT_TRUE(p.unitReceives(c.number, c.value)) << c.gesture << ": last value " << p.lastReportedValue(c.number);
    }

    // The switches' mirrors follow: the shown channel's and its strip's, not the other's.
    EXPECT_EQ(page.mixerA.exciterButton->getValue(), 1.0);
    EXPECT_EQ(page.mikingOnOffButton->getValue(), 2.0);
    EXPECT_EQ(page.exciterOnOffButton->getValue(), 1.0);
    EXPECT_EQ(p.lastReportedValue(17), 0);
    EXPECT_EQ(p.lastReportedValue(0), 0);
}

TEST(ZTComponent, SoloCompareAndTheMixerOfChannelB)
{
    ZTPage p;
    p.unitHolds({ { 36, 90 }, { 36 + 67, 90 }, { 37, 64 }, { 37 + 67, 90 } });
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;

    // Solo is the unit's: B on, B off, A on.
    page.mixerB.soloButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(119) == 2; }));
    page.mixerB.soloButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(119) == 0; }));
    page.mixerA.soloButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(119) == 1; }));

    // One compare state for the unit, whichever channel is shown.
    ASSERT_TRUE(p.showChannelB());
    page.compareButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(116) == 1; }));
    p.tick();
    page.compareButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(116) == 0; }));

    // With B shown the EQ bands are B's: Low and High on.
    page.eqBandOnOffButtons[0]->triggerClick();
    page.eqBandOnOffButtons[5]->triggerClick();
    EXPECT_TRUE(p.unitReceives(56 + 67, 33));
    EXPECT_TRUE(page.eqBandEnabled[0] && page.eqBandEnabled[5] && ! page.eqBandEnabled[1]);

    // Shift links the channels: pan mirrored, the shown channel's volume to both.
    {
        ShiftHeld shift;
        page.mixerA.panSlider->setValue(-100.0, juce::sendNotificationSync);
        page.outputVolumeSlider->setValue(-10.0, juce::sendNotificationSync);
    }
    EXPECT_TRUE(p.unitReceives(37, 0));
    EXPECT_TRUE(p.unitReceives(37 + 67, 127));
    EXPECT_TRUE(p.unitReceives(36 + 67, 85));
    EXPECT_TRUE(p.unitReceives(36, 85));
    // Without it only the strip's own channel.
    page.mixerB.panSlider->setValue(0.0, juce::sendNotificationSync);
    EXPECT_TRUE(p.unitReceives(37 + 67, UnitState::percentToUnit(50)));
    EXPECT_EQ(p.lastReportedValue(37), 0);
    // The unit's pan reads back on the strips as -100..100.
    EXPECT_TRUE(runMessageLoopUntil([&] { return page.mixerA.panSlider->getValue() == -100.0; }));
}

TEST(ZTComponent, ShiftCAndShiftVCopyTheShownChannelIntoTheOther)
{
    ZTPage p;
    // Every parameter of A differs from B's, so that each pasted value goes to the unit.
    for (int n = 0; n < 67; ++n)
        p.unitHolds({ { n, 1 }, { n + 67, 0 } });
    ASSERT_TRUE(p.connect());
    p.build();
    p.emulated->clearLogs();

    EXPECT_FALSE(p.page->clipboardFilled);
    EXPECT_TRUE(p.page->keyPressed(juce::KeyPress('V', juce::ModifierKeys::shiftModifier, 'V'), p.page.get()));
    EXPECT_TRUE(p.page->keyPressed(juce::KeyPress('C', juce::ModifierKeys::shiftModifier, 'C'), p.page.get()));
    EXPECT_TRUE(p.page->keyPressed(juce::KeyPress('V', juce::ModifierKeys::shiftModifier, 'V'), p.page.get()));

    auto pastedInB = [&] {
        std::set<int> rows;
        for (const auto& r : p.emulated->getReceivedReports())
            if (r.bytes[0] == 1 && r.bytes[1] >= 67 && r.bytes[1] < 134 && r.bytes[2] == 1)
                rows.insert(r.bytes[1]);
        return rows;
    };
    ASSERT_TRUE(runMessageLoopUntil([&] { return pastedInB().size() == 67; })) << pastedInB().size();
    for (int n = 0; n < 67; ++n)
        EXPECT_EQ(p.emulated->getParameter(n + 67), 1) << n;
}

TEST(ZTComponent, TheUnitsChangesReachTheWidgetsOfTheirChannel)
{
    ZTPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    ASSERT_TRUE(p.showChannelB());
    auto& page = *p.page;
    ASSERT_TRUE(page.showingChannelB);
    p.tick();
    p.emulated->clearLogs();

    struct Case
    {
        const char* what;
        int row, value;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        { "B's volume", 67 + 3, 20, [&] { return page.powerAmpVolumeSlider->getValue() == 20.0; } },
        { "B's model", 67 + 2, 6, [&] { return page.powerAmpModelBox->getSelectedId() == 7; } },
        { "B's output in the section and its strip", 67 + 36, 80,
          [&] {
              return page.outputVolumeSlider->getValue() == -15.0
                  && page.mixerB.outputVolumeSlider->getValue() == -15.0;
          } },
        { "A's output in its strip only", 36, 60,
          [&] {
              return page.mixerA.outputVolumeSlider->getValue() == -35.0
                  && page.outputVolumeSlider->getValue() == -15.0;
          } },
        { "B's exciter, linked", 67 + 26, 2,
          [&] { return page.exciterOnOffButton->getValue() == 2.0 && page.mixerB.exciterButton->getValue() == 2.0; } },
        { "A's exciter in A's strip", 26, 1,
          [&] { return page.mixerA.exciterButton->getValue() == 1.0 && page.exciterOnOffButton->getValue() == 2.0; } },
        { "B's room Custom", 67 + 40, 8, [&] { return page.reverbTypeBox->getSelectedId() == 9; } },
        { "B's bands", 67 + 56, 5,
          [&] {
              return page.eqBandOnOffButtons[0]->getValue() == 1.0 && page.eqBandOnOffButtons[2]->getValue() == 1.0
                  && ! page.eqBandEnabled[1];
          } },
        { "B's mute", 67 + 38, 1,
          [&] { return page.mixerB.muteButton->getToggleState() && ! page.mixerA.muteButton->getToggleState(); } },
    };
    for (const auto& c : cases)
    {
        p.emulated->setParameter(c.row, c.value, true);
        EXPECT_TRUE(runMessageLoopUntil(c.shown)) << c.what;
    }

    // Nothing went back to the unit.
    p.editorUnit.sendMessage({ 2 });
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(2) != -1; }));
    EXPECT_EQ(p.parameterReports(), 0);
}

TEST(ZTComponent, StripsAndArrowKeysSwitchTheChannel)
{
    ZTPage p;
    p.unitHolds({ { 39, 1 }, { 39 + 67, 1 } });
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    auto clickAt = [&](float x, float y) {
        const juce::Point<float> at(x, y);
        const auto now = juce::Time::getCurrentTime();
        page.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {},
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation,
                                        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                        juce::MouseInputSource::defaultTiltY, &page, &page, now, at, now, 1, false));
    };
    const auto left = juce::KeyPress(juce::KeyPress::leftKey), right = juce::KeyPress(juce::KeyPress::rightKey);

    clickAt(1500.0f, 850.0f);
    EXPECT_TRUE(page.showingChannelB);
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getCurrentChannel() == 1; }));
    EXPECT_EQ(page.powerAmpOnOffButton->getNumStates(), 3);
    clickAt(900.0f, 850.0f);
    EXPECT_TRUE(page.showingChannelB);
    EXPECT_FALSE(page.keyPressed(right, &page));
    EXPECT_TRUE(page.keyPressed(left, &page));
    EXPECT_FALSE(page.showingChannelB);
    EXPECT_FALSE(page.keyPressed(left, &page));
    EXPECT_TRUE(page.keyPressed(right, &page));
    EXPECT_TRUE(page.showingChannelB);
    EXPECT_TRUE(page.keyPressed(juce::KeyPress(juce::KeyPress::upKey), &page));
    clickAt(500.0f, 850.0f);
    EXPECT_FALSE(page.showingChannelB);
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getCurrentChannel() == 0; }));

    // Channel B steps through its linked state, A never does.
    page.reverbOnOffButton->setValue(1, juce::dontSendNotification);
    page.reverbOnOffButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.unitReceives(39, 0); }));
    EXPECT_EQ(page.reverbOnOffButton->getValue(), 0.0);
    ASSERT_TRUE(p.showChannelB());
    page.reverbOnOffButton->setValue(1, juce::dontSendNotification);
    page.reverbOnOffButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.unitReceives(39 + 67, 2); }));
    EXPECT_EQ(page.reverbOnOffButton->getValue(), 2.0);

    // The unit's own switch of the channel reaches the page on its next poll.
    UsbReport channelA {};
    channelA[0] = 4;
    channelA[1] = 120;
    p.emulated->sendReport(channelA);
    EXPECT_TRUE(runMessageLoopUntil([&] { return ! page.showingChannelB; }));
}

TEST(ZTComponent, SectionsAndCoversFollowTheUnitsValuesAtConstruction)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> values;
        std::function<bool(ZTComponent&)> holds;
        int channel = 0;
    };
    const Case cases[] = {
        { "parametric EQ expanded, band 2 off",
          { { 17, 1 }, { 20, 4 }, { 56, 0b111011 } },
          [](ZTComponent& c) {
              c.eqExpandButton->setValue(1, juce::dontSendNotification);
              c.updateEqExpandedLayout();
              return c.eqBandExpandedCovers[2]->isVisible() && ! c.eqBandCovers[2]->isVisible()
                  && ! c.eqBandExpandedCovers[1]->isVisible() && ! c.exciterOnOffButton->isVisible()
                  && c.eqWidthSliders[0]->isVisible() && c.eqGainLowSlider->isVisible()
                  && ! c.eqFreqLowSlider2->isVisible();
          } },
        { "parametric EQ with the effects off",
          { { 17, 0 }, { 20, 4 } },
          [](ZTComponent& c) {
              return c.eqOnOffButton->getValue() == 1.0 && c.eqGuitarBassSwitch->getValue() == 4.0
                  && c.eqExpandButton->isEnabled() && ! c.eqActive && c.eqCover->isVisible();
          } },
        { "guitar EQ shows the low cut in place of the low gain",
          { { 17, 1 }, { 20, 1 } },
          [](ZTComponent& c) {
              return ! c.eqGainLowSlider->isVisible() && c.eqFreqLowSlider2->isVisible()
                  && ! c.eqExpandButton->isEnabled() && ! c.eqCover->isVisible() && ! c.eqBandCovers[0]->isVisible();
          } },
        { "B's EQ linked",
          { { 17, 1 }, { 67 + 20, 3 } },
          [](ZTComponent& c) { return c.eqOnOffButton->getValue() == 3.0 && ! c.eqActive && c.eqCover->isVisible(); },
          1 },
        { "reverb on in the custom room",
          { { 17, 1 }, { 39, 1 }, { 40, 8 } },
          [](ZTComponent& c) {
              return ! c.reverbCover->isVisible() && ! c.reverbDelayCover->isVisible()
                  && c.reverbTypeBox->getSelectedId() == 9;
          } },
        { "reverb on in another room",
          { { 17, 1 }, { 39, 1 }, { 40, 2 } },
          [](ZTComponent& c) { return ! c.reverbCover->isVisible() && c.reverbDelayCover->isVisible(); } },
        { "a user impulse of the unit",
          { { 0, 1 }, { 7, 2 }, { 9, 1 } },
          [](ZTComponent& c) {
              return ! c.micComboBox->isVisible() && ! c.micPositioner->isVisible() && c.userNameLabel->isVisible()
                  && c.userNameLabel->getText() == "EMULATED IR 2" && ! c.cabinetColumnCover->isVisible()
                  && c.micPlacementCover->isVisible();
          } },
        { "B linked to A",
          { { 0, 1 }, { 67 + 7, 3 } },
          [](ZTComponent& c) {
              return ! c.arrowButtons[2]->isVisible() && c.cabinetColumnCover->isVisible()
                  && c.mikingOnOffButton->getValue() == 3.0 && c.channelStatePlate->isVisible()
                  && ! c.cabNameLabel->isVisible();
          },
          1 },
        { "single-ended KT88 on",
          { { 0, 1 }, { 1, 1 }, { 2, 3 } },
          [](ZTComponent& c) { return ! c.powerAmpCover->isVisible() && c.presenceCover->isVisible(); } },
        { "first push-pull model on",
          { { 0, 1 }, { 1, 1 }, { 2, 4 } },
          [](ZTComponent& c) { return ! c.powerAmpCover->isVisible() && ! c.presenceCover->isVisible(); } },
        { "power amp off",
          { { 0, 1 }, { 1, 0 }, { 2, 3 } },
          [](ZTComponent& c) { return c.powerAmpCover->isVisible() && ! c.presenceCover->isVisible(); } },
        { "the strips show their own channels",
          { { 36, 50 }, { 67 + 36, 70 }, { 37, 0 }, { 67 + 37, 127 } },
          [](ZTComponent& c) {
              return c.mixerA.outputVolumeSlider->getValue() == -45.0
                  && c.mixerB.outputVolumeSlider->getValue() == -25.0 && c.mixerA.panSlider->getValue() == -100.0
                  && c.mixerB.panSlider->getValue() == 100.0 && c.outputVolumeSlider->getValue() == -25.0
                  && c.showingChannelB;
          },
          1 },
    };

    for (const auto& c : cases)
    {
        ZTPage p;
        for (auto [row, value] : c.values)
            p.emulated->setParameter(row, value, false);
        ASSERT_TRUE(p.connect()) << c.what;
        // Built while the unit edits that channel.
        p.editorUnit.sendMessage({ UnitCommand::setChannel, (std::uint8_t) c.channel });
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getCurrentChannel() == c.channel; }));
        p.editorUnit.setCurrentChannel(c.channel);
        p.build();
        EXPECT_EQ(p.page->showingChannelB, c.channel == 1) << c.what;
        EXPECT_TRUE(c.holds(*p.page)) << c.what;
    }
}

TEST(ZTComponent, ValuesFromTheUnitIndexNothingUnchecked)
{
    ZTPage p;
    p.unitHolds({ { 0, 1 }, { 7, 2 } });
    ASSERT_TRUE(p.connect());
    p.build();
    ASSERT_EQ(p.page->userNameLabel->getText(), "EMULATED IR 1");
    // Values past the unit's tables, as a damaged report would leave them.
    p.state.parameterValues[9].store(200);
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->userNameLabel->getText() == "Impulse not found!"; }));
    EXPECT_TRUE(p.session.getCurrentCabinet(0).name.isEmpty());

    // An arcade preset at a preset number the unit does not have marks no slot.
    p.editorUnit.setUnitPresetSelected(true);
    p.state.parameterValues[149].store(120);
    // The reader takes the mode as the report comes in; the page's poll then follows it.
    p.emulated->setParameter(ZTParameter::arcadeMode, 1, true);
    ASSERT_TRUE(p.unitReportsTaken());
    p.page->timerCallback(ZTComponent::pollTimer);
    ASSERT_TRUE(p.editorUnit.getArcadeMode());
    for (int slot = 0; slot < UnitState::presetSlotCount; ++slot)
        EXPECT_FALSE(p.editorUnit.getUnitPresetArcadeFlag(slot)) << slot;
}

TEST(ZTComponent, AMicrophonePastTheCabinetsEightShowsTheLast)
{
    ZTPage p;
    p.cabinetMicrophones(2, { "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8" });
    p.unitHolds({ { 0, 1 }, { 7, 1 }, { 8, 2 }, { 10, 0 } });
    ASSERT_TRUE(p.connect());
    p.build();
    ASSERT_EQ(p.page->micComboBox->getNumItems(), 8);
    EXPECT_EQ(p.page->micComboBox->getSelectedId(), 1);
    p.emulated->setParameter(ZTParameter::microphone, 9, true);
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->micComboBox->getSelectedId() == 8; }));
    EXPECT_EQ(p.page->micPositioner->getMicrophone(), 3);
    // The mixer's display names channel A's microphone.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->mixerA.microphoneLabel->getText() == "M8"; }));
}

// The writer's stand-ins for the values it opens the unit with (0, their flags up) are not the
// unit's: the microphone menu keeps the microphone, the mixer names none, and a channel whose
// source is a stand-in (which reads as off) keeps its cabinet. The unit's reports move the page as
// ever.
TEST(ZTComponent, TheWritersStandInsForValuesNotReportedYetMoveNothing)
{
    ZTPage p;
    p.cabinetMicrophones(2, { "M1", "M2", "M3", "M4" });
    p.unitHolds({ { 0, 1 }, { 7, 1 }, { 8, 2 }, { 10, 2 } });
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    ASSERT_EQ(page.micComboBox->getSelectedId(), 3);
    ASSERT_EQ(page.mixerA.microphoneLabel->getText(), "M3");
    CabinetDescription computer;
    computer.name = "Tweed 410";
    computer.isCabinet = true;
    computer.location = locationComputer;
    p.session.setCurrentCabinet(computer, 1);

    for (int row : { (int) ZTParameter::microphone, ZTParameter::simuMode + 67 })
        p.state.storeParameterValue(row, UnitState::noValueYet);
    p.tick();
    EXPECT_EQ(page.micComboBox->getSelectedId(), 3);
    EXPECT_EQ(page.mixerA.microphoneLabel->getText(), "");
    EXPECT_EQ(p.session.getCurrentCabinet(1).name, "Tweed 410");

    EXPECT_TRUE(p.unitSets(ZTParameter::microphone, 3, [&] {
        return page.micComboBox->getSelectedId() == 4 && page.mixerA.microphoneLabel->getText() == "M4";
    }));
}

// Channel B turned to a cabinet on the unit while A is edited: its strip names B's cabinet and
// microphone, and B's microphone menu is there once B is shown.
TEST(ZTComponent, TheOtherChannelsCabinetReachesItsStrip)
{
    ZTPage p;
    p.cabinetMicrophones(2, { "M1", "M2", "M3" });
    p.unitHolds({ { 0, 1 }, { 7, 1 }, { 8, 0 }, { 67 + 7, 0 }, { 67 + 8, 2 }, { 67 + 10, 2 } });
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.mixerB.cabinetLabel->getText() == "Off"; }));

    p.emulated->setParameter(67 + 7, 1, true);
    EXPECT_TRUE(runMessageLoopUntil([&] { return page.mixerB.microphoneLabel->getText() == "M3"; }))
        << page.mixerB.microphoneLabel->getText();
    ASSERT_TRUE(p.showChannelB());
    EXPECT_TRUE(runMessageLoopUntil([&] { return page.micComboBox->getNumItems() == 3 && page.micComboBox->getText() == "M3"; }))
        << page.micComboBox->getNumItems() << " " << page.micComboBox->getText();
}

TEST(ZTComponent, PresetMenuListsTheUnitsHundredPresets)
{
    ZTPage p;
    p.unitHoldsPreset(4, "CLEAN", 134);
    ASSERT_TRUE(p.connect());
    p.build();
    auto& box = *p.page->presetComboBox;

    auto* unitMenu = box.menu.getSubMenu(0);
    ASSERT_NE(unitMenu, nullptr);
    ASSERT_EQ(unitMenu->getNumItems(), 100);
    EXPECT_EQ(unitMenu->items[4].text, "S05 CLEAN");
    EXPECT_EQ(unitMenu->items[99].itemID, 100);
    EXPECT_TRUE(unitMenu->items[99].text.startsWith("S100 "));

    // Choosing slot 5 switches the unit to preset 4.
    box.fileChosen = false;
    selectIdWithChangeMessage(box, 5, juce::sendNotificationSync);
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.lastCommandArgument(101) == 4; }));
    EXPECT_TRUE(runMessageLoopUntil([&] { return box.getText() == "S05 CLEAN"; }));
}

namespace
{
/** The page over a unit with a preset folder holding a two-instance preset written by the
    program, whose channels play what the test says. */
struct PresetFilePage : PresetFilePageFixture<ZTPage>
{
    juce::File writePreset(const juce::String& name, int sourceA, const juce::String& cabinetA, int sourceB,
                           const juce::String& cabinetB)
    {
        return writeDualPreset(folder.file(name + ".top"), sourceA, cabinetA, sourceB, cabinetB);
    }

    /** The filter lists the cabinets and user impulses given, once its first pass is over. */
    void listEntries(const juce::Array<CabinetDescription>& cabinets, const juce::Array<CabinetDescription>& impulses)
    {
        ASSERT_TRUE(runMessageLoopUntil([this] { return filter.passState.load() == FilterThread::passEnded && ! filter.isThreadRunning(); }));
        auto entries = cabinets;
        entries.addArray(impulses);
        filter.setAllEntries(entries, cabinets.size());
    }
};
} // namespace

TEST(ZTComponent, APresetFileGoesToTheEditBufferAndItsChannelsCabinetsAreChecked)
{
    PresetFilePage p;
    ASSERT_TRUE(p.connect());
    p.build();
    p.listEntries({ cabinetAt("EMULATED CAB 2", 0, 1) }, {});
    const auto file = p.writePreset("Two Rooms", 1, "EMULATED CAB 2", 2, "Lost Room");
    p.emulated->clearLogs();
    p.choose(file);

    // Name, cabinet names and both channels' values, for the edit buffer 100.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getEditBufferName() == "TWO ROOMS"; }));
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getParameter(ZTParameter::pwAmpVolume) == 21; }));
    EXPECT_FALSE(p.editorUnit.isUnitPresetSelected());
    EXPECT_EQ(p.session.currentPresetFile, file);
    EXPECT_EQ(p.page->presetComboBox->getText(), "Two Rooms");
    EXPECT_TRUE(p.page->presetComboBox->menu.items[1].isTicked); // "Computer"
    EXPECT_TRUE(p.editorUnit.getArcadeMode());

    // A's cabinet is in the unit: loaded without a word. B's user impulse is nowhere.
    EXPECT_EQ(p.session.getCurrentCabinet(0).name, "EMULATED CAB 2");
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].windowName, "Preset Warning");
    EXPECT_EQ(p.messages.shown[0].title, "Warning");
    EXPECT_EQ(
        p.messages.shown[0].text,
        "This preset contains the Lost Room user IR on channel B, which is not on your Corvane device nor on your "
        "computer user IR folder. The channel plays with another user IR until this one is loaded into your "
        "Corvane device.\n");
    EXPECT_EQ(p.messages.shown[0].justification, juce::Justification::horizontallyJustified);
}

TEST(ZTComponent, AComputerCabinetOfAPresetIsPreviewedAfterTheUserIsTold)
{
    PresetFilePage p;
    ASSERT_TRUE(p.connect());
    p.build();
    CabinetDescription impulse;
    impulse.name = "Room";
    impulse.type = cabinetTypeUserImpulse;
    impulse.location = locationComputer;
    impulse.userPath = p.folder.file("Room.wav");
    p.listEntries({ cabinetAt("2x12 Blue", 1) }, { impulse });
    const auto file = p.writePreset("Blue Room", 1, "2x12 Blue", 2, "Elsewhere");

    NextDialog preview([](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mMessageLabel->getText(),
                  "This preset contains the 2x12 Blue cabinet on channel A, which is currently not loaded in your "
                  "Corvane "
                  "Halvo. This cabinet has been loaded in Preview mode. Click the transfer icon at the top of the "
                  "room to "
                  "transfer it into your Corvane device.\n");
        window.mSingleButton->triggerClick();
    });
    p.choose(file);
    EXPECT_EQ(preview.seen, "Preset Warning");

    // Sent for the unit to play on channel A, then B's missing impulse told without waiting.
    EXPECT_TRUE(p.session.sendLog.contains("computer cabinet 2x12 Blue 0"));
    EXPECT_TRUE(p.unitReceives(7, 4));
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_TRUE(p.messages.shown[0].text.startsWith("This preset contains the Elsewhere user IR on channel B"));
    EXPECT_TRUE(p.editorUnit.getArcadeMode());
}

TEST(ZTComponent, AnUnreadablePresetFileOnlySaysSo)
{
    PresetFilePage p;
    ASSERT_TRUE(p.connect());
    p.build();
    p.chooseUnreadableFile();

    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].windowName, "Preset Error");
    EXPECT_EQ(p.messages.shown[0].text, "This Corvane preset is invalid and cannot be loaded.");
    EXPECT_FALSE(p.editorUnit.isUnitPresetSelected());
    EXPECT_FALSE(p.editorUnit.getArcadeMode());
    EXPECT_TRUE(p.page->presetComboBox->menu.items[1].isTicked); // "Computer"
    EXPECT_TRUE(p.page->presetComboBox->getText().isEmpty());
}

TEST(ZTComponent, TheChannelStaysWhileACabinetGoesIntoTheUnit)
{
    struct Page : FlowPageFixture
    {
        Page()
            : FlowPageFixture(UnitModel::halvo)
        { }
        std::unique_ptr<ZTComponent> page;
    } p;
    // Room for the cabinet: a unit fresh from the factory has every slot taken.
    p.emulated->clearMemory();
    p.installed.add(writeAccountCabinet(p.session.cabinetsFolder.getChildFile("Foo Bar.qvx"), "Foo Bar"));
    ASSERT_TRUE(p.connect());
    p.page = std::make_unique<ZTComponent>(p.services);
    p.makeCurrent(cabinetAt("Foo Bar", 1));

    // The switch is tried in the very pass that sees the transfer under way: the loop goes on
    // dispatching after a condition held, and a short transfer may be over by its return.
    bool shown = true, showingB = true;
    int channel = -1;
    p.page->loadButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] {
        if (! p.page->getFlows().getTransfer().isStarted())
            return false;
        shown = p.page->showChannel(1);
        showingB = p.page->showingChannelB;
        channel = p.editorUnit.getCurrentChannel();
        return true;
    }));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(showingB);
    EXPECT_EQ(channel, 0);

    ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.page->getFlows().getTransfer().isStarted(); }, 20000));
    EXPECT_TRUE(p.page->showChannel(1));
    EXPECT_TRUE(p.page->showingChannelB);
}

TEST(ZTComponent, LongNamesScrollOnTheMixersDisplays)
{
    struct Case
    {
        const char* name;
        const char* shown;
        const char* next;
    };
    const Case cases[] = {
        { "TWELVE CHARS", "", "TWELVE CHARS" },
        { "FIFTEEN CHARS!!", "", "IFTEEN CHARS!!" },
        { "FIFTEEN CHARS!!", "IFTEEN CHARS!!", "FTEEN CHARS!!" },
        { "FIFTEEN CHARS!!", "!!", "FIFTEEN CHARS!!" },
        { "FIFTEEN CHARS!!", "OTHER NAME", "FIFTEEN CHARS!!" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixerStrip::scrolled(c.name, c.shown), c.next) << c.name << " / " << c.shown;
}

// A name that moves along a mixer's display is work under way: the status tick keeps its 300 ms
// pace and moves the name one character a tick. With every name still it rests, as the rest of
// a page left alone does.
TEST(ZTComponent, ANameThatScrollsKeepsTheStatusTickAtItsPace)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> unitValues;
        int channel;
        bool scrolls;
    };
    // The unit's first user impulse, "EMULATED IR 1", has 13 characters; its factory cabinets'
    // names and their microphones' fit the display.
    const Case cases[] = {
        { "a user impulse on A", { { 0, 1 }, { 7, 2 }, { 9, 0 }, { 67 + 7, 1 }, { 67 + 8, 0 } }, 0, true },
        { "a user impulse on B", { { 0, 1 }, { 7, 1 }, { 8, 2 }, { 67 + 7, 2 }, { 67 + 9, 0 } }, 1, true },
        { "cabinets on both", { { 0, 1 }, { 7, 1 }, { 8, 2 }, { 67 + 7, 1 }, { 67 + 8, 0 } }, 0, false },
        { "both off", { { 0, 1 }, { 7, 0 }, { 67 + 7, 0 } }, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZTPage p;
        for (auto [row, value] : c.unitValues)
            p.emulated->setParameter(row, value, false);
        ASSERT_TRUE(p.connect());
        p.build();
        auto& label = *p.page->strip(c.channel).cabinetLabel;
        ASSERT_EQ(label.getText().isEmpty(), false);

        // Ticks run here one after another, nothing waking the page between them: a tick that
        // finds nothing under way twice over rests.
        for (int tick = 0; tick < 4; ++tick)
        {
            const auto shown = label.getText();
            p.page->timerCallback(ZTComponent::statusTimer);
            EXPECT_EQ(label.getText() != shown, c.scrolls) << shown << " / " << label.getText();
        }
        EXPECT_EQ(p.page->getTimerInterval(ZTComponent::statusTimer), c.scrolls ? 300 : PollPace::restPeriodMs);
    }
}

TEST(ZTComponent, DisplayTablesRiseThroughTheirKnownValues)
{
    struct Case
    {
        const char* name;
        const DisplayTable& table;
        std::vector<std::pair<int, double>> rows;
    };
    const Case cases[] = {
        { "percent", ztDisplay::percent(), { { 0, 0 }, { 64, 50 }, { 127, 100 } } },
        { "EQ frequency",
          ztDisplay::eqFrequency(),
          { { 0, 20 },
            { 1, 26 },
            { 2, 34 },
            { 10, 103 },
            { 20, 230 },
            { 30, 410 },
            { 40, 670 },
            { 49, 1000 },
            { 66, 2000 },
            { 80, 3420 },
            { 90, 5000 },
            { 100, 7300 },
            { 110, 10600 },
            { 120, 15300 },
            { 127, 20000 } } },
        { "EQ width", ztDisplay::eqWidth(), { { 0, 0.01 }, { 1, 0.04 }, { 32, 1.01 }, { 64, 2.02 }, { 127, 4.0 } } },
        { "ratio",
          ztDisplay::ratio(),
          { { 0, 1.0 }, { 104, 11.4 }, { 105, 11.7 }, { 110, 13.3 }, { 120, 17.0 }, { 127, 20.0 } } },
        { "attack",
          ztDisplay::attack(),
          { { 0, 0.1 }, { 32, 3.3 }, { 33, 3.6 }, { 34, 3.9 }, { 35, 4.3 }, { 47, 10 }, { 48, 11 }, { 127, 200 } } },
        { "release",
          ztDisplay::release(),
          { { 0, 10 }, { 64, 74 }, { 65, 76 }, { 80, 132 }, { 100, 249 }, { 127, 500 } } },
    };
    for (const auto& c : cases)
    {
        for (auto [v, shown] : c.rows)
            EXPECT_NEAR(c.table[(size_t) v], shown, 1.0e-9) << c.name << " at " << v;
        // 128 values over 101 percents repeat some; every other table rises at each step.
        for (size_t v = 1; v < 128; ++v)
            if (&c.table == &ztDisplay::percent())
                EXPECT_GE(c.table[v], c.table[v - 1]) << c.name << " at " << v;
            else
                EXPECT_GT(c.table[v], c.table[v - 1]) << c.name << " at " << v;
    }
}

TEST(ZTComponent, SwitchingTheChannelLoadsItsSections)
{
    ZTPage p;
    p.unitHolds({ { 0, 1 },
                  { 17, 1 },
                  { 67 + 17, 1 },
                  { 20, 1 },
                  { 67 + 20, 0 },
                  { 26, 0 },
                  { 67 + 26, 1 },
                  { 3, 5 },
                  { 67 + 3, 25 } });
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    ASSERT_FALSE(page.eqCover->isVisible());
    ASSERT_TRUE(page.exciterCover->isVisible());

    ASSERT_TRUE(p.showChannelB());
    EXPECT_TRUE(runMessageLoopUntil([&] {
        return page.eqCover->isVisible() && ! page.exciterCover->isVisible()
            && page.powerAmpVolumeSlider->getValue() == 25.0 && page.eqOnOffButton->getValue() == 0.0
            && page.exciterOnOffButton->getValue() == 1.0;
    }));
}
