#pragma once

#include "platform/DesktopService.h"
#include "platform/DialogService.h"
#include "platform/PlatformFolders.h"

#include <deque>
#include <vector>

namespace zavori::test
{
/** Answers choosers and message boxes from a script and records what was asked. An empty script
    cancels a chooser and answers a box with noAnswer. */
class FakeDialogService final : public DialogService
{
public:
    std::deque<std::optional<juce::File>> chooserAnswers;   ///< nullopt: "cancelled"
    std::deque<int> buttonAnswers;                          ///< index of the button "pressed"

    std::vector<FileChooserRequest> chooserRequests;
    std::vector<MessageBoxRequest> messageBoxes;

    int showMessageBox(const MessageBoxRequest& request) override;
    /** Answers at once, before returning. */
    void showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed) override;

protected:
    std::optional<juce::File> runChooser(const FileChooserRequest& request) override;
};

/** Records what would have been opened; answers every call with `answer`. */
class FakeDesktopService final : public DesktopService
{
public:
    bool answer = true;
    juce::StringArray openedUrls;
    juce::Array<juce::File> openedFiles;
    juce::Array<juce::File> revealedFiles;

    bool openUrl(const juce::String& url) override;
    bool openFile(const juce::File& file) override;
    bool revealFile(const juce::File& file) override;
};

/** Two fixed folders. */
class FixedFolders final : public PlatformFolders
{
public:
    FixedFolders(juce::File maker, juce::File log) : makerFolder(std::move(maker)), logFolder(std::move(log)) {}
    juce::File getMakerFolder() const override { return makerFolder; }
    juce::File getLogFolder() const override { return logFolder; }

private:
    juce::File makerFolder, logFolder;
};

/** Installs a service for the lifetime of the object and goes back to the default afterwards. */
class ScopedDialogService
{
public:
    explicit ScopedDialogService(DialogService& service) { setDialogService(&service); }
    ~ScopedDialogService() { setDialogService(nullptr); }
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;
};

class ScopedDesktopService
{
public:
    explicit ScopedDesktopService(DesktopService& service) { setDesktopService(&service); }
    ~ScopedDesktopService() { setDesktopService(nullptr); }
    ScopedDesktopService(const ScopedDesktopService&) = delete;
    ScopedDesktopService& operator=(const ScopedDesktopService&) = delete;
};
} // namespace zavori::test
