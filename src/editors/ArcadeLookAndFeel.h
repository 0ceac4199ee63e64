#pragma once

#include "widgets/CorvaneLookAndFeel.h"

namespace zavori
{
/** The look of the arcade pages: the program's, with dark popup menus (white text on black, a
    violet highlight), pale see-through tooltips and menu boxes whose text is smaller than the
    box, as on the simulation pages. A page uses its own instance; the program's default look
    stays as it is, so no other window changes while an arcade page is shown. */
class ArcadeLookAndFeel : public CorvaneLookAndFeel
{
public:
    ArcadeLookAndFeel();

    juce::Font getComboBoxFont(juce::ComboBox& box) override;
};
} // namespace zavori
