/*
 * Builds the empty cabinet record with its own zeroed header, clamps speaker-configuration codes,
 * and resets an entry by assigning a fresh record.
 */
#include "web/CabinetListEntry.h"

namespace zavori
{
CabinetListEntry::CabinetListEntry() : header(std::make_shared<CabinetHeader>())
{
    header->fill(0);
}

int CabinetListEntry::speakerConfigFromCode(int code) noexcept
{
    return code >= 0 && code < unknownSpeakerConfig ? code : unknownSpeakerConfig;
}

void resetCabinetListEntry(CabinetListEntry& entry)
{
    entry = CabinetListEntry();
}
} // namespace zavori
