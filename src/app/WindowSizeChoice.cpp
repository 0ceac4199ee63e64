/*
 * Picks the largest entry of windowScales whose scaled page plus border fits the work area.
 */
#include "app/WindowSizeChoice.h"

#include <iterator>

namespace zavori
{
float largestFittingScale(juce::Rectangle<int> workArea, juce::BorderSize<int> around, juce::Point<int> designSize)
{
    for (auto scale = std::rbegin(windowScales); scale != std::rend(windowScales); ++scale)
    {
        const int width = juce::roundToInt((float) designSize.x * *scale) + around.getLeftAndRight();
        const int height = juce::roundToInt((float) designSize.y * *scale) + around.getTopAndBottom();
        // Example: design 1600x1000 with a 20-wide and 80-high border in 1280x800 fails at 1.0 and
        // 0.75 (830 high), and fits at 0.5 (820x580).
        if (width <= workArea.getWidth() && height <= workArea.getHeight())
            return *scale;
    }
    return windowScales[0];
}
} // namespace zavori
