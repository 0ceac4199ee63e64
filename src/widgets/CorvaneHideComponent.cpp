/*
 * Fills its whole area with a barely rounded rectangle in its colour, at the set opacity when that
 * isn't negative.
 */
#include "widgets/CorvaneHideComponent.h"

namespace zavori
{
CorvaneHideComponent::CorvaneHideComponent(juce::Colour c, float o) : opacity(o), colour(c)
{
}

void CorvaneHideComponent::paint(juce::Graphics& g)
{
    g.setColour(colour);
    if (opacity >= 0.0f)
        g.setOpacity(opacity);
    g.fillRoundedRectangle(0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 0.5f);
}
} // namespace zavori
