#pragma once

#include "data/DeviceType.h"
#include "dialogs/DialogHost.h"

namespace zavori
{
class MainTraitement;

/** The dialogs' host over the controller: the account, the worker threads, the selected unit and
    its USB writer and reader, the settings and the controller's preset backup. What the application shell
    keeps of the firmware update (the migration step, the firmware-update flag and the newest
    firmware file it found) belongs to the shell: its own host derives from this one and answers
    those. The application installs it with setDialogHost once the controller exists and removes
    it before the controller goes. Message thread only. */
class ControllerDialogHost : public DialogHost
{
public:
    explicit ControllerDialogHost(MainTraitement& controller);
    ~ControllerDialogHost() override;

    juce::String getAccountLogin() override;
    int verifyStoreAccount(const juce::String& login, const juce::String& password) override;
    bool isAccountLoggedIn() override;
    void acceptStorePassword(const juce::String& password) override;
    int signInAccount(const juce::String& login, const juce::String& password) override;

    DownloadUpdateThread& getDownloadUpdateThread() override;
    InternetInfosThread& getInternetInfosThread() override;
    TsrListThread& getTsrListThread() override;

    DeviceType getDeviceType() override;
    juce::String getUnitSerial() override;
    bool isUnitReported() override;
    UnitMode getUnitMode() override;
    juce::int64 getFirstReportTime() override;
    void restartUnitInLoader() override;

    bool getUpdateAlert() override;
    void setUpdateAlert(bool alert) override;

    bool backupPresets() override;
    bool checkPresetsBackup(int count, int first) override;

    MainTraitement& getController() noexcept { return controller; }

private:
    MainTraitement& controller;

    JUCE_DECLARE_NON_COPYABLE(ControllerDialogHost)
};
} // namespace zavori
