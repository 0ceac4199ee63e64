/*
 * Builds a MicCabinet from a cabinet list record by copying the thirteen fields the positioner
 * draws with: the identity fields, both pictures, the heights, the floor row and both microphone
 * points.
 */
#include "widgets/MicCabinet.h"

#include "web/CabinetListEntry.h"

namespace zavori
{
MicCabinet MicCabinet::from(const CabinetListEntry& record)
{
    MicCabinet c;
    c.name = record.name;
    c.size = record.size;
    c.instrument = record.instrument;
    c.open = record.open;
    c.frontImage = record.frontImage;
    c.backImage = record.backImage;
    c.hauteur = record.hauteur;
    c.hauteurCm = record.hauteurCm;
    c.offsetY = record.offsetY;
    c.crdMicX = record.crdMicX;
    c.crdMicY = record.crdMicY;
    c.crdMicXBack = record.crdMicXBack;
    c.crdMicYBack = record.crdMicYBack;
    return c;
}
} // namespace zavori
