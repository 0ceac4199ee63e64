#pragma once

#include "store/MarkettaPage.h"

namespace zavori
{
/** The store page of the single-channel units (Pelka, D.R.X.). */
class PelkaMarkettaComponent : public MarkettaPage
{
public:
    /** Over the installed editor services. */
    PelkaMarkettaComponent();
    PelkaMarkettaComponent(EditorServices& services, MarkettaWelcome welcome);

    /** What this family's store pages show of the store; it outlives the pages. */
    static StorePageLists& pageLists();
};
} // namespace zavori
