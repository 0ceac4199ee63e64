/*
 * Joins the model, unit name, account and guest marker into the window title.
 */
#include "app/WindowTitle.h"

#include "controller/DeviceNames.h"

namespace zavori
{
juce::String buildWindowTitle(DeviceType deviceType, const juce::String& unitDisplayName, bool signedIn,
                              const juce::String& accountLogin, bool guestMode)
{
    juce::String title = "Corvane ";
    const auto model = getDeviceName(deviceType);
    // Without a model name the unit's display name is left out as well, giving "Corvane Zavori".
    if (model.isNotEmpty())
        title << model << " - " << unitDisplayName;
    else
        title << "Zavori";
    if (signedIn)
        title << " - " << accountLogin;
    if (guestMode)
        title << " - GUEST";
    return title;
}
} // namespace zavori
