/*
 * Tests of the enumeration pass, which turns what the transport's backends list into the entries
 * of a DeviceList. Each test builds an HidTransport, adds a backend (an EmulatorBackend of
 * emulated units, or the ListedBackend below, which hands back fixed device records), runs
 * runEnumerationPass and checks the list's size, found count and entries. Between them, the tests
 * cover which makers and products are kept, how duplicate serials merge, how unplugged units drop
 * out, how a text list of emulated units is read, and the USBList thread that does a single pass.
 */
#include "usb/EmulatedLink.h"
#include "usb/USBList.h"

namespace zavori::test
{
namespace
{
/** A backend that lists what the test gives it. */
struct ListedBackend final : HidBackend
{
    std::vector<HidDeviceInfo> devices;
    juce::String getName() const override { return "listed"; }
    // The vendor and product ids are ignored, so every record in devices is offered to the pass,
    // whatever maker or product it names.
    std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return devices; }
    // Opening always fails with notFound, so only the listing step can be tested through this
    // backend.
    std::unique_ptr<HidConnection> open(std::uint16_t, std::uint16_t, const juce::String&, HidOpenError& e) override
    {
        e = HidOpenError::notFound;
        return nullptr;
    }
};

HidDeviceInfo device(const char* manufacturer, const char* product, const char* serial)
{
    // The serial fills two fields of the record.
    return { corvaneVendorId, corvaneProductId, manufacturer, product, serial, {}, serial };
}
} // namespace

TEST(Enumeration, ListsZeroOneAndThreeEmulatedUnits)
{
    HidTransport transport;
    auto backend = std::make_shared<EmulatorBackend>();
    transport.addBackend(backend);
    DeviceList list;

    // An empty backend gives an empty list and a found count of 0.
    runEnumerationPass(transport, list);
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.getFoundCount(), 0);

    auto pelka = backend->addUnit(UnitModel::pelka, "0A1B2C3D");
    runEnumerationPass(transport, list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.getEntry(0).kind, DeviceType::pelka);
    EXPECT_EQ(list.getEntry(0).serial, "0A1B2C3D");
    // Without a display name of its own, the entry shows its serial.
    EXPECT_EQ(list.getEntry(0).displayName, "0A1B2C3D"); // no display-name descriptor

    auto halvo = backend->addUnit(UnitModel::halvo);
    halvo->setDisplayName("Stage Left");
    backend->addUnit(UnitModel::drx);
    runEnumerationPass(transport, list);
    ASSERT_EQ(list.size(), 3);
    // Entries keep the order in which the units were added: pelka, then halvo, then drx.
    EXPECT_EQ(list.getFoundCount(), 3);
    EXPECT_EQ(list.getEntry(1).kind, DeviceType::halvo);
    EXPECT_EQ(list.getEntry(1).displayName, "Stage Left");
    EXPECT_EQ(list.getEntry(2).kind, DeviceType::drx);

    // Unplugged between passes: gone; the others keep what their first pass gave them.
    halvo->setDisplayName("Renamed");
    // After the pelka is unplugged, halvo moves from index 1 to index 0. Its display name stays
    // "Stage Left": the rename made after its first pass is not read again.
    pelka->unplug();
    runEnumerationPass(transport, list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.getEntry(0).kind, DeviceType::halvo);
    EXPECT_EQ(list.getEntry(0).displayName, "Stage Left");
}

TEST(Enumeration, KeepsOnlyTheMakersKnownProducts)
{
    struct Case { const char* manufacturer; const char* product; int kind; };
    // The kind is a device number passed through deviceTypeFromNumber, and 0 marks a record the
    // pass must drop. The maker's name must match exactly ("Quorle" or the full "Quorle Audio
    // Engineering"; "Quorle Audio" and lower-case "quorle" are dropped). Two spellings of the
    // ZT-515 product map to the same kind, and unknown products are dropped.
    const Case cases[] = {
        { "Quorle", "Corvane ZT515 rev B", 1 },
        { "Quorle Audio Engineering", "Corvane ZT-515", 1 },
        { "Quorle", "Corvane Pelka", 3 },
        { "Quorle", "Corvane D.R.X.", 4 },
        { "Quorle", "Corvane Halvo", 6 },
        { "Quorle", "Corvane Tarvik", 0 },
        { "Quorle", "Corvane KY-626", 0 },
        { "Quorle Audio", "Corvane Pelka", 0 },
        { "quorle", "Corvane Pelka", 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.manufacturer) + " / " + c.product);
        HidTransport transport;
        auto backend = std::make_shared<ListedBackend>();
        // Each case gets a fresh transport and list, so one case's entry cannot carry over into
        // the next.
        backend->devices = { device(c.manufacturer, c.product, "00000001") };
        transport.addBackend(backend);
        DeviceList list;
        runEnumerationPass(transport, list);
        EXPECT_EQ(list.size(), c.kind == 0 ? 0 : 1);
        EXPECT_EQ(list.getEntry(0).kind, deviceTypeFromNumber(c.kind));
    }
}

TEST(Enumeration, TwoUnitsWithTheSameSerialShareAnEntry)
{
    HidTransport transport;
    auto backend = std::make_shared<ListedBackend>();
    // Both records have the serial FFFFFFFF. The first one listed (the Pelka) gets the only entry,
    // and the D.R.X. is merged into it.
    backend->devices = { device("Quorle", "Corvane Pelka", "FFFFFFFF"), device("Quorle", "Corvane D.R.X.", "FFFFFFFF") };
    transport.addBackend(backend);
    DeviceList list;
    runEnumerationPass(transport, list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.getEntry(0).kind, DeviceType::pelka);
}

TEST(Enumeration, EmulatedUnitsComeFromTheirListAndUnusableEntriesAreLeftOut)
{
    HidTransport transport;
    // The list is comma-separated, and an item may add a serial after a colon. Three entries come
    // out of five items: the tarvik item and the drx:12345 item are left out, and the lower-case
    // serial 0a1b2c3d comes back upper-case.
    auto backend = registerEmulatedUnits(transport, "pelka, Halvo:0a1b2c3d, tarvik, drx:12345, zt-515");
    ASSERT_NE(backend, nullptr);
    DeviceList list;
    runEnumerationPass(transport, list);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.getEntry(0).kind, DeviceType::pelka);
    EXPECT_EQ(list.getEntry(1).serial, "0A1B2C3D");
    EXPECT_EQ(list.getEntry(2).kind, DeviceType::zt515);

    HidTransport empty;
    // An empty list registers nothing and returns no backend.
    EXPECT_EQ(registerEmulatedUnits(empty, ""), nullptr);
}

TEST(Enumeration, TheThreadRunsOnePassAndEnds)
{
    HidTransport transport;
    auto backend = std::make_shared<EmulatorBackend>();
    backend->addUnit(UnitModel::zt515);
    transport.addBackend(backend);
    DeviceList list;
    auto thread = USBList::create(transport, list);
    thread->startThread();
    // The thread ends by itself once its one pass is done, so waitUntil only has to see it stop
    // running.
    ASSERT_TRUE(waitUntil([&] { return ! thread->isThreadRunning(); }));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(thread->getThreadName(), "USB List");
}
} // namespace zavori::test
