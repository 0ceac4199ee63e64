#include "editors/CabinetPreview.h"

namespace zavori
{
CabinetPreview::CabinetPreview(Host& h, const CabinetFlowTable& t, int ch)
    : host(h), table(t), channel(ch), thread(h.getPreviewDownloadThread())
{
    thread.addListener(this);
}

CabinetPreview::~CabinetPreview()
{
    thread.removeListener(this);
    cancelPendingUpdate();
}

void CabinetPreview::setWhenDiffers(int number, int value, int onChannel)
{
    if (host.getParameter(number, onChannel) != value)
        host.setParameter(number, value, onChannel);
}

bool CabinetPreview::load(const CabinetDescription& cabinet, int onChannel, bool shownChannel)
{
    host.showWaitOverlay();
    if (shownChannel)
        host.cabinetSourceChanged(table.previewSource);
    setWhenDiffers(table.sourceParameter, table.previewSource.value(), onChannel);

    const auto& name = cabinet.name;
    if (name.isEmpty())
    {
        host.hideWaitOverlay();
        return false;
    }

    // The cabinet the unit keeps for the channel is played again from memory.
    if (host.getPreviewCabinetName(onChannel) == name)
    {
        host.hideWaitOverlay();
        host.loadPreviewCabinet(name, onChannel);
        host.showWaitLabel(loadingText);
        return true;
    }

    // The overlay stays until the download has ended; the tag names the channel that plays it.
    thread.setMemoryDownload(host.getPreviewUrl(name), name, &host.getPreviewBuffer(), onChannel);
    thread.start();
    host.showWaitLabel(connectingText);
    return true;
}

void CabinetPreview::downloadFinished()
{
    triggerAsyncUpdate();
}

void CabinetPreview::handleAsyncUpdate()
{
    // A page with one preview per channel: each follows the downloads of its own channel.
    if (channel >= 0 && thread.getTag() != channel)
        return;
    host.hideWaitOverlay();
    // A failed download leaves the label on "Connecting to server..." until the page's timer
    // sees the thread stopped; the thread has logged why.
    if (! thread.hasSucceeded())
        return;
    if (host.isFileTransferActive())
        host.showWaitLabel(loadingText);
    else
        host.hideWaitLabel();
    const auto current = host.getCurrentCabinet(channel);
    if (current.isCabinet && current.location == locationOnline)
        host.previewArrived();
}
} // namespace zavori
