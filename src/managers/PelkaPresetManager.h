#pragma once

#include "managers/PresetManagerPage.h"

namespace zavori
{
/** The preset manager of the single-channel units (Pelka, D.R.X.): 128 presets of one instance each. */
class PelkaPresetManager : public PresetManagerPage
{
public:
    /** Over the installed manager services. */
    PelkaPresetManager();
    explicit PelkaPresetManager(ManagerServices& services);
};
} // namespace zavori
