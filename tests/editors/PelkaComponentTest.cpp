#include "editors/EditorPageFixture.h"
#include "editors/PelkaComponent.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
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
    explicit PelkaPage(UnitModel model = UnitModel::pelka) : EditorPageFixture(model) {}

    void build()
    {
        page = std::make_unique<PelkaComponent>(services);
    }

    /** Sets a value "on the unit", which reports it, and pumps until the condition holds. */
    bool unitSets(int row, int value, const std::function<bool()>& shown)
    {
        emulated->setParameter(row, value, true);
        return pumpUntil(shown);
    }

    std::unique_ptr<PelkaComponent> page;
};
} // namespace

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
        { "room Hall A", [&] { page.reverbTypeBox->setSelectedId(5, juce::sendNotificationSync); }, 26, 4 },
        { "mute", [&] { page.muteButton->triggerClick(); }, 36, 1 },
        { "unit preset 05", [&] {
              page.presetComboBox->fileChosen = false;
              selectIdWithChangeMessage(*page.presetComboBox, 5, juce::sendNotificationSync);
          }, 38, 4 },
    };

    for (const auto& c : cases)
    {
        c.act();
        EXPECT_TRUE(p.unitReceives(c.number, c.value)) << c.gesture << ": last value " << p.lastReportedValue(c.number);
    }
}

TEST(PelkaComponent, MovingTheMicrophoneSendsDistanceAndCentre)
{
    PelkaPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& pad = *p.page->micPositioner;
    pad.distance = 0.5f;
    pad.center = 1.0f;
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

    EXPECT_TRUE(p.unitSets(2, 25, [&] { return page.powerAmpVolumeSlider->getValue() == 25.0; }));
    EXPECT_TRUE(p.unitSets(19, 5, [&] { return page.eqGainSliders[0]->getValue() == -15.0; }));
    EXPECT_TRUE(p.unitSets(27, 127, [&] { return page.reverbDryWetSlider->getValue() == 100.0; }));
    EXPECT_TRUE(p.unitSets(24, 90, [&] { return page.outputVolumeSlider->getValue() == -5.0; }));
    EXPECT_TRUE(p.unitSets(14, 127, [&] { return page.distanceSlider->getValue() == 100.0 && page.micPositioner->distance == 1.0f; }));

    // Switches with the covers of their sections.
    EXPECT_TRUE(p.unitSets(0, 1, [&] { return page.powerAmpOnOffButton->getToggleState() && ! page.powerAmpCover->isVisible(); }));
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
    EXPECT_TRUE(p.unitSets(6, 0, [&] { return page.cabinetColumnCover->isVisible(); }));

    // Menus select item value + 1, and values past the list its last item.
    EXPECT_TRUE(p.unitSets(26, 12, [&] { return page.reverbTypeBox->getSelectedId() == 8; }));
    EXPECT_TRUE(p.unitSets(1, 9, [&] { return page.powerAmpModelBox->getSelectedId() == 8; }));

    // "FrontBack" 0 shows the cabinet's back.
    EXPECT_TRUE(p.unitSets(16, 1, [&] { return page.frontBackSwitch->getToggleState(); }));
    EXPECT_TRUE(p.unitSets(16, 0, [&] { return ! page.frontBackSwitch->getToggleState(); }));
}
