/*
 * Runs the store information thread: a queue of action codes under queueLock, the lists and
 * version texts under dataLock, and the run statuses as atomics. start() moves runState to started
 * and launches one run. runOnce checks the account, fetches whichever version texts are missing,
 * and carries out the queue in order, re-reading its length at each step. It then replaces the
 * refreshed cabinets, marks the run ended and calls the listeners with no lock held.
 * requestCabinetInfoFiles either starts an ended, stopped thread on that action alone or adds it
 * to the queue.
 */
#include "web/InternetInfosThread.h"

#include "platform/LogWriter.h"
#include "web/KeptConnection.h"
#include "web/WebRequest.h"

namespace zavori
{
InternetInfosThread::InternetInfosThread(Host& hostToUse) : WorkerThread("InternetInfosThread"), host(hostToUse)
{
    reset();
}

InternetInfosThread::~InternetInfosThread()
{
    // Every request is cancelled with the exit request, so the run ends quickly.
    stopThread(5000);
}

void InternetInfosThread::reset()
{
    // A run writes the lists and statuses; stopping it first keeps it from refilling them after
    // they are cleared below.
    if (isThreadRunning())
        stopThread(5000);

    {
        const juce::ScopedLock sl(dataLock);
        storeDiscounts.clear();
        storeCategories.clear();
        versionGbv = {};
        versionGcv = {};
        versionGmv = {};
    }
    accountStatus.store(noConnection);
    runState.store(RunState::idle);
    lastRunComplete.store(false);
    progress.store(0.0);
    taxRate.store(0.0f);
}

void InternetInfosThread::clearStoreLists()
{
    const juce::ScopedLock sl(dataLock);
    storeCabinets.clear();
    storeCabinetEntries.clear();
}

void InternetInfosThread::addAction(int code)
{
    const juce::ScopedLock sl(queueLock);
    mArrayListOfActions.add(code);
}

void InternetInfosThread::start()
{
    // If another caller claims the run between the load and the exchange, the exchange fails and
    // reloads expected as started, so this call returns. Of two callers that both see ended, only
    // one launches.
    auto expected = runState.load();
    do
    {
        if (expected == RunState::started)
            return;
    } while (! runState.compare_exchange_weak(expected, RunState::started));

    launchRun();
}

void InternetInfosThread::requestCabinetInfoFiles()
{
    // A run that has carried out its actions may still be telling its listeners, one of which
    // empties the queue: let it finish before the queue is replaced.
    if (runState.load() == RunState::ended && actionsDone.load() && isThreadRunning()
        && juce::Thread::getCurrentThreadId() != getThreadId())
        waitForThreadToExit(2000);

    // The lock is held from the test to the launch, so no addAction or clearActions can slip in
    // between.
    const juce::ScopedLock sl(queueLock);

    // Only an ended, stopped thread has no run left to read the queue, so the queue can be
    // replaced whole and a run launched. Otherwise the action waits for the run under way to reach
    // it, or for the next start.
    if (runState.load() == RunState::ended && ! isThreadRunning())
    {
        mArrayListOfActions.clearQuick();
        mArrayListOfActions.add(updateCabinetInfoFilesAction);
        launchRun();
    }
    else
    {
        mArrayListOfActions.addIfNotAlreadyThere(updateCabinetInfoFilesAction);
    }
}

void InternetInfosThread::addListener(Listener* listener)
{
    // Duplicates are refused, so each listener is called once per run.
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl(listenerLock);
    listeners.addIfNotAlreadyThere(listener);
}

void InternetInfosThread::removeListener(Listener* listener)
{
    const juce::ScopedLock sl(listenerLock);
    listeners.removeFirstMatchingValue(listener);
}

InternetInfosThread::Listener* InternetInfosThread::getListener(int index) const
{
    const juce::ScopedLock sl(listenerLock);
    // An index out of range gives null. runOnce relies on this, since a listener may be removed
    // between getNumListeners and this call.
    return juce::isPositiveAndBelow(index, listeners.size()) ? listeners.getUnchecked(index) : nullptr;
}

int InternetInfosThread::getNumListeners() const
{
    const juce::ScopedLock sl(listenerLock);
    return listeners.size();
}

// Returns a copy, so the caller reads it with no lock held while a run goes on writing.
juce::Array<CabinetListEntry> InternetInfosThread::getStoreCabinetEntries() const
{
    const juce::ScopedLock sl(dataLock);
    return storeCabinetEntries;
}

juce::Array<StoreCabinet> InternetInfosThread::getStoreCabinets() const
{
    const juce::ScopedLock sl(dataLock);
    return storeCabinets;
}

juce::Array<StoreCategory> InternetInfosThread::getStoreCategories() const
{
    const juce::ScopedLock sl(dataLock);
    return storeCategories;
}

juce::Array<StoreDiscount> InternetInfosThread::getStoreDiscounts() const
{
    const juce::ScopedLock sl(dataLock);
    return storeDiscounts;
}

// An index out of range, as after clearStoreLists, is ignored.
void InternetInfosThread::setStoreCabinet(int index, const StoreCabinet& cabinet)
{
    const juce::ScopedLock sl(dataLock);
    if (juce::isPositiveAndBelow(index, storeCabinets.size()))
        storeCabinets.set(index, cabinet);
}

juce::Array<int> InternetInfosThread::getActions() const
{
    const juce::ScopedLock sl(queueLock);
    return mArrayListOfActions;
}

void InternetInfosThread::clearActions()
{
    const juce::ScopedLock sl(queueLock);
    mArrayListOfActions.clear();
}

int InternetInfosThread::getQueueLength() const
{
    const juce::ScopedLock sl(queueLock);
    return mArrayListOfActions.size();
}

juce::String InternetInfosThread::getVersionGbv() const
{
    const juce::ScopedLock sl(dataLock);
    return versionGbv;
}

juce::String InternetInfosThread::getVersionGcv() const
{
    const juce::ScopedLock sl(dataLock);
    return versionGcv;
}

juce::String InternetInfosThread::getVersionGmv() const
{
    const juce::ScopedLock sl(dataLock);
    return versionGmv;
}

void InternetInfosThread::fetchVersionTexts(const StoreSession& session)
{
    // Only empty texts are asked for. The lock is released during the request, so the getters are
    // not held up by the network.
    auto fetch = [&](juce::String InternetInfosThread::*text, const char* option) {
        {
            const juce::ScopedLock sl(dataLock);
            if ((this->*text).isNotEmpty())
                return;
        }
        // The reply is kept as the server wrote it; a failed query stays empty and is asked
        // again by the next run.
        const auto reply = WebRequest::readWholeReply(session.versionQuery(option), this);
        const juce::ScopedLock sl(dataLock);
        this->*text = reply;
    };

    fetch(&InternetInfosThread::versionGbv, "gbv");
    fetch(&InternetInfosThread::versionGcv, "gcv");
    fetch(&InternetInfosThread::versionGmv, "gmv");
}

void InternetInfosThread::runOnce()
{
    // The run's requests (the account check, the version texts, the lists) go to one server, one
    // after the other: they take up the connection the one before left open.
    KeptConnection connection;
    const KeptConnection::Scope keptForThisRun(connection);

    // Cleared at the start, so requestCabinetInfoFiles does not wait on a run that is still
    // carrying out its actions.
    actionsDone.store(false);
    progress.store(0.0);

    const int status = host.verifyStoreAccount();
    accountStatus.store(status);

    // Only statuses 0 to 2 stop the run. signedIn and any other value count as checked.
    bool checked = true;
    switch (status)
    {
        case noConnection:    programLog.logPrintf("warning 602"); checked = false; break;
        case connectionError: programLog.logPrintf("Err 604");     checked = false; break;
        case wrongLogin:      programLog.logPrintf("warning 603"); checked = false; break;
        default: break;
    }

    if (! checked)
    {
        // No action runs and the queue is kept, so a later start carries it out.
        lastRunComplete.store(false);
    }
    else
    {
        bool versionsMissing = false;
        {
            const juce::ScopedLock sl(dataLock);
            versionsMissing = versionGbv.isEmpty() || versionGcv.isEmpty() || versionGmv.isEmpty();
        }
        if (versionsMissing)
            fetchVersionTexts(host.getStoreSession());

        bool complete = true;
        // The length is read again at each step, so codes queued during the run are carried out
        // too.
        for (int index = 0; index < getQueueLength(); ++index)
        {
            if (threadShouldExit())
            {
                complete = false;
                break;
            }

            int code = -1;
            {
                const juce::ScopedLock sl(queueLock);
                // Set before each action and computed from the same queue the code is read from.
                // With four actions, progress shows 0, 0.25, 0.5 and 0.75, and 1.0 only once every
                // action is done.
                progress.store((double) index / (double) mArrayListOfActions.size());
                code = mArrayListOfActions[index];
            }

            switch (code)
            {
                case loadDiscountsAction:          loadDiscounts(); break;
                case loadCategoriesAction:         loadCategories(); break;
                case loadStoreCabinetsAction:      loadStoreCabinets(); break;
                case updateCabinetInfoFilesAction: updateCabinetInfoFiles(); break;
                // An unknown code is logged and skipped; the actions after it still run.
                default: programLog.logPrintf("Error! Unknown mArrayListOfActions index"); break;
            }
        }

        lastRunComplete.store(complete);
        if (complete)
            progress.store(1.0);
    }

    // Also after a stop: the refreshed cabinets' records stand in the lists as the action left them.
    replaceRefreshedCabinets();
    // Both are set before the listeners are called, so a start() from a listener finds the run
    // ended instead of returning at once.
    runState.store(RunState::ended);
    actionsDone.store(true);

    if (threadShouldExit())
    {
        // The queue is emptied so that a later start does not repeat it, and no listener hears of
        // the stopped run.
        clearActions();
        return;
    }

    // Calling from the last listener down means a listener that removes itself does not cause the
    // one before it to be skipped. Each is fetched under the lock but called outside it.
    for (int i = getNumListeners() - 1; i >= 0; --i)
        if (auto* listener = getListener(i))
            listener->internetInfosFinished();
}
} // namespace zavori
