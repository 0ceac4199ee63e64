#include "web/WorkerThread.h"

namespace zavori
{
WorkerThread::WorkerThread(const juce::String& threadName) : juce::Thread(threadName) {}

void WorkerThread::launchRun()
{
    const juce::ScopedLock sl(launchLock);
    runPending = true;

    // A thread past its last look at runPending is only returning: let it go, then start anew.
    if (bodyEnded && isThreadRunning())
        waitForThreadToExit(2000);

    if (! isThreadRunning())
        bodyEnded = false;

    startThread();
}

void WorkerThread::run()
{
    for (;;)
    {
        {
            const juce::ScopedLock sl(launchLock);
            runPending = false;
            bodyEnded = false;
        }

        runOnce();

        const juce::ScopedLock sl(launchLock);
        if (! runPending || threadShouldExit())
        {
            bodyEnded = true;
            return;
        }
    }
}
} // namespace zavori
