/*
 * Builds the store page for single-channel units by passing the shared MarkettaPage engine this
 * family's table and its own page lists. The default constructor uses the installed editor
 * services and a welcome built from their session.
 */
#include "store/PelkaMarkettaComponent.h"

namespace zavori
{
PelkaMarkettaComponent::PelkaMarkettaComponent()
    : PelkaMarkettaComponent(EditorServices::installedOrAbsent(),
                             MarkettaWelcome::ofSession(EditorServices::installedOrAbsent().session))
{
}

PelkaMarkettaComponent::PelkaMarkettaComponent(EditorServices& services, MarkettaWelcome welcome)
    : MarkettaPage(pelkaMarkettaTable(), services, pageLists(), std::move(welcome))
{
}

StorePageLists& PelkaMarkettaComponent::pageLists()
{
    // This is a function-local static, created on the first call and kept until the program exits.
    // Every page of this family therefore shares one set of lists, and they outlive each page.
    static StorePageLists lists;
    return lists;
}
} // namespace zavori
