/*
 * Answers the popup menus' samples from the framework by default, and lets one other environment
 * stand in at a time, either through install or for the lifetime of a scoped guard; current()
 * prefers the installed one over the framework's.
 */
#include "widgets/PopupMenuEnvironment.h"

namespace zavori
{
namespace
{
const PopupMenuEnvironment frameworkEnvironment;
// Null means the framework's answers. Neither install nor the scoped guard takes ownership, so
// whatever is installed must outlive its installation.
const PopupMenuEnvironment* installedEnvironment = nullptr;
} // namespace

juce::uint32 PopupMenuEnvironment::getMillisecondCounter() const
{
    return juce::Time::getMillisecondCounter();
}

juce::Point<int> PopupMenuEnvironment::getMousePosition() const
{
    return juce::Desktop::getMousePosition();
}

bool PopupMenuEnvironment::isMouseButtonDown() const
{
    // Either the modifier state last delivered through events or the one read from the system
    // right now counts, so a press not yet seen as an event still reads as down.
    return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
        || juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
}

bool PopupMenuEnvironment::isForegroundProcess() const
{
    return juce::Process::isForegroundProcess();
}

bool PopupMenuEnvironment::hasFocusedComponent() const
{
    return juce::Component::getCurrentlyFocusedComponent() != nullptr;
}

bool PopupMenuEnvironment::isAnyWindowFocused() const
{
    // Walks the peers from the last to the first and stops at the first focused one; with no peers
    // the answer is false.
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (juce::ComponentPeer::getPeer(i)->isFocused())
            return true;
    return false;
}

const PopupMenuEnvironment& PopupMenuEnvironment::current()
{
    return installedEnvironment != nullptr ? *installedEnvironment : frameworkEnvironment;
}

void PopupMenuEnvironment::install(const PopupMenuEnvironment* env)
{
    installedEnvironment = env;
}

// Guards nest: each restores the pointer it found, so they must end in the reverse order of their
// construction, or an older environment comes back too early.
ScopedPopupMenuEnvironment::ScopedPopupMenuEnvironment(const PopupMenuEnvironment& env)
    : previous(installedEnvironment)
{
    installedEnvironment = &env;
}

ScopedPopupMenuEnvironment::~ScopedPopupMenuEnvironment()
{
    installedEnvironment = previous;
}
} // namespace zavori
