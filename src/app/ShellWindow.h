#pragma once

#include "app/PageTable.h"
#include "app/ShellDialogId.h"
#include "app/UpdateWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** What the state machine (ShellStateMachine) asks of the main window: its page, its title, its
    one open dialog and the prompts it opens. MainComponent is the program's; a test gives its own.
    Message thread only. */
class ShellWindow
{
public:
    virtual ~ShellWindow() = default;

    //==============================================================================================
    // The page

    virtual void showPage(PageNumber number) = 0;
    virtual PageNumber getCurrentPageNumber() const = 0;
    /** The idle page's status text; nothing while another page shows. */
    virtual void setIdleText(const juce::String& text) = 0;
    /** The window takes the size of the page it shows (the serial page while that is up), and
        the page the keys when nothing else holds them. */
    virtual void fitToShownPage() = 0;
    /** The serial page of a blank unit, shown over the page while it exists. */
    virtual bool hasSerialPage() const = 0;
    virtual void openSerialPage() = 0;
    virtual void closeSerialPage() = 0;
    /** The cursor of the window and of its page (not of the idle page). */
    virtual void resetCursors(const juce::MouseCursor& cursor) = 0;
    virtual void setWaitOverlayVisible(bool visible) = 0;
    virtual void setWindowTitle(const juce::String& title) = 0;
    /** The page runs a batch on the unit's memory (PageBatch): nothing may take it away
        meanwhile. */
    virtual bool isPageBatchUnderWay() const = 0;

    //==============================================================================================
    // The one open dialog

    virtual bool hasDialog() const = 0;
    /** A dialog is open and is the modal component. */
    virtual bool isDialogModal() const = 0;
    /** Ends the open dialog's modal state with `result`. */
    virtual void endModalDialog(int result) = 0;
    /** The dialog the dialog switch last opened. */
    virtual ShellDialogId getCurrentDialogId() const = 0;
    /** Opens dialog `id` through the dialog switch unless a dialog is open. */
    virtual void showDialog(ShellDialogId id) = 0;
    virtual void openUpdateWindow(UpdateWindow::Kind kind, bool withStartupToggle, ShellDialogId id) = 0;
    virtual void openMissingCabinetWindow() = 0;
    /** The window of an account check that runs long. */
    virtual void openCheckingWindow() = 0;
    /** The running factory reset's window shows its phase and closes once it has finished. */
    virtual void followFactoryReset() = 0;

    //==============================================================================================
    // Blocking prompts: the state timer waits while they are up.

    /** "Load default cabinets" (0) or "Load cabinets manually" (1); -1 for a unit without
        default cabinets. */
    virtual int showCabinetInstallationPrompt() = 0;
    virtual int showBackupAndMigrateWindow() = 0;
};
} // namespace zavori
