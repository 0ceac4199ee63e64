#include "editors/ZTArcadeComponent.h"

#include "data/UnitFamily.h"
#include "editors/ArcadeBrowserButtons.h"

// The browser's buttons (filters, search, favourites), the transfer of a previewed computer
// cabinet into the unit's memory with the timer's steps that follow it, the cart and the store.
// The dialogs run in nested loops through each channel's flows, which the page destroys first: a
// click whose loop ends because the page went touches nothing of it afterwards.
namespace zavori
{
bool ZTArcadeComponent::handleBrowserButton(juce::Button* button)
{
    if (handleSearchButton(button))
        return true;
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
    const bool gateOpen = isLinkIdle() && UnitFamily::isTwoChannel(unit.getDeviceType());
    for (auto& ch : channels)
        if (ch->flows != nullptr)
            ch->flows->timerTick(gateOpen);

    auto* preview = session.getPreviewDownloadThread();
    if ((preview == nullptr || ! preview->isThreadRunning()) && ! unit.isFileTransferActive())
        for (auto& ch : channels)
            ch->waitLabel->setVisible(false);
}
} // namespace zavori
