#include "support/MessageLoop.h"
#include "support/TestSupport.h"
#include "web/CabinetDescriptionFile.h"
#include "web/CabinetFixtures.h"
#include "web/DescriptionTextBudget.h"
#include "web/KeptDescription.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zavori
{
namespace
{
constexpr juce::int64 megabyte = 1024 * 1024;

/** A description whose text is about the given size. */
juce::String descriptionOf(juce::int64 bytes)
{
    return "<Cab Version=\"2\"><CabDsc>" + juce::String::repeatedString("a", (int) bytes - 40) + "</CabDsc></Cab>";
}
} // namespace

// Shares are served in the order asked for: a long text waits for the bytes held before it, and
// a short one asked after it waits behind it rather than keep it waiting for ever. A thread that
// holds a share takes another at once: the bytes it would wait for could be its own.
TEST(DescriptionTextBudget, SharesComeInTurnWithinTheCapacity)
{
    DescriptionTextBudget budget(10 * megabyte);
    auto first = budget.take(6 * megabyte);
    EXPECT_EQ(budget.getHeldBytes(), 6 * megabyte);

    std::atomic<bool> longTaken { false }, shortTaken { false };
    std::thread longer([&] {
        auto share = budget.take(8 * megabyte);
        longTaken = true;
        // Nothing gives this thread's bytes back while it holds them: it takes more at once.
        auto more = budget.take(8 * megabyte);
        EXPECT_EQ(more.getBytes(), 8 * megabyte);
    });
    ASSERT_TRUE(test::waitUntil([&] { return budget.getWaitingCount() == 1; }));
    std::thread shorter([&] {
        auto share = budget.take(1 * megabyte);
        shortTaken = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return budget.getWaitingCount() == 2; }));
    EXPECT_FALSE(longTaken.load());
    EXPECT_FALSE(shortTaken.load()) << "1 MB was free, but the longer text asked first";

    first.shrinkTo(3 * megabyte);
    EXPECT_EQ(budget.getHeldBytes(), 3 * megabyte);
    EXPECT_EQ(budget.getWaitingCount(), 2) << "3 and 8 MB do not fit in 10";
    first.release();
    longer.join();
    shorter.join();
    EXPECT_TRUE(longTaken.load());
    EXPECT_TRUE(shortTaken.load());
    EXPECT_EQ(budget.getHeldBytes(), 0);

    // More than the capacity is the capacity: it never waits for bytes that cannot be free.
    EXPECT_EQ(budget.take(20 * megabyte).getBytes(), 10 * megabyte);
}

// The descriptions the program reads count in the shared budget for as long as their documents
// are held: texts of the usual size read beside one another, a long one waits until the budget
// has room for all of it. A reader given no share holds none once it returns.
TEST(DescriptionTextBudget, DescriptionsReadWithinTheSharedBudget)
{
    auto& budget = DescriptionTextBudget::shared();
    ASSERT_EQ(budget.getHeldBytes(), 0);
    test::TemporaryFolder folder;
    test::writeZlibXml(folder.file("Short.qlcab"), descriptionOf(megabyte / 2));
    test::writeZlibXml(folder.file("Long.qlcab"), descriptionOf(3 * megabyte));

    {
        DescriptionTextBudget::Share share;
        std::unique_ptr<juce::XmlElement> root;
        ASSERT_EQ(CabinetDescriptionFile::read(folder.file("Long.qlcab"), root, &share), CabinetDescriptionFile::ReadStatus::ok);
        // The document holds no more of the description than is kept of it, and a few bytes over.
        const auto text = root->getChildByName("CabDsc")->getAllSubText().getNumBytesAsUTF8();
        EXPECT_GT(text, (size_t) KeptDescription::maxBytes);
        EXPECT_LE(text, (size_t) KeptDescription::maxBytes + 4);
        EXPECT_EQ(share.getBytes(), 3 * megabyte);
        EXPECT_EQ(budget.getHeldBytes(), 3 * megabyte);
    }
    EXPECT_EQ(budget.getHeldBytes(), 0);

    // All but 1.5 MB held elsewhere: the short text reads, the long one waits for its 3 MB.
    auto elsewhere = budget.take(DescriptionTextBudget::defaultCapacityBytes - 3 * megabyte / 2);
    std::atomic<bool> shortRead { false }, longRead { false };
    std::thread reader([&] {
        std::unique_ptr<juce::XmlElement> root;
        shortRead = CabinetDescriptionFile::read(folder.file("Short.qlcab"), root) == CabinetDescriptionFile::ReadStatus::ok;
        longRead = CabinetDescriptionFile::read(folder.file("Long.qlcab"), root) == CabinetDescriptionFile::ReadStatus::ok;
    });
    ASSERT_TRUE(test::waitUntil([&] { return shortRead.load() && budget.getWaitingCount() == 1; }));
    EXPECT_FALSE(longRead.load());
    elsewhere.release();
    reader.join();
    EXPECT_TRUE(longRead.load());
    EXPECT_EQ(budget.getHeldBytes(), 0);

    // A preview's bytes, handed over, go once inflated; its share goes with the caller's.
    juce::MemoryBlock bytes = test::zlibOf(descriptionOf(2 * megabyte));
    DescriptionTextBudget::Share share;
    const auto root = CabinetDescriptionFile::parse(std::move(bytes), &share);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(share.getBytes(), 2 * megabyte);
}

// Past the limit a text is refused, however it was compressed: measured before it is held.
TEST(DescriptionTextBudget, ATextPastTheLimitIsRefusedAndHoldsNothing)
{
    test::TemporaryFolder folder;
    test::writeZlibXml(folder.file("Huge.qlcab"), descriptionOf(CabinetDescriptionFile::maxTextBytes + 100));
    DescriptionTextBudget::Share share;
    std::unique_ptr<juce::XmlElement> root;
    EXPECT_EQ(CabinetDescriptionFile::read(folder.file("Huge.qlcab"), root, &share), CabinetDescriptionFile::ReadStatus::notXml);
    EXPECT_EQ(share.getBytes(), 0);
    EXPECT_EQ(DescriptionTextBudget::shared().getHeldBytes(), 0);
}
} // namespace zavori
