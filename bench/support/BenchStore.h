#pragma once

// A store service on 127.0.0.1 for the benches that sign in: any account signs in, nothing is
// bought, and each of `cabinets` cabinets has an information file with its four pictures (front
// and back 200 x 200, top 200 x 100, card 300 x 200, as the demo store draws them), so that a
// signed-in program fetches, unpacks and lists a whole store. The update service lists nothing.
//
// Threads: the server answers on threads of its own; what they read is made before it starts.

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori::bench
{
class BenchStore
{
public:
    explicit BenchStore(int cabinets);
    ~BenchStore();

    /** The root address to put into the program's VadareLocalConfig.txt. */
    juce::String root() const;
    int cabinetCount() const noexcept { return count; }

private:
    struct Server;
    std::unique_ptr<Server> server;
    int count;
};
} // namespace zavori::bench
