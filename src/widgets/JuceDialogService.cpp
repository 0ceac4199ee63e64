/*
 * Shows the framework's file choosers and alert windows on behalf of the dialog service.
 * runChooser runs a chooser synchronously and returns the picked file, or nothing when none was
 * picked. Both message box paths build their window through createAlertWindow, so a button's
 * answer is always its position in the request. showMessageBox blocks in a modal loop until a
 * button is pressed; showMessageBoxAsync returns at once and reports the answer to a callback.
 */
#include "widgets/JuceDialogService.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
namespace
{
// Maps the service's icon kinds onto the framework's; none, and any value the switch does not
// list, falls through to NoIcon.
juce::MessageBoxIconType toJuceIcon(MessageBoxIcon icon)
{
    switch (icon)
    {
        case MessageBoxIcon::question: return juce::MessageBoxIconType::QuestionIcon;
        case MessageBoxIcon::warning: return juce::MessageBoxIconType::WarningIcon;
        case MessageBoxIcon::information: return juce::MessageBoxIconType::InfoIcon;
        case MessageBoxIcon::none: break;
    }
    return juce::MessageBoxIconType::NoIcon;
}

// The box is built here rather than through the framework's option-based helpers, whose answer
// codes differ with the number of buttons (1, 0 for two; 1, 2, 0 for three): here button i
// always answers i.
std::unique_ptr<juce::AlertWindow> createAlertWindow(const MessageBoxRequest& request)
{
    auto window = std::make_unique<juce::AlertWindow>(request.title, request.message, toJuceIcon(request.icon));
    // An empty button list still gives one "OK" button, so the box can always be closed; that
    // button answers 0.
    const auto buttons = request.buttons.isEmpty() ? juce::StringArray { "OK" } : request.buttons;
    const int last = buttons.size() - 1;
    for (int i = 0; i <= last; ++i)
    {
        // Return presses the first button and Escape the last; with one button both keys press it.
        // With buttons Yes, No, Cancel, Return answers 0 and Escape answers 2.
        window->addButton(buttons[i], i,
                          i == 0 ? juce::KeyPress(juce::KeyPress::returnKey) : juce::KeyPress(),
                          i == last ? juce::KeyPress(juce::KeyPress::escapeKey) : juce::KeyPress());
    }
    return window;
}
} // namespace

std::optional<juce::File> JuceDialogService::runChooser(const FileChooserRequest& request)
{
    // The final true asks for the platform's native chooser where one exists.
    juce::FileChooser chooser(request.title, request.initialFileOrFolder, request.patterns, true);

    bool chosen = false;
    switch (request.kind)
    {
        case FileChooserRequest::Kind::folder: chosen = chooser.browseForDirectory(); break;
        case FileChooserRequest::Kind::fileToOpen: chosen = chooser.browseForFileToOpen(); break;
        case FileChooserRequest::Kind::fileToSave: chosen = chooser.browseForFileToSave(request.warnAboutOverwriting); break;
    }
    // A cancelled chooser, and one that reports success with an empty file, both count as no
    // choice.
    if (!chosen || chooser.getResult() == juce::File())
        return std::nullopt;
    return chooser.getResult();
}

int JuceDialogService::showMessageBox(const MessageBoxRequest& request)
{
    auto window = createAlertWindow(request);
    // The window is destroyed when the unique_ptr leaves scope, after the loop has returned the
    // pressed button's index.
    return window->runModalLoop();
}

void JuceDialogService::showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed)
{
    auto window = createAlertWindow(request);
    // The modal manager deletes the window once it is dismissed.
    window->enterModalState(true,
                            juce::ModalCallbackFunction::create([callback = std::move(onClosed)](int result) {
                                // An empty onClosed is allowed; the answer is then dropped.
                                if (callback)
                                    callback(result);
                            }),
                            true);
    // Passing true for deletion hands ownership to the modal manager; releasing keeps the
    // unique_ptr from deleting the window a second time.
    window.release();
}
} // namespace zavori
