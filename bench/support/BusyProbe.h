#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace zavori::bench
{
/** Posts a message every millisecond and keeps the longest wait of one for the message thread:
    how long the message thread was held at most while it ran. */
class BusyProbe
{
public:
    BusyProbe()
        : thread([this] {
              while (! stop)
              {
                  if (! pending.exchange(true))
                  {
                      const auto posted = std::chrono::steady_clock::now();
                      juce::MessageManager::callAsync([this, posted, alive = alive] {
                          if (! *alive)
                              return;
                          const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - posted;
                          longest = std::max(longest.load(), waited.count());
                          pending = false;
                      });
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~BusyProbe()
    {
        stop = true;
        thread.join();
        *alive = false;
    }
    double longestSeconds() const { return longest; }

private:
    std::atomic<bool> stop { false }, pending { false };
    std::atomic<double> longest { 0.0 };
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::thread thread;
};
} // namespace zavori::bench
