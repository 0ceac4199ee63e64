#include "store/ZTMarkettaComponent.h"

namespace zavori
{
ZTMarkettaComponent::ZTMarkettaComponent()
    : ZTMarkettaComponent(EditorServices::installedOrAbsent(), MarkettaWelcome::ofController())
{
}

ZTMarkettaComponent::ZTMarkettaComponent(EditorServices& services, MarkettaWelcome welcome)
    : MarkettaPage(ztMarkettaTable(), services, pageLists(), std::move(welcome))
{
}

StorePageLists& ZTMarkettaComponent::pageLists()
{
    static StorePageLists lists;
    return lists;
}
} // namespace zavori
