#pragma once

#include "widgets/CorvaneListBox.h"

#include <gtest/gtest.h>

namespace zavori::test
{
/** A row of a list with info buttons as a player sees it: its info button whole inside the row
    and inside the part of the list the viewport shows (left of the scroll bar), and every text of
    the row left of the button. The texts are painted on a canvas twice as wide as the row, so
    that what the row's edge would cut shows. */
inline ::testing::AssertionResult rowShowsItsInfoButtonAndTexts(CorvaneListBox& list, int row)
{
    auto* rowComponent = list.getComponentForRowNumber(row);
    if (rowComponent == nullptr || rowComponent->getNumChildComponents() == 0)
        return ::testing::AssertionFailure() << "row " << row << " has no info button";
    auto& button = *rowComponent->getChildComponent(0);
    auto& viewport = *list.getViewport();
    const auto buttonInList = list.getLocalArea(&button, button.getLocalBounds());
    const auto rowInList = list.getRowPosition(row, true);
    const auto shownInList = list.getLocalArea(&viewport, juce::Rectangle<int>(viewport.getMaximumVisibleWidth(),
                                                                               viewport.getMaximumVisibleHeight()));
    if (! rowInList.contains(buttonInList) || ! shownInList.contains(buttonInList))
        return ::testing::AssertionFailure() << "the info button " << buttonInList.toString() << " lies outside the row "
                                             << rowInList.toString() << " or the shown part of the list "
                                             << shownInList.toString();

    const int w = rowComponent->getWidth(), h = rowComponent->getHeight();
    juce::Image canvas(juce::Image::RGB, 2 * w, h, true);
    {
        juce::Graphics g(canvas);
        list.paintListBoxItem(row, g, w, h, false);
    }
    int rightmostInk = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            if (canvas.getPixelAt(x, y).getBrightness() < 0.6f)
                rightmostInk = juce::jmax(rightmostInk, x);
    if (rightmostInk < 0 || rightmostInk >= button.getX())
        return ::testing::AssertionFailure() << "the row's texts reach x " << rightmostInk << ", its info button starts at "
                                             << button.getX() << " of " << w;
    return ::testing::AssertionSuccess();
}
} // namespace zavori::test
