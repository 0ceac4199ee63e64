#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
struct CabinetListEntry;

/** The part of a cabinet record that the microphone positioner draws: the cabinet's identity, its
    pictures and where the microphone point and the floor lie in them. */
struct MicCabinet
{
    juce::String name; ///< also the stem of the picture files name + "F" and name + "B"
    int size = 0;
    int instrument = -1;
    bool open = false;
    juce::Image frontImage; ///< null when the record carries no front picture
    juce::Image backImage;
    int hauteur = 0;   ///< the cabinet's height in picture pixels
    int hauteurCm = 0; ///< the same height in centimetres
    int offsetY = 0;   ///< the floor row of the picture
    int crdMicX = 0, crdMicY = 0;         ///< microphone point in the front picture
    int crdMicXBack = 0, crdMicYBack = 0; ///< microphone point in the back picture

    /** The fields of a record of the cabinet lists. */
    static MicCabinet from(const CabinetListEntry& record);
};
} // namespace zavori
