#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** Gives a dialog's picture button its embedded pictures: upName for normal and mouse-over,
    downName while pressed, at full opacity with no overlay, rescaled with the button and keeping
    their proportions; the whole button is clickable. While a picture is missing, a stand-in of
    standInWidth x standInHeight with the button's text takes its place. */
void setDialogButtonPictures(juce::ImageButton& button, const char* upName, const char* downName, int standInWidth,
                             int standInHeight, bool resizeButtonToPicture);
} // namespace zavori
