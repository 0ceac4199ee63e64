#include <gtest/gtest.h>

#include "support/LimitedChildProcess.h"
#include "support/TestHttpServer.h"
#include "web/StoreReplies.h"

using namespace zavori;

// The largest categories reply the size cap lets through: one category of 240,000 cabinets, an
// attribute each, under 4 MB. Reading it took twelve times its size (a string for every name
// and value, and a set of the names); the program's peak went from 64 MB to 112 MB. It is read
// in a child process whose memory the kernel bounds, and its peak is measured there.
TEST(StoreRepliesMemory, TheLargestCategoriesReplyIsReadInAFewTimesItsSize)
{
    const juce::File probe(ZAVORI_BINARY_DIR "/tests/probes/probe_store_categories_memory");
    ASSERT_TRUE(probe.existsAsFile());

    constexpr int count = 240000;
    juce::MemoryOutputStream text;
    text << "<c><category catID=\"1\" catName=\"All\"><cabsNotBought";
    for (int i = 0; i < count; ++i)
        text << " a" << (100000 + i) << "=\"" << (100000 + i) << "\"";
    text << "/></category></c>";
    const auto replySize = (juce::int64) text.getDataSize();
    ASSERT_LT(replySize, StoreReplies::maxCategoriesReplyBytes);

    test::TestHttpServer server;
    server.serve("/modules/qlLicenses/api.php", { { "opt", "glct" } },
                 test::TestHttpServer::Reply::bytes(text.getMemoryBlock()));

    test::LimitedChildProcess child(probe, { server.rootUrl() }, { 1024 * 1024 * 1024, 60 });
    ASSERT_TRUE(child.started());
    juce::String line, read;
    juce::int64 growth = -1;
    while (child.readLine(line))
    {
        if (line.startsWith("categories "))
            read = line;
        if (line.startsWith("peak_growth_bytes "))
            growth = line.fromFirstOccurrenceOf(" ", false, false).getLargeIntValue();
    }
    const auto ending = child.wait();
    ASSERT_TRUE(ending.exited) << "ended by signal " << ending.signal;
    ASSERT_EQ(ending.exitCode, 0);
    EXPECT_EQ(read, "categories 1 cabinets " + juce::String(count));

    // The reply as it came and as text, the ids, and the parser's own few megabytes.
    if (! test::LimitedChildProcess::underAddressSanitizer())
    {
        EXPECT_LT(growth, 5 * replySize) << "peak grew by " << growth / (1024 * 1024) << " MB for a reply of "
                                         << replySize / 1024 << " KB";
    }
}
