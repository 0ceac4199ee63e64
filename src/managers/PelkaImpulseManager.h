#pragma once

#include "managers/ImpulseManagerPage.h"

namespace zavori
{
/** The memory manager of the single-channel units (Pelka, D.R.X.): a cabinet bank of 32 slots and four user banks, the file progress from the unit's reports. */
class PelkaImpulseManager : public ImpulseManagerPage
{
public:
    /** Over the installed manager services. */
    PelkaImpulseManager();
    explicit PelkaImpulseManager(ManagerServices& services);
};
} // namespace zavori
