/*
 * Keeps one process-wide pointer to the installed services, set by install and read by current,
 * and gives LocalManagerSession in-memory settings that count each end of startup mode and each
 * settings save.
 */
#include "managers/ManagerServices.h"

namespace zavori
{
namespace
{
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

LocalManagerSession::LocalManagerSession(FilterThread& manager, FilterThread& cabinets)
    : managerFilter(manager), cabinetFilter(cabinets)
{
}

void LocalManagerSession::endStartupMode()
{
    startupMode = 0;
    ++startupModeEnds;
}

void LocalManagerSession::setShowWelcomeMemoryManager(bool show)
{
    showWelcome = show;
    ++settingsSaves;
}

juce::int64 LocalManagerSession::now() const
{
    // A clock that has been set replaces the wall clock.
    return clock ? clock() : juce::Time::currentTimeMillis();
}
} // namespace zavori
