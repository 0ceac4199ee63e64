/*
 * Keeps one process-wide warning handler behind a mutex; each reported warning is logged, then
 * passed to that handler if one is installed.
 */
#include "data/PresetWarnings.h"

#include "platform/LogWriter.h"

#include <mutex>

namespace zavori
{
namespace
{
std::mutex handlerLock;
PresetWarningHandler& installedHandler()
{
    static PresetWarningHandler handler;
    return handler;
}
} // namespace

void setPresetWarningHandler(PresetWarningHandler handler)
{
    const std::lock_guard<std::mutex> lock(handlerLock);
    installedHandler() = std::move(handler);
}

void reportPresetWarning(const PresetWarning& warning)
{
    programLog.logPrintf("%s: %s", warning.title, warning.text);

    // Copied under the lock and called outside it, so a handler may call setPresetWarningHandler
    // without deadlock.
    PresetWarningHandler handler;
    {
        const std::lock_guard<std::mutex> lock(handlerLock);
        handler = installedHandler();
    }
    if (handler)
        handler(warning);
}
} // namespace zavori
