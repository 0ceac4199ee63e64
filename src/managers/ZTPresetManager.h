#pragma once

#include "managers/PresetManagerPage.h"

namespace zavori
{
/** The preset manager of the two-channel units (ZT-515, Halvo): 100 presets of two instances each. */
class ZTPresetManager : public PresetManagerPage
{
public:
    /** Over the installed manager services. */
    ZTPresetManager();
    explicit ZTPresetManager(ManagerServices& services);
};
} // namespace zavori
