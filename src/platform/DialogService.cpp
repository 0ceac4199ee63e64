#include "platform/DialogService.h"

#include "platform/LogWriter.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace zavori
{
namespace
{
std::atomic<DialogService*> installedService { nullptr };

void logUnshownBox(const MessageBoxRequest& request)
{
    programLog.logPrintf("Message not shown: %s: %s", request.title, request.message);
}
} // namespace

std::optional<juce::File> HeadlessDialogService::chooseFile(const FileChooserRequest&)
{
    return std::nullopt;
}

int HeadlessDialogService::showMessageBox(const MessageBoxRequest& request)
{
    logUnshownBox(request);
    return noAnswer;
}

void HeadlessDialogService::showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed)
{
    logUnshownBox(request);
    if (onClosed)
        juce::MessageManager::callAsync([callback = std::move(onClosed)] { callback(noAnswer); });
}

DialogService& getDialogService()
{
    static HeadlessDialogService headless;
    auto* installed = installedService.load();
    return installed != nullptr ? *installed : headless;
}

void setDialogService(DialogService* service)
{
    installedService.store(service);
}
} // namespace zavori
