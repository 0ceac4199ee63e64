/*
 * Builds the two-channel preset manager page from ztPresetManagerTraits, over installed or given
 * manager services.
 */
#include "managers/ZTPresetManager.h"

#include "managers/ManagerServicesFallback.h"

namespace zavori
{
ZTPresetManager::ZTPresetManager() : ZTPresetManager(installedManagerServices()) {}

ZTPresetManager::ZTPresetManager(ManagerServices& services) : PresetManagerPage(ztPresetManagerTraits(), services) {}
} // namespace zavori
