/*
 * Connects the editor pages' session and services to the controller. The session passes most calls
 * straight to the controller's settings, preset files, cabinet list and store address. The
 * services object owns the unit view, preset sender, session, messages and save service. Because
 * members are built in declaration order, the preset sender exists before the session that takes
 * it. install() publishes the services globally, and the destructor withdraws them only if they
 * are still the ones installed.
 */
#include "services/ControllerEditorServices.h"

#include "controller/ControllerGlobals.h"
#include "controller/MainTraitement.h"
#include "web/FilterThread.h"
#include "web/StoreSession.h"

namespace zavori
{
// The base session runs over the program-wide filter thread. The senders and the store-information
// thread are the controller's own, so the pages share them with the rest of the program.
ControllerEditorSession::ControllerEditorSession(MainTraitement& c, PresetSender& presetSender)
    : SenderEditorSession(globalFilterThread()), controller(c)
{
    setPresetSender(&presetSender);
    setCabinetSender(&c.getCabinetSender());
    setStoreInformationThread(&c.getInternetInfosThread());
}

juce::File ControllerEditorSession::getPresetFolder() const
{
    return controller.getSettings().presetFolder;
}

juce::File ControllerEditorSession::getCurrentPresetFile() const
{
    return controller.getSettings().lastPresetFile;
}

void ControllerEditorSession::setCurrentPresetFile(const juce::File& file)
{
    controller.getSettings().lastPresetFile = file;
}

bool ControllerEditorSession::takePresetSaved()
{
    // exchange reads and clears the flag in one step, so each save the save service flags through
    // setPresetListChanged is reported once, and the next call returns false until another save.
    return controller.getPresetBackup().presetMenuRefresh.exchange(false);
}

juce::File ControllerEditorSession::getLastPresetFolder() const
{
    return controller.getSettings().lastPresetFolder;
}

void ControllerEditorSession::setLastPresetFolder(const juce::File& folder)
{
    controller.getSettings().lastPresetFolder = folder;
}

bool ControllerEditorSession::chooseFolder(int which)
{
    // A failed or cancelled choice returns false before anything else happens.
    if (! controller.getSettings().chooseFolder(which))
        return false;
    // The settings forget a current preset file outside a new preset folder themselves.
    return true;
}

juce::File ControllerEditorSession::getUserImpulseFolder() const
{
    return controller.getSettings().userImpulseFolder;
}

bool ControllerEditorSession::writePresetFile(const juce::File& file)
{
    return controller.getPresetFiles().writeEditorPresetFile(file);
}

CabinetDescription ControllerEditorSession::getCurrentCabinet(int channel) const
{
    return controller.getCurrentCabinet(channel);
}

void ControllerEditorSession::setCurrentCabinet(const CabinetDescription& cabinet, int channel)
{
    controller.setCurrentCabinet(cabinet, channel);
}

bool ControllerEditorSession::getCabinetRecord(int listIndex, CabinetListEntry& record) const
{
    // Looks the index up in the cabinet-list thread's current cabinets; false means no record was
    // filled.
    return recordAt(controller.getTsrListThread().getCabinets(), listIndex, record);
}

bool ControllerEditorSession::findCabinetRecord(const juce::String& name, CabinetListEntry& record) const
{
    // The lookup goes through the same cabinet list as getCabinetRecord, matched by name instead
    // of by position.
    return lastRecordNamed(controller.getTsrListThread().getCabinets(), name, record);
}

juce::File ControllerEditorSession::getCabinetsFolder() const
{
    // The folder of the cabinet generation in use, where the cabinet list finds the account's
    // files: a cabinet the list shows is read from there when it goes into the unit.
    return controller.getCabinetFolder();
}

juce::URL ControllerEditorSession::getPreviewUrl(const juce::String& cabinetName) const
{
    return controller.getStoreAddress().getPreviewCabinetUrl(cabinetName);
}

bool ControllerEditorSession::isAccountOnline() const
{
    // Reads the atomic flag left by the last sign-in check; it does not contact the store itself.
    return isOnline.load();
}

bool ControllerEditorSession::isAccountLoggedIn() const
{
    return isLoggedIn.load();
}

bool ControllerEditorSession::checkInternetConnection()
{
    const int result = controller.verifySignedInAccount();
    // A wrong login still means the store answered, so it counts as connected. Any other result
    // returns false.
    return result == storeSignedIn || result == storeWrongLogin;
}

juce::URL ControllerEditorSession::getVoteUrl(int vote, int storeId) const
{
    // A fresh store session is built on each call from the current login, so the URL follows the
    // account signed in at that moment. For example, vote 4 on store id 17 gives the "vote"
    // request with val=4 and id=17.
    StoreSession store { controller.getStoreAddress(), controller.getProgramVersion().text, accountLogin.get(),
                         accountPasswordRsa.get() };
    return store.accountRequest("vote").withParameter("val", juce::String(vote)).withParameter("id", juce::String(storeId));
}

bool ControllerEditorSession::getShowConvertPreset() const
{
    return controller.getSettings().showConvertPreset;
}

void ControllerEditorSession::setShowConvertPreset(bool show)
{
    controller.getSettings().showConvertPreset = show;
    // Saved at once so the choice outlasts the program, unlike the preset-file setters, which only
    // change the settings in memory.
    controller.getSettings().saveConfig();
}

bool ControllerEditorSession::isMarkettaWelcomeDue() const
{
    // Due only once per run and only while the setting allows it. setMarkettaWelcomeShown ends it
    // for this run, and neverShowMarkettaWelcome ends it for good.
    return ! controller.markettaWelcomeShown && controller.getSettings().showWelcomeMarketta;
}

void ControllerEditorSession::setMarkettaWelcomeShown()
{
    controller.markettaWelcomeShown = true;
}

void ControllerEditorSession::neverShowMarkettaWelcome()
{
    controller.getSettings().showWelcomeMarketta = false;
    controller.getSettings().saveConfig();
}

//==================================================================================================
ControllerEditorServices::ControllerEditorServices(MainTraitement& c)
    : unit(c.getUnitState()), presetSender([&c] { return c.getUSBThread(false); }), session(c, presetSender), presetSaves(c)
{
    // Looked up on each call, not captured, because the reader thread can be absent; the unit then
    // gets null.
    unit.setReaderLookup([&c]() -> ReaderState* {
        auto* reader = c.getUSBThreadR(false);
        return reader != nullptr ? &reader->getState() : nullptr;
    });
    // Like the reader, the writer is fetched when it is needed, so a writer replaced later is
    // still found.
    unit.setWriterLookup([&c] { return c.getUSBThread(false); });
    // Reads the program-wide quitting flag.
    unit.setQuittingCheck([] { return isQuitting.load(); });
}

ControllerEditorServices::~ControllerEditorServices()
{
    // Uninstalls only if these are still the installed services, so a set installed later is left
    // alone.
    if (EditorServices::current() == &services)
        EditorServices::install(nullptr);
    if (&PresetSaveService::current() == &presetSaves)
        PresetSaveService::install(nullptr);
}

void ControllerEditorServices::install()
{
    // Both installs are needed: the pages find EditorServices, while the save-preset panel finds
    // its own PresetSaveService.
    EditorServices::install(&services);
    PresetSaveService::install(&presetSaves);
}
} // namespace zavori
