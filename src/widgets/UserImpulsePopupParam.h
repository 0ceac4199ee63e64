#pragma once

#include "widgets/PopupParam.h"

namespace zavori
{
/** User impulse files: "*.tur", "*.wav", "*.aif", "*.aiff"; two categories, both with an empty
    prefix, like every file's prefix. A folder fill with categories therefore lists each kept
    file once per category. */
class UserImpulsePopupParam : public PopupParam
{
public:
    int getNumFilePatterns() override;
    const juce::String* getFilePatterns() override;
    int getNumCategories() override { return 2; }
    juce::String getCategoryPrefix(int) override { return {}; }
    juce::String getPrefixForFile(const juce::File&) override { return {}; }
};
} // namespace zavori
