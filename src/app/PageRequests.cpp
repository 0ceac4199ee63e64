/*
 * Keeps one flag per page request and maps each request to the page that serves it;
 * replaceWithPage and first both walk everyRequest's fixed order.
 */
#include "app/PageRequests.h"

#include "app/PageTable.h"

namespace zavori
{
namespace
{
// In the order the state timer serves them.
constexpr PageShell::PageRequest everyRequest[] = { PageShell::PageRequest::memoryManager,
                                                    PageShell::PageRequest::presetManager,
                                                    PageShell::PageRequest::setup };
} // namespace

void PageRequests::replaceWithPage(PageNumber pageNumber)
{
    // Every flag is rewritten, so a page without a request, such as the editor, clears them all.
    for (const auto request : everyRequest)
        raised[index(request)] = pageNumberOf(request) == pageNumber;
}

std::optional<PageRequests::Request> PageRequests::first() const noexcept
{
    for (const auto request : everyRequest)
        if (isRaised(request))
            return request;
    return std::nullopt;
}

PageNumber PageRequests::pageNumberOf(Request request) noexcept
{
    switch (request)
    {
        case Request::memoryManager: return PageNumber::memoryManager;
        case Request::presetManager: return PageNumber::presetManager;
        case Request::setup: return PageNumber::setup;
    }
    // Reached only for a value outside the three enumerators.
    return PageNumber::idle;
}
} // namespace zavori
