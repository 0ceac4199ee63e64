#include "app/PlaceholderPage.h"

#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
PlaceholderPage::PlaceholderPage(const juce::String& className, const juce::String& text)
    : juce::Component(className), description(text)
{
    setWantsKeyboardFocus(true);
    updatePageSize();
}

void PlaceholderPage::updatePageSize()
{
    scale = WidgetEnvironment::current().getGuiScale();
    const auto width = scaled(designWidth);
    const auto height = scaled(designHeight);
    if (getWidth() != width || getHeight() != height)
        setSize(width, height);
}

void PlaceholderPage::resized()
{
    updatePageSize();
}

void PlaceholderPage::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff2b2c30));
    g.setColour(juce::Colour(0xff4a4c52));
    g.drawRect(getLocalBounds().reduced(scaled(20)), juce::jmax(1, scaled(2)));

    auto area = getLocalBounds().reduced(scaled(40));
    g.setColour(juce::Colour(0xfff5f5f5));
    g.setFont(makeResourceFont("corvane_sans_1", 48.0f * scale));
    g.drawText(description, area.removeFromTop(area.getHeight() / 2), juce::Justification::centredBottom);
    g.setColour(juce::Colour(0xffa0a2a8));
    g.setFont(makeResourceFont("corvane_sans_0", 30.0f * scale));
    g.drawText(getName() + " - this page is not built yet", area.withTrimmedTop(scaled(20)),
               juce::Justification::centredTop);
}
} // namespace zavori
