/*
 * Shows the film-strip frame that matches the shared progress. 0 gives the first frame and 1 the
 * last, so with 10 frames a progress of 0.6 gives round(5.4) = frame 5.
 */
#include "widgets/CorvaneAnimButton.h"

namespace zavori
{
CorvaneAnimButton::CorvaneAnimButton(const juce::String& name, double* progressValue, bool isHorizontal)
    : FilmStripAnimation(name, isHorizontal), progress(progressValue)
{
}

void CorvaneAnimButton::updateFrame()
{
    // Without a progress value the frame never changes.
    if (progress == nullptr)
        return;
    const int frame = juce::roundToInt((double) (numFrames - 1) * *progress);
    if (frame != currentFrame)
    {
        currentFrame = frame;
        repaint();
    }
    // Exact comparison: a progress just below 1 keeps the timer running.
    if (*progress == 1.0)
        stopTimer();
}

void CorvaneAnimButton::timerCallback()
{
    updateFrame();
}

void CorvaneAnimButton::paintButton(juce::Graphics& g, bool, bool)
{
    drawCurrentFrame(g, { 0, 0, (int) ((float) frameWidth * scale), (int) ((float) frameHeight * scale) });
}
} // namespace zavori
