#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace zavori
{
class CorvaneAlertWindow;
class QuorleMessageWindow;

/** What the user chose when a file to be saved is already there. */
struct ReplaceAnswer
{
    enum Choice
    {
        replace = 1,
        rename = 2,
        doNothing = 3
    };

    Choice choice = doNothing;
    /** The choice stands for the rest of the batch ("Apply to all"). */
    bool applyToAll = false;
    /** rename: the name typed, without extension. */
    juce::String newName;
};

/** The dialogs of a manager page: the small message box (a notice with "Ok", a question with
    "Yes" and "No"), the rename and replace dialogs, the welcome window and the non-blocking
    notice. The
    program's own run the widgets' windows in modal loops centred on the page; tests answer from
    a script.

    The page may be deleted while a loop runs (the unit goes away, the program closes): its
    destructor calls dismissAll, which ends the loops; whoever ran the dialog then touches
    nothing of the page. A notice (tell) tells what became of the page's work, which the user
    must see whether the page stays or not: the page going leaves it on screen until the user
    closes it. What the page's going itself ends is told by a notice it leaves behind
    (leaveNotice). Message thread only. */
class ManagerDialogs
{
public:
    virtual ~ManagerDialogs() = default;

    /** A notice with one button "Ok"; returns when it is closed, or when the page goes (the
        notice then stays until the user closes it). */
    virtual void tell(const juce::String& title, const juce::String& message) = 0;
    /** A question with "Yes" and "No": true for "Yes". */
    virtual bool ask(const juce::String& title, const juce::String& message) = 0;
    /** Asks for another name (at most maxLength characters, not one of namesInUse) for the file
        named fileName; nothing when the user says "No". */
    virtual std::optional<juce::String> rename(const juce::String& fileName, const juce::StringArray& namesInUse,
                                               int maxLength) = 0;
    /** Asks what to do about target, a file that is already there: replace it, save under
        another name, or do nothing. A dialog dismissed without an answer does nothing. */
    virtual ReplaceAnswer askReplace(const juce::File& target) = 0;
    /** A window with an "OK" button and a "Don't Show again" toggle, modal without a loop:
        closed(dontShowAgain) is called when the user closes it. */
    virtual void showWelcome(const juce::String& title, const juce::String& message,
                             std::function<void(bool dontShowAgain)> closed) = 0;
    /** A warning that does not wait for the user. */
    virtual void notify(const juce::String& title, const juce::String& message) = 0;
    /** A notice with one button "Ok" from a page that is going: shown at once, without a loop,
        it stays until the user closes it, over whatever the window shows next. */
    virtual void leaveNotice(const juce::String& title, const juce::String& message) = 0;

    /** Ends every loop still running and closes every window: the page is going. */
    virtual void dismissAll() = 0;
};

/** The program's manager dialogs over the page they belong to. */
class CorvaneManagerDialogs : public ManagerDialogs
{
public:
    explicit CorvaneManagerDialogs(juce::Component& page);
    ~CorvaneManagerDialogs() override;

    void tell(const juce::String& title, const juce::String& message) override;
    bool ask(const juce::String& title, const juce::String& message) override;
    std::optional<juce::String> rename(const juce::String& fileName, const juce::StringArray& namesInUse,
                                       int maxLength) override;
    ReplaceAnswer askReplace(const juce::File& target) override;
    void showWelcome(const juce::String& title, const juce::String& message,
                     std::function<void(bool dontShowAgain)> closed) override;
    void notify(const juce::String& title, const juce::String& message) override;
    void leaveNotice(const juce::String& title, const juce::String& message) override;
    void dismissAll() override;

    /** A notice with one button "Ok" centred over `over`, modal without a loop, kept with the
        notices pages left behind (closeLeftNotices); the main window shows so the notice a page
        handed it as it went. */
    static void showLeftNotice(juce::Component& over, const juce::String& title, const juce::String& message);
    /** Closes the notices pages left behind that the user has not closed: the program is ending,
        and they go while the desktop they stand on is still there. */
    static void closeLeftNotices();

    QuorleMessageWindow* getWelcomeWindow() const noexcept { return welcomeWindow.get(); }
    /** The dialogs whose loops run now, innermost last. */
    const juce::Array<juce::Component*>& getRunningDialogs() const noexcept { return running; }

private:
    int runAlert(const juce::String& title, const juce::String& message, int mode);
    int runAlert(CorvaneAlertWindow& box);
    /** Shows the dialog centred on the page as it lies on the screen. */
    void showOverPage(juce::Component& dialog);
    int runLoop(juce::Component& dialog);
    void welcomeClosed(int result);

    juce::Component& page;
    juce::Array<juce::Component*> running;
    juce::Array<juce::Component*> notices; // those of the running that a page's going leaves open
    std::unique_ptr<QuorleMessageWindow> welcomeWindow;
    std::function<void(bool)> welcomeDone;

    JUCE_DECLARE_WEAK_REFERENCEABLE(CorvaneManagerDialogs)
    JUCE_DECLARE_NON_COPYABLE(CorvaneManagerDialogs)
};
} // namespace zavori
