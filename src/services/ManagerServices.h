#pragma once

#include "controller/ShellFlags.h"
#include "data/DeviceType.h"
#include "services/EditorServices.h"
#include "web/TsrListThread.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace zavori
{
class FilterThread;
class PresetSender;
class PresetUnitAccess;
class UnitPageLink;

/** What the manager pages keep with the controller beyond the unit and the editor session: the
    memory managers' own cabinet filter beside the program's, the cabinet list's readiness, the
    account's guest mode, the file the memory manager is to install when it opens, the default
    cabinet installation asked for at start-up, the welcome-window settings, the clock and the
    unit's link for the setup, firmware-update and serial pages. The
    application installs one over the controller; tests use the local one. Message thread only
    (the filters guard themselves). */
class ManagerSession
{
public:
    virtual ~ManagerSession() = default;

    /** The memory managers' filter: its filters and search text persist between visits. */
    virtual FilterThread& getManagerFilter() = 0;
    /** The program's filter, whose master list the memory managers copy into their own. */
    virtual FilterThread& getCabinetFilter() = 0;
    /** Where the account's cabinet listing is, and its cabinet count. */
    virtual TsrListThread::State getCabinetListState() const = 0;
    virtual int getCabinetListCount() const = 0;
    /** No account is signed in. */
    virtual bool isGuestMode() const = 0;

    virtual void setUserImpulseFolder(const juce::File& folder) = 0;

    /** A cabinet or user impulse file to install at the first free slot when the memory manager
        opens; empty when none. */
    virtual juce::File getPendingInstallFile() const = 0;
    virtual void clearPendingInstallFile() = 0;

    /** The cabinet installation asked for at start-up, if any. */
    virtual ShellFlags::CabinetInstallMode getStartupMode() const = 0;
    /** The installation asked for at start-up is over (done or given up). */
    virtual void endStartupMode() = 0;
    /** The default cabinets of a device type, in their order (32 or 50). */
    virtual juce::StringArray getDefaultCabinetNames(DeviceType deviceType) const = 0;

    // The memory manager's welcome window.
    virtual bool getShowWelcomeMemoryManager() const = 0;
    /** Stores the setting and saves the settings file. */
    virtual void setShowWelcomeMemoryManager(bool show) = 0;
    /** Shown once per run. */
    virtual bool isMemoryManagerWelcomeShown() const = 0;
    virtual void setMemoryManagerWelcomeShown() = 0;

    // The preset manager.
    /** Makes the folder the program's preset folder (the settings file keeps it when it is next
        saved). */
    virtual void setPresetFolder(const juce::File& folder) = 0;
    /** What the preset files read of the unit: its kind and versions, its last preset dump. */
    virtual PresetUnitAccess& getPresetUnitAccess() = 0;
    /** Where presets loaded from files are sent. */
    virtual PresetSender& getPresetSender() = 0;
    virtual bool getShowWelcomePresetManager() const = 0;
    /** Stores the setting and saves the settings file. */
    virtual void setShowWelcomePresetManager(bool show) = 0;
    /** Shown once per run. */
    virtual bool isPresetManagerWelcomeShown() const = 0;
    virtual void setPresetManagerWelcomeShown() = 0;

    /** Milliseconds, for the batch's durations and its time-outs. */
    virtual juce::int64 now() const = 0;

    /** The selected unit and its USB link as the setup, firmware-update and serial pages reach
        them. */
    virtual UnitPageLink getUnitPageLink() = 0;
};

/** A ManagerSession over plain members and two given filters: tests set what they need. Without
    a preset access and sender given, the preset files see no unit and sends go nowhere. */
class LocalManagerSession : public ManagerSession
{
public:
    LocalManagerSession(FilterThread& managerFilter, FilterThread& cabinetFilter);
    ~LocalManagerSession() override;

    TsrListThread::State cabinetListState = TsrListThread::State::finished;
    int cabinetListCount = 0;
    bool guestMode = false;
    juce::File userImpulseFolder;
    juce::File pendingInstallFile;
    ShellFlags::CabinetInstallMode startupMode = ShellFlags::normalStart;
    int startupModeEnds = 0;
    juce::StringArray defaultCabinetNames;
    bool showWelcome = true;
    bool welcomeShown = false;
    int settingsSaves = 0;
    std::function<juce::int64()> clock;
    juce::File presetFolder;
    /** Not owned; null: none. */
    PresetUnitAccess* presetAccess = nullptr;
    PresetSender* presetSender = nullptr;
    bool showPresetWelcome = true;
    bool presetWelcomeShown = false;

    FilterThread& getManagerFilter() override { return managerFilter; }
    FilterThread& getCabinetFilter() override { return cabinetFilter; }
    TsrListThread::State getCabinetListState() const override { return cabinetListState; }
    int getCabinetListCount() const override { return cabinetListCount; }
    bool isGuestMode() const override { return guestMode; }
    void setUserImpulseFolder(const juce::File& folder) override { userImpulseFolder = folder; }
    juce::File getPendingInstallFile() const override { return pendingInstallFile; }
    void clearPendingInstallFile() override { pendingInstallFile = juce::File(); }
    ShellFlags::CabinetInstallMode getStartupMode() const override { return startupMode; }
    void endStartupMode() override;
    juce::StringArray getDefaultCabinetNames(DeviceType) const override { return defaultCabinetNames; }
    bool getShowWelcomeMemoryManager() const override { return showWelcome; }
    void setShowWelcomeMemoryManager(bool show) override;
    bool isMemoryManagerWelcomeShown() const override { return welcomeShown; }
    void setMemoryManagerWelcomeShown() override { welcomeShown = true; }
    void setPresetFolder(const juce::File& folder) override { presetFolder = folder; }
    PresetUnitAccess& getPresetUnitAccess() override;
    PresetSender& getPresetSender() override;
    bool getShowWelcomePresetManager() const override { return showPresetWelcome; }
    void setShowWelcomePresetManager(bool show) override;
    bool isPresetManagerWelcomeShown() const override { return presetWelcomeShown; }
    void setPresetManagerWelcomeShown() override { presetWelcomeShown = true; }
    juce::int64 now() const override;
    /** A link over no unit. */
    UnitPageLink getUnitPageLink() override;

private:
    struct NoUnit;
    FilterThread& managerFilter;
    FilterThread& cabinetFilter;
    std::unique_ptr<NoUnit> noUnit;
};

/** Everything a manager page reaches outside itself but the main window (PageShell): the unit,
    the editor session (folders, senders, cabinet records) and the manager session. The application installs one before it
    shows a page; a page made with its default constructor takes the installed one. Not owned:
    it must outlive every page made over it. Message thread only. */
struct ManagerServices
{
    EditorUnit& unit;
    EditorSession& session;
    ManagerSession& manager;

    /** The installed services; null until the application installs some. */
    static ManagerServices* current() noexcept;
    /** Not owned; nullptr uninstalls. */
    static void install(ManagerServices* services) noexcept;
};
} // namespace zavori
