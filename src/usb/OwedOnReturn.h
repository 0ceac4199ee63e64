#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace zavori
{
/** What each unit is owed when it comes back, by its serial and whichever unit is selected
    meanwhile, and the one rule for when it gets it.

    A unit comes to be owed three things, each noted with the preset it played then (its preset
    row as it reported it, the edit buffer's number or mark while that plays):
    - a preset slot to play again: a manager's batch changed what the slot it plays holds (the
      preset, or the cabinet the preset plays) and the unit was not told to play the slot again
      yet (the batch waits for its end, stopped first, or the program ends). The slot is the
      preset it played;
    - its store's leave: its link was lost with its store open. What the store kept to give back
      (StoreLeave), noted with the preset it played before the store;
    - a channel's cabinet: one sent for it to play (from the computer or the store) that did not
      reach it whole, or that the store's leave could not send yet.

    The rule: a unit is given what it is owed only while it plays what it played when it came to
    be owed it, by the preset row it reports. Once it plays another preset (turned to it by hand,
    or by another program, while it was away), what it was owed is dropped, with a line in the
    log: the slot played again, the store's values or the cabinet would go over that preset. Who
    pays waits for the unit to report its preset.

    Threads: every call takes the lock, so any thread may call anything here: the reader takes
    the slot a unit is owed as the unit opens, the message thread notes what is owed and pays the
    rest (and the slot as the program ends). */
class OwedOnReturn
{
public:
    /** What leaving its store gives back to a unit: its stored values as the store found them
        (-1: a value it never reported), the kind of unit they fit, whether it played in Arcade
        mode, and the channel record the store tried its cabinets on (a two-channel unit's other
        channel, muted in the store, has its mute back among the values). */
    struct StoreLeave
    {
        std::vector<int> savedValues;
        DeviceType savedDeviceType = DeviceType::none;
        bool savedArcadeMode = false;
        int storeChannel = 0;
    };

    /** The preset noted for a unit that had not told which it played. */
    static constexpr int unknownPreset = -1;

    //==============================================================================================
    // What a unit comes to be owed.

    /** The unit plays its preset `slot`, whose slot's memory changed: it is to play the slot
        again. -1 forgets it (the unit was told). One slot a unit. */
    void owePresetReplay(const juce::String& unit, int slot);
    /** The unit was lost in its store on the link the unit state counted `lostOnLink`, having
        played `playedPreset` before the store. */
    void oweStoreLeave(const juce::String& unit, StoreLeave leave, int playedPreset, int lostOnLink);
    /** The current cabinet of the unit's channel record (0, or 1 for a two-channel unit's
        channel B) is to go to it again; it played `playedPreset`. */
    void oweCabinet(const juce::String& unit, int record, int playedPreset);

    //==============================================================================================
    // What is owed, as it stands.

    /** The slot the unit is owed to play again; none when it is owed none. */
    std::optional<int> presetReplayOwed(const juce::String& unit) const;
    /** The link count the unit was lost in its store on, while it is owed the store's leave: the
        unit is back once the count has moved on. */
    std::optional<int> storeLeaveLostOnLink(const juce::String& unit) const;
    bool isCabinetOwed(const juce::String& unit, int record) const;

    //==============================================================================================
    // The rule. Each take hands over what the unit is owed, and forgets it, while
    // `reportedPreset` (the preset row it reports now) is the preset it played when it came to be
    // owed it; otherwise it forgets it with a line in the log and hands over nothing.

    std::optional<int> takePresetReplay(const juce::String& unit, int reportedPreset);
    std::optional<StoreLeave> takeStoreLeave(const juce::String& unit, int reportedPreset);
    bool takeCabinet(const juce::String& unit, int record, int reportedPreset);

private:
    struct Owed
    {
        std::optional<int> presetReplay; // the slot, which is the preset it played
        std::optional<StoreLeave> storeLeave;
        int presetBeforeStore = unknownPreset;
        int lostOnLink = 0;
        std::array<std::optional<int>, 2> cabinets; // the preset played, by channel record
    };

    /** The rule, with the owed entry's lock held: whether the unit still plays `played`; a log
        line for what it was owed (`what`) when it does not. */
    static bool stillPlays(const juce::String& unit, int played, int reportedPreset, const juce::String& what);
    /** Forgets the unit's entry once nothing is left in it; lock held. */
    void tidy(std::map<juce::String, Owed>::iterator entry);

    mutable std::mutex lock;
    std::map<juce::String, Owed> owed;
};
} // namespace zavori
