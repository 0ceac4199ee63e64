/*
 * Keeps the installed ManagerServices in a file-local pointer that current reads and install
 * writes. It also implements the LocalManagerSession members that do more than read a field: the
 * fallback to a do-nothing unit for the preset files, the counters of settings saves and start-up
 * ends, and the clock.
 */
#include "services/ManagerServices.h"

#include "data/PresetSender.h"
#include "data/PresetUnitAccess.h"
#include "services/UnitPageLink.h"

namespace zavori
{
namespace
{
// Not owned and never checked; installing nullptr makes current return null again.
ManagerServices* installedServices = nullptr;
}

ManagerServices* ManagerServices::current() noexcept
{
    return installedServices;
}

void ManagerServices::install(ManagerServices* services) noexcept
{
    installedServices = services;
}

/** No unit behind the preset files: nothing reported, every request dropped. */
struct LocalManagerSession::NoUnit : PresetUnitAccess, PresetSender
{
    // Each query answers an empty or zero value, and each send or notice is ignored, so preset
    // code runs without a unit.
    PresetUnitInfo getUnitInfo() const override { return {}; }
    bool getArcadeMode() const override { return false; }
    int getParameterValue(int, int) const override { return 0; }
    int getUnitCabinetEntryByte(int, int) const override { return 0; }
    int getUserImpulseByte(int, int, int) const override { return 0; }
    juce::String getCurrentCabinetName() const override { return {}; }
    int getPresetDumpValue(int) const override { return 0; }
    int getChannelDumpValue(int, int) const override { return 0; }
    juce::String getPresetDumpCabinetName(int) const override { return {}; }
    void presetFileLoaded(const juce::File&) override {}

    void sendName(int, const juce::String&, int) override {}
    void sendCabinetName(int, const juce::uint8*) override {}
    void sendParameterBlock(int, const int*) override {}
    void sendParameterBlocks(int, const int*, const int*) override {}
    void pause(int) override {}
};

// noUnit lives as long as the session, so references handed out over it stay valid until the
// session is destroyed.
LocalManagerSession::LocalManagerSession(FilterThread& manager, FilterThread& cabinets)
    : managerFilter(manager), cabinetFilter(cabinets), noUnit(std::make_unique<NoUnit>())
{
}

LocalManagerSession::~LocalManagerSession() = default;

PresetUnitAccess& LocalManagerSession::getPresetUnitAccess()
{
    // The choice is made on each call: setting presetAccess later takes effect at the next call,
    // while a reference taken earlier still points at the NoUnit.
    return presetAccess != nullptr ? *presetAccess : *noUnit;
}

PresetSender& LocalManagerSession::getPresetSender()
{
    return presetSender != nullptr ? *presetSender : *noUnit;
}

void LocalManagerSession::setShowWelcomePresetManager(bool show)
{
    showPresetWelcome = show;
    // Counts calls, not changes: storing the same value twice counts two saves.
    ++settingsSaves;
}

void LocalManagerSession::endStartupMode()
{
    startupMode = ShellFlags::normalStart;
    // Counted on each call, even when the mode was already normalStart.
    ++startupModeEnds;
}

void LocalManagerSession::setShowWelcomeMemoryManager(bool show)
{
    showWelcome = show;
    ++settingsSaves;
}

juce::int64 LocalManagerSession::now() const
{
    // Without a clock this falls back to the wall clock in milliseconds.
    return clock ? clock() : juce::Time::currentTimeMillis();
}

UnitPageLink LocalManagerSession::getUnitPageLink()
{
    return UnitPageLink::detached();
}
} // namespace zavori
