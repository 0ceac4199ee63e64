/*
 * Keeps the page's current cabinet in step with the unit's cabinet parameters and shows it.
 * updateCurrentCabinet reads the cabinet source (unit cabinet, one of the unit's impulse banks,
 * computer cabinet or computer impulse) and picks the matching entry from the merged browser list,
 * or builds a record from the unit when none matches. For a computer source it switches the unit
 * to the unit's own copy once the unit lists one of the same name. refreshCabinetInfo then sets
 * the header, location icon, buttons, pictures and microphone controls from the session's current
 * cabinet, and loadSelectedCabinet sends a chosen cabinet or impulse to the unit and ends by
 * refreshing both the info and the cabinet menu.
 */
#include "editors/PelkaComponent.h"

#include "services/PageShell.h"
#include "data/DeviceTables.h"
#include "platform/LogWriter.h"
#include "editors/CabinetRecords.h"
#include "editors/SimulationPageParts.h"
#include "widgets/WidgetResources.h"

// The cabinet browser of the page: the current cabinet kept in step with the cabinet
// parameters, its header, pictures and microphones, the cabinet menu, and loading the chosen
// cabinet or user impulse into the unit.
namespace zavori
{
namespace
{
// Shown in the user name label for a unit impulse that has no name.
constexpr const char* impulseNotFound = "Impulse not found!";
} // namespace

//==================================================================================================
void PelkaComponent::updateCurrentCabinet()
{
    // Every lookup below searches this one copy of the merged entries.
    const auto entries = mergedEntries();
    auto findEntry = [&entries](const std::function<bool(const CabinetDescription&)>& matches) {
        return CabinetBrowserParts::findEntry(entries, matches);
    };
    // Both unit branches reselect the list row once the current cabinet has been set.
    auto selectByName = [this] { selectCurrentCabinetInList(-1); };

    const auto source = cabinetSource.asPelka();
    if (source == PelkaCabinetSource::unitCabinet)
    {
        // A unit cabinet is known by the index in the cabinet parameter; the list entry with that
        // location, kind and index is preferred, otherwise a record is built from the unit with
        // the filter's speaker configurations.
        const int i = getParameterValue(PelkaParameter::cabinet);
        if (const auto* entry = findEntry([i](const auto& e) { return e.location == locationUnit && e.isCabinet && e.index == i; }))
        {
            session.setCurrentCabinet(*entry, -1);
        }
        else
        {
            session.setCurrentCabinet(cabinetRecords::unitCabinet(unit, i, filter.getSpeakerConfigs(), {}), -1);
        }
        selectByName();
    }
    else if (const int bank = pelkaUnitImpulseBank(source); bank >= 0)
    {
        // pelkaUnitImpulseBank gives a negative bank for any source that is not a unit impulse
        // bank; for bank b the index is read from wave0 + b (bank 2 reads wave0 + 2), and the
        // entry must be in that same bank.
        const int i = getParameterValue(PelkaParameter::wave0 + bank);
        if (const auto* entry = findEntry([i, bank](const auto& e) {
                return e.location == locationUnit && ! e.isCabinet && e.userBank == bank && e.index == i;
            }))
        {
            session.setCurrentCabinet(*entry, -1);
        }
        else
        {
            session.setCurrentCabinet(cabinetRecords::unitUserImpulse(unit, bank, i), -1);
        }
        selectByName();
    }
    else if (source == PelkaCabinetSource::computerImpulse)
    {
        // A computer user impulse becomes the unit's once the unit lists one of its name.
        auto name = session.getCurrentCabinet(-1).name;
        // The name is compared without its extension: "Room.wav" is looked up as "Room", while a
        // name without a dot is used whole.
        if (name.containsChar('.'))
            name = name.upToLastOccurrenceOf(".", false, false);
        const auto* entry = findEntry([&name](const auto& e) { return e.location == locationUnit && ! e.isCabinet && e.name == name; });
        // Nothing changes until the unit lists a user impulse of that name in a bank from 0 to 3;
        // then the unit is switched to that bank's source and index.
        if (entry == nullptr || ! juce::isPositiveAndBelow(entry->userBank, 4))
            return;
        const auto found = *entry;
        session.setCurrentCabinet(found, -1);
        setParameterValue(PelkaParameter::simuMode, cabinetSourceValue(pelkaUnitImpulseSource(found.userBank)));
        setParameterValue(PelkaParameter::wave0 + found.userBank, found.index);
    }
    else if (source == PelkaCabinetSource::computerCabinet)
    {
        const auto name = session.getCurrentCabinet(-1).name;
        const auto* entry = findEntry([&name](const auto& e) { return e.location == locationUnit && e.isCabinet && e.name == name; });
        if (entry == nullptr)
            return;
        const auto found = *entry;
        session.setCurrentCabinet(found, -1);
        // With cabinetSource set first, the poll later reads simuMode as unitCabinet, finds no
        // change of source and does not run this lookup again.
        cabinetSource = PelkaCabinetSource::unitCabinet;
        setParameterValue(PelkaParameter::simuMode, cabinetSourceValue(PelkaCabinetSource::unitCabinet));
        setParameterValue(PelkaParameter::cabinet, found.index);
    }
}

void PelkaComponent::refreshCabinetInfo()
{
    // The count is of the filter's current results, not of all entries.
    searchLabel->setText(juce::String(filter.getResults().size()) + " available items", juce::dontSendNotification);
    const auto cabinet = session.getCurrentCabinet(-1);

    showCabinetNames(cabinet);
    cabNameLabel->setVisible(true);
    // The front/back view applies only to cabinets, not to user impulses.
    frontBackSwitch->setEnabled(cabinet.isCabinet);

    // The location picks the icon and which of the load and cart buttons shows; an unknown
    // location, or an online impulse, returns before anything below is touched.
    if (cabinet.location == locationComputer)
    {
        loadButton->setVisible(true);
        cartButton->setVisible(false);
        cabIconImage->setImage(loadResourceImage("computer2_neg_png"));
    }
    else if (cabinet.location == locationOnline)
    {
        if (! cabinet.isCabinet)
            return;
        loadButton->setVisible(false);
        cartButton->setVisible(true);
        cabIconImage->setImage(loadResourceImage("charriot_neg_png"));
    }
    else if (cabinet.location == locationUnit)
    {
        loadButton->setVisible(false);
        cartButton->setVisible(false);
        cabIconImage->setImage({});
    }
    else
    {
        return;
    }
    // The view cart button shows only while the session's cart holds something.
    viewCartButton->setVisible(session.getCartSize() > 0);

    if (cabinet.isCabinet)
    {
        // An online cabinet's pictures and microphones are refreshed only once the preview is of
        // this cabinet, since its microphones come with the preview.
        if (cabinet.location != locationOnline || session.getPreviewCabinetName(-1) == cabinet.name)
        {
            refreshCabinetPictures();
            loadCabinetMicrophones();
        }
        // The placement cover stays up while the simulation switch is off.
        micPlacementCover->setVisible(getParameterValue(PelkaParameter::simuOnOff) == 0);
        roomImage->setVisible(false);
        userNameLabel->setVisible(false);
        setMicrophoneControlsVisible(true);
        showCabinetDetails(cabinet);
    }
    else
    {
        // A user impulse has no microphones or placement: those controls hide, the cover stays up,
        // and the label names the impulse or reads impulseNotFound for a nameless unit impulse.
        micPlacementCover->setVisible(true);
        userNameLabel->setVisible(true);
        roomImage->setVisible(true);
        setMicrophoneControlsVisible(false);
        cabMenuImage->setImage(loadResourceImage("tur_user4_png"));
        userNameLabel->setText(cabinet.location == locationUnit && cabinet.name.isEmpty() ? juce::String(impulseNotFound) : cabinet.name,
                               juce::dontSendNotification);
        infoButton->setVisible(false);
    }
}

//==================================================================================================
void PelkaComponent::loadSelectedCabinet(const CabinetDescription& cabinet)
{
    // Writes only when the table holds a different value, so reselecting the current cabinet sends
    // nothing to the unit.
    auto setWhenDiffers = [this](int number, int value) {
        if (getParameterValue(number) != value)
            setParameterValue(number, value);
    };
    // Also sets cabinetSource, so the poll finds no change of source when simuMode comes back from
    // the unit.
    auto setSource = [this, &setWhenDiffers](PelkaCabinetSource source) {
        cabinetSource = source;
        setWhenDiffers(PelkaParameter::simuMode, cabinetSourceValue(source));
    };

    if (cabinet.isCabinet)
    {
        // A store cabinet first loads through the preview download; with none, or a failed load,
        // nothing is sent or refreshed. After a good load neither branch below matches, so only
        // the info and menu refresh.
        if (cabinet.location == locationOnline)
        {
            auto* preview = flows->getPreview();
            if (preview == nullptr)
            {
                programLog.logPrintf("%s: no preview download for store cabinet %s", juce::String(table.className), cabinet.name);
                return;
            }
            if (! preview->load(cabinet))
                return;
        }
        if (cabinet.location == locationComputer)
        {
            // The wait label stays up after the overlay goes, until followUnit finds no preview
            // download thread running.
            PageShell::showWaitOverlay();
            setSource(PelkaCabinetSource::computerCabinet);
            session.sendComputerCabinet(cabinet.name, -1);
            waitLabel->setText("Loading cabinet...", juce::dontSendNotification);
            waitLabel->setVisible(true);
            PageShell::hideWaitOverlay();
        }
        else if (cabinet.location == locationUnit)
        {
            setSource(PelkaCabinetSource::unitCabinet);
            setWhenDiffers(PelkaParameter::cabinet, cabinet.index);
        }
    }
    else
    {
        // Choosing an impulse closes the cabinet details, which only cabinets have.
        infoButton->setToggleState(false, juce::sendNotification);
        setCabinetDetailsVisible(false);
        if (cabinet.location == locationComputer)
        {
            PageShell::showWaitOverlay();
            setSource(PelkaCabinetSource::computerImpulse);
            juce::Thread::sleep(50);
            session.sendUserImpulse(cabinet.userPath, 5, 0, cabinet.userPath.getFileNameWithoutExtension(), -1);
            PageShell::hideWaitOverlay();
        }
        else if (cabinet.location == locationUnit)
        {
            // Only banks 0 to 3 are accepted; any other bank returns without a write or refresh.
            if (! juce::isPositiveAndBelow(cabinet.userBank, 4))
                return;
            setSource(pelkaUnitImpulseSource(cabinet.userBank));
            // The source goes to the unit 50 ms before the bank's index.
            juce::Thread::sleep(50);
            setWhenDiffers(PelkaParameter::wave0 + cabinet.userBank, cabinet.index);
        }
    }
    refreshCabinetInfo();
    refreshCabinetMenu();
}

bool PelkaComponent::loadCabinetMicrophones()
{
    const auto cabinet = session.getCurrentCabinet(-1);
    // Returns false for an impulse or a nameless cabinet, and true once the microphone menu has
    // been refreshed.
    if (! cabinet.isCabinet || cabinet.name.isEmpty())
        return false;

    // A store cabinet's microphones come with its preview.
    if (cabinet.location != locationUnit && cabinet.location != locationComputer)
    {
        refreshMicrophoneMenu(false);
        return true;
    }
    // When cabinetMicrophones yields nothing, channel 0's microphone table and the menu are left
    // as they were.
    const auto microphones = cabinetMicrophones(cabinet, unit);
    if (! microphones)
        return false;
    session.setMicrophoneTable(0, *microphones);
    refreshMicrophoneMenu(false);
    return true;
}
} // namespace zavori
