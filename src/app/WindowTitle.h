#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** The main window's title for a selected unit: "Corvane " + model + " - " + the unit's display
    name ("Corvane Zavori" when no known model is selected), then " - " + the account e-mail while
    signed in, then " - GUEST" in guest mode. */
juce::String buildWindowTitle(DeviceType deviceType, const juce::String& unitDisplayName, bool signedIn,
                              const juce::String& accountLogin, bool guestMode);

/** The title while no unit is on USB (with its trailing blank). */
inline const char* const noUnitWindowTitle = "Corvane Zavori ";
} // namespace zavori
