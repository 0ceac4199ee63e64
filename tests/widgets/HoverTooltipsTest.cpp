#include "widgets/HoverTooltips.h"

#include "support/MessageLoop.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
struct TipChild : juce::Component, juce::SettableTooltipClient
{
};

/** A window on the screen with one child that has a tip, fed mouse moves as its peer gets them
    from X. */
struct TipArea
{
    TipArea()
    {
        window.setBounds(100, 100, 300, 200);
        window.addAndMakeVisible(*child);
        child->setBounds(20, 20, 100, 50);
        child->setTooltip("A TIP");
        window.addToDesktop(0);
        window.setVisible(true);
        // Only this test's moves reach the window (moveMouseTo), not another test process's.
        hearNoRealPointer(windowOf(window));
    }
    ~TipArea() { window.removeFromDesktop(); }

    /** Tips show only in the program the user works in: the window takes the display's focus
        once, as the user's click on it would. Once it has it, the window manager has also placed
        it, so its points on the screen are where it stands. The display is shared by every test
        process on it, and another may take the focus or move the pointer afterwards: the tips are
        told that this one stays in front and where this test put the pointer (inFront, pointer). */
    bool isForeground()
    {
        return runMessageLoopUntil([&] {
            auto* peer = window.getPeer();
            if (! peer->isFocused())
                peer->grabFocus();
            return peer->isFocused() && juce::Process::isForegroundProcess();
        }, 10000);
    }

    static bool inFront() { return true; }
    std::function<juce::Point<int>()> pointer() const
    {
        return [this] { return lastPointer; };
    }

    /** The pointer at a point of the window (outside it when the point is), as the window's peer
        would get its move from X. */
    void moveMouseTo(juce::Point<int> local)
    {
        lastPointer = window.localPointToGlobal(local);
        window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), {},
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    juce::Component window;
    juce::Point<int> lastPointer;
    std::unique_ptr<TipChild> child = std::make_unique<TipChild>();
};
} // namespace

// A pointer resting on a component without a tip keeps nothing ticking (the framework's tooltip
// window polls the pointer for as long as it exists); on one with a tip, the tip shows after the
// delay.
TEST(HoverTooltips, ATipShowsOnlyWhereThePointerRestsOnAComponentWithOne)
{
    TipArea area;
    HoverTooltips tips(area.window, 100, TipArea::inFront, area.pointer());
    ASSERT_TRUE(area.isForeground());

    area.moveMouseTo({ 200, 150 });
    EXPECT_EQ(tips.getWindow(), nullptr);
    EXPECT_FALSE(tips.isWatching());

    area.moveMouseTo({ 50, 40 });
    EXPECT_TRUE(tips.isWatching());
    EXPECT_TRUE(runMessageLoopUntil([&] { return tips.getWindow() != nullptr && tips.getWindow()->isVisible(); }));

    // Off the child, the tip goes and nothing is left ticking; a click puts a tip away too.
    area.moveMouseTo({ 200, 150 });
    EXPECT_EQ(tips.getWindow(), nullptr);
    EXPECT_FALSE(tips.isWatching());
    area.moveMouseTo({ 50, 40 });
    EXPECT_TRUE(runMessageLoopUntil([&] { return tips.getWindow() != nullptr; }));
    area.window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, { 50.0f, 40.0f },
                                            juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    EXPECT_EQ(tips.getWindow(), nullptr);
    EXPECT_FALSE(tips.isWatching());
    area.moveMouseTo({ 50, 40 }); // the button up
}

// The tip ends when the mouse leaves the window, also when the component it was over went first
// (a page replaced under the mouse), so that no exit reached the area.
TEST(HoverTooltips, TheTipEndsWhenTheMouseLeavesEvenAfterTheComponentUnderItWent)
{
    TipArea area;
    HoverTooltips tips(area.window, 100, TipArea::inFront, area.pointer());
    ASSERT_TRUE(area.isForeground());

    area.moveMouseTo({ 50, 40 });
    ASSERT_TRUE(runMessageLoopUntil([&] { return tips.getWindow() != nullptr; }));

    // The component under the mouse goes, then the mouse (the pointer itself) leaves.
    area.child.reset();
    area.moveMouseTo({ 600, 500 });
    EXPECT_TRUE(runMessageLoopUntil([&] { return tips.getWindow() == nullptr && ! tips.isWatching(); }));

    // It comes back with the mouse on a component with a tip.
    area.child = std::make_unique<TipChild>();
    area.window.addAndMakeVisible(*area.child);
    area.child->setBounds(20, 20, 100, 50);
    area.child->setTooltip("ANOTHER TIP");
    area.moveMouseTo({ 50, 40 });
    EXPECT_TRUE(runMessageLoopUntil([&] { return tips.getWindow() != nullptr; }));
}

// A tip may show for as long as the pointer rests on its component, and the check that ends it
// runs twice a second meanwhile: while the mouse's events say the pointer is there, the check
// asks the X server nothing (neither the window's state nor the pointer's place).
TEST(HoverTooltips, WhileATipShowsItsChecksAskTheXServerNothing)
{
    TipArea area;
    int checks = 0;
    // Every check of a shown tip asks again whether the program is in front.
    HoverTooltips tips(area.window, 100, [&checks] { ++checks; return true; }, area.pointer());
    ASSERT_TRUE(area.isForeground());

    area.moveMouseTo({ 50, 40 });
    ASSERT_TRUE(runMessageLoopUntil([&] { return tips.getWindow() != nullptr && tips.getWindow()->isVisible(); }));
    // The tip window's first paint is behind it.
    const int shownAt = checks;
    ASSERT_TRUE(runMessageLoopUntil([&] { return checks > shownAt; }, 5000));

    // Two checks run here, one after the other, rather than at their time: in between, the
    // message loop would also run what other windows and processes on the display set going.
    auto& check = (juce::Timer&) tips; // the timer is a private base: a C-style cast reaches it
    const auto display = programDisplay();
    const auto before = nextRequestSerial(display);
    const int checksBefore = checks;
    check.timerCallback();
    check.timerCallback();
    EXPECT_EQ(checks, checksBefore + 2);
    EXPECT_EQ(nextRequestSerial(display), before);
    EXPECT_NE(tips.getWindow(), nullptr);
}
