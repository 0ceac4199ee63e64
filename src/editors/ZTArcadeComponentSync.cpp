#include "editors/ZTArcadeComponent.h"

#include "data/DeviceTables.h"
#include "data/UnitFamily.h"
#include "data/ParameterTables.h"
#include "usb/UnitProtocol.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

// The page's heartbeat: the unit's values to the controls of both channels, the background
// threads' results, the meters and the store indicator; the preset menu and the account.
namespace zavori
{
namespace
{
constexpr int unitPresetCount = UnitFamily::presetNumbersOf(true).count;
constexpr juce::int64 blinkMs = 61;
/** The parameters the page shows, in the order the timer takes them. */
constexpr int shownParameters[] = {
    ZTParameter::simuMode,       ZTParameter::cabinet,         ZTParameter::microphone,     ZTParameter::compMakeUp,
    ZTParameter::inputVol,    ZTParameter::pan,             ZTParameter::mute,           ZTParameter::revRoom,
    ZTParameter::arcadePowerAmp, ZTParameter::arcadeDistance,  ZTParameter::arcadeTone,     ZTParameter::arcadeContour,
    ZTParameter::arcadeHarmonics, ZTParameter::arcadeDestroy,  ZTParameter::arcadeCompression, ZTParameter::arcadeLevel,
};
} // namespace

bool ZTArcadeComponent::isLinkIdle() const
{
    return ! unit.isDeviceLost() && ! unit.isQuitting() && ! unit.isFileTransferActive();
}

bool ZTArcadeComponent::isGateOpen() const
{
    // A ZT-515 has no arcade parameters: its page stands still.
    return isLinkIdle() && UnitFamily::hasTwoChannelArcade(unit.getDeviceType());
}

void ZTArcadeComponent::followUnit()
{
    followTransfers();
    // The search and the account are the computer's, not the unit's: a ZT-515's page, which
    // does not follow its unit, still shows what its search finds.
    if (! unit.isQuitting())
        takeThreadResults();
    if (! isGateOpen())
        return;

    if (WidgetEnvironment::current().getGuiScale() != scale)
        resized();

    followPresetList();

    pollParameters();
    updateMeters();
    updateStoreIndicator();
}

void ZTArcadeComponent::takeThreadResults()
{
    takeFilterResults();
    takeStoreResults();
}

void ZTArcadeComponent::takeFilterResults()
{
    if (! filterFinishedFlag.load() || filter.isThreadRunning())
        return;
    filterFinishedFlag = false;
    if (! filter.isListening(this))
        return;

    // Each channel's record becomes its entry of the new lists (favourite flag, picture).
    const auto entries = filter.getAllEntries();
    for (int c = 0; c < channelCount; ++c)
        if (const auto entry = listedEntryOf(entries, session.getCurrentCabinet(c)))
            session.setCurrentCabinet(*entry, c);
    for (int c = 0; c < channelCount; ++c)
    {
        updateCabinetLocationControls(c);
        rebuildCabinetMenu(c);
        channel(c).loadedCabinetIndex = channel(c).cabComboBox->getSelectedId() - 1;
    }
    for (int list : { ArcadeFlyCase::cabinetList, ArcadeFlyCase::microphoneList })
        for (int c = 0; c < channelCount; ++c)
            fillFlyCase(list, c);
}

//==================================================================================================
void ZTArcadeComponent::pollParameters()
{
    for (int n : shownParameters)
        for (auto& ch : channels)
        {
            // A parameter the unit has not reported yet is left alone.
            bool changed = false;
            const int value = unit.getGivenParameter(n, &changed, true, ch->index);
            if (changed)
                applyParameter(*ch, n, value);
        }
    applyArcadeMode();
}

void ZTArcadeComponent::applyParameter(Channel& ch, int number, int v)
{
    const int c = ch.index;
    switch (number)
    {
        case ZTParameter::simuMode:
            ch.cabinetSource = ztCabinetSourceFromValue(v);
            syncCurrentCabinetFromUnit(c);
            updateCabinetLocationControls(c);
            rebuildCabinetMenu(c);
            break;

        case ZTParameter::cabinet:
        {
            const auto cabinet = session.getCurrentCabinet(c);
            if (! cabinet.isCabinet || cabinet.location != locationUnit)
                break;
            if (cabinet.index != v)
            {
                syncCurrentCabinetFromUnit(c);
                updateCabinetLocationControls(c);
                rebuildCabinetMenu(c);
            }
            fillFlyCase(ArcadeFlyCase::cabinetList, c);
            break;
        }

        case ZTParameter::microphone:
        {
            const int id = juce::jmin(v + 1, 8);
            if (id != ch.micComboBox->getSelectedId())
            {
                ch.micComboBox->setSelectedId(id, juce::dontSendNotification);
                showMicrophone(c, microphoneKind(c, juce::jmin(v, 7)));
            }
            fillFlyCase(ArcadeFlyCase::microphoneList, c);
            break;
        }

        case ZTParameter::revRoom:
        {
            // "Custom" (8) has no item: the last room stands in for it.
            const int id = juce::jmin(v + 1, 8);
            if (id != ch.roomComboBox->getSelectedId())
            {
                showRoom(ch, id);
                ch.room.crossFade(ch.currentRoomPicture);
            }
            fillFlyCase(ArcadeFlyCase::roomList, c);
            break;
        }

        case ZTParameter::mute:
            if (ch.rack.muteButton->getToggleState() != (v >= 1))
            {
                ch.rack.showMute(v >= 1);
                repaint();
            }
            break;

        case ZTParameter::arcadeDestroy:
            if (ch.rack.destroyButton->getToggleState() != (v >= 1))
                ch.rack.showDestroy(v >= 1);
            break;

        default:
            ch.rack.showKnobValue(number, v);
            break;
    }
}

void ZTArcadeComponent::applyArcadeMode()
{
    // The writer's stand-ins for a mode and a link the unit has not reported yet say nothing of
    // them: they would turn the played preset's mode and the link off.
    bool modeChanged = false, linkChanged = false;
    const int mode = unit.getGivenParameter(ZTParameter::arcadeMode, &modeChanged, true, 0);
    const int link = unit.getGivenParameter(ZTParameter::arcadeLink, &linkChanged, true, 1);
    if (! modeChanged && ! linkChanged)
        return;
    // The store turns channel A's arcade mode off for its try-out (this page may still show then):
    // not the mode of the preset the unit plays.
    if (session.isMarkettaMode())
        modeChanged = false;

    if (modeChanged && markPlayedPresetMode(mode))
        rebuildPresetMenu();
    if (modeChanged)
        unit.setArcadeMode(mode > 0);
    if (linkChanged)
    {
        unit.setArcadeLinked(link > 0);
        linkButton->setValue(link > 0 ? 1.0 : 0.0, juce::dontSendNotification);
        updatePageSize();
    }
}

bool ZTArcadeComponent::markPlayedPresetMode(int mode)
{
    // The preset number lives in its own row, whatever the channel: a number the unit has not
    // reported yet names no preset.
    if (! unit.isUnitPresetSelected() || ! unit.isParameterGiven(ZTParameter::setupPreset, 0))
        return false;
    const int preset = unit.getParameterEntry(ZTParameter::setupPreset, 0).value;
    if (! juce::isPositiveAndBelow(preset, unitPresetCount))
        return false;
    const bool arcade = mode > 0;
    if (unit.getUnitPresetArcadeFlag(preset) == arcade)
        return false;
    unit.setUnitPresetArcadeFlag(preset, arcade);
    return true;
}

void ZTArcadeComponent::updateMeters()
{
    // The unit reports levels 0..255; -1 until it has sent any.
    auto level = [this](int index) { return (float) juce::jlimit(0, 255, unit.getStatusValue(index)) / 255.0f; };
    for (auto& ch : channels)
    {
        const int c = ch->index;
        const bool a = c == 0;
        ch->rack.showLevels(level(a ? StatusIndex::inputLevelA : StatusIndex::inputLevelB),
                            unit.getStatusValue(a ? StatusIndex::inputClipA : StatusIndex::inputClipB) > 0,
                            level(a ? StatusIndex::outputLevelA : StatusIndex::outputLevelB),
                            unit.getStatusValue(a ? StatusIndex::outputClipA : StatusIndex::outputClipB) > 0);
    }
}

void ZTArcadeComponent::updateStoreIndicator()
{
    // The unit plays a store cabinet: the store button blinks.
    if (unit.getStatusValue(StatusIndex::storeIndicatorA) > 0 || unit.getStatusValue(StatusIndex::storeIndicatorB) > 0)
    {
        storeIndicatorBlinking = true;
        const auto now = juce::Time::currentTimeMillis();
        if (now - lastProgressTime < blinkMs)
            return;
        lastProgressTime = now;
        const auto picture = loadResourceImage(progressShown ? "marketta_off_survol_png" : "marketta_on_survol_png");
        storeButton->setThreeImages(picture, picture, picture);
        progressShown = ! progressShown;
    }
    else if (storeIndicatorBlinking)
    {
        storeIndicatorBlinking = false;
        updateStoreButtonPictures();
    }
}

//==================================================================================================
void ZTArcadeComponent::handleLoginResult()
{
    showAccountState();
    for (auto& ch : channels)
        if (ch->flows != nullptr)
            ch->flows->showSignInResult();
}

//==================================================================================================
// What a channel's flows ask of the page.

void ZTArcadeComponent::Channel::cabinetSourceChanged(CabinetSource source)
{
    cabinetSource = source.asZT();
    page.fillFlyCase(ArcadeFlyCase::cabinetList, index);
}

void ZTArcadeComponent::Channel::showWaitLabel(const juce::String& text)
{
    waitLabel->setText(text, juce::dontSendNotification);
    waitLabel->setVisible(true);
}

void ZTArcadeComponent::Channel::hideWaitLabel()
{
    waitLabel->setVisible(false);
}

void ZTArcadeComponent::Channel::previewArrived()
{
    page.layoutCabinetPicture(index, false);
    page.refreshMicrophones(index);
}

void ZTArcadeComponent::Channel::clickLoadAgain()
{
    transferButton->triggerClick();
}

void ZTArcadeComponent::Channel::showSignedIn()
{
    page.showAccountState();
}
} // namespace zavori
