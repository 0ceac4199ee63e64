#pragma once

#include "web/CabinetListEntry.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** A store cabinet's preview as its download brings it: a cabinet container (a zlib XML
    description carrying the cabinet data file in "Qvx" and the pictures in "Image", "Image_t",
    "Image_b" and "Image_c", all as hexadecimal text) held in memory.

    Fills entry with the cabinet called name: the data file (entry.data, the layout of a cabinet
    file), its 216-byte header, the description's facts and the pictures (decoded when shown).
    False, with entry untouched, when the bytes are not such a container or the data file has no
    cabinet header. The bytes go as soon as they are inflated. */
bool decodePreviewCabinet(juce::MemoryBlock bytes, const juce::String& name, CabinetListEntry& entry);
} // namespace zavori
