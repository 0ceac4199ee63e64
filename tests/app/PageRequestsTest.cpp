#include "app/PageRequests.h"
#include "app/PageTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zavori
{
namespace
{
using Request = PageShell::PageRequest;
}

// What the state timer shows when several pages are asked for at once (a menu choice, the
// cabinets to install, the preset manager after a migration): the memory manager first, then
// the preset manager, then the setup page.
TEST(PageRequests, TheMemoryManagerGoesFirstThenThePresetManagerThenSetup)
{
    struct Case
    {
        std::vector<Request> raised;
        std::optional<Request> first;
    };
    const Case cases[] = {
        { {}, std::nullopt },
        { { Request::setup }, Request::setup },
        { { Request::setup, Request::presetManager }, Request::presetManager },
        { { Request::presetManager, Request::memoryManager }, Request::memoryManager },
        { { Request::setup, Request::presetManager, Request::memoryManager }, Request::memoryManager },
    };
    for (const auto& c : cases)
    {
        PageRequests requests;
        for (const auto r : c.raised)
            requests.raise(r);
        EXPECT_TRUE(requests.first() == c.first) << c.raised.size() << " raised";
    }
}

// A menu choice replaces whatever was asked before; a page without a request (the editor) ends
// them all. The page that opens for a request ends only its own.
TEST(PageRequests, AMenuChoiceReplacesTheRequestsAndAPageEndsItsOwn)
{
    PageRequests requests;
    requests.raise(Request::memoryManager);
    requests.replaceWithPage(PageNumber::setup);
    EXPECT_TRUE(requests.first() == Request::setup);
    EXPECT_FALSE(requests.isRaised(Request::memoryManager));
    EXPECT_EQ(PageRequests::pageNumberOf(*requests.first()), PageNumber::setup);

    requests.raise(Request::presetManager);
    requests.end(Request::setup);
    EXPECT_TRUE(requests.first() == Request::presetManager);
    EXPECT_EQ(PageRequests::pageNumberOf(Request::presetManager), PageNumber::presetManager);
    EXPECT_EQ(PageRequests::pageNumberOf(Request::memoryManager), PageNumber::memoryManager);

    requests.replaceWithPage(PageNumber::editor);
    EXPECT_FALSE(requests.first().has_value());
}
} // namespace zavori
