#include "AssembledProgram.h"
#include "data/ParameterTables.h"
#include "support/WindowPointer.h"

#include "editors/ZTArcadeComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zavori
{
using test::AssembledProgram;

namespace
{
using Pointer = test::WindowPointer;

/** A point of the page where nothing but the room lies. */
juce::Point<int> bareRoom(juce::Component& page, const ArcadeRoomLayers& room)
{
    for (int y = 0; y < page.getHeight(); y += 20)
        for (int x = 0; x < page.getWidth(); x += 20)
            if (auto* c = page.getComponentAt(x, y); c != nullptr && (c == room.shown() || c == room.hidden()))
                return { x, y };
    ADD_FAILURE() << "no bare room";
    return {};
}
} // namespace

// A player with a Halvo in Arcade mode works the page with the mouse and the keys: the wheel
// over channel B's room sign steps its room on the unit, hovering channel A's cabinet shows its
// name, a click on channel B's microphone opens its list, a click on the room closes it, Ctrl+F
// opens both cabinet lists for a search, and typing narrows them; Shift links the two channels'
// output volumes and mirrors their pans.
TEST(ZTArcadeInputProgram, TheMouseTheWheelTheKeysAndTheKnobsWorkThePage)
{
    AssembledProgram program({ "halvo" });
    auto& unit = program.unit();
    unit.setCabinet(3, "ZEBRA BOX");
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    for (int c : { 0, 1 })
    {
        unit.setParameter(ZTParameter::simuMode + 67 * c, 1, true);
        unit.setParameter(ZTParameter::cabinet + 67 * c, 3, true);
    }
    unit.setParameter(ZTParameter::revRoom + 67, 3, true);
    unit.setParameter(ZTParameter::arcadeMode, 1, true);
    ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
    auto* page = program.page<ZTArcadeComponent>();
    ASSERT_NE(page, nullptr);
    auto& a = page->channel(0);
    auto& b = page->channel(1);
    ASSERT_TRUE(program.waitFor([&] { return b.roomLabel->getText() == "Loft" && ! a.cabinetPicture.front()->getImage().isNull(); }));
    ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));

    auto* window = page->getTopLevelComponent();
    ASSERT_NE(window->getPeer(), nullptr);
    const Pointer mouse(*window);

    mouse.wheel(mouse.centreOf(*b.changeRoomButton), -1.0f);
    EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(ZTParameter::revRoom + 67) == 4; })) << unit.getParameter(ZTParameter::revRoom + 67);
    EXPECT_TRUE(program.waitFor([&] { return b.roomLabel->getText() == "Hall A"; }));

    const auto cabinet = a.cabinetPicture.getHitArea().getCentre().roundToInt();
    mouse.move(mouse.at(*page, cabinet));
    // The display's one pointer is shared with the other test processes, and the hover follows
    // where it really is.
    EXPECT_TRUE(program.waitFor([&] {
        mouse.keepAt(mouse.at(*page, cabinet));
        return a.cabinetNameLabel->isVisible() && a.cabinetNameLabel->getAlpha() == 1.0f
               && a.arrowButtons[2]->getState() == juce::Button::buttonOver;
    }));
    EXPECT_EQ(a.cabinetNameLabel->getText(), "ZEBRA BOX");
    EXPECT_EQ(a.arrowButtons[2]->getState(), juce::Button::buttonOver);

    mouse.click(mouse.centreOf(*b.micZone));
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::microphoneList);
    mouse.click(mouse.at(*page, bareRoom(*page, a.room)));
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::closed);
    EXPECT_TRUE(program.waitFor([&] { return ! a.cabinetNameLabel->isVisible(); }));

    // The click on the room gave the page the keys. Another test's window may take the display's
    // focus between the key and the field's grab, and the field then cannot take it: the key is
    // pressed again once the window is back, as a player would (it only opens the lists again).
    EXPECT_TRUE(program.waitFor([&] {
        if (! mouse.key(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0)))
            return false;
        return page->searchField->hasKeyboardFocus(false);
    }));
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::cabinetList);
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::cabinetList);

    page->searchField->insertTextAtCaret("ZEBRA");
    EXPECT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "1 available items"; }))
        << page->searchLabel->getText();
    EXPECT_TRUE(program.waitFor([&] { return a.flyCase.cabinetRow(2).name->getText() == "ZEBRA BOX"; }));

    // Shift joins the two output volumes and mirrors the pans (the unit takes the pan as 0..127).
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    a.rack.outputVolumeSlider->setValue(77.0, juce::sendNotificationSync);
    b.rack.panSlider->setValue(150.0, juce::sendNotificationSync);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(ZTParameter::arcadeLevel) == 77 && unit.getParameter(ZTParameter::arcadeLevel + 67) == 77; }));
    EXPECT_TRUE(program.waitFor([&] {
        return std::abs(unit.getParameter(ZTParameter::pan + 67) - 95) <= 1 && std::abs(unit.getParameter(ZTParameter::pan) - 32) <= 1;
    })) << unit.getParameter(ZTParameter::pan + 67) << " " << unit.getParameter(ZTParameter::pan);
    EXPECT_TRUE(program.waitFor([&] {
        return b.rack.outputVolumeSlider->getValue() == 77.0 && a.rack.panSlider->getValue() == 50.0;
    }));
}

// Hovering a channel's cabinet names the cabinet that channel holds now, also after it changed
// to another with the same picture; a microphone's name goes when the pointer leaves its zone,
// wherever it goes.
TEST(ZTArcadeInputProgram, TheHoverNamesFollowTheChannelsAndLeaveWithThePointer)
{
    AssembledProgram program({ "halvo" });
    auto& unit = program.unit();
    unit.setCabinet(3, "ZEBRA BOX");
    unit.setCabinet(4, "YAK STACK");
    unit.setCabinet(5, "OWL COMBO");
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    for (int c : { 0, 1 })
    {
        unit.setParameter(ZTParameter::simuMode + 67 * c, 1, true);
        unit.setParameter(ZTParameter::cabinet + 67 * c, 3, true);
    }
    unit.setParameter(ZTParameter::arcadeMode, 1, true);
    ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
    auto* page = program.page<ZTArcadeComponent>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(program.waitFor([&] { return ! page->channel(0).cabinetPicture.front()->getImage().isNull(); }));

    // Each channel takes another cabinet on the unit.
    unit.setParameter(ZTParameter::cabinet, 4, true);
    unit.setParameter(ZTParameter::cabinet + 67, 5, true);
    ASSERT_TRUE(program.waitFor([&] {
        return program.controller().getCurrentCabinet(0).name == "YAK STACK"
               && program.controller().getCurrentCabinet(1).name == "OWL COMBO";
    }));
    ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));

    auto* window = page->getTopLevelComponent();
    ASSERT_NE(window->getPeer(), nullptr);
    const Pointer mouse(*window);
    // The pointer comes into the window over the room.
    mouse.move(mouse.at(*page, bareRoom(*page, page->channel(0).room)));
    const char* names[] = { "YAK STACK", "OWL COMBO" };
    for (int c : { 0, 1 })
    {
        auto& ch = page->channel(c);
        const auto over = mouse.at(*page, ch.cabinetPicture.getHitArea().getCentre().roundToInt());
        mouse.move(over);
        EXPECT_TRUE(program.waitFor([&] {
            mouse.keepAt(over);
            return ch.cabinetNameLabel->isVisible();
        })) << c;
        EXPECT_EQ(ch.cabinetNameLabel->getText(), names[c]);
    }

    // From channel B's microphone onto its rack's volume knob, which tells the page of no move.
    auto& b = page->channel(1);
    const auto overMicrophone = mouse.centreOf(*b.micZone);
    mouse.move(overMicrophone);
    ASSERT_TRUE(program.waitFor([&] {
        mouse.keepAt(overMicrophone);
        return b.micNameLabel->isVisible() && b.micNameLabel->getAlpha() == 1.0f;
    }));
    mouse.move(mouse.centreOf(*b.rack.outputVolumeSlider));
    EXPECT_TRUE(program.waitFor([&] { return ! b.micNameLabel->isVisible(); }));
}
} // namespace zavori
