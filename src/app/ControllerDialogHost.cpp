/*
 * Implements DialogHost by forwarding each call to the MainTraitement controller, its unit state,
 * unit presence, settings and preset backup, or to process-wide account and quitting values. Unit
 * queries read the unit state's atomics with load. Nothing is cached here: every call reads or
 * writes the controller's current objects.
 */
#include "app/ControllerDialogHost.h"

#include "controller/ControllerGlobals.h"
#include "controller/MainTraitement.h"
#include "usb/USBThread.h"
#include "usb/USBThreadR.h"
#include "usb/UnitProtocol.h"

namespace zavori
{
ControllerDialogHost::ControllerDialogHost(MainTraitement& c) : controller(c) {}

ControllerDialogHost::~ControllerDialogHost() = default;

juce::String ControllerDialogHost::getAccountLogin()
{
    return accountLogin.get();
}

int ControllerDialogHost::verifyStoreAccount(const juce::String& login, const juce::String& password)
{
    return controller.verifyStoreAccount(login, password);
}

bool ControllerDialogHost::isAccountLoggedIn()
{
    return isLoggedIn.load();
}

// The password goes to three places: the controller's account form, the global plain value and its
// encrypted form from controller.encryptPassword.
void ControllerDialogHost::acceptStorePassword(const juce::String& password)
{
    controller.accountForm.password = password;
    accountPassword.set(password);
    accountPasswordRsa.set(controller.encryptPassword(password));
}

int ControllerDialogHost::signInAccount(const juce::String& login, const juce::String& password)
{
    return controller.signIn(login, password);
}

DownloadUpdateThread& ControllerDialogHost::getDownloadUpdateThread()
{
    return controller.getDownloadUpdateThread();
}

InternetInfosThread& ControllerDialogHost::getInternetInfosThread()
{
    return controller.getInternetInfosThread();
}

TsrListThread& ControllerDialogHost::getTsrListThread()
{
    return controller.getTsrListThread();
}

DeviceType ControllerDialogHost::getDeviceType()
{
    return controller.getUnitState().deviceType.load();
}

juce::String ControllerDialogHost::getUnitSerial()
{
    return controller.getUnitState().getUnitSerial();
}

bool ControllerDialogHost::isUnitReported()
{
    return controller.getUnitState().reportSeen.load();
}

UnitMode ControllerDialogHost::getUnitMode()
{
    return controller.getUnitState().unitMode.load();
}

juce::int64 ControllerDialogHost::getFirstReportTime()
{
    // Gives 0 when no reader is present.
    auto* reader = controller.getUnitPresence().getCurrentReader();
    return reader != nullptr ? reader->getState().firstReportTime.load() : 0;
}

void ControllerDialogHost::restartUnitInLoader()
{
    // No command reaches the unit once the program is quitting.
    if (isQuitting.load())
        return;
    // Without a current writer nothing is sent and the caller is not told.
    if (auto* writer = controller.getUnitPresence().getCurrentWriter())
        writer->sendMessage({ UnitCommand::enterFirmwareLoader });
}

bool ControllerDialogHost::getUpdateAlert()
{
    return controller.getSettings().updateAlert;
}

void ControllerDialogHost::setUpdateAlert(bool alert)
{
    auto& settings = controller.getSettings();
    settings.updateAlert = alert;
    // Written to the configuration at once, so the choice outlives the program.
    settings.saveConfig();
}

bool ControllerDialogHost::backupPresets()
{
    return controller.getPresetBackup().backupPresets();
}

bool ControllerDialogHost::checkPresetsBackup(int count, int first)
{
    // Passes count and first as the preset backup expects them: how many presets, from which
    // index.
    return controller.getPresetBackup().checkPresetsBackup(count, first);
}
} // namespace zavori
