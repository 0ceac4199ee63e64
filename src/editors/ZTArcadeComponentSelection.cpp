/*
 * Saves and loads presets for both channels and sets a channel's cabinet. Saving checks where the
 * current cabinet lives before running the save dialog on the unit's preset slot. Loading gives
 * DualPresetChoice a local host that finds, loads and shows each channel's cabinet. Choosing a
 * cabinet wraps around the ends of the combined list, stores the entry in the session and loads it
 * according to its location.
 */
#include "editors/ZTArcadeComponent.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "services/PageShell.h"
#include "editors/ArcadeConversion.h"
#include "editors/CabinetRecords.h"
#include "editors/DualPresetChoice.h"
#include "editors/PresetSaveDialog.h"
#include "platform/LogWriter.h"

// The preset block (save, convert, the preset menu and the files it loads) and the choice of a
// channel's cabinet.
namespace zavori
{
namespace
{
namespace P = ZTParameter;
constexpr auto unitPresets = UnitFamily::presetNumbersOf(true);
} // namespace

//==================================================================================================
// The preset block.

void ZTArcadeComponent::savePreset()
{
    // Only the current channel's cabinet is tested: it must be one the unit holds.
    const auto cabinet = session.getCurrentCabinet(-1);
    // Refusals and the save dialog go through the flows of the unit's current channel.
    auto& flows = *channel(unit.getCurrentChannel()).flows;
    if (cabinet.location == locationComputer)
    {
        flows.refuseSave();
        return;
    }
    if (cabinet.location == locationOnline)
    {
        flows.getDialogs().runMessage(unownedCabinetSaveRefusal());
        return;
    }
    // A cabinet in any other location stops the save with no message.
    if (cabinet.location != locationUnit)
        return;

    // The unit's current preset, or the one its edited copy comes from.
    const int current = unit.getParameterEntry(P::setupPreset, 0).value;
    // If the unit reports the edit-buffer mark, the slot comes from setupPresetSource, so the save
    // targets the preset the edits came from; otherwise the current preset number is used as it
    // is.
    const int slot = current == unitPresets.editBufferMark ? unit.getParameterEntry(P::setupPresetSource, 0).value : current;
    const PresetSaveDialog dialog { unitPresets, P::setupPreset };
    if (dialog.run(*this, flows.getDialogs(), unit, session, slot))
        rebuildPresetMenu();
}

void ZTArcadeComponent::convertToSimulation()
{
    // Conversion always runs through channel 0's flows.
    channel(0).flows->getConversion().convertToSimulation();
}

bool ZTArcadeComponent::handleParameterButton(juce::Button* button)
{
    const auto property = button->getProperties()["NumParam"];
    // A button without a "NumParam" property is not a parameter button, so false reports the click
    // as unhandled.
    if (property.isVoid())
        return false;
    // 7, the cabinet source, is the cabinet choice's to set.
    const int number = (int) property;
    // The simuMode button still returns true: its click counts as handled even though nothing is
    // sent.
    if (number != P::simuMode)
        setArcadeParameter(number, button->getToggleState() ? 1 : 0, -1);
    return true;
}

void ZTArcadeComponent::handlePresetChoice()
{
    if (const auto file = presetMenu.takeChoice(*presetComboBox))
        loadPresetFile(*file);
}

void ZTArcadeComponent::loadPresetFile(const juce::File& file)
{
    // The page's side of a preset's channels: each channel's own list position, cabinet and
    // dialogs.
    struct Side : DualPresetChoice::Host
    {
        explicit Side(ZTArcadeComponent& p) : page(p) {}
        void presetCabinetFound(int c) override
        {
            // Positions come from the filter's current results; a name that is not found (-1)
            // leaves the loaded index unchanged.
            const int k = cabinetRecords::positionByName(page.filter.getResults(), page.session.getCurrentCabinet(c).name);
            if (k >= 0)
                page.channel(c).loadedCabinetIndex = k;
        }
        void loadPresetCabinet(int c) override
        {
            page.loadCabinet(page.session.getCurrentCabinet(c), c);
            page.rebuildCabinetMenu(c);
        }
        EditorDialogs& getPresetDialogs(int c) override { return page.channel(c).flows->getDialogs(); }
        ZTArcadeComponent& page;
    } side(*this);

    DualPresetChoice::Options options;
    options.pageName = "ZTArcadeComponent";
    options.missingImpulseEnding = ", which is not on your Corvane device nor on your computer user IR folder. A default "
                                   "Quorle cabinet has been loaded instead.\n";
    options.previewsStoreCabinets = true;
    // Only a loaded outcome rebuilds the preset menu.
    if (DualPresetChoice(*this, side, services, filter, options).choose(*presetComboBox, file)
        == DualPresetChoice::Outcome::loaded)
        rebuildPresetMenu();
}

//==================================================================================================
// The cabinets.

void ZTArcadeComponent::selectCabinet(int index, int c)
{
    auto& ch = channel(c);
    const auto list = combinedCabinetList();
    const int n = list.size();
    // An empty list returns before any channel state changes.
    if (n == 0)
        return;
    // One step along the list, also across its ends, turns the open fly case one row.
    const int d = ch.loadedCabinetIndex - index;
    // With n = 5, going from 0 to 4 gives d = -4 = 1 - n, which counts as one step back across the
    // start, just like going from 3 to 2 (d = 1).
    if (d == 1 || d == 1 - n)
        scrollCabinetList(1, c);
    else if (d == -1 || d == n - 1)
        scrollCabinetList(-1, c);

    // Past the end wraps to the first entry and below zero to the last; the combo box is set
    // without notification, so its listeners do not fire.
    if (index >= n)
    {
        ch.cabComboBox->selectItemId(1, juce::dontSendNotification);
        index = 0;
    }
    else if (index < 0)
    {
        ch.cabComboBox->selectItemId(n, juce::dontSendNotification);
        index = n - 1;
    }
    ch.loadedCabinetIndex = index;
    const auto entry = list[index];
    session.setCurrentCabinet(entry, c);
    loadCabinet(entry, c);
    fillFlyCase(ArcadeFlyCase::cabinetList, c);
}

void ZTArcadeComponent::loadCabinet(const CabinetDescription& cabinet, int c)
{
    auto& ch = channel(c);
    if (! cabinet.isCabinet)
        return;
    // simuMode is sent to the unit only when its value differs from the wanted source.
    auto setSource = [this, &ch, c](ZTCabinetSource source) {
        ch.cabinetSource = source;
        if (getParameterValue(P::simuMode, c) != cabinetSourceValue(source))
            unit.setParameter(P::simuMode, cabinetSourceValue(source), c);
    };

    if (cabinet.location == locationUnit)
    {
        setSource(ZTCabinetSource::unitCabinet);
        // The cabinet parameter is likewise sent only on a change.
        if (cabinet.index != getParameterValue(P::cabinet, c))
            setArcadeParameter(P::cabinet, cabinet.index, c);
    }
    else if (cabinet.location == locationComputer)
    {
        // The overlay is hidden again after the send, but the channel's wait label stays up.
        PageShell::showWaitOverlay();
        setSource(ZTCabinetSource::computerCabinet);
        session.sendComputerCabinet(cabinet.name, c);
        static_cast<FlowPage&>(ch).showWaitLabel("Loading cabinet...");
        PageShell::hideWaitOverlay();
    }
    else if (cabinet.location == locationOnline)
    {
        auto* preview = ch.flows->getPreview();
        // A store cabinet with no preview, or whose preview load fails, returns before the
        // location controls and menu are updated.
        if (preview == nullptr)
        {
            programLog.logPrintf("ZTArcadeComponent: no preview download for store cabinet %s", cabinet.name);
            return;
        }
        if (! preview->load(cabinet))
            return;
    }
    updateCabinetLocationControls(c);
    rebuildCabinetMenu(c);
}
} // namespace zavori
