#pragma once

// The real program (build/zavori) as a player has it: started as a child process on a
// VirtualScreen with emulated units (ZAVORI_EMULATED_UNITS), a fresh XDG home and the store
// address override pointing at the test's server, then reached only through the pointer and the
// keys at places on the screen, and judged only by the server's pixels of its window.
//
// Where things are is found as a person finds them: the menu titles and the items of an open
// menu by the lines of lettering in the menu bar and in the menu's window; the purple buttons of
// a dialog by their colour; a page's own buttons by where the page's design puts them
// (resources/SimulationLayout.h) at the window's scale.
//
// Waiting: every step waits for what it can see (the window mapped and titled, a menu window
// open, the pixels changed and then still) up to a deadline; fixed pauses only pace the hand.

#include "player/VirtualScreen.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace zavori::test::player
{
class PlayerProgram
{
public:
    struct Options
    {
        juce::String units;      ///< ZAVORI_EMULATED_UNITS
        juce::String storeRoot;  ///< written into VadareLocalConfig.txt
        juce::File folder;       ///< the XDG home, the program's output and the pictures of failures
    };

    PlayerProgram(VirtualScreen& screen, Options options);
    ~PlayerProgram();

    /** Waits until the main window shows a page (not the idle page) under a title that starts
        with prefix, and its pixels have settled. */
    bool waitForPage(const juce::String& titlePrefix, int timeoutMs = 60000);

    juce::String title();
    Area client();
    /** The window shows the idle page ("Waiting for connection..."). */
    bool showsIdlePage();

    //==============================================================================================
    /** Opens the menu of the menu bar's index-th title with a click and clicks its item-th line of
        lettering (separators are not lines). False when the menu did not open or has no such line;
        menuFailure then says which. */
    bool chooseMenuItem(int titleIndex, int itemIndex);
    juce::String menuFailure;

    /** Clicks a point of the page given in the page's design pixels (window scale 1.0), the page
        being designWidth wide at that scale. */
    void clickDesignPoint(int designWidth, int x, int y);

    /** Waits until a window other than the main window has the keyboard focus (a dialog of its
        own that the window manager has made active); false after the deadline. */
    bool waitForDialogFocus(int timeoutMs = 5000);

    /** The purple buttons of a dialog's light body on the screen, left to right (not those of
        its dark footer). */
    std::vector<Area> dialogButtons();

    /** Clicks the rightmost purple button of the dialog that comes up until the dialog goes (the
        leftmost with leftmost); false when none comes or it stays. A dialog shows a moment
        before it takes clicks, and a player who sees nothing happen clicks again. */
    bool answerDialog(bool leftmost = false);

    /** User > Log In, the e-mail and the password typed into their fields, Return; true once
        the sign-in window has gone. Any account signs in to serveStore's service. */
    bool signIn();

    /** Reaches the text field (with Tab from the field before it, or with a click) and types the
        text; clicks and types again when the field shows no change (a dialog shows a moment
        before it takes clicks). False when it never changes. */
    bool typeInto(Area field, const juce::String& text, bool withTab = false);

    void pressKey(unsigned long keysym) { screen.pressKey(keysym); }
    void type(const juce::String& text) { screen.type(text); }
    void click(int x, int y) { screen.click(x, y); }

    /** The most resident memory the program has held so far (VmHWM), in bytes; -1 when it
        cannot be read (the program has ended). */
    juce::int64 peakResidentBytes() const;

    /** Waits until the window's pixels differ from before in at least the fraction of its area
        (or its size changed), then until they have settled; false after the deadline. */
    bool waitForChange(const Picture& before, double fraction = 0.05, int timeoutMs = 45000);
    /** The window's pixels once they have stopped changing (the last ones after the deadline),
        on a page other than the idle page. */
    Picture settledPicture(int timeoutMs = 20000);

    /** The whole screen as a picture in the folder; its path, for a failure's message. */
    juce::String saveScreen(const juce::String& name);

    //==============================================================================================
    // What the player sees, each an empty text when all is well.

    /** The window with its frame lies inside the screen's work area. */
    juce::String windowFitsScreen();
    /** No part of the window is left unpainted: the window is covered for a moment, so that
        the program must paint all of it again, and what it paints then is compared with what
        was on the screen before. A region of at least minUnpaintedTiles tiles of 16x16 pixels
        that was one flat colour before and is something else once painted again was never
        painted (a lost expose after a page swap or a resize); so is one the program does not
        paint again at all. Pictures go to the folder. */
    juce::String windowFullyPainted(const juce::String& step);
    /** Every title of the menu bar shows whole inside the window. */
    juce::String menuTitlesFit();

    static constexpr int menuBarHeight = 24; // the look-and-feel's default; the page lies below it
    static constexpr int menuTitles = 7; // File Device Managers User View Folders Help
    static constexpr int minUnpaintedTiles = 8;
    // The menu bar as the program builds it; items count lines of lettering, separators aside.
    static constexpr int managersMenu = 2, userMenu = 3;
    static constexpr int memoryManagerItem = 1, presetManagerItem = 2, setupManagerItem = 3;
    static constexpr int logInItem = 0;

private:
    Picture captureWindow();
    /** The menu bar's titles as columns of lettering, left to right, in screen coordinates. */
    std::vector<Area> menuTitleAreas();
    void parkPointer();

    VirtualScreen& screen;
    Options options;
    std::unique_ptr<SpawnedProcess> process;
    WindowId window = 0;
};
} // namespace zavori::test::player
