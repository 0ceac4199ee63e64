#pragma once

#include <functional>

namespace zavori::test
{
// The tests' two ways to wait on a condition. Both fail after their time-out rather than hang;
// neither asserts that something did NOT happen: for that, make a round trip (a marker the unit
// or the message queue answers after whatever came before it) and look once it is back.

/** Runs the message loop of the test's thread (the message thread) until condition holds;
    false when it still does not after timeoutMs. For whatever a timer, a posted message or a
    component's callback brings about. */
bool runMessageLoopUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

/** The message queue's round trip: runs the message loop until a message posted now has been
    delivered, and with it every message posted before (an asynchronous call, a change or action
    broadcast, a posted call from another thread that has already returned). False when it has
    not come back after timeoutMs. */
bool deliverPostedMessages(int timeoutMs = 5000);

/** Polls condition every intervalMs without running the message loop, until it holds; false
    when it still does not after timeoutMs. For what other threads or processes bring about
    while the message thread must stay where it is (a test that ticks the controller's timers by
    hand), or off the message thread. */
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000, int intervalMs = 1);
} // namespace zavori::test
