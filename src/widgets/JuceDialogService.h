#pragma once

#include "platform/DialogService.h"

namespace zavori
{
/** The dialog service with real windows: the framework's file choosers (the desktop's own where
    one is available) and alert windows. The application installs one with setDialogService once
    the message loop runs. */
class JuceDialogService final : public DialogService
{
public:
    std::optional<juce::File> chooseFile(const FileChooserRequest& request) override;
    int showMessageBox(const MessageBoxRequest& request) override;
    void showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed) override;
};
} // namespace zavori
