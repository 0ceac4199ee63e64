#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace zavori
{
/** One file or folder chooser. */
struct FileChooserRequest
{
    enum class Kind { folder, fileToOpen, fileToSave };

    Kind kind = Kind::fileToOpen;
    juce::String title;
    juce::File initialFileOrFolder;
    juce::String patterns;                 ///< wildcards separated by ';', e.g. "*.top"
    bool warnAboutOverwriting = false;     ///< save choosers only
};

enum class MessageBoxIcon { none, question, warning, information };

/** One message box: buttons are given left to right, and the answer is the index of the one
    pressed. Return presses the first button; Escape presses the last. */
struct MessageBoxRequest
{
    MessageBoxIcon icon = MessageBoxIcon::none;
    juce::String title;
    juce::String message;
    juce::StringArray buttons { "OK" };
};

/** The file choosers and message boxes the program shows. Everything below the user interface
    asks through this service, so that tests can answer for the user without a window.
    Every call is made on the message thread. */
class DialogService
{
public:
    /** No box was shown: there is no user interface to show it. Callers treat it as a refusal. */
    static constexpr int noAnswer = -1;

    virtual ~DialogService() = default;

    /** Runs the chooser modally; nothing when the user cancelled. A file to save gets the
        extension of the request's first pattern when the name typed lacks it ("my tone" is
        saved as "my tone.top"), since nothing that lists such files would find it otherwise;
        when a file of the completed name exists and the request warns about overwriting, the
        user is asked first. */
    std::optional<juce::File> chooseFile(const FileChooserRequest& request);

    /** Runs the box modally and returns the index of the button pressed. */
    virtual int showMessageBox(const MessageBoxRequest& request) = 0;

    /** Shows the box and returns at once; onClosed (may be empty) later gets the index of the
        button pressed, on the message thread. */
    virtual void showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed) = 0;

protected:
    /** The chooser itself: the file as the user answered it. */
    virtual std::optional<juce::File> runChooser(const FileChooserRequest& request) = 0;
};

/** Answers without a window: every chooser is cancelled, every box is written to the log and
    answered with noAnswer. In use until the application installs its own service, and in tests. */
class HeadlessDialogService final : public DialogService
{
public:
    int showMessageBox(const MessageBoxRequest& request) override;
    void showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed) override;

protected:
    std::optional<juce::File> runChooser(const FileChooserRequest& request) override;
};

/** The installed service; a HeadlessDialogService until one is installed. */
DialogService& getDialogService();

/** Installs the service used from now on; nullptr goes back to the headless one. The object must
    outlive its installation. */
void setDialogService(DialogService* service);
} // namespace zavori
