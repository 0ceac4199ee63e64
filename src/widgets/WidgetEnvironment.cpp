/*
 * Keeps the current widget environment in one atomic pointer: null means the fixed default,
 * install replaces it outright, and a scoped object swaps one in.
 */
#include "widgets/WidgetEnvironment.h"

#include <atomic>

namespace zavori
{
static const FixedWidgetEnvironment defaultEnvironment;
static std::atomic<const WidgetEnvironment*> installedEnvironment { nullptr };

const WidgetEnvironment& WidgetEnvironment::current()
{
    auto* env = installedEnvironment.load();
    return env != nullptr ? *env : defaultEnvironment;
}

void WidgetEnvironment::install(const WidgetEnvironment* env)
{
    installedEnvironment.store(env);
}

ScopedWidgetEnvironment::ScopedWidgetEnvironment(const WidgetEnvironment& env)
    : previous(installedEnvironment.exchange(&env))
{
}

// Puts back whatever was current at construction, so nested scopes must end innermost first or a
// stale environment returns.
ScopedWidgetEnvironment::~ScopedWidgetEnvironment()
{
    installedEnvironment.store(previous);
}
} // namespace zavori
