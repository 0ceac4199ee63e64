#pragma once

#include "managers/ImpulseManagerPage.h"

namespace zavori
{
/** The memory manager of the two-channel units (ZT-515, Halvo): a cabinet bank of 50 slots and one user bank, the file progress from the writer. */
class ZTImpulseManager : public ImpulseManagerPage
{
public:
    /** Over the installed manager services. */
    ZTImpulseManager();
    explicit ZTImpulseManager(ManagerServices& services);
};
} // namespace zavori
