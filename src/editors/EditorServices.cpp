/*
 * Holds the one installed EditorServices pointer: install replaces it, and current returns it,
 * null until installed.
 */
#include "editors/EditorServices.h"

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
} // namespace zavori
