#pragma once

#include "editors/FlowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace zavori::test
{
/** A connected emulated unit with four cabinets, so that the cabinet list wraps within a few
    steps, the program's cabinet sender, and an arcade page over them (a family's page, or the
    engine of either). */
template <typename Page>
struct ArcadePageFixture : FlowPageFixture
{
    explicit ArcadePageFixture(UnitModel model) : FlowPageFixture(model)
    {
        for (int slot = 0; slot < emulated->getFamily().cabinetSlots; ++slot)
            emulated->setCabinetEntry(slot, {});
        for (int slot = 0; slot < 4; ++slot)
            emulated->setCabinet(slot, "EMULATED CAB " + juce::String(slot + 1));
    }

    /** Waits for the page's first filter pass, then lists the unit's cabinets. */
    void listUnitCabinets()
    {
        ASSERT_TRUE(runMessageLoopUntil([this] { return filter.passState.load() == 2 && ! filter.isThreadRunning(); }));
        feedUnitLists(filter, *emulated);
        filter.startFiltering(0);
        ASSERT_TRUE(runMessageLoopUntil([this] {
            return filter.passState.load() == 2 && ! filter.isThreadRunning() && ! page->filterResultsPending;
        }));
    }

    std::unique_ptr<Page> page;
};
} // namespace zavori::test
