/*
 * Keeps, per unit serial, what that unit is owed, in one map guarded by one mutex. The owe calls
 * create or overwrite an entry. The take calls hand an item out only while the unit still plays
 * the preset it played when the item was noted; otherwise stillPlays logs the drop. Either way
 * each take forgets the item, and tidy erases an entry once nothing in it is left.
 */
#include "usb/OwedOnReturn.h"

#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
juce::String presetText(int row)
{
    // Rows are shown counted from 1: row 4 reads "its preset 5"; any negative row, such as
    // unknownPreset, reads as one the unit had not told.
    return row < 0 ? juce::String("a preset it had not told") : "its preset " + juce::String(row + 1);
}

juce::String cabinetText(int record)
{
    // Only record 1 names channel B; every other record reads as the single or first channel.
    return record == 1 ? "the cabinet it was sent to play on channel B" : "the cabinet it was sent to play";
}
} // namespace

bool OwedOnReturn::stillPlays(const juce::String& unit, int played, int reportedPreset, const juce::String& what)
{
    // An unknown preset never matches, even against an unknown report: played -1 with reported -1
    // gives false, so a unit that had not told its preset is never paid. Played 3 with reported 3
    // gives true.
    if (played != unknownPreset && played == reportedPreset)
        return true;
    programLog.logPrintf("The unit %s plays %s, not %s as when it came to be owed %s: that is dropped", unit,
                         presetText(reportedPreset), presetText(played), what);
    return false;
}

void OwedOnReturn::tidy(std::map<juce::String, Owed>::iterator entry)
{
    const auto& o = entry->second;
    // Only the four optionals keep an entry alive; presetBeforeStore and lostOnLink left behind do
    // not.
    if (! o.presetReplay && ! o.storeLeave && ! o.cabinets[0] && ! o.cabinets[1])
        owed.erase(entry);
}

//==================================================================================================
void OwedOnReturn::owePresetReplay(const juce::String& unit, int slot)
{
    const std::lock_guard<std::mutex> guard(lock);
    // A negative slot forgets; find is used rather than operator[] so forgetting never creates an
    // empty entry.
    if (slot >= 0)
    {
        owed[unit].presetReplay = slot;
        return;
    }
    if (const auto entry = owed.find(unit); entry != owed.end())
    {
        entry->second.presetReplay.reset();
        tidy(entry);
    }
}

void OwedOnReturn::oweStoreLeave(const juce::String& unit, StoreLeave leave, int playedPreset, int lostOnLink)
{
    const std::lock_guard<std::mutex> guard(lock);
    // operator[] creates the entry when absent; a second store loss overwrites the earlier leave
    // and its preset.
    auto& o = owed[unit];
    o.storeLeave = std::move(leave);
    o.presetBeforeStore = playedPreset;
    o.lostOnLink = lostOnLink;
}

void OwedOnReturn::oweCabinet(const juce::String& unit, int record, int playedPreset)
{
    const std::lock_guard<std::mutex> guard(lock);
    // Any record other than 1 maps to record 0; a later call overwrites the preset noted earlier.
    owed[unit].cabinets[record == 1 ? 1 : 0] = playedPreset;
}

//==================================================================================================
std::optional<int> OwedOnReturn::presetReplayOwed(const juce::String& unit) const
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto entry = owed.find(unit);
    return entry != owed.end() ? entry->second.presetReplay : std::nullopt;
}

std::optional<int> OwedOnReturn::storeLeaveLostOnLink(const juce::String& unit) const
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto entry = owed.find(unit);
    // lostOnLink is answered only while a leave is owed, since it is left stale after the leave is
    // taken.
    if (entry == owed.end() || ! entry->second.storeLeave)
        return std::nullopt;
    return entry->second.lostOnLink;
}

bool OwedOnReturn::isCabinetOwed(const juce::String& unit, int record) const
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto entry = owed.find(unit);
    return entry != owed.end() && entry->second.cabinets[record == 1 ? 1 : 0].has_value();
}

//==================================================================================================
std::optional<int> OwedOnReturn::takePresetReplay(const juce::String& unit, int reportedPreset)
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto entry = owed.find(unit);
    if (entry == owed.end() || ! entry->second.presetReplay)
        return std::nullopt;
    const int slot = *entry->second.presetReplay;
    // The slot is copied and reset, and the entry tidied, before the rule is checked: the item is
    // forgotten whether it is handed over or dropped, and tidy may erase the entry.
    entry->second.presetReplay.reset();
    tidy(entry);
    if (! stillPlays(unit, slot, reportedPreset, "to play " + presetText(slot) + " again"))
        return std::nullopt;
    return slot;
}

std::optional<OwedOnReturn::StoreLeave> OwedOnReturn::takeStoreLeave(const juce::String& unit, int reportedPreset)
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto entry = owed.find(unit);
    if (entry == owed.end() || ! entry->second.storeLeave)
        return std::nullopt;
    // The leave and its preset are moved out before tidy can erase the entry they live in.
    auto leave = std::move(entry->second.storeLeave);
    const int played = entry->second.presetBeforeStore;
    entry->second.storeLeave.reset();
    tidy(entry);
    if (! stillPlays(unit, played, reportedPreset, "what it had before its store (its values and its cabinet)"))
        return std::nullopt;
    return leave;
}

bool OwedOnReturn::takeCabinet(const juce::String& unit, int record, int reportedPreset)
{
    // Normalised the same way as in oweCabinet, so any record other than 1 is record 0.
    const int r = record == 1 ? 1 : 0;
    const std::lock_guard<std::mutex> guard(lock);
    const auto entry = owed.find(unit);
    if (entry == owed.end() || ! entry->second.cabinets[(size_t) r])
        return false;
    const int played = *entry->second.cabinets[(size_t) r];
    entry->second.cabinets[(size_t) r].reset();
    tidy(entry);
    return stillPlays(unit, played, reportedPreset, cabinetText(r));
}
} // namespace zavori
