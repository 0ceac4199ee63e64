/*
 * Connects the memory and preset managers to the controller. The manager session reads filters,
 * the cabinet list, startup mode, the preset folder and welcome flags from the controller and its
 * settings. The services combine this session with the unit and session taken from the editor
 * services, so those editor services must outlive them. install() publishes them, and the
 * destructor withdraws them only while they are still current.
 */
#include "services/ControllerManagerServices.h"

#include "controller/ControllerGlobals.h"
#include "controller/FactoryReset.h"
#include "controller/MainTraitement.h"
#include "data/DeviceTables.h"
#include "services/ControllerEditorServices.h"
#include "services/UnitPageLink.h"
#include "web/FilterThread.h"

namespace zavori
{
// The sender asks the controller for the writer thread through a lambda instead of holding one.
ControllerManagerSession::ControllerManagerSession(MainTraitement& c)
    : controller(c), presetSender([&c] { return c.getUSBThread(false); })
{
}

FilterThread& ControllerManagerSession::getManagerFilter()
{
    return controller.getManagerFilter();
}

FilterThread& ControllerManagerSession::getCabinetFilter()
{
    // The cabinet filter is the program-wide one, the same thread the editor session runs over.
    return globalFilterThread();
}

TsrListThread::State ControllerManagerSession::getCabinetListState() const
{
    return controller.getTsrListThread().getState();
}

int ControllerManagerSession::getCabinetListCount() const
{
    return controller.getTsrListThread().getNumCabinets();
}

bool ControllerManagerSession::isGuestMode() const
{
    // The cabinet lists are the account's: without one signed in the memory manager has none to
    // show, whether or not the player chose to go on as a guest.
    return ! isLoggedIn.load() || controller.isGuestMode();
}

void ControllerManagerSession::setUserImpulseFolder(const juce::File& folder)
{
    auto& settings = controller.getSettings();
    // An unchanged folder skips the config write.
    if (settings.userImpulseFolder == folder)
        return;
    settings.userImpulseFolder = folder;
    settings.saveConfig();
}

ShellFlags::CabinetInstallMode ControllerManagerSession::getStartupMode() const
{
    // The mode is stored as a plain atomic number and cast back to the enum here.
    return static_cast<ShellFlags::CabinetInstallMode>(controller.getShellFlags().cabinetInstallMode.load());
}

void ControllerManagerSession::endStartupMode()
{
    // Once ended, later calls report a normal start.
    controller.getShellFlags().cabinetInstallMode = ShellFlags::normalStart;
}

juce::StringArray ControllerManagerSession::getDefaultCabinetNames(DeviceType deviceType) const
{
    return FactoryReset::factoryCabinetNames(deviceType);
}

bool ControllerManagerSession::getShowWelcomeMemoryManager() const
{
    return controller.getSettings().showWelcomeMemoryManager;
}

void ControllerManagerSession::setShowWelcomeMemoryManager(bool show)
{
    controller.getSettings().showWelcomeMemoryManager = show;
    controller.getSettings().saveConfig();
}

bool ControllerManagerSession::isMemoryManagerWelcomeShown() const
{
    return controller.memoryManagerWelcomeShown;
}

void ControllerManagerSession::setMemoryManagerWelcomeShown()
{
    controller.memoryManagerWelcomeShown = true;
}

void ControllerManagerSession::setPresetFolder(const juce::File& folder)
{
    // Changes the settings in memory only; no saveConfig here, unlike the welcome setters.
    controller.getSettings().presetFolder = folder;
}

bool ControllerManagerSession::getShowWelcomePresetManager() const
{
    return controller.getSettings().showWelcomePresetManager;
}

void ControllerManagerSession::setShowWelcomePresetManager(bool show)
{
    controller.getSettings().showWelcomePresetManager = show;
    controller.getSettings().saveConfig();
}

bool ControllerManagerSession::isPresetManagerWelcomeShown() const
{
    return controller.presetManagerWelcomeShown;
}

void ControllerManagerSession::setPresetManagerWelcomeShown()
{
    controller.presetManagerWelcomeShown = true;
}

UnitPageLink ControllerManagerSession::getUnitPageLink()
{
    return UnitPageLink::forController(controller);
}

//==================================================================================================
ControllerManagerServices::ControllerManagerServices(MainTraitement& controller, ControllerEditorServices& editorServices)
    : session(controller),
      services { editorServices.getServices().unit, editorServices.getServices().session, session }
{
}

ControllerManagerServices::~ControllerManagerServices()
{
    // Uninstalls only if still current, matching the editor services' destructor.
    if (ManagerServices::current() == &services)
        ManagerServices::install(nullptr);
}

void ControllerManagerServices::install()
{
    ManagerServices::install(&services);
}
} // namespace zavori
