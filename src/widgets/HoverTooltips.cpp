#include "widgets/HoverTooltips.h"

namespace zavori
{
namespace
{
// How often the pointer is looked at while a tip is due or shown.
constexpr int pointerCheckMs = 500;

/** One tip on the desktop, placed and drawn as the framework's tooltip window places and draws
    it, without that window's polls. */
class TipWindow final : public juce::Component
{
public:
    TipWindow(const juce::String& tipText, juce::Point<int> screenPos) : juce::Component("tooltip"), tip(tipText)
    {
        setAlwaysOnTop(true);
        setOpaque(true);
        setAccessible(false);
        setInterceptsMouseClicks(false, false);
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(screenPos);
        const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>(screenPos.x, screenPos.y, 1, 1);
        setBounds(getLookAndFeel().getTooltipBounds(tip, screenPos, area));
        setVisible(true);
        addToDesktop(juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowIsTemporary
                     | juce::ComponentPeer::windowIgnoresKeyPresses | juce::ComponentPeer::windowIgnoresMouseClicks);
        toFront(false);
    }

    void paint(juce::Graphics& g) override { getLookAndFeel().drawTooltip(g, tip, getWidth(), getHeight()); }

private:
    const juce::String tip;
};
} // namespace

HoverTooltips::HoverTooltips(juce::Component& areaToWatch, int delayBeforeTipMs, std::function<bool()> programInFront,
                             std::function<juce::Point<int>()> pointerPosition)
    : area(areaToWatch), delayMs(delayBeforeTipMs),
      inFront(programInFront ? std::move(programInFront) : std::function<bool()>([] { return juce::Process::isForegroundProcess(); })),
      pointerAt(pointerPosition ? std::move(pointerPosition)
                                : std::function<juce::Point<int>()>([] { return juce::Desktop::getMousePosition(); }))
{
    area.addMouseListener(this, true);
}

HoverTooltips::~HoverTooltips()
{
    area.removeMouseListener(this);
}

juce::String HoverTooltips::tipFor(juce::Component& c) const
{
    // As the framework's tooltip window asks it.
    if (! inFront() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return {};
    if (auto* client = dynamic_cast<juce::TooltipClient*>(&c))
        if (! c.isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();
    return {};
}

void HoverTooltips::pointerOver(juce::Component* c, juce::Point<int> pos)
{
    const auto newTip = c != nullptr ? tipFor(*c) : juce::String();
    const bool moved = pos != pointer;
    pointer = pos;
    if (c == tipComponent.getComponent() && newTip == tip && (due || window != nullptr || ! moved))
        return;
    endTip();
    if (newTip.isEmpty())
        return;
    tipComponent = c;
    tip = newTip;
    due = true;
    startTimer(delayMs);
}

void HoverTooltips::endTip()
{
    stopTimer();
    window.reset();
    tipComponent = nullptr;
    tip = {};
    due = false;
}

void HoverTooltips::mouseEnter(const juce::MouseEvent& e)
{
    pointerOver(e.eventComponent, e.getScreenPosition());
}

void HoverTooltips::mouseMove(const juce::MouseEvent& e)
{
    pointerOver(e.eventComponent, e.getScreenPosition());
}

void HoverTooltips::mouseExit(const juce::MouseEvent&)
{
    // The exit from one child comes before the entry into the next, which sets the next tip.
    if (! area.isMouseOver(true))
        endTip();
}

void HoverTooltips::mouseDown(const juce::MouseEvent&)
{
    // A click puts the tip away; it comes again once the pointer has moved and rested.
    endTip();
}

void HoverTooltips::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    endTip();
}

void HoverTooltips::timerCallback()
{
    if (! isPointerOverTipComponent() || tipFor(*tipComponent) != tip)
    {
        endTip();
        return;
    }
    if (due)
    {
        due = false;
        window = std::make_unique<TipWindow>(tip, pointer);
        startTimer(pointerCheckMs);
    }
}

bool HoverTooltips::isPointerOverTipComponent() const
{
    // Asked twice a second for as long as a tip shows, so nothing here waits for the X server
    // while the mouse's events still say where the pointer is: isShowing() would ask for the
    // window's state, isMouseOver() and the framework's mouse position for the pointer.
    auto* c = tipComponent.getComponent();
    if (c == nullptr || ! isOnDesktop(*c))
        return false;
    // Where the mouse's last event left it: the pointer has not left c since, or an exit would
    // have come.
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    if (under != nullptr && (under == c || c->isParentOf(under)))
        return true;
    // The component under the mouse may have gone without a word: the pointer itself decides.
    return c->getScreenBounds().contains(pointerAt());
}

bool HoverTooltips::isOnDesktop(const juce::Component& c)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return c.getPeer() != nullptr;
}
} // namespace zavori
