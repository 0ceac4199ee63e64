#include "data/ParameterTables.h"
#include "editors/ZTArcadePageFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A mouse event that `heard` reports (the page itself, or a child it listens to), begun on
    `original`, at a point in page pixels. */
juce::MouseEvent pageEvent(juce::Component& page, juce::Component& heard, juce::Component& original, juce::Point<float> at)
{
    const auto p = heard.getLocalPoint(&page, at);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                            juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &heard, &original, now, p,
                            now, 1, false);
}

juce::Point<float> centreInPage(juce::Component& page, juce::Component& c)
{
    return page.getLocalPoint(&c, c.getLocalBounds().getCentre()).toFloat();
}

/** Every click of a channel's arrows, as (channel, arrow). */
struct ArrowClicks : juce::Button::Listener
{
    explicit ArrowClicks(ZTArcadeComponent& page) : page(page)
    {
        for (int c : { 0, 1 })
            for (auto* arrow : page.channel(c).arrowButtons)
                arrow->addListener(this);
        sentinel.addListener(this);
    }
    ~ArrowClicks() override
    {
        for (int c : { 0, 1 })
            for (auto* arrow : page.channel(c).arrowButtons)
                arrow->removeListener(this);
    }

    void buttonClicked(juce::Button* b) override
    {
        if (b == &sentinel)
            ++sentinelClicks;
        for (int c : { 0, 1 })
            for (int i = 0; i < 6; ++i)
                if (b == page.channel(c).arrowButtons[(size_t) i])
                    clicks.emplace_back(c, i);
    }

    /** The clicks posted so far, once every message posted before has been handled: the
        sentinel's click comes after them. */
    std::vector<std::pair<int, int>> take()
    {
        const int before = sentinelClicks;
        sentinel.triggerClick();
        EXPECT_TRUE(runMessageLoopUntil([&] { return sentinelClicks > before; }));
        return std::exchange(clicks, {});
    }

    ZTArcadeComponent& page;
    juce::TextButton sentinel;
    std::vector<std::pair<int, int>> clicks;
    int sentinelClicks = 0;
};

/** A page over a Halvo whose two channels each play a cabinet of the unit, with the filter's
    lists in. */
struct InputPage : ZTArcadePage
{
    InputPage()
    {
        for (auto [row, value] : std::vector<std::pair<int, int>> {
                 { 7, 1 }, { 8, 1 }, { 40, 2 }, { 7 + channelB, 1 }, { 8 + channelB, 2 }, { 40 + channelB, 4 } })
            emulated->setParameter(row, value, false);
        nameMicrophones(2, { "RIBBON 121", "DYNAMIC 57" });
    }

    bool start()
    {
        if (! connect() || ! buildOnceAnswered(10 + channelB, 1))
            return false;
        listUnitCabinets();
        // The cabinets' areas wait for the mouse's first move.
        page->mouseMove(pageEvent(*page, *page, *page, {}));
        return settled() && ! page->channel(0).cabinetPicture.getHitArea().isEmpty();
    }

    /** The middle of the channel's cabinet, in page pixels. */
    juce::Point<float> onCabinet(int c) const { return page->channel(c).cabinetPicture.getHitArea().getCentre(); }
};
} // namespace

// The wheel steps the list under the mouse: over an open list, the cabinet itself (not the stage
// beside it), the microphone or the room sign, up picks the first arrow of the pair and down the
// second. Only a wheel a child passed up counts.
TEST(ZTArcadeInput, TheWheelClicksTheArrowsOfTheListUnderTheMouse)
{
    InputPage p;
    ASSERT_TRUE(p.start());
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);
    page.setFlyCaseMode(ArcadeFlyCase::roomList, 1, false);
    ArrowClicks arrows(page);

    struct Case
    {
        const char* what;
        juce::Component* source;
        juce::Point<float> at;
        float deltaY;
        std::vector<std::pair<int, int>> clicked;
    };
    const auto beside = juce::Point<float>(a.cabZone->getX() + 2.0f, a.cabZone->getY() + 2.0f);
    const Case cases[] = {
        { "down over channel B's room list", b.flyCase.roomRow(2).picture, {}, -1.0f, { { 1, 1 } } },
        { "up over channel B's room list panel", b.flyCasePanel, {}, 1.0f, { { 1, 0 } } },
        { "down over channel A's cabinet", a.cabZone, p.onCabinet(0), -1.0f, { { 0, 3 } } },
        { "up beside channel A's cabinet", a.cabZone, beside, 1.0f, {} },
        { "up over channel A's microphone", a.micZone, {}, 1.0f, { { 0, 4 } } },
        { "down over channel B's room sign", b.changeRoomButton, {}, -1.0f, { { 1, 1 } } },
        { "over the rack", a.rack.toneSlider, {}, 1.0f, {} },
    };
    ASSERT_FALSE(a.cabinetPicture.contains(beside));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = c.deltaY;
        const auto at = c.at.isOrigin() ? centreInPage(page, *c.source) : c.at;
        page.mouseWheelMove(pageEvent(page, page, *c.source, at), wheel);
        EXPECT_EQ(arrows.take(), c.clicked);
    }

    // The page hears the cabinet zone's own wheel too, as its mouse listener: not a second step.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    page.mouseWheelMove(pageEvent(page, *a.cabZone, *a.cabZone, p.onCabinet(0)), wheel);
    EXPECT_TRUE(arrows.take().empty());
}

// Hovering lights a channel's arrows and fades its cabinet's or microphone's name in; leaving
// fades it out again. Over a neighbour row of an open list its fly-case button lights up. The
// page with channel B's microphone hovered is kept as a picture (zt_arcade_hover.png).
TEST(ZTArcadeInput, HoverLightsTheArrowsAndFadesTheNames)
{
    InputPage p;
    ASSERT_TRUE(p.start());
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);
    const juce::MouseCursor hand(juce::MouseCursor::PointingHandCursor);
    auto over = [](juce::Button* arrow) { return arrow->getState() == juce::Button::buttonOver; };
    auto shown = [&](juce::Component* label) {
        return p.settled() && label->isVisible() && label->getAlpha() == 1.0f;
    };
    auto moveTo = [&](juce::Component& heard, juce::Point<float> at) { page.mouseMove(pageEvent(page, heard, heard, at)); };

    moveTo(*a.cabZone, p.onCabinet(0));
    EXPECT_TRUE(a.cabZone->getMouseCursor() == hand);
    EXPECT_TRUE(over(a.arrowButtons[2]) && over(a.arrowButtons[3]));
    EXPECT_FALSE(over(b.arrowButtons[2]));
    EXPECT_TRUE(shown(a.cabinetNameLabel));
    EXPECT_FALSE(b.cabinetNameLabel->isVisible());
    EXPECT_EQ(a.cabinetNameLabel->getText(), "EMULATED CAB 2");

    // Over the microphone arrows the cabinet's arrows go dark and nothing else changes.
    moveTo(*a.arrowButtons[4], centreInPage(page, *a.arrowButtons[4]));
    EXPECT_FALSE(over(a.arrowButtons[2]));
    EXPECT_TRUE(a.cabinetNameLabel->isVisible());

    moveTo(*b.micZone, centreInPage(page, *b.micZone));
    EXPECT_TRUE(b.micZone->getMouseCursor() == hand);
    EXPECT_TRUE(over(b.arrowButtons[4]) && over(b.arrowButtons[5]));
    EXPECT_FALSE(over(a.arrowButtons[4]));
    EXPECT_TRUE(shown(b.micNameLabel));
    EXPECT_EQ(b.micNameLabel->getText(), "DYNAMIC 57");
    // The name stands below the cabinet, not over its bottom edge.
    EXPECT_GE(b.micNameLabel->getY(), b.cabinetPicture.front()->getBottom());
    EXPECT_FALSE(a.cabinetNameLabel->isVisible());
    writePageSnapshot(page, "zt_arcade_hover.png");

    moveTo(*b.changeRoomButton, centreInPage(page, *b.changeRoomButton));
    EXPECT_TRUE(over(b.arrowButtons[0]) && over(b.arrowButtons[1]));
    EXPECT_FALSE(over(b.arrowButtons[4]));
    EXPECT_TRUE(p.settled());
    EXPECT_FALSE(b.micNameLabel->isVisible());

    // Beside the cabinet on its stage: no hand, nothing lit.
    moveTo(*a.cabZone, juce::Point<float>(a.cabZone->getX() + 2.0f, a.cabZone->getY() + 2.0f));
    EXPECT_FALSE(a.cabZone->getMouseCursor() == hand);
    EXPECT_FALSE(over(a.arrowButtons[2]) || over(b.arrowButtons[0]));

    page.setFlyCaseMode(ArcadeFlyCase::roomList, 0, false);
    moveTo(*a.flyCase.roomRow(1).label, centreInPage(page, *a.flyCase.roomRow(1).label));
    EXPECT_TRUE(over(a.flyCaseUpButton));
    EXPECT_FALSE(over(a.flyCaseDownButton));
    moveTo(*a.flyCase.roomRow(3).picture, centreInPage(page, *a.flyCase.roomRow(3).picture));
    EXPECT_TRUE(over(a.flyCaseDownButton));
    EXPECT_FALSE(over(a.flyCaseUpButton));
}

// A click on a channel's microphone or cabinet opens its list, one beside the cabinet closes that
// channel's fly case, one on the room closes both; the arrows of an open list step through it
// and leave it open; a click on a neighbour row scrolls to it.
TEST(ZTArcadeInput, ClicksOpenCloseAndScrollTheFlyCases)
{
    InputPage p;
    ASSERT_TRUE(p.start());
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);
    auto release = [&](juce::Component& on, juce::Point<float> at) { page.mouseUp(pageEvent(page, on, on, at)); };

    release(*b.micZone, centreInPage(page, *b.micZone));
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::microphoneList);
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::closed);
    release(*b.arrowButtons[5], centreInPage(page, *b.arrowButtons[5]));
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::microphoneList);

    release(*a.cabZone, p.onCabinet(0));
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::cabinetList);
    release(*a.cabZone, juce::Point<float>(a.cabZone->getX() + 2.0f, a.cabZone->getY() + 2.0f));
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::closed);
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::microphoneList);

    page.setFlyCaseMode(ArcadeFlyCase::roomList, 0, false);
    release(*a.room.shown(), centreInPage(page, *a.room.shown()));
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::closed);
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::closed);

    // Room A is Basement (2): the row above it is Studio B.
    page.fillFlyCase(ArcadeFlyCase::roomList, 0);
    page.setFlyCaseMode(ArcadeFlyCase::roomList, 0, false);
    ASSERT_EQ(rowText(a.flyCase, ArcadeFlyCase::roomList, 1), "Studio B");
    release(*a.flyCase.roomRow(1).picture, centreInPage(page, *a.flyCase.roomRow(1).picture));
    EXPECT_TRUE(p.unitReceives(40, 1));
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::roomList);
    EXPECT_TRUE(p.settled());
    EXPECT_EQ(rowText(a.flyCase, ArcadeFlyCase::roomList, 2), "Studio B");
}

// Ctrl+F opens both channels' cabinet lists with the search text selected. The arrow keys nudge
// the link switch, 10 pixels or 1 with Shift, while both racks show; other keys are not the
// page's.
TEST(ZTArcadeInput, KeysGoToTheSearchAndNudgeTheLinkSwitch)
{
    ZTArcadePage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    const auto none = juce::ModifierKeys();
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);

    struct Case
    {
        int key;
        juce::ModifierKeys mods;
        bool used;
        juce::Point<int> by;
    };
    const Case cases[] = {
        { juce::KeyPress::downKey, none, true, { 0, 10 } },
        { juce::KeyPress::downKey, shift, true, { 0, 1 } },
        { juce::KeyPress::leftKey, none, true, { -10, 0 } },
        { juce::KeyPress::rightKey, shift, true, { 1, 0 } },
        { juce::KeyPress::upKey, none, true, { 0, -10 } },
        { juce::KeyPress::leftKey, juce::ModifierKeys(juce::ModifierKeys::altModifier), false, {} },
        { 'a', none, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::KeyPress(c.key, c.mods, 0).getTextDescription());
        const auto before = page.linkButton->getPosition();
        EXPECT_EQ(page.keyPressed(juce::KeyPress(c.key, c.mods, 0), &page), c.used);
        EXPECT_EQ(page.linkButton->getPosition(), before + c.by);
    }

    // Over an open fly case the switch stays hidden where it is.
    page.setFlyCaseMode(ArcadeFlyCase::microphoneList, 1, false);
    ASSERT_TRUE(p.settled());
    const auto seat = page.linkButton->getPosition();
    EXPECT_TRUE(page.keyPressed(juce::KeyPress(juce::KeyPress::downKey), &page));
    EXPECT_EQ(page.linkButton->getPosition(), seat);
    EXPECT_FALSE(page.linkButton->isVisible());

    page.searchField->setText("cab", false);
    EXPECT_TRUE(page.keyPressed(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0), &page));
    EXPECT_EQ(page.channel(0).flyCase.getMode(), ArcadeFlyCase::cabinetList);
    EXPECT_EQ(page.channel(1).flyCase.getMode(), ArcadeFlyCase::cabinetList);
    EXPECT_EQ(page.searchField->getHighlightedText(), "cab");
}

// A scroll moves the five rows one place over 750 ms; a second scroll under way first ends the
// running one. The room list mid-scroll is kept as a picture (zt_arcade_scroll.png).
TEST(ZTArcadeInput, AScrollInterruptedByAnotherEndsTheFirstOne)
{
    InputPage p;
    ASSERT_TRUE(p.start());
    auto& page = *p.page;
    auto& b = page.channel(1);
    page.fillFlyCase(ArcadeFlyCase::roomList, 1);
    page.setFlyCaseMode(ArcadeFlyCase::roomList, 1, false);
    ASSERT_TRUE(p.settled());

    auto* centre = b.flyCase.roomRow(2).picture;
    const int pitch = juce::roundToInt(ztArcadeTable().rowPitch * page.scale);
    const int y = centre->getY();
    page.buttonClicked(b.arrowButtons[0]);
    // A good way into the scroll, once the unit's answer to the first step is in (an answer
    // still on its way would put the first room back over the second step).
    ASSERT_TRUE(runMessageLoopUntil([&] {
        const auto room = p.state.getParameterEntryAt(ZTParameter::revRoom + channelB);
        return room.value == 3 && ! room.changed && centre->getY() > y + pitch / 4;
    }));
    writePageSnapshot(page, "zt_arcade_scroll.png");

    page.buttonClicked(b.arrowButtons[0]);
    // The first scroll ended in place before the second began.
    ASSERT_TRUE(runMessageLoopUntil([&] { return centre->getY() > y + pitch; }));
    EXPECT_TRUE(p.settled());
    EXPECT_EQ(centre->getY(), y + 2 * pitch);
    EXPECT_EQ(b.flyCase.roomRow(4).picture, centre);
    EXPECT_TRUE(p.unitReceives(40 + channelB, 2));
    EXPECT_EQ(rowText(b.flyCase, ArcadeFlyCase::roomList, 2), "Basement");
}
