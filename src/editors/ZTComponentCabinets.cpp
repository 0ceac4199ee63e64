/*
 * Keeps each channel's current cabinet record in the session in step with its cabinet parameters,
 * and builds the cabinet browser's header from the shown channel's record. updateCurrentCabinet
 * looks the channel's cabinet or impulse up in the merged entry list and stores the match with
 * session.setCurrentCabinet. refreshCabinetInfo, showCabinetSourceControls and
 * loadCabinetMicrophones then read that record to choose which controls show. loadSelectedCabinet
 * goes the other way: it writes the source and index for a chosen entry, sends a computer file, or
 * hands a store cabinet to the preview, then runs the same refreshes. The online location filter
 * button follows the account's sign-in state and the store thread's state.
 */
#include "editors/ZTComponent.h"

#include "services/PageShell.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "data/DeviceTables.h"
#include "editors/CabinetRecords.h"
#include "editors/SimulationPageParts.h"
#include "platform/LogWriter.h"
#include "widgets/WidgetResources.h"

// The cabinet browser of the shown channel: each channel's current cabinet kept in step with its
// cabinet parameters, the header, pictures and microphones of the shown channel's cabinet, the
// cabinet menu, loading the chosen cabinet or user impulse on a channel, and the account's
// state in the browser.
namespace zavori
{
namespace
{
namespace P = ZTParameter;
using Source = ZTCabinetSource;

// Shown in the cabinet combo box, and for unit impulses in the user label, when the record has no
// name.
constexpr const char* impulseNotFound = "Impulse not found!";

// Sources that play a speaker cabinet with microphones. These, and the impulse sources below,
// decide which controls showCabinetSourceControls shows.
bool isCabinetSource(ZTCabinetSource source)
{
    return source == Source::unitCabinet || source == Source::computerCabinet || source == Source::preview;
}

bool isImpulseSource(ZTCabinetSource source)
{
    return source == Source::unitImpulse || source == Source::computerImpulse;
}
} // namespace

//==================================================================================================
ZTCabinetSource ZTComponent::channelCabinetSource(int channel)
{
    // Reads the channel's simuMode, where -1 means the shown channel, and converts it to a source.
    return ztCabinetSourceFromValue(getChannelParameterValue(P::simuMode, channel));
}

// Unit sources are matched by index in the merged entries. Computer sources are matched by name,
// and once the unit lists the same name, the channel is switched to the unit source so that later
// updates follow the index.
void ZTComponent::updateCurrentCabinet(int channel)
{
    const int c = channel == -1 ? currentChannel() : channel;
    const auto entries = mergedEntries();
    auto findEntry = [&entries](const std::function<bool(const CabinetDescription&)>& matches) {
        return CabinetBrowserParts::findEntry(entries, matches);
    };
    // Selects channel c's record in the browser list.
    auto selectByName = [this, c] { selectCurrentCabinetInList(c); };

    switch (channelCabinetSource(c))
    {
        case Source::unitCabinet:
        {
            // The P::cabinet parameter holds the unit cabinet index that entries are matched on.
            const int i = getChannelParameterValue(P::cabinet, c);
            if (const auto* entry
                = findEntry([i](const auto& e) { return e.location == locationUnit && e.isCabinet && e.index == i; }))
            {
                session.setCurrentCabinet(*entry, c);
                selectByName();
                break;
            }
            // Before the lists are merged: the unit's own entry of that slot. A slot the unit
            // never listed names nothing.
            session.setCurrentCabinet(cabinetRecords::unitCabinet(unit, i, filter.getSpeakerConfigs(), {}), c);
            break;
        }

        case Source::unitImpulse:
        {
            // Unit impulses are matched on the P::wave parameter.
            const int i = getChannelParameterValue(P::wave, c);
            if (const auto* entry
                = findEntry([i](const auto& e) { return e.location == locationUnit && ! e.isCabinet && e.index == i; }))
            {
                session.setCurrentCabinet(*entry, c);
            }
            else
            {
                // The unit has one bank of user impulses.
                session.setCurrentCabinet(cabinetRecords::unitUserImpulse(unit, 0, i), c);
            }
            selectByName();
            break;
        }

        case Source::computerCabinet:
        {
            // Once the unit lists a cabinet of the sent file's name, the channel plays it from there.
            const auto name = session.getCurrentCabinet(c).name;
            if (const auto* entry
                = findEntry([&name](const auto& e) { return e.location == locationUnit && e.isCabinet && e.name == name; }))
            {
                const auto found = *entry;
                session.setCurrentCabinet(found, c);
                // Source and index are rewritten, so the unitCabinet case handles this channel
                // from now on.
                setChannelParameter(P::simuMode, cabinetSourceValue(Source::unitCabinet), c);
                setChannelParameter(P::cabinet, found.index, c);
            }
            break;
        }

        case Source::computerImpulse:
        {
            auto name = session.getCurrentCabinet(c).name;
            // The name is compared without its last extension, so "Room.wav" becomes "Room".
            if (name.containsChar('.'))
                name = name.upToLastOccurrenceOf(".", false, false);
            // The loop does not stop at the first match, so the last matching entry wins.
            for (const auto& entry : entries)
                if (entry.location == locationUnit && ! entry.isCabinet && entry.name == name)
                {
                    session.setCurrentCabinet(entry, c);
                    setChannelParameter(P::simuMode, cabinetSourceValue(Source::unitImpulse), c);
                    setChannelParameter(P::wave, entry.index, c);
                }
            break;
        }

        default:
            // Nothing to follow (off, linked, a store cabinet). A source the unit has not reported
            // yet reads as off (the writer's stand-in, 0): the channel's record (a computer
            // cabinet on preview, say) stays for that report.
            break;
    }
}

void ZTComponent::refreshCabinetInfo()
{
    // The label counts the current filter results.
    searchLabel->setText(juce::String(filter.getResults().size()) + " available items", juce::dontSendNotification);
    const auto cabinet = session.getCurrentCabinet(-1);
    const auto source = channelCabinetSource(-1);
    showCabinetSourceControls(source);

    // The store icon and its help button show while either channel plays a store cabinet,
    // whichever channel is shown. Every exit path below calls this.
    auto showPreviewIcon = [this] {
        const bool online = onlineCabinetOnChannel[0] || onlineCabinetOnChannel[1];
        previewCabinetIcon->setVisible(online);
        previewHelpButton->setVisible(online);
    };
    if (isOffOrLinked(source))
    {
        showPreviewIcon();
        return;
    }
    // An empty name means the record did not resolve, so the action buttons are hidden.
    if (cabinet.name.isEmpty())
    {
        for (auto* b : { favouriteButton, loadButton, cartButton, viewCartButton })
            b->setVisible(false);
        cabComboBox->setText(impulseNotFound, juce::dontSendNotification);
        if (! cabinet.isCabinet && cabinet.location == locationUnit)
            userNameLabel->setText(impulseNotFound, juce::dontSendNotification);
        showPreviewIcon();
        return;
    }

    favouriteButton->setVisible(true);
    showCabinetNames(cabinet);
    frontBackSwitch->setEnabled(cabinet.isCabinet);

    const auto ch = (size_t) currentChannel();
    const bool online = cabinet.location == locationOnline;
    // Locations outside the range from unit to online, and store impulses, show only their names.
    if (cabinet.location < locationUnit || cabinet.location > locationOnline || (online && ! cabinet.isCabinet))
    {
        showPreviewIcon();
        return;
    }
    loadButton->setVisible(cabinet.location == locationComputer);
    cartButton->setVisible(online);
    // This flag is set only here and only for the shown channel.
    onlineCabinetOnChannel[ch] = online;
    previewCabinetIcon->setImage(online ? markettaIconOn : markettaIconOff);
    viewCartButton->setVisible(session.getCartSize() > 0);

    if (cabinet.isCabinet)
    {
        refreshCabinetPictures();
        roomImage->setVisible(false);
        userNameLabel->setVisible(false);
        setMicrophoneControlsVisible(true);
        // A store cabinet removes the column cover, and any other cabinet removes the mic
        // placement cover.
        if (online)
            cabinetColumnCover->setVisible(false);
        else
            micPlacementCover->setVisible(false);
        showCabinetDetails(cabinet);
    }
    else
    {
        userNameLabel->setVisible(true);
        roomImage->setVisible(true);
        userNameLabel->setText(cabinet.name, juce::dontSendNotification);
        // Impulses show the user image in the menu and cover the microphone placement.
        cabMenuImage->setImage(loadResourceImage("tur_user4_png"));
        setMicrophoneControlsVisible(false);
        micPlacementCover->setVisible(true);
        infoButton->setVisible(false);
    }
    showPreviewIcon();
}

void ZTComponent::showCabinetSourceControls(ZTCabinetSource source)
{
    // The column cover also shows while speaker simulation is off.
    cabinetColumnCover->setVisible(isOffOrLinked(source) || getChannelParameterValue(P::simuOnOff, -1) == 0);
    auto& shownStrip = strip(showingChannelB ? 1 : 0);
    const std::initializer_list<juce::Component*> cabinetControls {
        cabNameLabel, cabTypeAndSizeLabel, favouriteButton, cabMenuImage, cabComboBox, arrowButtons[2], arrowButtons[3]
    };
    const std::initializer_list<juce::Component*> microphoneControls { infoButton, micMenuImage, micComboBox,
                                                                       arrowButtons[4], arrowButtons[5] };
    if (isCabinetSource(source))
    {
        for (auto* c : cabinetControls)
            c->setVisible(true);
        for (auto* c : microphoneControls)
            c->setVisible(true);
        micPositioner->setVisible(true);
        micPositioner->setCabinetShown(true);
        micPlacementCover->setVisible(false);
        shownStrip.microphoneLabel->setVisible(true);
        userNameLabel->setVisible(false);
    }
    else if (isImpulseSource(source))
    {
        for (auto* c : cabinetControls)
            c->setVisible(true);
        for (auto* c : microphoneControls)
            c->setVisible(false);
        micPositioner->setVisible(false);
        micPlacementCover->setVisible(true);
        setCabinetDetailsVisible(false);
        shownStrip.microphoneLabel->setVisible(false);
        userNameLabel->setVisible(true);
    }
    else
    {
        for (auto* c : cabinetControls)
            c->setVisible(false);
        for (auto* c : microphoneControls)
            c->setVisible(false);
        micPositioner->setCabinetShown(false);
        for (auto* c :
             std::initializer_list<juce::Component*> { loadButton, cartButton, viewCartButton, micPlacementCover })
            c->setVisible(false);
        setCabinetDetailsVisible(false);
        // The strip reads "Link" only for channel B when it is linked, and "Off" otherwise.
        shownStrip.cabinetLabel->setText(showingChannelB && source == Source::linked ? "Link" : "Off",
                                         juce::dontSendNotification);
        shownStrip.microphoneLabel->setVisible(false);
        userNameLabel->setVisible(false);
    }
    const bool noCabinet = ! isCabinetSource(source) && ! isImpulseSource(source);
    const bool linkShown = showingChannelB && source == Source::linked;
    // The plate shows whenever neither a cabinet nor an impulse plays, with the link image only
    // for linked B.
    channelStatePlate->setImage(loadResourceImage(linkShown ? "channel_link_plate_png" : "channel_off_plate_png"));
    channelStatePlate->setVisible(noCabinet);
}

// Only named cabinets have microphones. When cabinetMicrophones yields none, a store cabinet still
// refreshes the menu and any other cabinet stops here.
void ZTComponent::loadCabinetMicrophones(int channel)
{
    const int c = channel == -1 ? currentChannel() : channel;
    const auto cabinet = session.getCurrentCabinet(c);
    if (! cabinet.isCabinet || cabinet.name.isEmpty())
        return;

    // A store cabinet's microphones come with the preview the unit keeps for the channel.
    if (const auto microphones = cabinetMicrophones(cabinet, unit))
        session.setMicrophoneTable(c, *microphones);
    else if (cabinet.location != locationOnline)
        return;
    // The microphone menu shows only the shown channel, so other channels update only the
    // session's table.
    if (c == currentChannel())
        refreshMicrophoneMenu();
}

//==================================================================================================
void ZTComponent::loadSelectedCabinet(const CabinetDescription& cabinet, int channel)
{
    const int c = channel == -1 ? currentChannel() : channel;
    const bool shown = c == currentChannel();
    // cabinetSource tracks the shown channel only. simuMode is written only when it differs, so
    // reloading the same source sends nothing.
    auto setSource = [this, c, shown](ZTCabinetSource source) {
        if (shown)
            cabinetSource = source;
        if (channelCabinetSource(c) != source)
            setChannelParameter(P::simuMode, cabinetSourceValue(source), c);
    };
    // Writes a parameter only when its value changes.
    auto setWhenDiffers = [this, c](int number, int value) {
        if (getChannelParameterValue(number, c) != value)
            setChannelParameter(number, value, c);
    };

    if (cabinet.isCabinet)
    {
        if (cabinet.location == locationOnline)
        {
            auto* preview = flows->getPreview();
            // Without a preview, or when loading fails, the function returns before the refreshes.
            if (preview == nullptr)
            {
                programLog.logPrintf("ZTComponent: no preview of store cabinet %s on channel %d", cabinet.name, c);
                return;
            }
            if (! preview->load(cabinet, c, shown))
                return;
        }
        else if (cabinet.location == locationComputer)
        {
            // The wait overlay covers only the send. The wait label stays visible afterwards.
            PageShell::showWaitOverlay();
            setSource(Source::computerCabinet);
            session.sendComputerCabinet(cabinet.name, c);
            waitLabel->setText("Loading cabinet...", juce::dontSendNotification);
            waitLabel->setVisible(true);
            PageShell::hideWaitOverlay();
        }
        else if (cabinet.location == locationUnit)
        {
            setSource(Source::unitCabinet);
            setWhenDiffers(P::cabinet, cabinet.index);
        }
    }
    else
    {
        // Loading an impulse switches the info toggle off with a notification, so its own handler
        // also runs.
        infoButton->setToggleState(false, juce::sendNotification);
        if (cabinet.location == locationComputer)
        {
            PageShell::showWaitOverlay();
            setSource(Source::computerImpulse);
            // There is a 50 ms pause between writing the source and sending the impulse or its
            // index.
            juce::Thread::sleep(50);
            session.sendUserImpulse(cabinet.userPath, 5, 0, cabinet.userPath.getFileNameWithoutExtension(), c);
            PageShell::hideWaitOverlay();
        }
        else if (cabinet.location == locationUnit)
        {
            setSource(Source::unitImpulse);
            juce::Thread::sleep(50);
            setWhenDiffers(P::wave, cabinet.index);
        }
    }
    // The miking button takes cabinetSource, which changes only when the shown channel was loaded.
    mikingOnOffButton->setValue(cabinetSource.value(), juce::dontSendNotification);
    refreshCabinetInfo();
    loadCabinetMicrophones(-1);
    refreshCabinetMenu();
}

//==================================================================================================
void ZTComponent::updateOnlineLocationButton()
{
    // The online location filter has three states: waiting for the store thread, available, or
    // unavailable when no account is signed in.
    auto& online = *locationFilterButtons[2];
    auto* store = session.getStoreInformationThread();
    // While the store thread still runs, the button is disabled and unchecked even though an
    // account is signed in.
    if (session.isAccountLoggedIn() && store != nullptr && store->getRunState() == InternetInfosThread::RunState::started)
    {
        online.setEnabled(false);
        online.setTooltip("Online cabinets not yet available. Please wait");
        online.setToggleState(false, juce::dontSendNotification);
    }
    else if (session.isAccountLoggedIn())
    {
        online.setEnabled(true);
        online.setTooltip({});
        // Once available, the button takes back the filter's stored online state.
        online.setToggleState(filter.getLocationFilter(locationOnline), juce::dontSendNotification);
    }
    else
    {
        online.setEnabled(false);
        online.setTooltip("Online cabinets unavailable");
        online.setToggleState(false, juce::dontSendNotification);
    }
}

void ZTComponent::handleLoginResult()
{
    if (flows != nullptr)
        flows->showSignInResult();
    // Signed in with the store information complete: the finished actions must not run again on
    // the thread's next start. The thread empties its queue under its own lock.
    if (session.isAccountOnline() && session.isAccountLoggedIn())
        if (auto* store = session.getStoreInformationThread(); store != nullptr && store->getRunState() == InternetInfosThread::RunState::ended)
            store->clearActions();
    // The button is updated after any action queue has been cleared.
    updateOnlineLocationButton();
}
} // namespace zavori
