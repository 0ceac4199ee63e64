/*
 * Runs the demo store script as a child and reads its output on a thread until a line starting
 * "store ready on " yields the root URL, or the output ends. The reader thread, waitUntilReady and
 * describe share root, lastLine and outputEnded under one lock.
 */
#include "support/DemoStore.h"
#include "support/MessageLoop.h"

namespace zavori::test
{
namespace
{
const juce::String readyText = "store ready on ";
}

DemoStore::DemoStore()
{
    child = std::make_unique<LimitedChildProcess>(juce::File(ZAVORI_DEMO_STORE_SCRIPT), juce::StringArray { "0" },
                                                  LimitedChildProcess::Limits {});
    // The ready line is the store's only output: the reader ends with it, or with the store.
    reader = std::thread([this] {
        juce::String line;
        while (child->readLine(line))
        {
            const juce::ScopedLock sl(lock);
            lastLine = line;
            if (line.startsWith(readyText))
            {
                // Keeps the text after the prefix up to the first space; returning stops all
                // further reading.
                root = line.fromFirstOccurrenceOf(readyText, false, false).upToFirstOccurrenceOf(" ", false, false);
                return;
            }
        }
        const juce::ScopedLock sl(lock);
        outputEnded = true;
    });
}

DemoStore::~DemoStore()
{
    // Killing first makes a reader blocked in readLine see end of file and return, so the join
    // cannot hang.
    child->kill();
    child->wait();
    reader.join();
}

bool DemoStore::waitUntilReady(int timeoutMs)
{
    waitUntil([this] {
        const juce::ScopedLock sl(lock);
        return root.isNotEmpty() || outputEnded;
    }, timeoutMs, 20);
    // The result comes from root, so a store that ended without the ready line gives false.
    return rootUrl().isNotEmpty();
}

juce::String DemoStore::rootUrl() const
{
    const juce::ScopedLock sl(lock);
    return root;
}

juce::String DemoStore::describe() const
{
    const juce::ScopedLock sl(lock);
    return root.isNotEmpty() ? "ready at " + root
                             : juce::String(outputEnded ? "the store ended" : "the store is not ready")
                                   + ", its last line \"" + lastLine + "\"";
}
} // namespace zavori::test
