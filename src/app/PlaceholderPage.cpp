#include "app/PlaceholderPage.h"

#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
PlaceholderPage::PlaceholderPage(const juce::String& className, const juce::String& description)
    : juce::Component(className)
{
    setWantsKeyboardFocus(true);
    title.setText(description, juce::dontSendNotification);
    title.setJustificationType(juce::Justification::centredBottom);
    title.setColour(juce::Label::textColourId, juce::Colour(0xfff5f5f5));
    message.setText(notAvailableText, juce::dontSendNotification);
    message.setJustificationType(juce::Justification::centredTop);
    message.setColour(juce::Label::textColourId, juce::Colour(0xffa0a2a8));
    for (auto* label : { &title, &message })
    {
        // Clicks pass through the labels to the page.
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*label);
    }
    updatePageSize();
}

void PlaceholderPage::updatePageSize()
{
    scale = WidgetEnvironment::current().getGuiScale();
    const auto width = scaled(designWidth);
    const auto height = scaled(designHeight);
    // Only on a change: setSize leads back here through resized, and the check keeps that second
    // pass from resizing again.
    if (getWidth() != width || getHeight() != height)
        setSize(width, height);

    auto area = getLocalBounds().reduced(scaled(40));
    title.setFont(makeResourceFont("corvane_sans_1", 48.0f * scale));
    // The title takes the top half of the inset area; the message takes the rest, below a scaled
    // gap of 20.
    title.setBounds(area.removeFromTop(area.getHeight() / 2));
    message.setFont(makeResourceFont("corvane_sans_0", 30.0f * scale));
    message.setBounds(area.withTrimmedTop(scaled(20)));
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
}
} // namespace zavori
