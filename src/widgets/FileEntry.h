#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** One row of a manager's list: a file on the computer, an entry of a unit bank, or the line
    that invites drops into the empty slots. The list box draws it (the fields marked so); the
    memory and preset managers fill it and read it back when something is dragged. A plain value
    record. */
struct FileEntry
{
    /** A cabinet: on the unit, or in the computer's filtered cabinet list. */
    static constexpr int cabinetKind = 0;
    /** A user impulse: an entry of a unit user bank, or a user file selected on the computer;
        the list box draws it with its name only. */
    static constexpr int userImpulseKind = 2;
    static constexpr int nameOnlyKind = userImpulseKind;
    /** The empty-slot row after the last entry of a bank that is not full: never dragged nor
        returned among the selected items. */
    static constexpr int placeholderKind = 5;
    /** A preset row with a mode column. */
    static constexpr int presetKind = 6;

    bool isPlaceholder() const noexcept { return kind == placeholderKind; }

    juce::String name;          // list box: main text (drawn trimmed), tooltip when over 40 characters
    int kind = cabinetKind;     // list box: how the row is drawn (above)
    int onUnit = 0;             // list box: 1 draws the computer-list row dark grey (already on the unit)
    int slot = 0;               // unit entries and the empty-slot row: the slot in the bank
    juce::File file;            // computer items: the file
    juce::String unitName;      // the name the item gets on the unit, set when a batch is queued
    juce::String type;          // list box: second column ("Guitar", "Bass")
    juce::String speakerConfig; // list box: third column (" -- " for a code the unit table lacks)
    juce::String description;   // list box: text of the info bubble
    juce::String spareText;
    juce::Image image;          // list box: picture of the info bubble
    int presetMode = 0;         // list box: preset rows: 0 "Simulation", 1 "Arcade", anything else none
};
} // namespace zavori
