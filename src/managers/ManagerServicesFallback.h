#pragma once

#include "services/ManagerServices.h"

namespace zavori
{
/** The installed manager services or, without the application's, services over an absent unit
    that change nothing (a page made so shows empty lists). */
ManagerServices& installedManagerServices();
} // namespace zavori
