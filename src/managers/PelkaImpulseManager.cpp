/*
 * The default constructor delegates to the other one, passing the installed services or the
 * fallback when none are installed.
 */
#include "managers/PelkaImpulseManager.h"

#include "managers/ManagerServicesFallback.h"

namespace zavori
{
PelkaImpulseManager::PelkaImpulseManager() : PelkaImpulseManager(installedManagerServices()) {}

PelkaImpulseManager::PelkaImpulseManager(ManagerServices& services) : ImpulseManagerPage(pelkaImpulseManagerTraits(), services) {}
} // namespace zavori
