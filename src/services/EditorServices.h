#pragma once

#include "services/EditorMessages.h"
#include "services/EditorSession.h"
#include "services/EditorUnit.h"

namespace zavori
{
/** Everything a simulation editor page reaches outside itself but the main window that shows it
    (PageShell). The application installs one before it shows a page; a page made with its
    default constructor takes the installed one.
    Not owned by the page: it must outlive every page made over it. Message thread only. */
struct EditorServices
{
    EditorUnit& unit;
    EditorSession& session;
    EditorMessages& messages;

    /** The installed services; null until the application installs some. */
    static EditorServices* current() noexcept;
    /** Not owned; nullptr uninstalls. */
    static void install(EditorServices* services) noexcept;
    /** The installed services or, without any, services of an absent unit that change nothing
        (a page made before the application installed its own). */
    static EditorServices& installedOrAbsent();
};
} // namespace zavori
