#include "widgets/MicCabinet.h"

#include "web/CabinetListEntry.h"

namespace zavori
{
MicCabinet MicCabinet::from(const CabinetListEntry& record)
{
    MicCabinet c;
    c.name = record.name;
    c.size = record.sizeIndex;
    c.instrument = record.instrument;
    // The cabinet records carry no "Open" value yet; open stays false for every cabinet.
    c.frontImage = record.frontPicture;
    c.backImage = record.backPicture;
    c.hauteur = record.height;
    c.hauteurCm = record.heightCm;
    c.offsetY = record.offsetY;
    c.crdMicX = record.micX;
    c.crdMicY = record.micY;
    c.crdMicXBack = record.micXBack;
    c.crdMicYBack = record.micYBack;
    return c;
}
} // namespace zavori
