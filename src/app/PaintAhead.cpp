#include "app/PaintAhead.h"

namespace zavori
{
void paintAhead(juce::Component& component)
{
    // Bands rather than the whole: the largest page at the largest size would take a scratch
    // picture of 9 MB for a moment.
    constexpr int bandHeight = 128;
    const auto area = component.getLocalBounds();
    for (int y = area.getY(); y < area.getBottom(); y += bandHeight)
        (void) component.createComponentSnapshot(area.withY(y).withHeight(bandHeight), true, 1.0f);
}
} // namespace zavori
