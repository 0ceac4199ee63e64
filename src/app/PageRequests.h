#pragma once

#include "app/PageTable.h"
#include "services/PageShell.h"

#include <array>
#include <optional>

namespace zavori
{
/** The pages the user asked for (PageShell::PageRequest): a menu choice replaces whatever was
    asked before; the state timer may add the memory manager (cabinets to install) or the preset
    manager (after a migration); the page that opens for a request ends it. The state timer shows
    the memory manager first, then the preset manager, then the setup page. Message thread only. */
class PageRequests
{
public:
    using Request = PageShell::PageRequest;

    /** A menu choice of page `pageNumber`: its request, if it has one, and no other. */
    void replaceWithPage(PageNumber pageNumber);
    void raise(Request request) noexcept { raised[index(request)] = true; }
    void end(Request request) noexcept { raised[index(request)] = false; }
    bool isRaised(Request request) const noexcept { return raised[index(request)]; }
    void clear() noexcept { raised = {}; }

    /** The request the state timer serves first; none while nothing is asked. */
    std::optional<Request> first() const noexcept;
    /** The page that serves a request. */
    static PageNumber pageNumberOf(Request request) noexcept;

private:
    static constexpr std::size_t index(Request request) noexcept { return static_cast<std::size_t>(request); }

    std::array<bool, 3> raised {};
};
} // namespace zavori
