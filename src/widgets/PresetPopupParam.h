#pragma once

#include "widgets/PopupParam.h"

namespace zavori
{
/** Preset files: "*.top", "*.preset", "*.pvm", no categories, no prefix. */
class PresetPopupParam : public PopupParam
{
public:
    int getNumFilePatterns() override;
    const juce::String* getFilePatterns() override;
    int getNumCategories() override { return 0; }
    juce::String getCategoryPrefix(int) override { return {}; }
    juce::String getPrefixForFile(const juce::File&) override { return {}; }
};
} // namespace zavori
