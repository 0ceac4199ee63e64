#include "widgets/HoverTooltips.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A window on the screen with one child, fed mouse moves as its peer gets them from X. */
struct TipArea
{
    TipArea()
    {
        window.setBounds(100, 100, 300, 200);
        window.addAndMakeVisible(*child);
        child->setBounds(20, 20, 100, 50);
        window.addToDesktop(0);
        window.setVisible(true);
    }
    ~TipArea() { window.removeFromDesktop(); }

    /** The mouse at a point of the window (outside it when the point is). */
    void moveMouseTo(juce::Point<int> local)
    {
        window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), {},
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    juce::Component window;
    std::unique_ptr<juce::Component> child = std::make_unique<juce::Component>();
};
} // namespace

// The tips end when the mouse leaves the window, also when the component it was over went
// first (a page replaced under the mouse), so that no exit reached the area: the idle window
// must not keep the tooltip window's timers running.
TEST(HoverTooltips, TheTipsEndWhenTheMouseLeavesEvenAfterTheComponentUnderItWent)
{
    TipArea area;
    HoverTooltips tips(area.window, 500);
    ASSERT_EQ(tips.getWindow(), nullptr);

    area.moveMouseTo({ 50, 40 });
    ASSERT_NE(tips.getWindow(), nullptr);

    // A move from the child to the window itself keeps them.
    area.moveMouseTo({ 200, 150 });
    EXPECT_NE(tips.getWindow(), nullptr);
    area.moveMouseTo({ 50, 40 });

    // The component under the mouse goes, then the mouse (the pointer itself) leaves.
    area.child.reset();
    juce::Desktop::setMousePosition({ 700, 600 });
    area.moveMouseTo({ 600, 500 });
    EXPECT_TRUE(runMessageLoopUntil([&] { return tips.getWindow() == nullptr; }));

    // It comes back with the mouse.
    area.moveMouseTo({ 200, 150 });
    EXPECT_NE(tips.getWindow(), nullptr);
}
