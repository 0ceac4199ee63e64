#pragma once

#include "controller/EmulatedUnitLink.h"
#include "controller/UnitPresence.h"
#include "editors/LocalEditorSession.h"
#include "services/EditorServices.h"
#include "emulator/EmulatorBackend.h"
#include "web/FilterThread.h"
#include "support/ButtonClick.h"
#include "support/MessageLoop.h"
#include "support/TestSupport.h"
#include "widgets/PollPace.h"
#include "widgets/WidgetEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace zavori::test
{
/** Writes the picture to build/pages/<name> for review. */
inline void writePicture(const juce::Image& snapshot, const juce::String& name)
{
    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("pages");
    folder.createDirectory();
    const auto file = folder.getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream(snapshot, out);
}

/** What the page shows, at its own size. */
inline juce::Image pageSnapshot(juce::Component& page)
{
    return page.createComponentSnapshot(page.getLocalBounds(), true, 1.0f);
}

/** Writes what the page shows to build/pages/<name> for review. */
inline void writePageSnapshot(juce::Component& page, const juce::String& name)
{
    writePicture(pageSnapshot(page), name);
}

/** Messages the page showed, recorded instead of opened. */
struct RecordedMessages : EditorMessages
{
    void showMessage(const EditorMessage& message, juce::Component*) override { shown.push_back(message); }
    void dismissAll() override { ++dismissals; }

    std::vector<EditorMessage> shown;
    int dismissals = 0;
};

/** An emulated unit connected through the real USB link (writer and reader threads, unpaced
    emulator) and the editor services a page is built over: the unit side over the link's unit
    state, a local session with its own cabinet filter, recorded messages. */
struct EditorPageFixture
{
    explicit EditorPageFixture(UnitModel model = UnitModel::pelka)
    {
        transport.addBackend(backend);
        emulated = backend->addUnit(model, "0A1B2C3D", EmulatorSettings::unpaced());
        state.setParameterSink(&presence.getWriterSink());
        // As the program's main component does: what the unit sends wakes the page's poll.
        state.setChangeListener([] { PollPace::wakeAll(); });
    }

    ~EditorPageFixture()
    {
        presence.shutdown();
        state.setChangeListener({});
        state.setParameterSink(nullptr);
    }

    /** Puts a preset of that name, its values all 0, in a preset slot of the unit. */
    void unitHoldsPreset(int slot, const juce::String& name, int valueCount)
    {
        EmulatedPreset preset;
        preset.name = name;
        preset.values.assign((size_t) valueCount, 0);
        emulated->setPreset(slot, preset);
    }

    /** Selects and opens the unit; true once its names, lists and values are in. */
    bool connect()
    {
        if (! open())
            return false;
        // The writer's open puts 0 in every row until the unit's values come, so the rows cannot
        // tell whether they are in. The unit answers requests in order: once it has taken the
        // value requests that its identity brings ([10], [11]), a row it reports after them
        // reaches the table after their values.
        if (! waitUntil([this] {
                return state.presetNamesComplete.load() && state.cabinetLists.isListCommitted(0)
                       && unitTookRequest(10) && unitTookRequest(11);
            }))
            return false;
        return unitReportsTaken();
    }

    /** Has the unit report a marker row and waits until the table holds it: the unit reports in
        order, so everything it reported before is in the table too (and the state the reader
        derives from it). Runs no message loop: no page has polled the table meanwhile. */
    bool unitReportsTaken()
    {
        const int marker = state.getParameterEntryAt(markerRow).value == 99 ? 98 : 99;
        emulated->setParameter(markerRow, marker, true);
        return waitUntil([this, marker] { return state.getParameterEntryAt(markerRow).value == marker; });
    }

    /** A row no page shows, for the unit to report as a marker. */
    static constexpr int markerRow = 255;

    bool unitTookRequest(int code) const { return timesCommanded(*emulated, code) > 0; }

    /** Selects the unit and opens the link to it; true once both threads have it open. */
    bool open()
    {
        now += 5000;
        presence.timerCallback(UnitPresence::arrivalTimer);
        presence.timerCallback(UnitPresence::connectionTimer);
        auto bothOpen = [this] {
            auto* w = presence.getUSBThread(false);
            auto* r = presence.getUSBThreadR(false);
            return w != nullptr && r != nullptr && w->isConnected() && r->isConnected();
        };
        if (! waitUntil(bothOpen))
            return false;
        presence.timerCallback(UnitPresence::connectionTimer);
        editorUnit.setReaderLookup([this]() -> ReaderState* {
            auto* r = presence.getUSBThreadR(false);
            return r != nullptr ? &r->getState() : nullptr;
        });
        editorUnit.setWriterLookup([this] { return presence.getUSBThread(false); });
        return true;
    }

    /** The last [1, number, value] report the unit took for that number; -1 when none. */
    int lastReportedValue(int number) const
    {
        int value = -1;
        for (const auto& r : emulated->getReceivedReports())
            if (r.bytes[0] == 1 && r.bytes[1] == number)
                value = r.bytes[2];
        return value;
    }

    /** For checks that something was NOT sent: runs what the message loop holds, then sends the
        unit a marker command; once the unit has taken the marker, it has taken everything the
        page queued before it. */
    bool unitTookEverythingQueued()
    {
        if (! deliverPostedMessages())
            return false;
        const int before = timesCommanded(*emulated, roundTripMarker);
        editorUnit.sendMessage({ roundTripMarker });
        return runMessageLoopUntil([&] { return timesCommanded(*emulated, roundTripMarker) > before; });
    }

    /** Sets a row "on the unit", which reports it, and pumps until the page shows it. The
        condition must not hold before, which fails the test: it would pass without the page
        reacting, and a wait that is over at once leaves the report on its way, which, landing
        after the test's next clicks, would put the unit's old value back in the page's table. */
    bool unitSets(int row, int value, const std::function<bool()>& shown)
    {
        if (shown())
        {
            ADD_FAILURE() << "row " << row << ": the awaited condition holds before the unit reports " << value;
            return false;
        }
        emulated->setParameter(row, value, true);
        return runMessageLoopUntil(shown);
    }

    /** Pumps the message loop until the unit has taken [1, number, value]. */
    bool unitReceives(int number, int value, int timeoutMs = 3000) const
    {
        return runMessageLoopUntil([&] { return lastReportedValue(number) == value; }, timeoutMs);
    }

    std::atomic<juce::int64> now { 1000000 };
    HidTransport transport;
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> emulated;
    DeviceList devices;
    UnitState state;
    UnitPresence presence { state, transport, devices, [this] { return now.load(); } };

    UnitStateEditorUnit editorUnit { state };
    FilterThread filter { -1 };
    LocalEditorSession session { filter };
    RecordedMessages messages;
    EditorServices services { editorUnit, session, messages };
    FixedWidgetEnvironment environment;
    ScopedWidgetEnvironment scopedEnvironment { environment };
    TemporaryFolder folder;
};
} // namespace zavori::test
