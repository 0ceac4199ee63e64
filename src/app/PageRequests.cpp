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

void PageRequests::replaceWithPage(int pageNumber)
{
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

int PageRequests::pageNumberOf(Request request) noexcept
{
    switch (request)
    {
        case Request::memoryManager: return memoryManagerPageNumber;
        case Request::presetManager: return presetManagerPageNumber;
        case Request::setup: return setupPageNumber;
    }
    return idlePageNumber;
}
} // namespace zavori
