#pragma once

#include "support/LimitedChildProcess.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <thread>

namespace zavori::test
{
/** The demo store of the README (scripts/store-server.py) as a child process on a free port,
    for tests that meet the store a user tries the program with.

        DemoStore store;
        ASSERT_TRUE(store.waitUntilReady()) << store.describe();
        AssembledProgram program({ "pelka", store.rootUrl() });

    The store draws its pictures and packs its cabinets before it says it is ready, which takes
    a while on a busy machine. It is killed with this object. */
class DemoStore
{
public:
    DemoStore();
    ~DemoStore();
    DemoStore(const DemoStore&) = delete;
    DemoStore& operator=(const DemoStore&) = delete;

    /** True once the store has said where it answers; false when it ended first or the time
        ran out. */
    bool waitUntilReady(int timeoutMs = 240000);

    /** "http://127.0.0.1:PORT/", empty until ready. */
    juce::String rootUrl() const;

    /** What became of the start, for a failure's message. */
    juce::String describe() const;

private:
    std::unique_ptr<LimitedChildProcess> child;
    std::thread reader;
    mutable juce::CriticalSection lock;
    juce::String root, lastLine;
    bool outputEnded = false;
};
} // namespace zavori::test
