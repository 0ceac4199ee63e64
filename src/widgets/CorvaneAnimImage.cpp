/*
 * Runs a looping film strip whose timer ticks only while the animation is started and the
 * component is visible through its whole parent chain on the desktop. startTimer and stopTimer
 * store only the period; the movement watcher reruns the same check when visibility or the window
 * changes.
 */
#include "widgets/CorvaneAnimImage.h"

namespace zavori
{
CorvaneAnimImage::CorvaneAnimImage(const juce::String& name, bool isHorizontal) : FilmStripAnimation(name, isHorizontal)
{
}

void CorvaneAnimImage::startTimer(int intervalMs)
{
    // The period is at least 1 ms, so startTimer(0) still starts the animation.
    animationMs = juce::jmax(1, intervalMs);
    followShowing();
}

void CorvaneAnimImage::stopTimer()
{
    animationMs = 0;
    followShowing();
}

void CorvaneAnimImage::followShowing()
{
    bool onScreen = true;
    const juce::Component* c = this;
    // The loop stops at the top-level component, which the next line checks as well, together with
    // its place on the desktop.
    for (; c->getParentComponent() != nullptr && onScreen; c = c->getParentComponent())
        onScreen = c->isVisible();
    onScreen = onScreen && c->isVisible() && c->isOnDesktop();

    if (animationMs > 0 && onScreen)
    {
        // Restarts only when idle or the period changed, so repeated calls do not reset the
        // timer's phase.
        if (! isTicking() || getTimerInterval() != animationMs)
            FilmStripAnimation::startTimer(animationMs);
    }
    else
        FilmStripAnimation::stopTimer();
}

void CorvaneAnimImage::advanceFrame()
{
    currentFrame = currentFrame + 1 < numFrames ? currentFrame + 1 : 0;
    repaint();
}

void CorvaneAnimImage::timerCallback()
{
    advanceFrame();
}

void CorvaneAnimImage::paint(juce::Graphics& g)
{
    drawCurrentFrame(g, getLocalBounds());
}
} // namespace zavori
