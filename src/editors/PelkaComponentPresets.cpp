/*
 * Reacts to the power amp model being shown and plays a preset file, then matches the preset's
 * cabinet against the browser's entries. loadPresetFile hands the file to playPresetFile and reads
 * the session's loaded preset. When that preset's values[8] is zero it looks the cabinet name up
 * among the cabinet entries, makes the entry current, and warns when the cabinet is only on the
 * computer or within reach of neither the unit nor the computer. Arcade mode and the preset menu
 * follow whenever the file was played.
 */
#include "editors/PelkaComponent.h"

#include "editors/CabinetRecords.h"
#include "editors/PresetFileChoice.h"
#include "platform/LogWriter.h"

// The page's menus: the microphone, the power amp's covers, and the preset file played.
namespace zavori
{
void PelkaComponent::powerAmpModelShown(int model)
{
    // The presence cover follows the model only while the power amp is on; with the amp off the
    // cover is hidden.
    if (getParameterValue(PelkaParameter::pwAmpOnOff) > 0)
        updatePresenceCovers(model);
    else
        presenceCover->setVisible(false);
}

void PelkaComponent::loadPresetFile(const juce::File& file)
{
    // A missing file, or one playPresetFile rejects, leaves the page unchanged.
    if (! file.existsAsFile())
        return;
    if (! playPresetFile(services, file, "PelkaComponent", this))
        return;

    const auto loaded = session.getLoadedPreset();
    if (loaded.values[8] == 0)
    {
        const auto entries = filter.getAllEntries();
        // Only the first getCabinetCount entries are searched, bounded by the list's size should
        // the count be larger.
        const int cabinets = juce::jmin(filter.getCabinetCount(), entries.size());
        int location = -1;
        for (int i = 0; i < cabinets; ++i)
        {
            const auto& entry = entries.getReference(i);
            // The first cabinet entry whose name equals the preset's is taken; location stays -1
            // when none matches.
            if (! entry.isCabinet || entry.name != loaded.cabinetName)
                continue;
            location = entry.location;

            session.setCurrentCabinet(entry, -1);
            // selectedCabinetIndex moves only when the name is among the current filter results.
            if (const int k = cabinetRecords::positionByName(filter.getResults(), entry.name); k >= 0)
                selectedCabinetIndex = k;
            // A cabinet only on the computer is sent for the unit to play, not stored.
            if (entry.location == locationComputer)
            {
                showMessage({ "Warning", "Warning",
                              "This preset contains the " + loaded.cabinetName
                                  + " cabinet, which is currently not loaded in your Corvane " + unit.getDeviceName()
                                  + ". This cabinet has been loaded in Preview mode. Click the transfer icon at the top of "
                                    "the room to transfer it into your Corvane device.",
                              juce::Justification::horizontallyJustified });
                juce::Thread::sleep(10);
                // loadSelectedCabinet switches the source to computerCabinet and sends the cabinet
                // to the unit.
                loadSelectedCabinet(session.getCurrentCabinet(-1));
                refreshCabinetMenu();
            }
            break;
        }
        // A cabinet that is neither in the unit nor on the computer cannot play: say so rather
        // than let the preset sound wrong without a word.
        const bool listsReady = filter.passState.load() == FilterThread::passEnded && filter.unitCabinetsReceived.load();
        if (listsReady && loaded.cabinetName.isNotEmpty() && location != locationUnit && location != locationComputer)
            showMessage({ "Warning", "Warning",
                          "This preset contains the " + loaded.cabinetName + " cabinet, which is neither in your Corvane "
                              + unit.getDeviceName() + " nor on your computer. The preset plays with another cabinet "
                              "until this one is loaded into your Corvane device."
                              + (location == locationOnline ? juce::String(" It is available in La Marketta.") : juce::String()),
                          juce::Justification::horizontallyJustified });
    }

    // Runs whether or not the cabinet was found.
    unit.setArcadeMode(loaded.arcade);
    refreshPresetMenu();
}
} // namespace zavori
