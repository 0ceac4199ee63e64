#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A translucent cover over a panel that does not apply at the moment. A negative opacity keeps
    the colour's own alpha. */
class CorvaneHideComponent : public juce::Component
{
public:
    CorvaneHideComponent(juce::Colour colour, float opacity);

    float opacity;
    juce::Colour colour;

    void paint(juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneHideComponent)
};
} // namespace zavori
