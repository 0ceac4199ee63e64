/*
 * Builds the store page for two-channel units by passing the shared MarkettaPage engine this
 * family's table and its own page lists. The default constructor uses the installed editor
 * services and their session's welcome.
 */
#include "store/ZTMarkettaComponent.h"

namespace zavori
{
ZTMarkettaComponent::ZTMarkettaComponent()
    : ZTMarkettaComponent(EditorServices::installedOrAbsent(),
                          MarkettaWelcome::ofSession(EditorServices::installedOrAbsent().session))
{
}

ZTMarkettaComponent::ZTMarkettaComponent(EditorServices& services, MarkettaWelcome welcome)
    : MarkettaPage(ztMarkettaTable(), services, pageLists(), std::move(welcome))
{
}

StorePageLists& ZTMarkettaComponent::pageLists()
{
    // This function-local static lives until the program exits, so every page of this family
    // shares these lists.
    static StorePageLists lists;
    return lists;
}
} // namespace zavori
