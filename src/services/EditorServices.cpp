/*
 * Holds the single installed EditorServices pointer, with static no-unit services as the fallback.
 */
#include "services/EditorServices.h"

#include "services/AbsentEditorSession.h"
#include "web/FilterThread.h"

namespace zavori
{
namespace
{
EditorServices* installedServices = nullptr;
}

EditorServices* EditorServices::current() noexcept
{
    return installedServices;
}

void EditorServices::install(EditorServices* services) noexcept
{
    installedServices = services;
}

EditorServices& EditorServices::installedOrAbsent()
{
    if (auto* s = current())
        return *s;
    // Built on the first call made without installed services, and kept until the program ends.
    static UnitState noUnit;
    static UnitStateEditorUnit unit(noUnit);
    static AbsentEditorSession session(globalFilterThread());
    static AlertWindowMessages messages;
    static EditorServices absent { unit, session, messages };
    return absent;
}
} // namespace zavori
