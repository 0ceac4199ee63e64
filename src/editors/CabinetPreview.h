#pragma once

#include "editors/CabinetFlowTable.h"
#include "web/CabinetDescription.h"
#include "web/DownloadThread.h"

#include <juce_events/juce_events.h>

namespace zavori
{
/** Plays a store cabinet on the unit before it is bought: its preview file is downloaded into
    the controller's preview buffer (once: the cabinet the unit keeps is played again from memory),
    and the controller's own download callback sends it to the unit. This side keeps the page
    informed: the cabinet source, the wait overlay and label, the pictures once the preview has
    arrived.

    Threads: load runs on the message thread. The download thread's callback only schedules the
    page's part on the message thread (pending calls die with this object), so a page deleted
    while a download runs is never called. */
class CabinetPreview : private DownloadThread::Listener, private juce::AsyncUpdater
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;

        virtual DownloadThread& getPreviewDownloadThread() = 0;
        /** The block previews are downloaded into; it outlives every download. */
        virtual juce::MemoryBlock& getPreviewBuffer() = 0;
        /** The store cabinet the unit keeps for a channel (-1: the one shown), which the
            controller plays again from memory. */
        virtual juce::String getPreviewCabinetName(int channel) = 0;
        /** Where the preview of a store cabinet is downloaded from. */
        virtual juce::URL getPreviewUrl(const juce::String& cabinetName) = 0;
        /** Plays that cabinet, kept in memory, again on the unit. */
        virtual void loadPreviewCabinet(const juce::String& cabinetName, int channel) = 0;

        virtual int getParameter(int number, int channel) = 0;
        virtual void setParameter(int number, int value, int channel) = 0;
        virtual void cabinetSourceChanged(CabinetSource source) = 0;
        virtual CabinetDescription getCurrentCabinet(int channel) = 0;
        virtual bool isFileTransferActive() = 0;

        virtual void showWaitOverlay() = 0;
        virtual void hideWaitOverlay() = 0;
        virtual void showWaitLabel(const juce::String& text) = 0;
        virtual void hideWaitLabel() = 0;
        /** The preview of the current cabinet has arrived: its pictures and microphones. */
        virtual void previewArrived() = 0;
    };

    /** Registers with the host's preview download thread, after the controller. */
    CabinetPreview(Host& host, const CabinetFlowTable& table, int channel);
    ~CabinetPreview() override;

    /** Plays the store cabinet d on the flow's channel. False when there is nothing more for the
        page to refresh (a cabinet without a name). */
    bool load(const CabinetDescription& cabinet) { return load(cabinet, channel, true); }
    /** The same on one channel of a two-channel unit (0 or 1); the page's own cabinet source
        follows only when that channel is the one it shows. The finished download is played on
        that channel, whichever the page shows by then. */
    bool load(const CabinetDescription& cabinet, int onChannel, bool shownChannel);

    static constexpr const char* connectingText = "Connecting to server...";
    static constexpr const char* loadingText = "Loading cabinet...";

private:
    void downloadFinished() override;
    void handleAsyncUpdate() override;
    void setWhenDiffers(int number, int value, int onChannel);

    Host& host;
    const CabinetFlowTable& table;
    const int channel;
    DownloadThread& thread;

    JUCE_DECLARE_NON_COPYABLE(CabinetPreview)
};
} // namespace zavori
