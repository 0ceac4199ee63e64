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
    int showMessageBox(const MessageBoxRequest& request) override;
    void showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed) override;

protected:
    std::optional<juce::File> runChooser(const FileChooserRequest& request) override;
};
} // namespace zavori
