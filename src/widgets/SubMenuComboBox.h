#pragma once

#include "widgets/CorvPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A combo box that shows a CorvPopupMenu, so that its menu can hold sub-menus, folder sub-menus
    and file items. It turns a chosen file item back into a path and steps through a list of
    files with the mouse wheel. The page reads fileChosen and currentFile in its change handler to
    tell a file choice from an ordinary item choice:

    - the menu window sets fileChosen and hands over the folder's paths (setFileList);
    - the menu closes with the file's position as result;
    - popupMenuFinished makes currentFile the path at that position and selects the item that
      findItemIdForFile names, with an asynchronous change message.

    A choice in the menu's first window, or in a sub-menu without file lists, clears fileChosen
    and the result is the item's own id.

    The box takes the keyboard focus when clicked (a menu choice leaves it there), but the arrow
    keys and the keys with Command, Ctrl or Alt go on to its page (isPageKey): an arrow never
    steps the preset or cabinet it shows. Message thread only. */
class SubMenuComboBox : public juce::ComboBox
{
public:
    explicit SubMenuComboBox(const juce::String& name);
    ~SubMenuComboBox() override;

    /** menu = m (a copy of the caller's menu, items deep-copied and lists shared, or the menu
        itself when the caller moves it in), owned by this box; closes a standard popup of the
        box. */
    void setMenu(CorvPopupMenu m);
    /** A menu (not owned) refilled from the folder's listing at every mouse press, so that the
        shared file lists hold the folder's files again after a folder sub-menu overwrote them;
        the copy of it inside menu is refreshed with it, so files added meanwhile show (once the
        listing has been read again: the press does not wait for the disk). */
    void setFolderMenu(CorvPopupMenu* m) { folderMenu = m; }
    void setFolder(const juce::File& f) { folder = f; }
    /** A fixed first entry of the folder menu (the pages give 5000, "Select directory..."). */
    void setExtraItem(int id, const juce::String& text);
    /** fileList = files; with an index other than -1, also fileIndex and currentFile. */
    void setFileList(const juce::StringArray& files, int index);
    /** selectedIndex = the index of the item with that id (-1 for none), then setSelectedId. */
    void selectItemId(int id, juce::NotificationType notification);
    /** Which item stands for currentFile after a file choice; -1 (none) here. */
    virtual int findItemIdForFile();
    /** currentFile and fileIndex from file position id (1 for the first); false when out of range. */
    bool chooseFileById(int id);

    void showPopup() override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed(const juce::KeyPress&) override;

    /** The completion of the popup; nothing when the box is gone. */
    static void popupMenuFinished(int result, SubMenuComboBox* box);

    //==============================================================================
    bool hasFileList = false;
    /** The last choice or wheel step selected a file of fileList. */
    bool fileChosen = false;
    juce::StringArray fileList;
    juce::File currentFile;
    int fileIndex = -1;
    CorvPopupMenu menu;
    CorvPopupMenu* folderMenu = nullptr;
    juce::File folder;
    /** Index of the selected item for wheel steps, -1 for none. */
    int selectedIndex = -1;
    int extraItemId = -1;
    bool hasExtraItem = false;
    juce::String extraItemText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SubMenuComboBox)
};
} // namespace zavori
