#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

namespace zavori
{
/** The 216 bytes that go to a unit ahead of a cabinet's impulse data. Byte 60 holds the
    speaker configuration, byte 61 is non-zero for an open-back cabinet, byte 62 holds the
    instrument. */
using CabinetHeader = std::array<juce::uint8, 216>;

/** One cabinet: an installed cabinet of the account (the cabinet list thread), a store cabinet
    (the store information thread), or the controller's preview cabinet. `name` is the key of
    every list.

    Copies share the header buffer, as the lists and their readers always have; the buffer lives
    as long as any copy does, so a copy stays valid whatever happens to the list it came from. */
struct CabinetListEntry
{
    /** The index of the shared speaker-configuration table that stands for any unknown code. */
    static constexpr int unknownSpeakerConfig = 22;

    CabinetListEntry();

    juce::String name;
    int size = 0;          // speaker configuration, an index of speakerConfigNames (0..22)
    bool open = false;
    int instrument = -1;   // 0 guitar, 1 bass
    bool online = false;   // built from the store information
    juce::File dataFile;   // name + ".qvx"; empty for store records
    juce::MemoryBlock data; // a downloaded cabinet file held in memory (the preview); empty otherwise
    std::shared_ptr<CabinetHeader> header;
    juce::Image frontImage;
    juce::Image topImage;
    juce::Image backImage;
    juce::String description;
    juce::Time date;
    int hauteur = 0;       // cabinet height on the pictures, pixels
    int hauteurCm = 0;     // cabinet height, centimetres
    int offsetY = 0;
    int crdMicX = 0;
    int crdMicY = 0;
    int crdMicXBack = 0;
    int crdMicYBack = 0;
    juce::StringArray mics;
    juce::StringArray categories;
    juce::String madeBy;
    bool onSale = false;
    juce::Time infDate;
    juce::Image cardImage;
    int productId = 0;
    juce::String cabSize;

    /** A speaker configuration code from a file or a header, kept inside the shared table. */
    static int speakerConfigFromCode(int code) noexcept;
    /** An instrument code from a file or a header: 0 guitar, anything else bass (1). */
    static int instrumentFromCode(int code) noexcept { return code == 0 ? 0 : 1; }
};

/** Replaces every field of entry by the empty record's value, with a header buffer of its own
    (zeros). Copies made earlier keep the buffer they share. */
void resetCabinetListEntry(CabinetListEntry& entry);
} // namespace zavori
