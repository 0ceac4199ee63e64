#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** One row of a CorvaneListBox: a file of a manager's list or a memory slot of the unit. The
    memory and preset managers fill and read their lists through it; the list box reads only the
    fields marked so. */
struct FileEntry
{
    /** kind of a line of text (such as an invitation to drop files) that is never dragged nor
        returned among the selected items. */
    static constexpr int placeholderKind = 5;
    /** kind of a preset row with a mode column. */
    static constexpr int presetKind = 6;
    /** kind of a row with the name only. */
    static constexpr int nameOnlyKind = 2;

    bool isPlaceholder() const noexcept { return kind == placeholderKind; }

    juce::String name;        // list box: main text (drawn trimmed), tooltip when over 40 characters
    int kind = 0;             // list box: placeholder, preset, name-only, or a row with two detail columns
    int dimmed = 0;           // list box: 1 draws the plain row's texts dark grey
    int slot = 0;
    juce::File file;
    juce::String info;
    juce::String detail1;     // list box: second column
    juce::String detail2;     // list box: third column
    juce::String description; // list box: text of the info bubble
    juce::String extra;
    juce::Image picture;      // list box: picture of the info bubble
    int modeIndex = 0;        // list box: preset rows: 0 "Simulation", 1 "Arcade", anything else none
};
} // namespace zavori
