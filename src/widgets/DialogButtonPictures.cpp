#include "widgets/DialogButtonPictures.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
void setDialogButtonPictures(juce::ImageButton& button, const char* upName, const char* downName, int standInWidth,
                             int standInHeight, bool resizeButtonToPicture)
{
    const auto text = button.getName();
    const auto up = loadResourceImageOrStandIn(upName, standInWidth, standInHeight, text);
    const auto down = loadResourceImageOrStandIn(downName, standInWidth, standInHeight, text);
    const auto none = juce::Colours::transparentBlack;
    // The hover state reuses the up picture, so only a press changes what is shown.
    button.setImages(resizeButtonToPicture, true, true, up, 1.0f, none, up, 1.0f, none, down, 1.0f, none, 0.0f);
}
} // namespace zavori
