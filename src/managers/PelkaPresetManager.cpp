/*
 * The default constructor delegates to the other one, passing the installed services or the
 * fallback when none are installed.
 */
#include "managers/PelkaPresetManager.h"

#include "managers/ManagerServicesFallback.h"

namespace zavori
{
PelkaPresetManager::PelkaPresetManager() : PelkaPresetManager(installedManagerServices()) {}

PelkaPresetManager::PelkaPresetManager(ManagerServices& services) : PresetManagerPage(pelkaPresetManagerTraits(), services) {}
} // namespace zavori
