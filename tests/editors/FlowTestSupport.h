#pragma once

#include "controller/UnitPresence.h"
#include "editors/EditorDialogs.h"
#include "emulator/EmulatorBackend.h"
#include "emulator/ImageChecksums.h"
#include "usb/USBThread.h"
#include "usb/USBThreadR.h"
#include "usb/UnitState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <thread>

namespace zavori::test
{
/** Runs the message loop until the condition holds; false when it still does not after
    timeoutMs. */
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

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

/** An emulated unit reached through the real USB link: enumeration, writer and reader threads
    over the unpaced emulator, as the program opens a unit. */
struct EmulatedUnitLink
{
    explicit EmulatedUnitLink(UnitModel model = UnitModel::pelka)
    {
        transport.addBackend(backend);
        unit = backend->addUnit(model, "0A1B2C3D", EmulatorSettings::unpaced());
        state.setParameterSink(&presence.getWriterSink());
    }

    ~EmulatedUnitLink()
    {
        presence.shutdown();
        state.setParameterSink(nullptr);
    }

    /** Selects and opens the unit; true once its cabinet lists are in. */
    bool connect()
    {
        now += 5000;
        presence.timerCallback(UnitPresence::arrivalTimer);
        presence.timerCallback(UnitPresence::connectionTimer);
        if (! waitFor([this] { return writer() != nullptr && reader() != nullptr && writer()->isConnected()
                                      && reader()->isConnected(); }))
            return false;
        presence.timerCallback(UnitPresence::connectionTimer);
        return waitFor([this] { return state.cabinetLists.isListCommitted(0) && state.presetNamesComplete.load(); });
    }

    USBThread* writer() { return presence.getUSBThread(false); }
    USBThreadR* reader() { return presence.getUSBThreadR(false); }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /** The command reports [4, code, ...] the unit took, as their bytes from the code on. */
    std::vector<std::vector<int>> commands(int length = 3) const
    {
        std::vector<std::vector<int>> found;
        for (const auto& r : unit->getReceivedReports())
            if (r.bytes[0] == 4)
            {
                std::vector<int> bytes;
                for (int i = 1; i <= length; ++i)
                    bytes.push_back(r.bytes[(size_t) i]);
                found.push_back(bytes);
            }
        return found;
    }

    std::atomic<juce::int64> now { 1000000 };
    HidTransport transport;
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> unit;
    DeviceList devices;
    UnitState state;
    UnitPresence presence { state, transport, devices, [this] { return now.load(); } };
};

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
} // namespace zavori::test
