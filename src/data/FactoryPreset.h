#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** One factory preset of the connected model: its name, its .top text and its number in the
    factory order. */
struct FactoryPreset
{
    juce::String name;
    juce::String content;
    int number = 0;
};
} // namespace zavori
