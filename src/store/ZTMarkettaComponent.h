#pragma once

#include "store/MarkettaPage.h"

namespace zavori
{
/** The store page of the two-channel units (ZT-515, Halvo). */
class ZTMarkettaComponent : public MarkettaPage
{
public:
    /** Over the installed editor services. */
    ZTMarkettaComponent();
    ZTMarkettaComponent(EditorServices& services, MarkettaWelcome welcome);

    /** What this family's store pages show of the store; it outlives the pages. */
    static StorePageLists& pageLists();
};
} // namespace zavori
