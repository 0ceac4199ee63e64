#pragma once

#include "data/DeviceType.h"
#include "data/FactoryPreset.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace zavori
{
/** The program's embedded resources as the controller reads them: every resource name in the
    build's order, and a resource's bytes as text. The resources are made above the controller,
    so the application hands them in. */
struct EmbeddedResources
{
    std::function<juce::StringArray()> names;
    std::function<juce::String(const juce::String& name)> text;
};

/** The factory presets of a device type among the resource names, in their order:
    "PELKA_01_CLEAN_BALLADE_top" is Pelka preset 0 named "CLEAN BALLADE", "PELKA_100_METAL_3_top"
    preset 99, "DRX_..." the same for the D.R.X., and "HALVO_00_X_Y_top" Halvo preset 0 named
    "X Y". Other device types have none. A name whose number is not a decimal number, or whose
    preset has no text, is logged and left out. */
std::vector<FactoryPreset> buildFactoryPresetList(DeviceType deviceType, const EmbeddedResources& resources);
} // namespace zavori
