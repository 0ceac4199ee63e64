#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A page whose work on the unit's memory runs as a batch of requests (the memory and preset
    managers). While a batch is under way the page keeps its own close button disabled, and the
    main window offers nothing else that takes the page away: it asks the page it shows here.
    Message thread only. */
class PageBatch
{
public:
    virtual ~PageBatch() = default;

    /** Requests are due, or the unit's answer to the batch's end is awaited. */
    virtual bool isBatchUnderWay() const = 0;

    /** page is a PageBatch whose batch is under way. */
    static bool isUnderWayOn(const juce::Component* page)
    {
        const auto* batch = dynamic_cast<const PageBatch*>(page);
        return batch != nullptr && batch->isBatchUnderWay();
    }
};
} // namespace zavori
