/*
 * Checks how CabinetPreview fetches a store cabinet's preview from a local HTTP server and hands
 * it to its host. PreviewHost records every call the preview makes into plain fields: parameters,
 * labels, overlay state, loads and arrivals. The tests then read those fields, along with the
 * requests the server saw. ControllerSide listens on the same download thread and keeps the name
 * of each successful download, which the host gives back as the preview cabinet's name.
 */
#include "editors/CabinetPreview.h"

#include "editors/FlowTestSupport.h"
#include "support/TestHttpServer.h"
#include "web/StoreAddress.h"

#include <map>

namespace zavori::test
{
namespace
{
/** The controller's side of a preview: it registers with the download thread first and takes
    the name of what arrived, as the program's controller does. */
struct ControllerSide : DownloadThread::Listener
{
    // Registers in its constructor and unregisters in its destructor, so it is listening for as
    // long as it exists.
    explicit ControllerSide(DownloadThread& t) : thread(t) { thread.addListener(this); }
    ~ControllerSide() override { thread.removeListener(this); }
    void downloadFinished() override
    {
        if (thread.hasSucceeded())
        {
            // The name is written here and read through getName, so both take the lock.
            const juce::ScopedLock sl(lock);
            name = thread.getItemName();
        }
    }
    juce::String getName() const
    {
        const juce::ScopedLock sl(lock);
        return name;
    }

    DownloadThread& thread;
    juce::CriticalSection lock;
    juce::String name;
};

struct PreviewHost : CabinetPreview::Host
{
    explicit PreviewHost(const juce::String& root) : address(root) {}

    DownloadThread& getPreviewDownloadThread() override { return thread; }
    juce::MemoryBlock& getPreviewBuffer() override { return buffer; }
    juce::String getPreviewCabinetName(int) override { return controller.getName(); }
    juce::URL getPreviewUrl(const juce::String& name) override { return address.getPreviewCabinetUrl(name); }
    void loadPreviewCabinet(const juce::String& name, int) override { loaded.add(name); }
    // Gives -1 for a parameter never set, so a test can tell it was not sent.
    int getParameter(int number, int) override { return parameters.count(number) ? parameters[number] : -1; }
    void setParameter(int number, int value, int) override
    {
        parameters[number] = value;
        // Counts every send, including repeated values, so a test can check that a value was not
        // sent again.
        ++parameterSends;
    }
    void cabinetSourceChanged(CabinetSource source) override { cabinetSource = source.value(); }
    CabinetDescription getCurrentCabinet(int) override { return current; }
    bool isFileTransferActive() override { return false; }
    void showWaitOverlay() override { overlay = true; }
    void hideWaitOverlay() override { overlay = false; }
    void showWaitLabel(const juce::String& text) override { label = text; }
    void hideWaitLabel() override { label = {}; }
    void previewArrived() override { ++arrivals; }

    StoreAddress address;
    // Declared before controller, which holds a reference to it: the thread is built first and
    // destroyed last, after the controller has unregistered.
    DownloadThread thread { "Preview Download", 5 };
    ControllerSide controller { thread };
    juce::MemoryBlock buffer;
    juce::StringArray loaded;
    std::map<int, int> parameters;
    int parameterSends = 0, cabinetSource = -1, arrivals = 0;
    CabinetDescription current;
    bool overlay = false;
    juce::String label;
};

CabinetDescription storeCabinet(const juce::String& name)
{
    CabinetDescription d;
    d.name = name;
    d.isCabinet = true;
    d.location = locationOnline;
    d.type = cabinetTypeGuitar;
    return d;
}
} // namespace

TEST(CabinetPreview, AStoreCabinetIsDownloadedOnceUnderItsEncodedNameThenPlayedFromMemory)
{
    TestHttpServer server;
    // The served path has a plain space; the request check at the end shows what the preview
    // actually asked for.
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::text("preview bytes"));
    PreviewHost host(server.rootUrl());
    CabinetPreview preview(host, pelkaFlowTable(), -1);
    host.current = storeCabinet("Foo Bar");

    EXPECT_TRUE(preview.load(host.current));
    // The first load sets the cabinet source to preview through parameter 7 and reports it to the
    // host, before anything has arrived.
    EXPECT_EQ(host.parameters[7], cabinetSourceValue(PelkaCabinetSource::preview));
    EXPECT_EQ(host.cabinetSource, cabinetSourceValue(PelkaCabinetSource::preview));
    EXPECT_TRUE(host.overlay);
    EXPECT_EQ(host.label, CabinetPreview::connectingText);
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! host.overlay; }));
    EXPECT_EQ(host.arrivals, 1);
    EXPECT_TRUE(host.label.isEmpty());
    EXPECT_EQ(host.buffer.toString(), "preview bytes");

    // Chosen again: from memory, with the source already set.
    EXPECT_TRUE(preview.load(host.current));
    EXPECT_FALSE(host.overlay);
    EXPECT_EQ(host.loaded, juce::StringArray { "Foo Bar" });
    EXPECT_EQ(host.label, CabinetPreview::loadingText);
    EXPECT_EQ(host.parameterSends, 1);

    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    // One request only, with the space percent-encoded.
    EXPECT_EQ(requests[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Foo%20Bar.qlcab");
}

TEST(CabinetPreview, AFailedDownloadOnlyTakesTheOverlayDown)
{
    // With no route served, the download fails.
    TestHttpServer server; // serves nothing: 404
    PreviewHost host(server.rootUrl());
    CabinetPreview preview(host, pelkaFlowTable(), -1);
    host.current = storeCabinet("Gone/../Cab");

    preview.load(host.current);
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! host.overlay; }));
    EXPECT_EQ(host.arrivals, 0);
    // The connecting label stays, because only the overlay is taken down on failure.
    EXPECT_EQ(host.label, CabinetPreview::connectingText);
    EXPECT_TRUE(host.loaded.isEmpty());
    ASSERT_EQ(server.getRequests().size(), 1u);
    // The name stays one path segment of the preview folder.
    EXPECT_EQ(server.getRequests()[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Gone%2F..%2FCab.qlcab");
}

TEST(CabinetPreview, APageGoneBeforeItsDownloadEndsIsNotCalled)
{
    TestHttpServer server;
    // The reply comes 300 ms late, so the preview is destroyed while its download is still
    // running.
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Slow.qlcab",
                 TestHttpServer::Reply::text("bytes").delayedBy(300));
    PreviewHost host(server.rootUrl());
    {
        CabinetPreview preview(host, pelkaFlowTable(), -1);
        host.current = storeCabinet("Slow");
        preview.load(host.current);
    }
    // Waits for the download to end and then delivers what it posted. With the preview gone,
    // nothing takes the overlay down or counts an arrival.
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! host.thread.isThreadRunning(); }));
    ASSERT_TRUE(deliverPostedMessages()); // what the ended download posted
    EXPECT_TRUE(host.overlay); // nobody was left to take it down
    EXPECT_EQ(host.arrivals, 0);
}
} // namespace zavori::test
