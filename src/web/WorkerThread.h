#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** A worker thread whose start requests are never lost. A plain juce::Thread ignores a start
    while it is still running, and a worker is still running while it tells its listeners that
    its run is over: a listener, or another thread, that starts it again at that moment would be
    ignored and the worker's state would claim a run that never comes. Here such a request makes
    the thread run once more.
    Threads: launchRun may be called from any thread, including this one from inside a listener
    at the end of a run. runOnce runs on this thread only and touches what the subclass guards
    for it; the pending-run and body-ended flags are read and written under launchLock only. */
class WorkerThread : public juce::Thread
{
protected:
    explicit WorkerThread(const juce::String& threadName);

    /** Starts a run. While a run is in progress, another run follows it; requests made before
        that run begins are served by it together. */
    void launchRun();

    /** One run of the worker. */
    virtual void runOnce() = 0;

private:
    void run() final;

    juce::CriticalSection launchLock;
    bool runPending = false;
    bool bodyEnded = false;
};
} // namespace zavori
