#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A hint of an arcade page (a cabinet's or a microphone's name over its picture) that fades in
    while the mouse is over its zone and out when it leaves. A fade under way is not started
    again by the next mouse move; the page tells animationChanged on every change message of its
    animator, which ends the fade once the hint has stopped moving. Message thread only. */
class FadingHint
{
public:
    FadingHint(juce::ComponentAnimator& animator, int fadeMs) : animator(animator), fadeMs(fadeMs) {}

    void setHint(juce::Component* newHint) noexcept { hint = newHint; }

    /** Unless it is fading in or shown already. */
    void fadeIn();
    /** Unless it is fading out or hidden already. */
    void fadeOut();
    void animationChanged();

private:
    juce::ComponentAnimator& animator;
    const int fadeMs;
    juce::Component* hint = nullptr;
    bool fadingIn = false, fadingOut = false;
};
} // namespace zavori
