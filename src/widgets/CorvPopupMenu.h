#pragma once

#include "widgets/PopupParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace zavori
{
class SubMenuComboBox;
struct FolderListing;

/** The program's popup menu: a list of items shown in windows of its own (CorvPopupMenu::Window),
    returning the id of the chosen item, and made for menus of files. A menu can be filled from a
    folder or from a list of paths; folders become sub-menus that stay empty until the user opens
    them; and when the user picks a file inside a folder sub-menu, the window hands that folder's
    file list to the SubMenuComboBox that owns the menu, so that the chosen id (the file's position
    in that list) can be turned back into a path.

    Ids of file menus: file items carry 1, 2, 3, ... in the order they are listed; the file of id N
    is entry N - 1 of the path list filled with it (the menu's filePaths for the top level, the
    window's shownFilePaths for a folder sub-menu). Folder items and separators have id 0.

    Copies share the two file lists: copying a menu deep-copies its items and copies everything
    else, so a page's menu, the copy held by its combo box and every folder sub-menu made from
    them read and write the same two lists. The lists are reference-counted, so a copy that
    outlives the menu that created them still reads valid lists.

    Message thread only. */
class CorvPopupMenu
{
public:
    class Window;
    class ItemComponent;

    /** Where and how a menu opens. By default at the mouse position, nothing else set (0). */
    class Options
    {
    public:
        Options();

        /** Also takes the component's screen bounds as the target area. */
        Options withTargetComponent(juce::Component* component) const;
        Options withTargetScreenArea(juce::Rectangle<int> area) const;
        Options withMinimumWidth(int width) const;
        Options withMaximumNumColumns(int columns) const;
        Options withStandardItemHeight(int height) const;
        Options withItemThatMustBeVisible(int itemId) const;

        juce::Component* getTargetComponent() const noexcept { return targetComponent; }
        juce::Rectangle<int> getTargetScreenArea() const noexcept { return targetArea; }
        int getMinimumWidth() const noexcept { return minWidth; }
        int getMaximumNumColumns() const noexcept { return maxColumns; }
        int getStandardItemHeight() const noexcept { return standardHeight; }
        int getItemThatMustBeVisible() const noexcept { return visibleItemId; }

    private:
        juce::Rectangle<int> targetArea;
        juce::Component* targetComponent = nullptr;
        int visibleItemId = 0, minWidth = 0, maxColumns = 0, standardHeight = 0;
    };

    /** One entry of a menu. Copies copy the icon and the sub-menu. */
    struct Item
    {
        Item() = default;
        Item(int itemID, const juce::String& text, bool isActive, bool isTicked, const juce::Image& picture,
             juce::Colour textColour, bool usesColour, const CorvPopupMenu* subMenu);
        Item(const Item&);
        Item& operator=(const Item&);
        Item(Item&&) noexcept = default;
        Item& operator=(Item&&) noexcept = default;

        static Item separator();

        /** Folder items are filled from disk when their sub-menu opens. */
        bool isFolder() const noexcept { return folderPath.isNotEmpty(); }
        /** Active, not a separator and without sub-menu. */
        bool canBeTriggered() const noexcept { return isActive && ! isSeparator && subMenu == nullptr; }
        /** Active with a sub-menu that holds items. */
        bool hasActiveSubMenu() const noexcept;

        int itemID = 0;
        /** A "<end>" inside splits it into the left text and a right-hand column. */
        juce::String text;
        /** Path-list folder items: full paths of every file below the folder, at any depth. */
        juce::StringArray fileList;
        juce::String folderPath;
        /** Folder items: the file to tick when the folder is filled (may not exist). */
        juce::File currentFile;
        PopupParam* popupParam = nullptr;
        bool fromPathList = false;
        juce::Colour textColour { juce::Colours::black };
        bool isActive = true, isSeparator = false, isTicked = false, usesColour = false;
        std::unique_ptr<juce::Drawable> icon;
        std::unique_ptr<CorvPopupMenu> subMenu;
    };

    CorvPopupMenu();
    CorvPopupMenu(const CorvPopupMenu&);
    CorvPopupMenu& operator=(const CorvPopupMenu&);
    /** Takes the items as they are: a menu built once and handed on is not copied on its way. */
    CorvPopupMenu(CorvPopupMenu&&) noexcept;
    CorvPopupMenu& operator=(CorvPopupMenu&&) noexcept;
    ~CorvPopupMenu();

    //==============================================================================
    std::vector<Item> items;
    /** Given to the menu's windows; null: the default look-and-feel. Not owned. */
    juce::LookAndFeel* lookAndFeel = nullptr;
    /** Full paths of the files listed by the last fill (shared between copies). */
    std::shared_ptr<juce::StringArray> filePaths;
    /** Display names gathered by the last folder fill or match collection (shared). */
    std::shared_ptr<juce::StringArray> fileNames;
    /** Patterns, categories and prefixes; not owned. */
    PopupParam* popupParam = nullptr;
    bool showExtensions = false;
    /** Receives the file list when a file is chosen in a sub-menu window. Held weakly. */
    juce::Component::SafePointer<SubMenuComboBox> ownerComboBox;
    /** Set by fillFromPathList, cleared by fillFromFolder; folder sub-menus inherit it. */
    bool pathListMode = false;

    //==============================================================================
    /** Deletes every item; the lists and the other members stay. */
    void clear();
    void addItem(int itemID, const juce::String& text, bool isActive = true, bool isTicked = false);
    /** The picture becomes the item's icon when it is valid. */
    void addItem(int itemID, const juce::String& text, bool isActive, bool isTicked, const juce::Image& picture);
    /** The item is active as asked, even when the sub-menu is empty. */
    void addSubMenu(const juce::String& name, const CorvPopupMenu& subMenu, bool isActive = true,
                    const juce::Image& picture = {}, bool isTicked = false, int itemID = 0);
    /** The same, the sub-menu moved into the item rather than copied. */
    void addSubMenu(const juce::String& name, CorvPopupMenu&& subMenu, bool isActive = true,
                    const juce::Image& picture = {}, bool isTicked = false, int itemID = 0);
    /** Unless the menu is empty or already ends with a separator. */
    void addSeparator();
    /** Items that are not separators. */
    int getNumItems() const noexcept;

    /** Opens the menu and runs a modal loop until it closes; the chosen id, 0 for none. A menu
        without items opens nothing and returns 0. */
    int showMenu(const Options& options);
    /** Opens the menu and returns; the callback (owned) receives the chosen id, 0 for none. A
        menu without items opens nothing and deletes the callback without calling it. */
    void showMenuAsync(const Options& options, juce::ModalComponentManager::Callback* callback);

    //==============================================================================
    /** Makes two new empty lists for this menu and the copies made from it from now on. */
    void createFileLists();
    /** Lets go of this menu's two lists; copies that share them keep them. */
    void deleteFileLists();
    /** A copy of this menu whose items are moved out of this one, which keeps everything else
        (its lists shared with the copy) and is left without items. */
    CorvPopupMenu takeItems();
    void setOwnerComboBox(SubMenuComboBox* box);
    /** The sub-menu of item index (separators count), null when it has none or index is out of range. */
    CorvPopupMenu* getSubMenu(int index) noexcept;

    /** Adds a folder item: subMenu (the caller's object) first takes this menu's lists, owner and
        path-list mode, then the item gets a copy of it. */
    void addFolderSubMenu(const juce::String& name, CorvPopupMenu& subMenu, const juce::String& folderPath,
                          PopupParam* param, const juce::File& currentFile, bool isTicked,
                          const juce::StringArray& fileList, bool isActive = true, const juce::Image& picture = {});

    /** Rebuilds the menu from a folder: an optional first entry (firstFile when it exists, else
        firstText with firstId) and a separator, the sub-folders as folder items, then the files
        of every pattern. Needs popupParam. True when nothing was added. */
    bool fillFromFolder(const juce::File& folder, const juce::File& currentFile, bool addFirst,
                        const juce::File& firstFile, const juce::String& firstText, int firstId);
    /** The same from a folder's listing as it was read (FileMenuListings), without reading the
        folder itself. */
    bool fillFromFolder(const FolderListing& listing, const juce::File& currentFile, bool addFirst,
                        const juce::File& firstFile, const juce::String& firstText, int firstId);
    /** Rebuilds the menu from full paths below root: an optional first text entry and a separator,
        a folder item per run of paths in one top folder, then the files directly in root. */
    void fillFromPathList(const juce::File& root, const juce::StringArray& paths, const juce::File& currentFile,
                          bool addFirst, const juce::String& firstText, int firstId);
    /** Refills only the two lists with the matching files of one folder. Needs popupParam. */
    void collectMatchingFiles(const juce::File& folder, bool addFirst, const juce::File& firstFile);

private:
    void ensureFileLists();
    /** Appends the files of one pattern to the lists, through the categories when there are any. */
    void appendPatternFiles(const FolderListing& listing, const juce::String& pattern, const juce::File& skipFile,
                            bool withPrefixWithoutCategories);
};
} // namespace zavori

namespace juce
{
using CorvPopupMenu = zavori::CorvPopupMenu;
}
