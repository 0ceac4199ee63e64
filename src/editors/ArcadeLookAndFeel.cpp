/*
 * Gives the arcade pages dark popup menus with a violet highlight, pale tooltips, and menu-box
 * text sized from the box's height, as the simulation pages do.
 */
#include "editors/ArcadeLookAndFeel.h"

#include "editors/SimulationPageStyle.h"

namespace zavori
{
ArcadeLookAndFeel::ArcadeLookAndFeel()
{
    setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    setColour(juce::PopupMenu::backgroundColourId, juce::Colours::black);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xFF411385));
    // Tooltips are drawn at alpha 127 of 255, about half opaque.
    setColour(juce::TooltipWindow::backgroundColourId, juce::Colours::whitesmoke.withAlpha((juce::uint8) 127));
}

juce::Font ArcadeLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return simulationMenuFont(box.getHeight());
}
} // namespace zavori
