// The demo store a user tries the program with (scripts/store-server.py), read as the program
// reads a store.

#include "data/DeviceTables.h"
#include "emulator/EmulatedUnit.h"
#include "support/DemoStore.h"
#include "support/TestSupport.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/StoreReplies.h"
#include "web/TsrListThread.h"
#include "web/UpdateList.h"
#include "web/WebRequest.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The account's copy of each factory cabinet says what a unit fresh from the factory says of it:
// the size text of the catalogue (empty for no configuration: the program shows " -- " for it as
// the unit does), the size and type of its information file, and those of the data file a
// download brings, which a replace or a factory reset puts into the unit.
TEST(DemoStore, TheFactoryCabinetsHaveTheSizeAndTypeTheUnitsGiveThem)
{
    test::DemoStore store;
    ASSERT_TRUE(store.waitUntilReady()) << store.describe();
    const auto url = [&](const juce::String& path) { return juce::URL(store.rootUrl() + path); };
    test::TemporaryFolder folder;
    const auto download = [&](const juce::String& path, const juce::File& target) {
        WebRequest request(url(path), nullptr);
        juce::FileOutputStream out(target);
        return request.open() && out.openedOk() && request.copyTo(out, 64 * 1024 * 1024) == WebRequest::Outcome::complete;
    };

    const auto catalogue = CatalogueReply::read(
        WebRequest::readWholeReply(url("modules/qlLicenses/api.php?device=vadare&opt=lic&login=a@b.c&pwdR=00"), nullptr));
    ASSERT_EQ(catalogue.status, CatalogueReply::Status::ok);

    EmulatedUnit unit(UnitModel::halvo, "0A1B2C3D"); // a two-channel unit holds every factory cabinet
    for (int slot = 0; slot < (int) ztCabinetNames.size(); ++slot)
    {
        const auto entry = unit.getCabinetEntry(slot);
        const juce::String name(ztCabinetNames[(size_t) slot]);
        SCOPED_TRACE(name);
        const int size = entry[61], type = entry[63];

        const auto product = std::find_if(catalogue.products.begin(), catalogue.products.end(),
                                          [&](const StoreProduct& p) { return p.name == name; });
        ASSERT_NE(product, catalogue.products.end());
        EXPECT_EQ(product->cabSize.isEmpty() ? juce::String(speakerConfigName(22)) : product->cabSize,
                  speakerConfigName(size));

        const auto fileName = name.replace(" ", "%20");
        const auto info = folder.file(name + ".infocab");
        ASSERT_TRUE(download("quorle_data/cabinets_info/" + fileName + ".infocab", info));
        std::unique_ptr<juce::XmlElement> root;
        ASSERT_EQ(CabinetDescriptionFile::read(info, root), CabinetDescriptionFile::ReadStatus::ok);
        CabinetListEntry facts;
        CabinetDescriptionFile::applyFacts(*root, facts);
        EXPECT_EQ(facts.size, size);
        EXPECT_EQ(facts.instrument, type);

        auto cabinet = folder.file(name + ".qlcab");
        ASSERT_TRUE(download("quorle_data/qvx/cabinets/" + fileName + ".qlcab", cabinet));
        bool verified = false;
        ASSERT_TRUE(unpackCabinetContainer(cabinet, false, &verified, {}));
        CabinetHeader header {};
        ASSERT_TRUE(TsrListThread::readCabinetHeader(folder.file(name + ".qvx"), header));
        EXPECT_EQ((int) header[60], size);
        EXPECT_EQ((int) header[62], type);
    }
}
} // namespace zavori
