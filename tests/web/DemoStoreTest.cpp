// The demo store a user tries the program with (scripts/store-server.py), read as the program
// reads a store.

#include "data/DeviceTables.h"
#include "support/DemoStore.h"
#include "web/StoreReplies.h"
#include "web/UpdateList.h"
#include "web/WebRequest.h"

#include <gtest/gtest.h>

namespace zavori
{
// The account's cabinets are the catalogue's bought products; the update list offers the
// account's cabinets to download. Both name the same cabinets, the factory ones of every family
// among them, and each is served where the program fetches it.
TEST(DemoStore, TheAccountOwnsWhatTheUpdateListOffersTheFactoryCabinetsAmongThem)
{
    test::DemoStore store;
    ASSERT_TRUE(store.waitUntilReady()) << store.describe();
    const auto get = [&](const juce::String& path) { return WebRequest::readWholeReply(juce::URL(store.rootUrl() + path), nullptr); };

    const auto catalogue = CatalogueReply::read(get("modules/qlLicenses/api.php?device=vadare&opt=lic&login=a@b.c&pwdR=00"));
    ASSERT_EQ(catalogue.status, CatalogueReply::Status::ok);
    juce::StringArray owned;
    for (const auto& product : catalogue.products)
        if (product.cabBought)
            owned.add(product.name);

    const auto list = UpdateList::parse(get("modules/qlLicenses/update.php?device=vadare&ver=4.0.3"));
    ASSERT_NE(list, nullptr);
    juce::StringArray offered;
    for (auto* impulse : list->getChildWithTagNameIterator("impulse"))
        offered.add(UpdateList::valueOf(*impulse, "name"));

    owned.sort(true);
    offered.sort(true);
    EXPECT_EQ(owned, offered);
    EXPECT_EQ(owned.size(), 6 + (int) ztCabinetNames.size());
    for (const auto* name : ztCabinetNames)
    {
        EXPECT_TRUE(owned.contains(name)) << name;
        const auto fileName = juce::String(name).replace(" ", "%20");
        EXPECT_TRUE(get("quorle_data/cabinets_info/" + fileName + ".infocab").isNotEmpty()) << name;
    }
}
} // namespace zavori
