#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** One cabinet as the cabinet-list thread reads it from a cabinet file on the computer, or as
    the store-information thread reads it from the store's cabinet information. The comments name
    the keys of the cabinet description file each field comes from. */
struct CabinetListEntry
{
    juce::String name;
    int sizeIndex = -1;                 // "Size": index into the speaker-configuration names
    bool flag = false;                  // carried with the record, not interpreted here
    int instrument = -1;                // "Instrument": 0 guitar, 1 bass
    bool loadedOnChannel = false;       // set by the controller on the cabinet loaded on a channel
    juce::File file;                    // the cabinet file
    juce::MemoryBlock data;             // a downloaded cabinet file, same layout as the file
    juce::MemoryBlock header;           // the 216-byte cabinet header
    juce::Image frontPicture, topPicture, backPicture;
    juce::String text;
    juce::Time date;
    juce::String description;           // "CabDsc"
    juce::StringArray microphones;      // "mics"
    juce::StringArray categories;       // "catgs"
    juce::String studio;                // "Studio"
    juce::Image picture;                // "C", null when absent
    int height = 0;                     // "Hauteur"
    int heightCm = 0;                   // "HauteurCm"
    int offsetY = 0;                    // "OffsetY"
    int micX = 0, micY = 0;             // "CrdMicX", "CrdMicY"
    int micXBack = 0, micYBack = 0;     // "CrdMicX_b", "CrdMicY_b"
    int storeId = -1;                   // the store's "id" (store records only)
    juce::String storeSize;             // the store's "cabSize" size text (store records only)
};
} // namespace zavori
