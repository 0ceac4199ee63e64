#include "web/DownloadUpdateThread.h"

#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "web/KeptConnection.h"

#include <juce_events/juce_events.h>

#include <utility>
#include <vector>

namespace zavori
{
// Outlives the thread: a message box posted just before the thread goes still finds its handler.
struct DownloadUpdateThread::AlertChannel
{
    juce::CriticalSection lock;
    AlertHandler handler;
};

DownloadUpdateThread::DownloadUpdateThread(Host& hostToUse)
    : juce::Thread("DownloadUpdate"), host(hostToUse), alerts(std::make_shared<AlertChannel>())
{
}

DownloadUpdateThread::~DownloadUpdateThread()
{
    // The jobs honour the exit request and cancel their transfers, so this returns quickly.
    stopThread(5000);
}

int DownloadUpdateThread::getFirmwareFileCount()
{
    return UnitFamily::firmwareFileCount(host.getDeviceType());
}

void DownloadUpdateThread::setAlertHandler(AlertHandler handler)
{
    const juce::ScopedLock sl(alerts->lock);
    alerts->handler = std::move(handler);
}

void DownloadUpdateThread::raiseAlert(const juce::String& title, const juce::String& message)
{
    programLog.logPrintf("%s : %s", title, message);

    // The box is the user interface's business and belongs on the message thread; this thread
    // does not wait for it, so a shutdown that stops the thread can never deadlock on a box.
    auto channel = alerts;
    juce::MessageManager::callAsync([channel, title, message] {
        AlertHandler handler;
        {
            const juce::ScopedLock sl(channel->lock);
            handler = channel->handler;
        }
        if (handler)
            handler(title, message);
    });
}

UpdateItem DownloadUpdateThread::getProgramItem() const
{
    const juce::ScopedLock sl(itemLock);
    return programItem;
}

UpdateItem DownloadUpdateThread::getFirmwareItem(int index) const
{
    const juce::ScopedLock sl(itemLock);
    return firmwareItems[(size_t) juce::jlimit(0, 1, index)];
}

juce::Array<UpdateItem> DownloadUpdateThread::getCabinetItems() const
{
    const juce::ScopedLock sl(itemLock);
    return cabinetItems;
}

int DownloadUpdateThread::getNumCabinetItems() const
{
    const juce::ScopedLock sl(itemLock);
    return cabinetItems.size();
}

void DownloadUpdateThread::setProgramItemState(int state)
{
    const juce::ScopedLock sl(itemLock);
    programItem.state = state;
}

void DownloadUpdateThread::setFirmwareItemState(int index, int state)
{
    const juce::ScopedLock sl(itemLock);
    firmwareItems[(size_t) juce::jlimit(0, 1, index)].state = state;
}

void DownloadUpdateThread::setFirmwareItemVersion(int index, const juce::String& version)
{
    const juce::ScopedLock sl(itemLock);
    firmwareItems[(size_t) juce::jlimit(0, 1, index)].version = version;
}

bool DownloadUpdateThread::anyRequest() const noexcept
{
    for (const auto& job : jobs)
        if (job.isPending())
            return true;
    return false;
}

DownloadUpdateThread::RequestMark DownloadUpdateThread::markRequests() const noexcept
{
    RequestMark mark {};
    for (size_t i = 0; i < jobs.size(); ++i)
        mark[i] = jobs[i].requested.load();
    return mark;
}

bool DownloadUpdateThread::hasCarriedOut(const RequestMark& mark) const noexcept
{
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].carriedOut.load() < mark[i])
            return false;
    return true;
}

void DownloadUpdateThread::startRun()
{
    const juce::ScopedLock sl(runLock);
    if (runOpen)
        return; // the run looks at the requests once more before it ends
    // A run that has just ended may still be leaving its thread.
    if (! waitForThreadToExit(5000))
    {
        programLog.logPrintf("The update thread has not ended after 5000 ms: the requests wait for the next start");
        return;
    }
    runOpen = true;
    startThread();
}

void DownloadUpdateThread::run()
{
    // The checks and downloads go to one server, one after the other (a cabinet download a
    // file): each takes up the connection the one before left open.
    KeptConnection connection;
    const KeptConnection::Scope keptForThisRun(connection);
    {
        // Also when the thread was started without startRun.
        const juce::ScopedLock sl(runLock);
        runOpen = true;
    }
    for (;;)
    {
        // Each job checks nothing but its own work; between jobs an exit request (shutdown)
        // ends the run early, and then nobody is told: the listeners are being torn down. A job
        // notes how many requests it has seen, so that one made meanwhile stays for the next
        // round.
        std::vector<std::pair<JobRequests*, std::uint64_t>> served;
        auto carryOut = [&](Job job, auto&& work) {
            auto& requests = jobs[(size_t) job];
            const auto seen = requests.requested.load();
            if (seen > requests.carriedOut.load() && ! threadShouldExit())
            {
                work();
                served.emplace_back(&requests, seen);
            }
        };

        carryOut(programCheck,  [this] { checkProgramUpdate(); });
        carryOut(firmwareCheck, [this] { checkFirmwareUpdate(); });
        carryOut(cabinetCheck,  [this] { checkCabinetList(); });
        carryOut(programDownload, [this] { downloadProgram(); });
        carryOut(firmwareDownload, [this] {
            for (int i = 0; i < getFirmwareFileCount() && ! threadShouldExit(); ++i)
                downloadFirmwareFile(i);
        });
        carryOut(cabinetDownload, [this] { downloadCabinets(); });

        if (! threadShouldExit())
            listeners.callLastFirst([](Listener& listener) { listener.downloadUpdateFinished(); });

        for (auto& [requests, seen] : served)
            requests->carriedOut.store(seen);

        const juce::ScopedLock sl(runLock);
        if (threadShouldExit() || ! anyRequest())
        {
            runOpen = false;
            return;
        }
    }
}
} // namespace zavori
