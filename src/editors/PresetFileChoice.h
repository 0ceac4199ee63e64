#pragma once

#include "services/EditorServices.h"

namespace zavori
{
/** A single-instance preset file chosen in the preset menu of a single-channel page: it plays in
    the unit's edit buffer and becomes the current preset, its folder the last one used. A file
    that is no preset is logged under the page's name and the user told; false then, and the
    unit is untouched. Message thread only. */
bool playPresetFile(EditorServices& services, const juce::File& file, const juce::String& pageName, juce::Component* page);
} // namespace zavori
