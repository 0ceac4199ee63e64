#pragma once

#include "data/ParameterTables.h"
#include "services/EditorSession.h"
#include "services/EditorUnit.h"
#include "web/CabinetDescription.h"
#include "web/CabinetListEntry.h"

#include <optional>

namespace zavori
{
/** What the editor pages read of a cabinet besides its list entry: its record built from the
    unit's own table (before the filter lists it), its microphones from the unit's table or from
    its file's header, and its pictures with their geometry. Every byte comes from outside the
    program: a slot, a code or an offset outside its table names nothing. Message thread only. */
namespace cabinetRecords
{
/** The cabinet of unit slot from the unit's table: name, instrument, speaker configuration and
    that configuration's index among configs (-1 when absent). A code outside the configuration
    table gives unknownConfigName. A slot outside the unit's memory gives a record without a
    name. Location 0, isCabinet set. */
CabinetDescription unitCabinet(const EditorUnit& unit, int slot, const juce::StringArray& configs,
                               const juce::String& unknownConfigName);

/** The cabinet source a single-channel unit has reported since it was opened; none of the
    sources until it has: the table's 0 before that report is not the unit's cabinet, and taking
    it for one would put the unit's first cabinet in place of, say, a computer cabinet on
    preview. */
PelkaCabinetSource reportedSingleChannelSource(const EditorUnit& unit);

/** The user impulse of slot in unit bank 0..3 from the unit's table: its name (none for a slot
    outside the bank), type 2, location 0. */
CabinetDescription unitUserImpulse(const EditorUnit& unit, int bank, int slot);

/** The eight microphones of unit cabinet slot (names of 12 characters, kinds above 3 taken as
    3); nothing for a slot outside the unit's memory. */
std::optional<MicrophoneTable> unitCabinetMicrophones(const EditorUnit& unit, int slot);

/** The same from a cabinet file's header (one byte earlier than the unit's entry); nothing when
    the record has no header. */
std::optional<MicrophoneTable> fileCabinetMicrophones(const CabinetListEntry& record);

/** The first position of a record of that name in a cabinet list; -1 when there is none. */
int positionByName(const juce::Array<CabinetDescription>& list, const juce::String& name);

/** The record whose pictures show the cabinet current on a channel (-1: the one shown): for a
    store cabinet the one the unit keeps for that channel (nothing while it keeps another),
    otherwise the cabinet list's record at the cabinet's list
    index or its last record of that name. A record missing a picture gets the default geometry
    and its pictures from the files name + "F", "B" and "T" of the cabinets folder (through the
    guarded decoder), the embedded default pictures where those are missing; a record without a
    name gets no pictures. */
std::optional<CabinetListEntry> pictureRecord(const EditorSession& session, const CabinetDescription& cabinet, int channel);

/** pictureRecord of the session's current cabinet on the channel shown; nothing while no
    cabinet is current. */
std::optional<CabinetListEntry> currentPictureRecord(const EditorSession& session);
} // namespace cabinetRecords
} // namespace zavori
