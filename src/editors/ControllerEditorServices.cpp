/*
 * Binds the editor pages to the application's controller. ControllerEditorSession answers
 * questions about preset folders, cabinets and the store account by reading and writing the
 * controller's settings, folders and list thread. ControllerEditorServices connects the unit state
 * to the controller's USB reader and writer threads and gives the session a preset sender and a
 * preset-file writer. It installs the combined services as the current ones, and its destructor
 * uninstalls them only while they are still the installed set.
 */
#include "editors/ControllerEditorServices.h"

#include "controller/ControllerGlobals.h"
#include "controller/MainTraitement.h"
#include "web/FilterThread.h"

namespace zavori
{
ControllerEditorSession::ControllerEditorSession(MainTraitement& c) : LocalEditorSession(globalFilterThread()), controller(c)
{
    // Pointers into the controller, which must outlive the session; the store address is copied
    // once here.
    cabinetSender = &c.getCabinetSender();
    storeInformation = &c.getInternetInfosThread();
    storeAddress = c.getStoreAddress();
}

juce::File ControllerEditorSession::getPresetFolder() const
{
    return controller.getSettings().presetFolder;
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
    if (! controller.getSettings().chooseFolder(which))
        return false;
    // For folder 1 the last preset folder follows the newly chosen preset folder.
    if (which == 1)
    {
        // A preset file outside the new folder is no longer the current one.
        const auto folder = controller.getSettings().presetFolder;
        controller.getSettings().lastPresetFolder = folder;
        if (! currentPresetFile.isAChildOf(folder))
            currentPresetFile = juce::File();
    }
    return true;
}

juce::File ControllerEditorSession::getUserImpulseFolder() const
{
    return controller.getSettings().userImpulseFolder;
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
    // records is a copy, so the index check and the read use the same snapshot; an index out of
    // range returns false and leaves record unchanged.
    const auto records = controller.getTsrListThread().getCabinets();
    if (! juce::isPositiveAndBelow(listIndex, records.size()))
        return false;
    record = records.getReference(listIndex);
    return true;
}

bool ControllerEditorSession::findCabinetRecord(const juce::String& name, CabinetListEntry& record) const
{
    bool found = false;
    // There is no break, so when names repeat the last matching entry wins.
    for (const auto& r : controller.getTsrListThread().getCabinets())
    {
        if (r.name == name)
        {
            record = r;
            found = true;
        }
    }
    return found;
}

juce::File ControllerEditorSession::getCabinetsFolder() const
{
    return controller.getFolders().cabinetsFolder;
}

bool ControllerEditorSession::isAccountOnline() const
{
    return isOnline.load();
}

bool ControllerEditorSession::isAccountLoggedIn() const
{
    return isLoggedIn.load();
}

bool ControllerEditorSession::checkInternetConnection()
{
    // Returns isOnline as it stands after verifyStoreAccount has run.
    controller.verifyStoreAccount(accountLogin.get(), accountPassword.get());
    return isOnline.load();
}

bool ControllerEditorSession::getShowConvertPreset() const
{
    return controller.getSettings().showConvertPreset;
}

void ControllerEditorSession::setShowConvertPreset(bool show)
{
    controller.getSettings().showConvertPreset = show;
    // Saved straight away so the choice is kept.
    controller.getSettings().saveConfig();
}

//==================================================================================================
ControllerEditorServices::ControllerEditorServices(MainTraitement& c)
    : unit(c.getUnitState()), presetSender([&c] { return c.getUSBThread(false); }), presetFiles(c), session(c)
{
    // When the controller has no reader, the lookup gives nullptr instead of a state.
    unit.setReaderLookup([&c]() -> ReaderState* {
        auto* reader = c.getUSBThreadR(false);
        return reader != nullptr ? &reader->getState() : nullptr;
    });
    unit.setWriterLookup([&c] { return c.getUSBThread(false); });
    unit.setQuittingCheck([] { return isQuitting.load(); });
    session.presetSender = &presetSender;
    // The writer captures this, so it works only while these services exist.
    session.presetFileWriter = [this](const juce::File& file) { return presetFiles.getFiles().writeEditorPresetFile(file); };
}

ControllerEditorServices::~ControllerEditorServices()
{
    // Uninstalls only its own services and leaves any other installed set in place.
    if (EditorServices::current() == &services)
        EditorServices::install(nullptr);
}

void ControllerEditorServices::install()
{
    EditorServices::install(&services);
}
} // namespace zavori
