/*
 * Builds the two-channel memory manager page from ztImpulseManagerTraits, over installed or given
 * manager services.
 */
#include "managers/ZTImpulseManager.h"

#include "managers/ManagerServicesFallback.h"

namespace zavori
{
ZTImpulseManager::ZTImpulseManager() : ZTImpulseManager(installedManagerServices()) {}

ZTImpulseManager::ZTImpulseManager(ManagerServices& services) : ImpulseManagerPage(ztImpulseManagerTraits(), services) {}
} // namespace zavori
