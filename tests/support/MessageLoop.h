#pragma once

#include <functional>

namespace zavori::test
{
/** Runs the message loop of the test's thread (the message thread) until condition holds;
    false when it still does not after timeoutMs. */
bool runMessageLoopUntil(const std::function<bool()>& condition, int timeoutMs);
} // namespace zavori::test
