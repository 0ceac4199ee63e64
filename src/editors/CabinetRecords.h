#pragma once

#include "editors/EditorSession.h"

#include <functional>

namespace zavori
{
/** What the simulation pages read of a cabinet in the unit's memory or in a cabinet file, and the
    record their positioner shows. Message thread only. */
namespace cabinetRecords
{
/** One byte of an entry (0 for an offset outside it). */
using ByteAt = std::function<int(int offset)>;

/** The bytes of a cabinet file's header (0 past its end, or without one). */
ByteAt headerBytes(std::shared_ptr<CabinetHeader> header);

/** Bytes read one by one from offset as characters, up to the first 0 or maxLength of them. */
juce::String text(const ByteAt& byteAt, int offset, int maxLength);

/** The eight microphones of a unit cabinet entry (kinds from byte 76, names of 12 characters
    from byte 84 + 12 m), or of a cabinet file's header, which lacks the entry's first byte
    (firstByte -1). A kind above 3 counts as 3. */
MicrophoneTable microphones(const ByteAt& byteAt, int firstByte = 0);

/** The pictures and geometry the positioner shows for a cabinet: a store cabinet's from its
    preview (an empty record while another preview is held), another's from the cabinet list,
    each missing picture from the cabinets folder or the default cabinet. */
CabinetListEntry pictureRecord(const EditorSession& session, const CabinetDescription& cabinet);
} // namespace cabinetRecords
} // namespace zavori
