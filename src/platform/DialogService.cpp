/*
 * Shared dialog logic plus a headless fallback. For a save, chooseFile appends the first pattern's
 * extension when the chosen name lacks it, and asks again about overwriting under the completed
 * name. The headless service shows nothing: choosers return no file, and message boxes log their
 * text and answer noAnswer.
 */
#include "platform/DialogService.h"

#include "platform/LogWriter.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace zavori
{
namespace
{
// Null until setDialogService installs a service; getDialogService then falls back to the headless
// one.
std::atomic<DialogService*> installedService { nullptr };

void logUnshownBox(const MessageBoxRequest& request)
{
    programLog.logPrintf("Message not shown: %s: %s", request.title, request.message);
}

/** ".top" for patterns such as "*.top;*.pvm"; empty when the first pattern names no extension. */
juce::String extensionOfFirstPattern(const juce::String& patterns)
{
    const auto first = patterns.upToFirstOccurrenceOf(";", false, false).trim();
    const auto extension = first.fromFirstOccurrenceOf("*", false, false);
    // "*.top;*.pvm" gives ".top"; "*" and "*.*" give an empty text, the first lacking "*." and the
    // second holding a wildcard.
    if (! first.startsWith("*.") || extension.length() < 2 || extension.containsAnyOf("*?;/"))
        return {};
    return extension;
}
} // namespace

std::optional<juce::File> DialogService::chooseFile(const FileChooserRequest& request)
{
    auto chosen = runChooser(request);
    // An opened file keeps its name as chosen; only a file to save is completed.
    if (! chosen || request.kind != FileChooserRequest::Kind::fileToSave)
        return chosen;
    // Letter case counts: the program's readers and menus take ".top" only.
    const auto extension = extensionOfFirstPattern(request.patterns);
    // "song.top" is kept as it is, while "song" becomes "song.top".
    if (extension.isEmpty() || chosen->getFileName().endsWith(extension))
        return chosen;

    const auto completed = chosen->getSiblingFile(chosen->getFileName() + extension);
    if (request.warnAboutOverwriting && completed.exists())
    {
        // The chooser only asked about the name as it was typed.
        MessageBoxRequest box;
        box.icon = MessageBoxIcon::warning;
        box.title = "File already exists";
        box.message = "There's already a file called: " + completed.getFullPathName() + "\n\nAre you sure you want to overwrite it?";
        box.buttons = { "Overwrite", "Cancel" };
        // Any answer other than the first button, Overwrite, cancels the save.
        if (showMessageBox(box) != 0)
            return std::nullopt;
    }
    return completed;
}

std::optional<juce::File> HeadlessDialogService::runChooser(const FileChooserRequest&)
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
    // The callback runs later on the message thread, never inside this call.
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
