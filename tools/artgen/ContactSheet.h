#pragma once

#include "Picture.h"

namespace zavori::artgen
{
/** One picture as the contact sheet shows it. */
struct SheetEntry
{
    const PictureRecipe* recipe;
    juce::Image image;
    size_t encodedBytes;
    bool preview;   // drawn by a family but not embedded
};

/** Every picture, labelled with its name, size, frame count and encoded size, on one page. */
juce::Image makeContactSheet(const std::vector<SheetEntry>& entries);
} // namespace zavori::artgen
