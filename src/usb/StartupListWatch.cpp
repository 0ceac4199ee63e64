#include "usb/StartupListWatch.h"

#include "platform/LogWriter.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitState.h"

namespace zavori
{
void StartupListWatch::reportDecoded(const std::uint8_t* report, juce::int64 now)
{
    if (report[0] == UnitMessage::identity && unitModeFromReport(report[1]) == UnitMode::normal && unit.unitMode.load() == UnitMode::normal)
    {
        watching = true;
        lastProgress = now;
        requestsMade = 0;
    }
    else if (watching && report[0] != UnitMessage::statusValues) // the meters come unasked: no answer
        lastProgress = now;
}

std::vector<StartupListWatch::Message> StartupListWatch::missing() const
{
    std::vector<Message> requests;
    const int lists = 1 + unit.cabinetLists.userImpulseBankCount();
    for (int list = 0; list < lists; ++list)
        if (! unit.cabinetLists.isListCommitted(list))
        {
            requests.push_back({ UnitCommand::askList, UnitList::all });
            break;
        }
    if (! unit.presetNamesComplete.load())
        requests.push_back({ UnitCommand::askPresetNames });
    // The unit's page waits for the preset it plays and its mode (the values of the preset,
    // the unit-wide rows).
    if (! unit.isPlayingModeKnown())
    {
        // A unit owed a slot to play again is asked for its values once its preset row, among
        // the unit-wide values, has said whether it is told to play the slot first.
        if (! unit.owedOnReturn.presetReplayOwed(unit.getUnitSerial()).has_value())
            requests.push_back({ UnitCommand::askPresetValues });
        requests.push_back({ UnitCommand::askUnitWideValues });
    }
    return requests;
}

std::vector<StartupListWatch::Message> StartupListWatch::overdueRequests(juce::int64 now)
{
    if (! watching)
        return {};
    auto requests = missing();
    if (requests.empty())
    {
        watching = false;
        return {};
    }
    const auto silentMs = now - lastProgress;
    if (silentMs < stallLimitMs)
        return {};

    juce::StringArray asked;
    for (const auto& m : requests)
        asked.add("[" + juce::String(m[0]) + (m.size() > 1 ? ", " + juce::String(m[1]) : juce::String()) + "]");
    if (requestsMade >= maxRequestsAgain)
    {
        programLog.logPrintf("USB unit %s: no answer to %s after asking %i times; waiting", unit.getUnitSerial(),
                             asked.joinIntoString(" "), requestsMade + 1);
        watching = false;
        return {};
    }
    ++requestsMade;
    lastProgress = now;
    programLog.logPrintf("USB unit %s: nothing of its answer for %i ms, a report was lost; asking again for %s",
                         unit.getUnitSerial(), static_cast<int>(silentMs), asked.joinIntoString(" "));
    return requests;
}
} // namespace zavori
