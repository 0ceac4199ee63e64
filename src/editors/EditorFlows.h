#pragma once

#include "editors/ArcadeConversion.h"
#include "editors/CabinetFlowTable.h"
#include "editors/CabinetPreview.h"
#include "editors/CabinetTransfer.h"
#include "editors/QuorleEditorDialogs.h"
#include "editors/StoreEntry.h"
#include "services/EditorServices.h"

#include <memory>

namespace zavori
{
class CheckInternetWindow;
class MarkettaLoginWindow;
class MarkettaWaitWindow;

/** What a simulation page does for the flows it hands to EditorFlows: its own widgets. */
class FlowPage
{
public:
    virtual ~FlowPage() = default;

    /** The item on the unit is now played from this cabinet source (parameter 7). */
    virtual void cabinetSourceChanged(CabinetSource source) = 0;
    virtual void showWaitLabel(const juce::String& text) = 0;
    virtual void hideWaitLabel() = 0;
    /** A store cabinet's preview has arrived: its pictures and microphones. */
    virtual void previewArrived() = 0;
    /** "Load" is clicked again once the current click is over. */
    virtual void clickLoadAgain() = 0;
    /** The store button goes off without notification. */
    virtual void turnStoreButtonOff() = 0;
    /** The account indicator shows the signed-in picture. */
    virtual void showSignedIn() = 0;
};

/** The dialog flows of a simulation page, for one channel: storing the current cabinet in the
    unit, the online preview, the store entry and the conversion to an arcade preset, with the
    page's dialogs. It answers the flows' questions from the editor services, the program's main
    component (wait overlay, store notices) and the page.

    Both page families make one with their table; the page owns it and destroys it first, which
    ends every dialog still open. Message thread only, but for the preview's download callback,
    which only schedules the page's part. */
class EditorFlows : private CabinetTransfer::Host,
                    private CabinetPreview::Host,
                    private StoreEntry::Host,
                    private ArcadeConversion::Host
{
public:
    EditorFlows(juce::Component& page, FlowPage& pageSide, EditorServices& services, const CabinetFlowTable& table,
                int channel);
    ~EditorFlows() override;

    CabinetTransfer& getTransfer() noexcept { return transfer; }
    StoreEntry& getStoreEntry() noexcept { return storeEntry; }
    ArcadeConversion& getConversion() noexcept { return conversion; }
    QuorleEditorDialogs& getDialogs() noexcept { return dialogs; }
    /** Null while the program has no preview download thread. */
    CabinetPreview* getPreview() noexcept { return preview.get(); }
    /** The no-connection window of the store entry while it waits for the server. */
    CheckInternetWindow* getConnectionWindow() const noexcept { return connectionWindow.get(); }

    /** One tick of the page's timer; gateOpen when the page's timer acts (no file on its way,
        the unit there). */
    void timerTick(bool gateOpen);
    /** A transfer, a file on its way to the unit, a preview download or the store's information
        is under way: the page's poll keeps its pace. */
    bool isWorkUnderWay();

    /** The account check has answered: an open sign-in window closes once signed in, or says
        why not and stays for another try. Nothing while the server did not answer. */
    void showSignInResult();

    /** "Save" with a cabinet only tried from the computer: why that preset cannot be saved. */
    void refuseSave(const juce::String& title = saveRefusalTitle);

    /** Ends every dialog still running and closes the page's windows. */
    void dismissAll();

    /** The blocking account check of a page: true when the store server answered. */
    static bool checkInternetConnection(juce::Component& page, EditorSession& session);

private:
    // Shared by several flows.
    juce::String getDeviceName() override;
    CabinetDescription getCurrentCabinet(int channel) override;
    void setCurrentCabinet(const CabinetDescription& cabinet, int channel) override;
    void setParameter(int number, int value, int channel) override;
    bool isFileTransferActive() override;
    void showWaitOverlay() override;
    void hideWaitOverlay() override;
    void cabinetSourceChanged(CabinetSource source) override;

    // CabinetTransfer::Host
    int getUnitCabinetCount() override;
    juce::StringArray getUnitCabinetNames() override;
    juce::StringArray getUserImpulseNames(int bank) override;
    juce::File getCabinetsFolder() override;
    bool canSendAccountCabinet(const juce::File& file, const juce::String& name) override;
    bool canSendUserImpulse(const juce::File& file) override;
    bool sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name) override;
    bool sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int channel) override;
    void sendMessage(std::initializer_list<std::uint8_t> bytes) override;
    bool isOperationDone() override;
    void clearOperationDone() override;
    bool isDeviceLost() override;
    int getLinkReplacements() override;
    double getReaderProgress() override;
    double getWriterProgress() override;
    void resetTransferProgress() override;
    void rebuildCabinetLists() override;
    void clickLoadAgain() override;

    // CabinetPreview::Host
    DownloadThread& getPreviewDownloadThread() override;
    juce::MemoryBlock& getPreviewBuffer() override;
    juce::String getPreviewCabinetName(int channel) override;
    juce::URL getPreviewUrl(const juce::String& cabinetName) override;
    void loadPreviewCabinet(const juce::String& cabinetName, int channel) override;
    int getParameter(int number, int channel) override;
    void showWaitLabel(const juce::String& text) override;
    void hideWaitLabel() override;
    void previewArrived() override;

    // StoreEntry::Host
    bool isMarkettaMode() override;
    bool isPreviewMode() override;
    void enterMarkettaMode() override;
    bool checkInternetConnection() override;
    bool isAccountOnline() override;
    int checkStoreServer() override;
    void showServerError() override;
    bool runConnectionWindow() override;
    bool isAccountLoggedIn() override;
    int runLoginWindow() override;
    void resetLoginWindowCursor() override;
    void closeLoginWindow() override;
    void showSignedIn() override;
    bool isStoreInformationComplete() override;
    InternetInfosThread::RunState getStoreInformationRunState() override;
    void requestStoreInformation(const std::vector<int>& actions) override;
    int runStoreWaitWindow() override;
    juce::String getStoreVersion() override;
    int getProgramVersionPart(int index) override;
    int showStoreUpdateNotice() override;
    void startConnectionCheck(ConnectThread::Request request) override;
    void turnStoreButtonOff() override;

    // ArcadeConversion::Host
    bool getShowConvertWarning() override;
    void setShowConvertWarning(bool show) override;
    void setArcadeMode(bool arcade) override;
    void setEditedPresetArcadeFlag(bool arcade) override;

    juce::Component& page;
    FlowPage& pageSide;
    EditorUnit& unit;
    EditorSession& session;
    const CabinetFlowTable& table;
    const int channel;

    QuorleEditorDialogs dialogs;
    std::unique_ptr<CheckInternetWindow> connectionWindow;
    std::unique_ptr<MarkettaLoginWindow> loginWindow;
    std::unique_ptr<MarkettaWaitWindow> waitWindow;
    CabinetTransfer transfer;
    std::unique_ptr<CabinetPreview> preview;
    StoreEntry storeEntry;
    ArcadeConversion conversion;

    JUCE_DECLARE_WEAK_REFERENCEABLE(EditorFlows)
    JUCE_DECLARE_NON_COPYABLE(EditorFlows)
};
} // namespace zavori
