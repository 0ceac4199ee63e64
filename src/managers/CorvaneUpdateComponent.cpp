#include "managers/CorvaneUpdateComponent.h"

#include "managers/ManagerServicesFallback.h"
#include "platform/LogWriter.h"
#include "usb/FileTransferRequest.h"
#include "usb/UnitProtocol.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
const juce::String warningText = "This manual firmware update procedure is not the standard update procedure. \t\t\t\t\t\t"
                                 "It may be used to manually install a firmware into the Corvane, but may skip some "
                                 "verifications and back-up procedures. \t\t\t\t\t\tPlease use it only if requested."
                                 "\t\t\t\t\t\tIf in doubt, just restart your Corvane normally.";
constexpr FirmwareVersion noVersionReported { 255, 255 };
// The single-channel unit ends a transfer with its completion status; a transfer that ended
// without it this long was refused.
constexpr juce::int64 completionGraceMs = 250;
constexpr int frontX = 34;

juce::int64 nowMs()
{
    return juce::Time::currentTimeMillis();
}

std::unique_ptr<juce::Label> makeLabel(const juce::Font& font, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label>("mUpdateLabel", juce::String());
    label->setFont(font);
    label->setJustificationType(justification);
    label->setEditable(false, false, false);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}
} // namespace

CorvaneUpdateComponent::CorvaneUpdateComponent() : CorvaneUpdateComponent(installedManagerServices().manager.getUnitPageLink()) {}

CorvaneUpdateComponent::CorvaneUpdateComponent(UnitPageLink unitLink) : link(std::move(unitLink))
{
    setLookAndFeel(&CorvaneLookAndFeel::getInstance());
    const auto font = makeResourceFont("corvane_sans_1", 24.0f);

    mUpdateLabel = makeLabel(font, juce::Justification::topLeft);
    addAndMakeVisible(*mUpdateLabel);

    mUpdateButton = std::make_unique<juce::ImageButton>("mUpdateButton");
    mUpdateButton->setButtonText("Update");
    const auto up = loadResourceImageOrStandIn("button_firmware_update_png", 197, 26, "UPDATE");
    const auto down = loadResourceImageOrStandIn("button_firmware_update_pressed_png", 197, 26, "UPDATE");
    mUpdateButton->setImages(true, true, true, up, 1.0f, juce::Colours::transparentBlack, up, 1.0f,
                             juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack, 0.0f);
    mUpdateButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    mUpdateButton->addListener(this);
    addChildComponent(*mUpdateButton);

    mWarningLabel = makeLabel(font, juce::Justification::centredTop);
    mWarningLabel->setText("WARNING!", juce::dontSendNotification);
    addChildComponent(*mWarningLabel);
    mWarningTextLabel = makeLabel(font, juce::Justification::horizontallyJustified);
    // Each run of tabs ends a sentence's line: drawn as tabs here they would leave gaps of a
    // width our fonts do not share with the original's.
    mWarningTextLabel->setText(warningText.replace("\t\t\t\t\t\t", "\n"), juce::dontSendNotification);
    addChildComponent(*mWarningTextLabel);

    mErrorLabel = makeLabel(font, juce::Justification::centred);
    mErrorLabel->setColour(juce::Label::textColourId, juce::Colour(0xffffb03b));
    addChildComponent(*mErrorLabel);

    link.setWriterProgress(0.0f);
    link.setReaderProgress(0.0f);
    mProgressBar = std::make_unique<juce::ProgressBar>(barValue);
    mProgressBar->setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xff25272b));
    mProgressBar->setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xffd9781c));
    // The framework writes the percentage in a colour between these two, unreadable on both.
    mProgressBar->setPercentageDisplay(false);
    addChildComponent(*mProgressBar);

    refreshFirmwareInfo();

    mBackground = loadResourceImageOrStandIn("background_idle_m_png", 750, 423);
    mFront = loadResourceImage("firmware_update_front_png");
    setSize(mBackground.getWidth(), mBackground.getHeight());
    startTimer(50);

    // The shell restarted the unit into its loader for this update: it starts without a click,
    // through the message queue like one.
    if (link.takeFirmwareUpdateRequest())
        mUpdateButton->triggerClick();
}

CorvaneUpdateComponent::~CorvaneUpdateComponent()
{
    stopTimer();
    // The unit restarts as soon as it has the file, and the shell may take this page away before
    // its timer has seen the unit's confirmation: a unit that is back with the version sent has
    // its update all the same.
    const bool sending = state == State::firstPart || state == State::pause || state == State::secondPart;
    if (sending && mFirmwareFile.has_value())
    {
        const auto now = link.getFirmwareVersion();
        if (! now.isOlderThan(mFirmwareFile->version) && ! mFirmwareFile->version.isOlderThan(now))
            link.announceFirmwareUpdated();
    }
    mUpdateButton->removeListener(this);
    setLookAndFeel(nullptr);
}

//==================================================================================================
void CorvaneUpdateComponent::refreshFirmwareInfo()
{
    const DeviceType type = link.getDeviceType();
    mShownDeviceType = type;
    mShownSerial = link.getSerialNumber();
    mFirmwareFile.reset();
    state = State::noFile;

    const bool singleChannel = UnitFamily::isSingleChannel(type);
    if (! singleChannel && ! isTwoChannel())
        return;

    const auto installed = link.getFirmwareVersion();
    // A single-channel unit that has not told its version gets no offer at all.
    if (singleChannel && installed == noVersionReported)
        return;

    const auto serialLine = "Corvane Serial : " + mShownSerial + "\n";
    const auto installedLine = "Currently installed firmware : " + installed.toText() + "\n";
    mUpdateLabel->setText(serialLine + installedLine + "No new firmware found", juce::dontSendNotification);
    mWarningLabel->setVisible(false);
    mWarningTextLabel->setVisible(false);

    mFirmwareFile = findInstallableFirmware(link.getFirmwareFolder(), type);
    if (! mFirmwareFile.has_value())
        return;

    const auto toInstall = "Firmware to be installed : " + mFirmwareFile->version.toText();
    // A two-channel unit in its loader may not know its version: then there is nothing to warn
    // against replacing.
    const bool warn = ! (isTwoChannel() && installed == noVersionReported);
    mUpdateLabel->setText(serialLine + (warn ? installedLine : juce::String()) + toInstall, juce::dontSendNotification);
    mWarningLabel->setVisible(warn);
    mWarningTextLabel->setVisible(warn);
    state = State::ready;
}

std::optional<std::vector<std::uint8_t>> CorvaneUpdateComponent::readFirmwareFile(const juce::File& file, int minimumBytes)
{
    const auto name = file.getFileName();
    const auto refuse = [&](const juce::String& why) -> std::optional<std::vector<std::uint8_t>> {
        showFailure("The firmware file " + name + " " + why + ".");
        return std::nullopt;
    };

    if (! file.existsAsFile())
        return refuse("is no longer there");
    const auto size = file.getSize();
    if (size == 0)
        return refuse("is empty");
    if (size > maximumFileBytes)
        return refuse("is too large to be a firmware");
    if (size < minimumBytes)
        return refuse("is too short to be a firmware");

    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return refuse("cannot be read");
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    if (in.read(bytes.data(), static_cast<int>(size)) != static_cast<int>(size))
        return refuse("cannot be read whole");
    return bytes;
}

void CorvaneUpdateComponent::showFailure(const juce::String& text)
{
    programLog.logPrintf("Firmware update: %s", text);
    mErrorLabel->setText(text, juce::dontSendNotification);
    mErrorLabel->setVisible(true);
    mWarningLabel->setVisible(false);
    mWarningTextLabel->setVisible(false);
    mProgressBar->setVisible(false);
    mProgress = 0.0;
    mSecondPart.clear();
    state = mFirmwareFile.has_value() ? State::ready : State::noFile;
}

bool CorvaneUpdateComponent::startTransfer(int type, std::vector<std::uint8_t> bytes, const juce::File& file)
{
    link.setWriterProgress(0.0f);
    link.setReaderProgress(0.0f);
    link.clearOperationDone();
    transferEndSeenMs = 0;
    if (type != secondFirmwareFile)
        barValue = 0.0;
    if (! link.sendFile(type, std::move(bytes), file.getFileNameWithoutExtension()))
    {
        showFailure("The unit did not take the firmware file " + file.getFileName() + ".");
        return false;
    }
    mErrorLabel->setVisible(false);
    return true;
}

void CorvaneUpdateComponent::buttonClicked(juce::Button* button)
{
    if (button != mUpdateButton.get() || state != State::ready || ! mFirmwareFile.has_value())
        return;

    const auto choice = *mFirmwareFile;
    if (isTwoChannel())
    {
        // Both parts are read before the first goes: a second part that cannot be sent would
        // leave the unit half updated.
        auto first = readFirmwareFile(choice.file, 1);
        if (! first.has_value())
            return;
        auto second = readFirmwareFile(choice.companion, 1);
        if (! second.has_value())
            return;
        mSecondPart = std::move(*second);
        if (startTransfer(firstFirmwareFile, std::move(*first), choice.file))
            state = State::firstPart;
        return;
    }

    // The unit takes the first bytes as the transfer's header.
    auto bytes = readFirmwareFile(choice.file, FileTransferRequest::headerSize(singleChannelFirmware));
    if (! bytes.has_value())
        return;
    const auto header = SingleChannelFirmwareHeader::read(bytes->data(), bytes->size());
    if (header.deviceType != mShownDeviceType || ! (header.version == choice.version))
    {
        showFailure("The firmware file " + choice.file.getFileName() + " changed since it was chosen.");
        mFirmwareFile.reset();
        state = State::noFile;
        return;
    }
    if (startTransfer(singleChannelFirmware, std::move(*bytes), choice.file))
        state = State::firstPart;
}

//==================================================================================================
void CorvaneUpdateComponent::showTransferDisplay()
{
    mProgressBar->setVisible(true);
    mUpdateButton->setVisible(false);
    mWarningLabel->setVisible(false);
    mWarningTextLabel->setVisible(false);
}

void CorvaneUpdateComponent::finish()
{
    stopTimer();
    link.setWriterProgress(0.0f);
    mProgress = 0.0;
    mProgressBar->setVisible(false);
    mSecondPart.clear();
    mUpdateLabel->setJustificationType(juce::Justification::centred);
    mUpdateLabel->setText(doneText, juce::dontSendNotification);
    link.clearFirmwareUpdateRequest();
    // The unit restarts with its new firmware and the shell leaves this page at once.
    link.announceFirmwareUpdated();
    state = State::done;
}

void CorvaneUpdateComponent::followSingleChannelTransfer()
{
    const double received = static_cast<float>(link.getReaderProgress());
    if (received != mProgress)
        mProgress = received;

    if (link.isOperationDone())
    {
        finish();
        return;
    }
    if (link.isFileTransferPending())
        return;
    // The transfer ended without the unit's completion status (it may still be on its way).
    if (transferEndSeenMs == 0)
        transferEndSeenMs = nowMs();
    else if (nowMs() - transferEndSeenMs > completionGraceMs)
        showFailure("The unit refused the firmware file " + mFirmwareFile->file.getFileName() + ".");
}

void CorvaneUpdateComponent::followTwoChannelTransfer()
{
    const float sent = static_cast<float>(link.getWriterProgress());
    switch (state)
    {
        case State::firstPart:
            mProgress = sent * 0.5f;
            if (sent == 1.0f)
            {
                state = State::pause;
                pauseStartMs = nowMs();
                mProgress = 0.5;
            }
            break;

        case State::pause:
            if (nowMs() - pauseStartMs < pauseBetweenPartsMs)
                break;
            link.sendMessage({ UnitCommand::hostPresent });
            link.setWriterProgress(0.0f);
            if (startTransfer(secondFirmwareFile, std::move(mSecondPart), mFirmwareFile->companion))
                state = State::secondPart;
            mSecondPart.clear();
            break;

        case State::secondPart:
            mProgress = 0.5 + sent * 0.5f;
            if (sent == 1.0f)
                finish();
            break;

        default:
            break;
    }
}

void CorvaneUpdateComponent::timerCallback()
{
    if (! link.isWriterConnected() || ! link.isReaderConnected())
    {
        mUpdateButton->setVisible(false);
        mWarningLabel->setVisible(false);
        mWarningTextLabel->setVisible(false);
        if (state == State::firstPart || state == State::pause || state == State::secondPart)
            showFailure("The connection to the unit was lost during the update.");
        return;
    }

    switch (state)
    {
        case State::noFile:
            refreshFirmwareInfo();
            return;

        case State::ready:
            mUpdateButton->setVisible(true);
            if (link.getDeviceType() != mShownDeviceType || link.getSerialNumber() != mShownSerial)
            {
                mErrorLabel->setVisible(false);
                refreshFirmwareInfo();
            }
            return;

        case State::done:
            return;

        case State::firstPart:
        case State::pause:
        case State::secondPart:
            showTransferDisplay();
            link.markActivity();
            if (isTwoChannel())
                followTwoChannelTransfer();
            else
                followSingleChannelTransfer();
            // The framework draws a bar at 1 as one of unknown length: a full bar stays below it.
            barValue = juce::jmin(mProgress, 0.9999);
            return;
    }
}

//==================================================================================================
void CorvaneUpdateComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffc4c5ca));
    g.drawImageAt(mBackground, 0, 0);
    // The idle page's lettering would run through the texts: the page's own front covers it.
    if (mFront.isValid())
        g.drawImageAt(mFront, frontX, 0);
}

void CorvaneUpdateComponent::resized()
{
    setSize(mBackground.getWidth(), mBackground.getHeight());
    const int w = getWidth();

    // The warning sits a little higher and smaller than the three lines above it so that its
    // four sentences fit the display whole.
    mUpdateLabel->setFont(mUpdateLabel->getFont().withHeight(24.0f));
    mWarningLabel->setFont(mUpdateLabel->getFont().withHeight(21.0f));
    mWarningTextLabel->setFont(mUpdateLabel->getFont().withHeight(17.0f));
    mErrorLabel->setFont(mUpdateLabel->getFont().withHeight(19.0f));

    mUpdateLabel->setBounds(93, 90, w - 186, 126);
    mWarningLabel->setBounds(90, 176, w - 180, 28);
    mWarningTextLabel->setBounds(90, 204, w - 180, 124);
    mErrorLabel->setBounds(90, 204, w - 180, 124);
    mUpdateButton->setBounds(static_cast<int>(static_cast<float>(w / 2) - 71.25f), 372, 142, 19);
    mProgressBar->setBounds(120, 277, 498, 36);
}
} // namespace zavori
