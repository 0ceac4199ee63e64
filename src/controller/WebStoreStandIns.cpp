// STAND-IN: see WebStoreStandIns.h.

#include "controller/WebStoreStandIns.h"

namespace zavori
{
namespace
{
// Listeners are called on a copy taken under the lock, so the lock is not held during callbacks,
// and a listener that adds or removes itself does not disturb the loop.
template <typename ListenerType>
juce::Array<ListenerType*> copyOf(const juce::CriticalSection& lock, const juce::Array<ListenerType*>& listeners)
{
    const juce::ScopedLock sl(lock);
    return listeners;
}
} // namespace

TsrListThread::TsrListThread() : juce::Thread("tsrListThread") {}
// Waits up to 5 s for a run to end before the object goes.
TsrListThread::~TsrListThread() { stopThread(5000); }

void TsrListThread::startListing(const juce::File&, bool)
{
    // State 1 means a run has been requested and has not yet finished, so a second request in that
    // time does nothing. The folder and flag arguments are not used.
    if (state.load() == 1)
        return;
    state = 1;
    // Gives a previous run up to 1 s to end before the thread is started again.
    waitForThreadToExit(1000);
    startThread();
}

void TsrListThread::run()
{
    // A run empties both lists and then marks itself finished (state 2). Listeners are told on
    // this thread, not on the message thread.
    clearLists();
    status = 50;
    state = 2;
    for (auto* listener : copyOf(listenerLock, listeners))
        listener->tsrListFinished();
}

void TsrListThread::reset()
{
    // Stopping the running thread first means run cannot set state 2 after state has been set back
    // to 0 here.
    if (isThreadRunning())
        stopThread(5000);
    status = 23;
    clearLists();
    state = 0;
}

void TsrListThread::clearLists()
{
    const juce::ScopedLock sl(listLock);
    cabinets.clear();
    missingFiles.clear();
}

void TsrListThread::addListener(Listener* listener)
{
    const juce::ScopedLock sl(listenerLock);
    // Null listeners are ignored, and a listener is added only once.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}

void TsrListThread::removeListener(Listener* listener)
{
    const juce::ScopedLock sl(listenerLock);
    listeners.removeFirstMatchingValue(listener);
}

juce::Array<CabinetListEntry> TsrListThread::getCabinets() const
{
    const juce::ScopedLock sl(listLock);
    return cabinets;
}

int TsrListThread::getNumMissingFiles() const
{
    const juce::ScopedLock sl(listLock);
    return missingFiles.size();
}

juce::Array<juce::File> TsrListThread::getMissingFiles() const
{
    const juce::ScopedLock sl(listLock);
    return missingFiles;
}

//==================================================================================================
InternetInfosThread::InternetInfosThread() : juce::Thread("InternetInfosThread") {}
InternetInfosThread::~InternetInfosThread() { stopThread(5000); }

void InternetInfosThread::addAction(int code)
{
    const juce::ScopedLock sl(lock);
    actions.add(code);
}

void InternetInfosThread::clearActions()
{
    const juce::ScopedLock sl(lock);
    actions.clear();
}

int InternetInfosThread::getNumActions() const
{
    const juce::ScopedLock sl(lock);
    return actions.size();
}

void InternetInfosThread::start()
{
    if (state.load() == 1)
        return;
    state = 1;
    waitForThreadToExit(1000);
    startThread();
}

void InternetInfosThread::requestCabinetInfoFiles()
{
    const juce::ScopedLock sl(lock);
    // Under the lock: after a finished run, the pending actions are replaced by code 3 and a new
    // run starts. Otherwise code 3 is only queued, at most once.
    if (state.load() == 2)
    {
        actions.clearQuick();
        actions.add(3);
        start();
    }
    else
    {
        actions.addIfNotAlreadyThere(3);
    }
}

void InternetInfosThread::run()
{
    // Records whether the run began without a stop request. A stopped run still marks state 2 but
    // notifies no listener.
    lastRunSucceeded = !threadShouldExit();
    state = 2;
    if (threadShouldExit())
        return;
    for (auto* listener : copyOf(listenerLock, listeners))
        listener->internetInfosFinished();
}

void InternetInfosThread::reset()
{
    if (isThreadRunning())
        stopThread(5000);
    state = 0;
    status = 0;
    clearStoreLists();
}

void InternetInfosThread::clearStoreLists()
{
    const juce::ScopedLock sl(lock);
    storeCabinets.clear();
}

void InternetInfosThread::addListener(Listener* listener)
{
    const juce::ScopedLock sl(listenerLock);
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}

void InternetInfosThread::removeListener(Listener* listener)
{
    const juce::ScopedLock sl(listenerLock);
    listeners.removeFirstMatchingValue(listener);
}

juce::Array<CabinetListEntry> InternetInfosThread::getStoreCabinets() const
{
    const juce::ScopedLock sl(lock);
    return storeCabinets;
}

//==================================================================================================
TsrListThread& globalTsrListThread()
{
    // Built on the first call; at program exit its destructor stops the thread.
    static TsrListThread instance;
    return instance;
}

InternetInfosThread& globalInternetInfosThread()
{
    static InternetInfosThread instance;
    return instance;
}
} // namespace zavori
