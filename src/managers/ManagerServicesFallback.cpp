/*
 * Returns the installed services or, when none are installed, function-local statics built once
 * over an empty unit state, marking both welcome windows as already shown.
 */
#include "managers/ManagerServicesFallback.h"

#include "services/AbsentEditorSession.h"
#include "web/FilterThread.h"

namespace zavori
{
ManagerServices& installedManagerServices()
{
    if (auto* s = ManagerServices::current())
        return *s;
    // The statics are built on the first fallback call in declaration order, each later one over
    // earlier ones.
    static UnitState noUnit;
    static UnitStateEditorUnit unit(noUnit);
    static FilterThread managerFilter(-1);
    static AbsentEditorSession session(globalFilterThread());
    static LocalManagerSession manager(managerFilter, globalFilterThread());
    static ManagerServices fallback { unit, session, manager };
    manager.welcomeShown = true;
    manager.presetWelcomeShown = true;
    return fallback;
}
} // namespace zavori
