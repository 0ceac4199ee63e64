/*
 * Tests the lookup of embedded resources by name. Names hash by multiplying by 31 and adding each
 * byte as a signed char, and the index holds one entry per listed name in ascending hash order.
 * Missing names give null and a size of zero, and lookup matches hashes only, so a different name
 * with the same hash finds the listed resource.
 */
#include "BinaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace zavori::BinaryData
{
namespace
{
TEST(ResourceNameHash, FollowsThirtyOneTimesWithSignedBytes)
{
    // (97 * 31 + 98) * 31 + 99 = 96354.
    EXPECT_EQ(hashResourceName("abc"), 96354u);
    // A byte of 0x80 or above counts as negative.
    EXPECT_EQ(hashResourceName("\xC3"), 4294967296u - 61u);
    EXPECT_EQ(hashResourceName(""), 0u);
}

TEST(GetNamedResource, MissingNamesGiveNullAndZero)
{
    // "btnyes_up_PNG" differs from a listed name only in case, so the lookup is case-sensitive.
    for (const char* name : { static_cast<const char*>(nullptr), "", "no_such_picture_png", "btnyes_up_PNG" })
    {
        // The size starts nonzero so the test sees the lookup set it to zero.
        int size = 1234;
        EXPECT_EQ(getNamedResource(name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ(size, 0);
    }
}

TEST(GetNamedResource, EveryListedNameFindsItsOwnBytes)
{
    ASSERT_GT(namedResourceListSize, 0);
    std::set<std::string> seen;

    for (int i = 0; i < namedResourceListSize; ++i)
    {
        const char* name = namedResourceList[i];
        EXPECT_TRUE(seen.insert(name).second) << "listed twice: " << name;
        int size = 0;
        const char* data = getNamedResource(name, size);
        ASSERT_NE(data, nullptr) << name;
        EXPECT_GT(size, 0) << name;
    }

    EXPECT_EQ(resourceIndexSize, namedResourceListSize);
    EXPECT_TRUE(std::is_sorted(resourceIndex, resourceIndex + resourceIndexSize,
                               [](const ResourceEntry& a, const ResourceEntry& b) { return a.hash < b.hash; }));
}

TEST(GetNamedResource, AgreesWithTheNamedConstants)
{
    int size = 0;
    EXPECT_EQ(getNamedResource("btnyes_up_png", size), btnyes_up_png);
    EXPECT_EQ(size, btnyes_up_pngSize);
    EXPECT_EQ(getNamedResource("corvane_sans_0", size), corvane_sans_0);
    EXPECT_EQ(size, corvane_sans_0Size);
}

TEST(GetNamedResource, ComparesHashesNotNames)
{
    // "ab" and "bC" hash alike (31 * 97 + 98 == 31 * 98 + 67), so this changed name finds the
    // listed resource.
    const std::string listed = "activation_top_png";
    std::string other = listed;
    // Raising the first byte by one adds 31 to the hash, and lowering the second by 31 takes 31
    // away, so the two changes cancel.
    other[0] = char(other[0] + 1);
    other[1] = char(other[1] - 31);
    ASSERT_NE(other, listed);
    ASSERT_EQ(hashResourceName(other.c_str()), hashResourceName(listed.c_str()));

    int size = 0;
    EXPECT_EQ(getNamedResource(other.c_str(), size), activation_top_png);
    EXPECT_EQ(size, activation_top_pngSize);
}
} // namespace
} // namespace zavori::BinaryData
