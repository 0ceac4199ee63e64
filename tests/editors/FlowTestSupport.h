#pragma once

#include "controller/CabinetConverter.h"
#include "controller/CabinetSender.h"
#include "controller/EmulatedUnitLink.h"
#include "controller/ImpulseFileReader.h"
#include "controller/PreviewCabinet.h"
#include "data/DualPreset.h"
#include "dialogs/QuorleMessageWindow.h"
#include "editors/EditorDialogs.h"
#include "editors/EditorPageFixture.h"
#include "emulator/ImageChecksums.h"
#include "web/CabinetFixtures.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>

namespace zavori::test
{
/** Dialogs that answer from a script instead of asking anyone, and remember what they showed. */
struct ScriptedDialogs : EditorDialogs
{
    DialogAnswer runMessage(const DialogRequest& request) override
    {
        requests.push_back(request);
        if (onRun)
            onRun(request);
        if (answers.empty())
            return {};
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    juce::String runRename(const juce::String& name, const juce::StringArray& namesInUse, int maxLength) override
    {
        renames.push_back({ name, namesInUse, maxLength });
        return renameAnswer;
    }

    void openTransferWindow(const juce::String& title, const juce::String& message) override
    {
        windowOpen = true;
        finished = false;
        windowTitle = title;
        windowMessage = message;
        ++windowOpenings;
    }
    bool hasTransferWindow() const override { return windowOpen; }
    bool isTransferWindowModal() const override { return windowOpen && ! finished; }
    void setTransferMessage(const juce::String& message) override { windowMessage = message; }
    void setTransferProgress(double p) override { progress = p; }
    void finishTransferWindow(const juce::String& title, const juce::String& message) override
    {
        finished = true;
        windowTitle = title;
        windowMessage = message;
    }
    void closeTransferWindow() override { windowOpen = false; }
    void dismissAll() override { windowOpen = false; }

    struct Rename
    {
        juce::String name;
        juce::StringArray namesInUse;
        int maxLength;
    };

    std::deque<DialogAnswer> answers;
    std::function<void(const DialogRequest&)> onRun;
    std::vector<DialogRequest> requests;
    juce::String renameAnswer;
    std::vector<Rename> renames;
    bool windowOpen = false, finished = false;
    int windowOpenings = 0;
    juce::String windowTitle, windowMessage;
    double progress = 0.0;
};

/** A cabinet of the lists: in the unit (location 0, at slot index), on the computer (1) or in
    the store (2, store item 12). */
inline CabinetDescription cabinetAt(const juce::String& name, int location, int index = -1)
{
    CabinetDescription d;
    d.name = name;
    d.isCabinet = true;
    d.type = cabinetTypeGuitar;
    d.location = location;
    d.index = index;
    if (location == 2)
        d.storeId = 12;
    return d;
}

/** A two-instance arcade preset of a Halvo, written by the program, whose channels play the
    sources and cabinets given (channel A's parameter 3 at 21, to be seen on the unit). */
inline juce::File writeDualPreset(const juce::File& file, int sourceA, const juce::String& cabinetA, int sourceB,
                                  const juce::String& cabinetB)
{
    DualPresetSource source;
    for (auto& values : source.values)
        for (int n = 0; n < 67; ++n)
            values[(size_t) n] = getDualPresetDefault(n, DeviceType::halvo);
    source.values[0][7] = sourceA;
    source.values[1][7] = sourceB;
    source.values[0][3] = 21;
    // An arcade preset, as its header says too.
    source.values[0][66] = 1;
    source.cabinetNames = { cabinetA, cabinetB };
    const PresetUnitInfo halvo { DeviceType::halvo, 4, 2, 4, 0, 3 };
    EXPECT_TRUE(writeDualPresetXml(file, source, { halvo, true }));
    return file;
}

/** The command reports [4, code, ...] the unit took, as their bytes from the code on. */
inline std::vector<std::vector<int>> commandsTaken(const EmulatedUnit& unit, int length = 3)
{
    std::vector<std::vector<int>> found;
    for (const auto& r : unit.getReceivedReports())
        if (r.bytes[0] == 4)
        {
            std::vector<int> bytes;
            for (int i = 1; i <= length; ++i)
                bytes.push_back(r.bytes[(size_t) i]);
            found.push_back(bytes);
        }
    return found;
}

/** A cabinet image the unit accepts (header with the name, sealed payload). */
inline std::vector<std::uint8_t> sealedCabinetImage(const juce::String& name, size_t size = 12184)
{
    std::vector<std::uint8_t> image(size, 0);
    for (size_t i = 216; i < size; ++i)
        image[i] = (std::uint8_t) (i * 7);
    const auto utf8 = name.toStdString();
    for (size_t i = 0; i < utf8.size() && i < 58; ++i)
        image[2 + i] = (std::uint8_t) utf8[i];
    ImageChecksums::sealCabinetImage(image);
    return image;
}
/** A cabinet file of the account as the store installs it (its own header, then a full payload
    the converters accept) and the cabinet-list record that names it. Its header names the
    microphones given (at most eight, twelve characters each), each of kind j % 4; none without. */
inline CabinetListEntry writeAccountCabinet(const juce::File& file, const juce::String& name,
                                            const juce::StringArray& microphones = {})
{
    juce::MemoryBlock header(CabinetConverter::headerSize, true);
    auto* h = static_cast<std::uint8_t*>(header.getData());
    h[0] = CabinetConverter::convertibleFormat;
    const auto utf8 = name.toStdString();
    std::memcpy(h + 2, utf8.data(), juce::jmin<size_t>(utf8.size(), 58));
    for (int j = 0; j < juce::jmin(8, microphones.size()); ++j)
    {
        h[65 + j] = (std::uint8_t) (20 + j);
        h[75 + j] = (std::uint8_t) (j % 4);
        const auto mic = microphones[j].toStdString();
        std::memcpy(h + 83 + 12 * j, mic.data(), juce::jmin<size_t>(mic.size(), 12));
    }
    juce::MemoryOutputStream out;
    out.writeInt((int) header.getSize());
    out.write(header.getData(), header.getSize());
    std::vector<std::uint8_t> payload(CabinetConverter::payloadSize, 0);
    for (size_t i = 0; i < payload.size(); i += 3)
        payload[i] = (std::uint8_t) (i / 3);
    out.write(payload.data(), payload.size());
    file.getParentDirectory().createDirectory();
    file.replaceWithData(out.getData(), out.getDataSize());

    CabinetListEntry entry;
    entry.name = name;
    entry.dataFile = file;
    entry.header = std::make_shared<CabinetHeader>();
    std::memcpy(entry.header->data(), header.getData(), CabinetConverter::headerSize);
    return entry;
}

/** The page fixture with the program's cabinet sender over its link: cabinets, user impulses
    and previews reach the emulated unit as the program converts and sends them. */
struct FlowPageFixture : EditorPageFixture, CabinetSender::Host
{
    explicit FlowPageFixture(UnitModel model = UnitModel::pelka) : EditorPageFixture(model)
    {
        session.setCabinetSender(&sender);
        session.cabinetsFolder = folder.file("Cabinets");
    }

    USBThread* getWriter() override { return presence.getUSBThread(false); }
    void clearOperationDone() override
    {
        if (auto* r = presence.getUSBThreadR(false))
            r->getState().operationDone.store(false);
    }
    juce::Array<CabinetListEntry> getInstalledCabinets() override
    {
        const std::lock_guard<std::mutex> guard(lock);
        return installed;
    }
    /** The preview download asks from its own thread: the test says which cabinet is current. */
    CabinetDescription getCurrentCabinet(int) override
    {
        const std::lock_guard<std::mutex> guard(lock);
        return current;
    }
    bool decodePreviewCabinet(juce::MemoryBlock bytes, const juce::String& name, CabinetListEntry& entry) override
    {
        return zavori::decodePreviewCabinet(std::move(bytes), name, entry);
    }

    /** Makes the cabinet current for the page and for the preview download. */
    void makeCurrent(const CabinetDescription& cabinet)
    {
        session.setCurrentCabinet(cabinet, -1);
        const std::lock_guard<std::mutex> guard(lock);
        current = cabinet;
    }

    std::mutex lock;
    juce::Array<CabinetListEntry> installed;
    CabinetDescription current;
    ImpulseFileReader impulseReader;
    CabinetSender sender { *this, state, impulseReader };
};

/** The preview of a store cabinet as the store serves it: a cabinet container with the data
    file (naming the microphones given) and its front, back and top pictures, plain colour; the
    pictures' geometry (height, floor, microphone points) is given as the root's attributes
    ("Hauteur" ...) or left out. */
inline juce::MemoryBlock previewContainer(const juce::String& name, juce::Colour colour = juce::Colours::orange,
                                          const juce::StringArray& microphones = {}, const juce::String& geometry = {})
{
    auto picture = [colour](const char* element) {
        return "<" + juce::String(element) + " Data=\"" + hexOf(pngBytes(40, 30, colour)) + "\"/>";
    };
    const auto entry = writeAccountCabinet(juce::File::createTempFile(".qvx"), name, microphones);
    const auto data = readBytes(entry.dataFile);
    entry.dataFile.deleteFile();
    return zlibOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"2\" Size=\"6\" Instrument=\"0\" " + geometry + ">"
                  "<CabDsc>Closed back</CabDsc><Qvx Data=\"" + hexOf(data) + "\"/>" + picture("Image") + picture("Image_b")
                  + picture("Image_t") + "</Cab>");
}

/** Gives the filter the unit's cabinets and user impulses as the emulated unit holds them, as
    the controller does once the unit has listed them. */
inline void feedUnitLists(FilterThread& filter, const EmulatedUnit& unit)
{
    const int slots = unit.getFamily().cabinetSlots;
    std::vector<juce::uint8> cabinets((size_t) slots * FilterThread::unitCabinetEntrySize);
    for (int slot = 0; slot < slots; ++slot)
    {
        const auto entry = unit.getCabinetEntry(slot);
        std::copy(entry.begin(), entry.end(), cabinets.begin() + slot * FilterThread::unitCabinetEntrySize);
    }
    filter.setSingleChannelDevice(! unit.getFamily().twoChannel);
    filter.setUnitCabinets(cabinets.data(), slots);
    std::vector<juce::uint8> banks(4 * FilterThread::userBankSlots * FilterThread::userImpulseEntrySize);
    for (int bank = 0; bank < 4; ++bank)
        for (int slot = 0; slot < FilterThread::userBankSlots; ++slot)
        {
            const auto entry = unit.getUserImpulseEntry(bank, slot);
            std::copy(entry.begin(), entry.end(),
                      banks.begin() + (bank * FilterThread::userBankSlots + slot) * FilterThread::userImpulseEntrySize);
        }
    for (int bank = 0; bank < 4; ++bank)
        filter.setUnitUserImpulses(banks.data(), bank);
}

/** Acts on the next message window that becomes modal (the page runs it in a nested loop that
    the test cannot reach otherwise). */
struct NextDialog : private juce::Timer
{
    explicit NextDialog(std::function<void(QuorleMessageWindow&)> a) : act(std::move(a)) { startTimer(10); }

    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
        if (auto* window = dynamic_cast<QuorleMessageWindow*>(modal); window != nullptr && window->isShowing())
        {
            stopTimer();
            seen = window->getName();
            act(*window);
        }
    }

    std::function<void(QuorleMessageWindow&)> act;
    juce::String seen;
};

/** Fills the unit's cabinet memory with "Cab 0" on, makes the account's cabinet "Foo Bar"
    current on a simulation page and clicks "Load": the full-memory dialog lists every slot, the
    user takes chosenSlot, and the transfer runs to its end. */
template <typename FlowPage>
void loadIntoAFullMemory(FlowPage& p, int slots, int chosenSlot)
{
    p.emulated->clearMemory();
    for (int i = 0; i < slots; ++i)
        p.emulated->setCabinet(i, "Cab " + juce::String(i));
    p.installed.add(writeAccountCabinet(p.session.cabinetsFolder.getChildFile("Foo Bar.qvx"), "Foo Bar"));
    ASSERT_TRUE(p.connect());
    p.build();
    feedUnitLists(p.filter, *p.emulated);
    p.makeCurrent(cabinetAt("Foo Bar", 1));

    NextDialog replace([slots, chosenSlot](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mTitleLabel->getText(), "Your Corvane cabinet memory is full!");
        ASSERT_NE(window.mComboBox, nullptr);
        EXPECT_EQ(window.mComboBox->getNumItems(), slots);
        window.mComboBox->setSelectedId(chosenSlot + 1, juce::sendNotificationSync);
        window.mRightButton->triggerClick(); // "OK"
    });
    clickByTrigger(*p.page->loadButton);
    EXPECT_EQ(replace.seen, "Warning!");
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.page->getFlows().getTransfer().isStarted(); }, 20000));
}

/** The unit goes away while the dialog the button opens runs, and the application deletes the
    simulation page: the dialog ends with it and nothing stays modal. */
template <typename FlowPage>
void deleteThePageWhileItsDialogRuns(FlowPage& p, juce::Button& button)
{
    NextDialog whileOpen([&](QuorleMessageWindow&) { juce::MessageManager::callAsync([&] { p.page.reset(); }); });
    clickByTrigger(button);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.page == nullptr; }));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // What the ended dialog posted reaches no page.
    ASSERT_TRUE(deliverPostedMessages());
}
} // namespace zavori::test
