#pragma once

#include "data/DeviceType.h"
#include "data/FactoryPreset.h"
#include "data/PresetSender.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace zavori
{
class USBThread;
class UnitState;

/** Brings a connected Pelka, D.R.X. or Halvo back to its factory content: exactly the factory
    cabinets in factory order, no user impulses, the factory presets in the first slots with the
    other slots erased, and the default setup.

    The sequence is a chain of messages on the message thread: each stage is started by a message
    the previous stage posts ("CheckCabinet", "EraseUserCabinets", "CheckPreset", "CheckSetup"),
    and within a stage each unit request is answered by the unit's completion report
    ("CommandFinOperation", "CommandFinFat") before the next goes out. One request is outstanding
    at a time.

    The sequence ends with an error (phase failedPhase, getError()) when a factory cabinet or
    preset cannot be had, or when the unit makes no progress for stallTimeoutMs: neither answers
    nor moves a file transfer. It never waits for ever. Every 500 ms it also refines the progress
    while a cabinet is erased or sent, from the transfer's own progress.

    Threads: message thread only (handleMessage, start, the watchdog timer); syncPhase and
    syncProgress are atomic so that other threads may read them. */
class FactoryReset : private juce::Timer
{
public:
    /** What the sequence needs of the controller and of the factory content. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The selected unit's writer as it is (none is created); null when there is none. */
        virtual USBThread* getWriter() = 0;
        /** Lowers the reader's operation-done flag before a cabinet goes out. */
        virtual void clearOperationDone() = 0;
        /** Posts a message that reaches handleMessage later, on the message thread. */
        virtual void postMessage(const juce::String& message) = 0;
        /** The factory cabinet called name as a cabinet image (216-byte header, then the
            payload) of the connected family; false when there is none. */
        virtual bool loadFactoryCabinet(const juce::String& name, juce::MemoryBlock& image) = 0;
        /** The factory presets of the connected model, in factory order. */
        virtual std::vector<FactoryPreset> getFactoryPresets() = 0;
        /** Where a loaded preset is sent (the writer). */
        virtual PresetSender& getPresetSender() = 0;
        /** How far the file transfer under way has come, 0..1: the reader's count on
            single-channel units, the writer's on the others. By default the writer's. */
        virtual double getTransferProgress();
    };

    enum Phase
    {
        idlePhase = 0,
        cabinetPhase = 1,
        cabinetsDone = 2,
        userImpulsePhase = 3,
        userImpulsesDone = 4,
        presetPhase = 5,
        presetsDone = 6,
        finishedPhase = 8,
        failedPhase = 9
    };

    static constexpr int defaultStallTimeoutMs = 15000;
    static constexpr int listWaitMs = 3000;

    /** The unit state gives the device type, the committed cabinet list and user-impulse banks
        and the preset names' completion. */
    FactoryReset(Host& host, UnitState& unitState);
    ~FactoryReset() override;

    /** start true begins a reset (posts "CheckCabinet"); false only marks it inactive. */
    void startSynchronisation(bool start);

    /** The controller's action messages; ignored while no reset runs. */
    void handleMessage(const juce::String& message);

    bool isActive() const noexcept { return syncActive.load(); }
    int getPhase() const noexcept { return syncPhase.load(); }
    double getProgress() const noexcept { return syncProgress.load(); }
    juce::String getError() const;
    int getPresetOperationIndex() const noexcept { return presetOperationIndex; }

    void setStallTimeout(int milliseconds) noexcept { stallTimeoutMs = milliseconds; }

    /** The factory cabinet names of a device type, in factory order (empty for other types). */
    static juce::StringArray factoryCabinetNames(DeviceType deviceType);

private:
    struct CabinetSendItem
    {
        juce::String name;
        int slot = 0;
    };

    struct UserImpulseRef
    {
        int bank = 0;
        int entry = 0;
    };

    bool checkCabinets();                     // A: true when done
    bool cabinetsInOrder();                   // B
    void onCabinetOperationFinished();        // C
    void sendFactoryCabinet(const CabinetSendItem& item);
    bool startUserImpulseErasure();           // D: true when done
    void onUserImpulseOperationFinished();    // E
    void eraseNextUserImpulse();
    bool startPresets();                      // F: true when done
    void onPresetOperationFinished();         // G
    void writeFactoryPreset(int index);
    void erasePresetSlot(int slot);
    void writeSetupDefaults();                // H

    void fail(const juce::String& why);
    void finish();
    void noteActivity();
    void refineCabinetProgress(double transferProgress);
    void timerCallback() override;
    bool waitFor(const std::function<bool()>& condition);

    bool singleChannel() const;
    int cabinetSlots() const;
    int presetSlots() const;
    std::vector<std::array<std::uint8_t, 217>> cabinetEntries() const;

    Host& host;
    UnitState& unitState;
    DeviceType deviceType = DeviceType::none;

    std::atomic<bool> syncActive { false };
    std::atomic<int> syncPhase { idlePhase };
    std::atomic<double> syncProgress { 0.0 };
    int cabinetStep = 0;
    int presetStep = 0;

    std::vector<int> cabinetEraseList;
    int cabinetEraseTotal = 0;
    std::vector<CabinetSendItem> cabinetSendList;
    int cabinetSendTotal = 0;
    std::vector<UserImpulseRef> userImpulseEraseList;
    int userImpulseEraseTotal = 0;
    int lastEraseBank = -1;
    int presetOperationIndex = 0;
    int lastErasedPreset = 0;
    int unitCabinetCount = 0;
    std::vector<FactoryPreset> factoryPresets;
    int movesRequested = 0;

    std::array<float, 6> stageSpan {};
    std::array<float, 6> stageStart {};
    double cabinetEraseFraction = 0.0, cabinetSendFraction = 0.0, presetFraction = 0.0;

    int stallTimeoutMs = defaultStallTimeoutMs;
    juce::int64 lastActivityMs = 0;
    double lastTransferProgress = -1.0;
    mutable juce::CriticalSection errorLock;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE(FactoryReset)
};
} // namespace zavori
