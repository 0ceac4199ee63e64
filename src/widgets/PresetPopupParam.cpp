/*
 * Lists preset files by three fixed patterns. The count comes from the array itself, so the two
 * always agree.
 */
#include "widgets/PresetPopupParam.h"

namespace zavori
{
namespace
{
const juce::String presetPatterns[] = { "*.top", "*.preset", "*.pvm" };
}

int PresetPopupParam::getNumFilePatterns()
{
    return (int) std::size(presetPatterns);
}

const juce::String* PresetPopupParam::getFilePatterns()
{
    return presetPatterns;
}
} // namespace zavori
