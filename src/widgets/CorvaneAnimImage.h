#pragma once

#include "widgets/FilmStripAnimation.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A looping film-strip animation (the pages' wait indicator). The owner starts the animation
    (100 ms) while its work runs and stops it afterwards; each tick shows the next frame, the last
    one followed by the first. It ticks only while it is on screen: a page that hides the
    indicator between its work leaves nothing ticking. The frame is stretched over the whole
    component. Message thread only. */
class CorvaneAnimImage : public FilmStripAnimation<juce::Component>
{
public:
    CorvaneAnimImage(const juce::String& name, bool horizontal);

    /** Starts the animation (or changes its period); it moves while the component is showing. */
    void startTimer(int intervalMs);
    void stopTimer();
    /** The animation is started (whether or not it is on screen now). */
    bool isTimerRunning() const noexcept { return animationMs > 0; }
    /** The animation's timer ticks (it is started and on screen). */
    bool isTicking() const { return FilmStripAnimation::isTimerRunning(); }

    /** One tick of the animation, as the timer runs it. */
    void advanceFrame();

    void paint(juce::Graphics&) override;

private:
    void timerCallback() override;
    /** Runs the timer while the animation is started and the component and all its parents are
        visible on the desktop (a minimised window counts as on screen: nothing tells when it
        comes back). */
    void followShowing();

    /** Tells of every change of the component's or a parent's visibility and of its window. */
    struct ShowingWatch final : juce::ComponentMovementWatcher
    {
        explicit ShowingWatch(CorvaneAnimImage& o) : juce::ComponentMovementWatcher(&o), owner(o) {}
        void componentMovedOrResized(bool, bool) override {}
        void componentPeerChanged() override { owner.followShowing(); }
        void componentVisibilityChanged() override { owner.followShowing(); }
        CorvaneAnimImage& owner;
    };

    int animationMs = 0;
    ShowingWatch showingWatch { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneAnimImage)
};
} // namespace zavori
