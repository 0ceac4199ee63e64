#pragma once

#include "data/FirmwareFileSearch.h"
#include "data/UnitFamily.h"
#include "services/UnitPageLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zavori
{
/** The manual firmware update page: it finds the newest firmware file for the connected unit in
    the firmware folder, shows the unit's serial number, the installed version and the version it
    would install, and on "Update" sends the file to the unit and follows the transfer.

    Single-channel units take one ".tfu" file (version 2.07 or newer); the two-channel units a
    ".tfa" and ".tfb" pair (major version 3 or newer) sent one after the other with the command
    [100] and a pause of a second between them. Both files are read and checked before anything
    is sent; a file that cannot be sent is reported on the page, which then offers it again.
    When the shell asked for the update (the unit restarted into its loader for it), the page
    starts it by itself.

    Everything runs on the message thread, in a 50 ms timer and the button callback; the pause
    between the two parts is counted by the timer, so the window stays alive. */
class CorvaneUpdateComponent : public juce::Component,
                               public juce::Timer,
                               public juce::Button::Listener
{
public:
    /** Over the installed manager services' unit link (the running program's unit). */
    CorvaneUpdateComponent();
    explicit CorvaneUpdateComponent(UnitPageLink link);
    ~CorvaneUpdateComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback() override;

    /** What the page is doing. */
    enum class State
    {
        noFile,     // no firmware for the unit in the folder
        ready,      // a file is chosen; "Update" sends it
        firstPart,  // the file (two-channel: the ".tfa") goes to the unit
        pause,      // two-channel: between the two parts
        secondPart, // two-channel: the ".tfb" goes to the unit
        done        // sent; the unit restarts with it
    };

    State getState() const noexcept { return state; }
    double getProgress() const noexcept { return mProgress; }
    /** The firmware file chosen by the last search; nothing while none. */
    const std::optional<FirmwareFileChoice>& getFirmwareFile() const noexcept { return mFirmwareFile; }

    // For the tests.
    juce::Label& getUpdateLabel() { return *mUpdateLabel; }
    juce::Label& getErrorLabel() { return *mErrorLabel; }
    juce::Button& getUpdateButton() { return *mUpdateButton; }
    juce::ProgressBar& getProgressBar() { return *mProgressBar; }
    bool areWarningsVisible() const { return mWarningLabel->isVisible(); }

    static constexpr juce::int64 maximumFileBytes = maximumFirmwareFileBytes;
    /** The two-channel units take the second file this long after the first. */
    static constexpr juce::int64 pauseBetweenPartsMs = 1000;
    /** What the page, and the shell after it, say once the whole firmware is in. */
    static constexpr const char* doneText = "Firmware updated. Please restart your Corvane";

private:
    void refreshFirmwareInfo();
    /** The whole of a firmware file, or nothing after the reason was shown and logged. */
    std::optional<std::vector<std::uint8_t>> readFirmwareFile(const juce::File& file, int minimumBytes);
    bool startTransfer(int type, std::vector<std::uint8_t> bytes, const juce::File& file);
    void showFailure(const juce::String& text);
    void showTransferDisplay();
    void finish();
    void followSingleChannelTransfer();
    void followTwoChannelTransfer();
    bool isTwoChannel() const { return UnitFamily::isTwoChannel(mShownDeviceType.value_or(DeviceType::none)); }

    UnitPageLink link;
    juce::Image mBackground, mFront;
    State state = State::noFile;
    std::optional<DeviceType> mShownDeviceType; // none until the first refresh
    juce::String mShownSerial;
    double mProgress = 0.0;
    double barValue = 0.0; // what the progress bar shows of mProgress
    std::optional<FirmwareFileChoice> mFirmwareFile;
    std::vector<std::uint8_t> mSecondPart;     // two-channel: the ".tfb", read with the ".tfa"
    juce::int64 pauseStartMs = 0;
    juce::int64 transferEndSeenMs = 0;         // single-channel: the writer's transfer ended then

    std::unique_ptr<juce::ProgressBar> mProgressBar;
    std::unique_ptr<juce::Label> mUpdateLabel;
    std::unique_ptr<juce::Label> mWarningLabel;
    std::unique_ptr<juce::Label> mWarningTextLabel;
    std::unique_ptr<juce::Label> mErrorLabel;
    std::unique_ptr<juce::ImageButton> mUpdateButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneUpdateComponent)
};
} // namespace zavori
