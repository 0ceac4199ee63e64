#include "widgets/IdleComponent.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// The picture's size, kept when the picture is missing so that the page keeps its place.
constexpr int designWidth = 750;
constexpr int designHeight = 423;
// The recessed window of the picture that frames the status text, inside its rounded edge.
const juce::Rectangle<int> statusWindow(104, 190, 542, 76);
constexpr float statusFontHeight = 27.0f;

/** The status font's height: 27, or less where a line would be wider than the window or the
    lines taller than it together. */
float fittingHeight(const juce::Font& font, const juce::String& text)
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines(text))
        if (line.trim().isNotEmpty())
            lines.add(line.trim());
    float height = statusFontHeight;
    if (lines.size() > 1)
        height = juce::jmin(height, (float) statusWindow.getHeight() / (float) lines.size());
    const auto measure = font.withHeight(statusFontHeight);
    for (const auto& line : lines)
        height = juce::jmin(height, statusFontHeight * (float) statusWindow.getWidth() / measure.getStringWidthFloat(line));
    return std::floor(height);
}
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
    if (text == infoLabel.getText())
        return;
    infoLabel.setText(text, juce::dontSendNotification);
    infoLabel.setFont(infoLabel.getFont().withHeight(fittingHeight(infoLabel.getFont(), text)));
}

void IdleComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffc4c5ca));
    if (background.isValid())
        g.drawImageAt(background, 0, 0);
}

void IdleComponent::resized()
{
    infoLabel.setFont(infoLabel.getFont().withHeight(fittingHeight(infoLabel.getFont(), infoLabel.getText())));
    infoLabel.setBounds(statusWindow);
    infoLabel.setBorderSize({});
}
} // namespace zavori
