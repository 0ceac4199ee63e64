#pragma once

#include "store/PelkaMarkettaComponent.h"
#include "store/ZTMarkettaComponent.h"
#include "support/UnitFamilies.h"

#include <memory>

namespace zavori::test
{
/** The store page a unit of that family gets: the single- or two-channel twin, by the family's
    channel column. */
inline std::unique_ptr<MarkettaPage> makeMarkettaPage(UnitModel model, EditorServices& services, MarkettaWelcome welcome = {})
{
    if (isTwoChannel(model))
        return std::make_unique<ZTMarkettaComponent>(services, std::move(welcome));
    return std::make_unique<PelkaMarkettaComponent>(services, std::move(welcome));
}

/** The lists the store page of that family keeps between its openings. */
inline StorePageLists& markettaPageLists(UnitModel model)
{
    return isTwoChannel(model) ? ZTMarkettaComponent::pageLists() : PelkaMarkettaComponent::pageLists();
}
} // namespace zavori::test
