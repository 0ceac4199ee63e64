#pragma once

#include "controller/ControllerPresetAccess.h"
#include "controller/WriterPresetSender.h"
#include "data/DeviceType.h"
#include "services/ManagerServices.h"

namespace zavori
{
class MainTraitement;
class ControllerEditorServices;

/** The manager session over the controller: its own filter for the memory managers, the
    program's filter, the cabinet-list thread, the guest mode, the installation mode of the
    shell's flags, the default cabinets of the device tables, the preset folder, the unit as the
    preset files see it, the current writer for preset sends, the welcome settings of
    Zavori.cfg and the unit's link for the setup, firmware-update and serial pages. The file waiting to be installed lives here. Message thread only. */
class ControllerManagerSession : public ManagerSession
{
public:
    explicit ControllerManagerSession(MainTraitement& controller);

    FilterThread& getManagerFilter() override;
    FilterThread& getCabinetFilter() override;
    TsrListThread::State getCabinetListState() const override;
    int getCabinetListCount() const override;
    bool isGuestMode() const override;
    void setUserImpulseFolder(const juce::File& folder) override;
    juce::File getPendingInstallFile() const override { return pendingInstallFile; }
    void clearPendingInstallFile() override { pendingInstallFile = juce::File(); }
    ShellFlags::CabinetInstallMode getStartupMode() const override;
    void endStartupMode() override;
    juce::StringArray getDefaultCabinetNames(DeviceType deviceType) const override;
    bool getShowWelcomeMemoryManager() const override;
    void setShowWelcomeMemoryManager(bool show) override;
    bool isMemoryManagerWelcomeShown() const override;
    void setMemoryManagerWelcomeShown() override;
    void setPresetFolder(const juce::File& folder) override;
    PresetUnitAccess& getPresetUnitAccess() override { return presetAccess; }
    PresetSender& getPresetSender() override { return presetSender; }
    bool getShowWelcomePresetManager() const override;
    void setShowWelcomePresetManager(bool show) override;
    bool isPresetManagerWelcomeShown() const override;
    void setPresetManagerWelcomeShown() override;
    juce::int64 now() const override { return juce::Time::currentTimeMillis(); }
    UnitPageLink getUnitPageLink() override;

private:
    MainTraitement& controller;
    juce::File pendingInstallFile;
    ControllerPresetAccess presetAccess { controller };
    WriterPresetSender presetSender;
};

/** The manager services the application installs: the editor services' unit and session, and
    the manager session over the controller. Made after the editor services, destroyed (which
    uninstalls them) before them. */
class ControllerManagerServices
{
public:
    ControllerManagerServices(MainTraitement& controller, ControllerEditorServices& editorServices);
    ~ControllerManagerServices();

    ManagerServices& getServices() noexcept { return services; }
    ControllerManagerSession& getSession() noexcept { return session; }
    void install();

private:
    ControllerManagerSession session;
    ManagerServices services;
};
} // namespace zavori
