#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** The part of a cabinet record that the microphone positioner draws: the cabinet's identity, its
    pictures and where the microphone point and the floor lie in them. The pages fill it from the
    cabinet records of their lists with from(). */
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

    /** Copies the fields of the same names from any cabinet record. */
    template <typename Record>
    static MicCabinet from(const Record& r)
    {
        MicCabinet c;
        c.name = r.name;
        c.size = r.size;
        c.instrument = r.instrument;
        c.open = r.open;
        c.frontImage = r.frontImage;
        c.backImage = r.backImage;
        c.hauteur = r.hauteur;
        c.hauteurCm = r.hauteurCm;
        c.offsetY = r.offsetY;
        c.crdMicX = r.crdMicX;
        c.crdMicY = r.crdMicY;
        c.crdMicXBack = r.crdMicXBack;
        c.crdMicYBack = r.crdMicYBack;
        return c;
    }
};
} // namespace zavori
