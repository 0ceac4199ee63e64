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

/** The component as the window shows it: every opaque pixel of the component drawn alone is the
    window's pixel at that place, so nothing of it is cut off or covered. what names it in the
    failure. */
inline ::testing::AssertionResult windowShowsWhole(juce::Component& window, juce::Component& component, const char* what)
{
    const auto alone = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    const auto area = window.getLocalArea(&component, component.getLocalBounds());
    const auto shown = window.createComponentSnapshot(area, true, 1.0f);
    int opaque = 0, different = 0;
    for (int y = 0; y < alone.getHeight(); ++y)
        for (int x = 0; x < alone.getWidth(); ++x)
            if (alone.getPixelAt(x, y).getAlpha() == 255)
            {
                ++opaque;
                different += alone.getPixelAt(x, y) != shown.getPixelAt(x, y) ? 1 : 0;
            }
    if (opaque > 0 && different == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << different << " of the " << what << "'s " << opaque << " pixels are not shown at "
                                         << area.toString();
}

/** The list's bubble as the window shows it, beside the info button it was shown for: the bubble
    within its parent (the page), its arrow drawn just right of the button at the button's middle,
    and every opaque pixel of the bubble drawn alone (its body, picture and text) the window's
    pixel at that place, so that nothing of it is cut off or covered. */
inline ::testing::AssertionResult windowShowsTheBubbleWholeBesideItsButton(juce::Component& window, CorvaneListBox& list,
                                                                          juce::Component& button)
{
    auto* bubble = list.infoBubble.get();
    if (bubble == nullptr || ! bubble->isVisible() || bubble->getParentComponent() == nullptr)
        return ::testing::AssertionFailure() << "no bubble shows on a page";
    auto& page = *bubble->getParentComponent();
    if (! page.getLocalBounds().contains(bubble->getBounds()))
        return ::testing::AssertionFailure() << "the bubble " << bubble->getBounds().toString() << " runs off the page "
                                             << page.getLocalBounds().toString();

    const auto area = window.getLocalArea(&page, bubble->getBounds());
    const auto shown = window.createComponentSnapshot(area, true, 1.0f);
    const auto target = window.getLocalArea(&button, button.getLocalBounds());
    const auto besideTarget = juce::Point<int>(target.getRight() + 3, target.getCentreY()) - area.getPosition();
    if (shown.getPixelAt(besideTarget.x, besideTarget.y) != bubble->findColour(juce::BubbleComponent::backgroundColourId))
        return ::testing::AssertionFailure() << "no arrow points at the button " << target.toString() << " from the bubble "
                                             << area.toString();
    return windowShowsWhole(window, *bubble, "bubble");
}

/** Whether the last character the bubble lays out is an ellipsis. */
inline bool bubbleTextEndsWithAnEllipsis(const CorvaneInfoBubbleComp& bubble)
{
    const auto& layout = bubble.getTextLayout();
    if (layout.getNumLines() == 0)
        return false;
    const auto& line = layout.getLine(layout.getNumLines() - 1);
    for (int r = line.runs.size(); --r >= 0;)
        if (const auto* run = line.runs.getUnchecked(r); ! run->glyphs.isEmpty())
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            run->font.getGlyphPositions(juce::String::fromUTF8("\xe2\x80\xa6"), glyphs, offsets);
            return ! glyphs.isEmpty() && run->glyphs.getReference(run->glyphs.size() - 1).glyphCode == glyphs.getFirst();
        }
    return false;
}
} // namespace zavori::test
