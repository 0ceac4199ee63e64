#pragma once

#include "widgets/FilmStripAnimation.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A looping film-strip animation (the pages' wait indicator). The owner starts the timer
    (100 ms) while its work runs and stops it afterwards; each tick shows the next frame, the last
    one followed by the first. The frame is stretched over the whole component. Message thread
    only. */
class CorvaneAnimImage : public FilmStripAnimation<juce::Component>
{
public:
    CorvaneAnimImage(const juce::String& name, bool horizontal);

    /** One tick of the animation, as the timer runs it. */
    void advanceFrame();

    void paint(juce::Graphics&) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneAnimImage)
};
} // namespace zavori
