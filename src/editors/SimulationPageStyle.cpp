#include "editors/SimulationPageStyle.h"

#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// The program's look with one change: the menu boxes of the panel carry a font smaller than
// their height (the look-and-feel makes it as high as the box).
class SimulationMenuLookAndFeel : public CorvaneLookAndFeel
{
public:
    juce::Font getComboBoxFont(juce::ComboBox& box) override { return simulationMenuFont(box.getHeight()); }
};

SimulationMenuLookAndFeel& menuLookAndFeel()
{
    static SimulationMenuLookAndFeel instance;
    instance.scale = CorvaneLookAndFeel::getInstance().scale;
    return instance;
}
} // namespace

juce::Font simulationMenuFont(int boxHeight)
{
    return makeResourceFont("corvane_sans_0", (float) boxHeight * 0.68f);
}

void styleSimulationMenuBox(juce::ComboBox& box)
{
    box.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff1b1c1f));
    box.setColour(juce::ComboBox::textColourId, juce::Colours::white);
    box.setColour(juce::ComboBox::outlineColourId, juce::Colours::white.withAlpha(0.45f));
    box.setColour(juce::ComboBox::buttonColourId, juce::Colour(0xff2a2b2f));
    box.setColour(juce::ComboBox::arrowColourId, juce::Colours::white);
    box.setLookAndFeel(&menuLookAndFeel());
}
} // namespace zavori
