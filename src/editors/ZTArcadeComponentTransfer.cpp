#include "editors/ZTArcadeComponent.h"

#include "app/MainComponent.h"
#include "editors/ArcadeBrowserButtons.h"
#include "platform/LogWriter.h"

// The browser's buttons (filters, search, favourites), the way a chosen cabinet reaches a
// channel (unit slot, computer file, store preview), the transfer of a previewed computer cabinet
// into the unit's memory, the cart and the store. The dialogs run in nested loops through each
// channel's flows, which the page destroys first: a click whose loop ends because the page went
// touches nothing of it afterwards.
namespace zavori
{
namespace
{
constexpr int zt515 = 1, halvo = 6;
constexpr int unitCabinetSource = 1, computerCabinetSource = 4;
} // namespace

bool ZTArcadeComponent::handleBrowserButton(juce::Button* button)
{
    if (arcadeBrowser::clickFilterToggle(*this, session, filter,
                                         { guitarToggle, bassToggle, unitToggle, computerToggle, onlineToggle }, button))
        return true;
    if (button == clearSearchButton)
    {
        setClearSearchPicture(false);
        placeClearSearchButton(false);
        arcadeBrowser::clearSearch(*searchField, filter);
        return true;
    }
    if (button == storeButton || button == viewCartButton)
    {
        channel(0).flows->getStoreEntry().openStore();
        return true;
    }

    for (auto& ch : channels)
    {
        const int c = ch->index;
        for (int row = 1; row <= 3; ++row)
            if (button == ch->flyCase.cabinetRow(row).favourite)
            {
                // Each channel's rows toggle what they show; row 2 is the channel's own cabinet.
                const int position = row == 1 ? ch->rowOnePosition : ch->rowThreePosition;
                arcadeBrowser::clickFavourite(*button, row, position, combinedCabinetList(), session, filter, c);
                return true;
            }
        if (button == ch->cartButton)
        {
            arcadeBrowser::clickCart(*button, *viewCartButton, session, c);
            return true;
        }
        if (button == ch->transferButton)
        {
            // One transfer at a time: both channels' steps follow the same acknowledgements.
            if (! isTransferring() && session.getCurrentCabinet(c).isCabinet)
                ch->flows->getTransfer().transferCurrentCabinet();
            return true;
        }
    }
    return false;
}

bool ZTArcadeComponent::isTransferring() const
{
    for (const auto& ch : channels)
        if (ch->flows != nullptr && ch->flows->getTransfer().isStarted())
            return true;
    return false;
}

void ZTArcadeComponent::followTransfers()
{
    // Unlike the rest of the timer, on a ZT-515 too: its transfers end on the same
    // acknowledgements. Steps wait while a file is on its way; a transfer that can no longer
    // end is ended meanwhile.
    const int type = unit.getDeviceType();
    const bool gateOpen = ! unit.isDeviceLost() && (type == zt515 || type == halvo) && ! unit.isQuitting()
                          && ! unit.isFileTransferActive();
    for (auto& ch : channels)
        if (ch->flows != nullptr)
            ch->flows->timerTick(gateOpen);

    auto* preview = session.getPreviewDownloadThread();
    if ((preview == nullptr || ! preview->isThreadRunning()) && ! unit.isFileTransferActive())
        for (auto& ch : channels)
            ch->waitLabel->setVisible(false);
}

void ZTArcadeComponent::loadCabinet(const CabinetDescription& cabinet, int c)
{
    if (! cabinet.isCabinet)
        return;
    auto& ch = channel(c);
    c = ch.index;
    auto setSource = [this, &ch, c](int source) {
        ch.cabinetSource = source;
        if (getParameterValue(7, c) != source)
            unit.setParameter(7, source, c);
    };

    switch (cabinet.location)
    {
        case 0:
            setSource(unitCabinetSource);
            if (cabinet.index != getParameterValue(8, c))
            {
                unit.setParameter(8, cabinet.index, c);
                fillFlyCase(ArcadeFlyCase::cabinetList, c);
            }
            break;

        case 1:
            MainComponent::showWaitOverlay();
            setSource(computerCabinetSource);
            session.sendComputerCabinet(cabinet.name, c);
            ch.waitLabel->setText(CabinetPreview::loadingText, juce::dontSendNotification);
            ch.waitLabel->setVisible(true);
            MainComponent::hideWaitOverlay();
            break;

        case 2:
        {
            // The channel's own preview follows the download it starts (the thread's tag).
            auto* preview = ch.flows->getPreview();
            if (preview == nullptr)
            {
                programLog.logPrintf("ZTArcadeComponent: no preview download for store cabinet %s", cabinet.name);
                return;
            }
            if (! preview->load(cabinet, c, true))
                return;
            break;
        }

        default:
            return;
    }
    updateCabinetLocationControls(c);
    rebuildCabinetMenu(c);
}
} // namespace zavori
