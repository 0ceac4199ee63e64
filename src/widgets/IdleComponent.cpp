#include "widgets/IdleComponent.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// The picture's size, kept when the picture is missing so that the page keeps its place.
constexpr int designWidth = 750;
constexpr int designHeight = 423;
} // namespace

IdleComponent::IdleComponent(const juce::String& name) : juce::Component(name)
{
    addAndMakeVisible(infoLabel);
    infoLabel.setFont(makeResourceFont("corvane_sans_0", 15.0f));
    infoLabel.setJustificationType(juce::Justification::centred);
    infoLabel.setEditable(false, false, false);
    infoLabel.setColour(juce::Label::textColourId, juce::Colour(0xfff5f5f5));
    infoLabel.setColour(juce::Label::backgroundColourId, juce::Colour(0x00000000));

    background = loadResourceImage("background_idle_m_png");
    if (background.isValid())
        setSize(background.getWidth(), background.getHeight());
    else
        setSize(designWidth, designHeight);
}

IdleComponent::~IdleComponent() = default;

void IdleComponent::setText(const juce::String& text)
{
    infoLabel.setText(text, juce::dontSendNotification);
}

void IdleComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffc4c5ca));
    if (background.isValid())
        g.drawImageAt(background, 0, 0);
}

void IdleComponent::resized()
{
    infoLabel.setFont(infoLabel.getFont().withHeight(27.0f));
    infoLabel.setBounds(getLocalBounds());
}
} // namespace zavori
