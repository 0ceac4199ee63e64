/*
 * Builds and opens the program's popup menus. Options is set through chained copies. Item holds
 * one entry and deep-copies its icon and sub-menu, while copies of a menu share the two file lists
 * through their shared pointers. The fill methods clear the items and the shared lists, then
 * rebuild them from a folder listing or a path list: an optional first entry, folder items with
 * empty sub-menus, then file items whose ids index filePaths. showMenu and showMenuAsync hand a
 * non-empty menu to Window::open.
 */
#include "widgets/CorvPopupMenu.h"

#include "widgets/CorvPopupMenuWindow.h"
#include "widgets/FileMenuListing.h"
#include "widgets/FileMenuScan.h"
#include "widgets/PopupMenuEnvironment.h"
#include "widgets/SubMenuComboBox.h"

namespace zavori
{
namespace
{
// An invalid picture gives no icon, so the item is drawn without one.
std::unique_ptr<juce::Drawable> iconFor(const juce::Image& picture)
{
    if (! picture.isValid())
        return nullptr;
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage(picture);
    return drawable;
}

// Compares the path text only, with case ignored, so it also works on files that do not exist.
bool sameFileIgnoringCase(const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase(b.getFullPathName());
}
} // namespace

//==============================================================================
CorvPopupMenu::Options::Options()
{
    // The default target is an empty rectangle placed at the mouse position reported by the
    // current popup environment.
    targetArea.setPosition(PopupMenuEnvironment::current().getMousePosition());
}

// Each with-method changes a copy and leaves the original as it is. A null component clears the
// target component but keeps the earlier area.
CorvPopupMenu::Options CorvPopupMenu::Options::withTargetComponent(juce::Component* component) const
{
    auto o = *this;
    o.targetComponent = component;
    if (component != nullptr)
        o.targetArea = component->getScreenBounds();
    return o;
}

CorvPopupMenu::Options CorvPopupMenu::Options::withTargetScreenArea(juce::Rectangle<int> area) const
{
    auto o = *this;
    o.targetArea = area;
    return o;
}

CorvPopupMenu::Options CorvPopupMenu::Options::withMinimumWidth(int width) const
{
    auto o = *this;
    o.minWidth = width;
    return o;
}

CorvPopupMenu::Options CorvPopupMenu::Options::withMaximumNumColumns(int columns) const
{
    auto o = *this;
    o.maxColumns = columns;
    return o;
}

CorvPopupMenu::Options CorvPopupMenu::Options::withStandardItemHeight(int height) const
{
    auto o = *this;
    o.standardHeight = height;
    return o;
}

CorvPopupMenu::Options CorvPopupMenu::Options::withItemThatMustBeVisible(int itemId) const
{
    auto o = *this;
    o.visibleItemId = itemId;
    return o;
}

//==============================================================================
CorvPopupMenu::Item::Item(int id, const juce::String& t, bool active, bool ticked, const juce::Image& picture,
                          juce::Colour colour, bool useColour, const CorvPopupMenu* sub)
    : itemID(id), text(t), textColour(colour), isActive(active), isTicked(ticked), usesColour(useColour),
      icon(iconFor(picture)), subMenu(sub != nullptr ? std::make_unique<CorvPopupMenu>(*sub) : nullptr)
{
}

// The icon is recreated with createCopy and the sub-menu is copied whole, items included, while
// its file lists stay shared.
CorvPopupMenu::Item::Item(const Item& other)
    : itemID(other.itemID), text(other.text), fileList(other.fileList), folderPath(other.folderPath),
      currentFile(other.currentFile), popupParam(other.popupParam), fromPathList(other.fromPathList),
      textColour(other.textColour), isActive(other.isActive), isSeparator(other.isSeparator),
      isTicked(other.isTicked), usesColour(other.usesColour),
      icon(other.icon != nullptr ? other.icon->createCopy() : nullptr),
      subMenu(other.subMenu != nullptr ? std::make_unique<CorvPopupMenu>(*other.subMenu) : nullptr)
{
}

CorvPopupMenu::Item& CorvPopupMenu::Item::operator=(const Item& other)
{
    // A full copy is made before anything of this item is replaced, so a copy that throws leaves
    // it unchanged.
    if (this != &other)
    {
        Item copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CorvPopupMenu::Item CorvPopupMenu::Item::separator()
{
    Item item;
    item.isSeparator = true;
    return item;
}

bool CorvPopupMenu::Item::hasActiveSubMenu() const noexcept
{
    // An item added as active around an empty sub-menu is still not counted here.
    return isActive && subMenu != nullptr && ! subMenu->items.empty();
}

//==============================================================================
CorvPopupMenu::CorvPopupMenu() = default;
// The defaulted copy copies each item through Item's copy constructor and copies the shared
// pointers, so the lists are shared, not duplicated.
CorvPopupMenu::CorvPopupMenu(const CorvPopupMenu&) = default;
CorvPopupMenu& CorvPopupMenu::operator=(const CorvPopupMenu&) = default;
CorvPopupMenu::CorvPopupMenu(CorvPopupMenu&&) noexcept = default;
CorvPopupMenu& CorvPopupMenu::operator=(CorvPopupMenu&&) noexcept = default;
CorvPopupMenu::~CorvPopupMenu() = default;

void CorvPopupMenu::clear()
{
    items.clear();
}

void CorvPopupMenu::addItem(int itemID, const juce::String& text, bool isActive, bool isTicked)
{
    addItem(itemID, text, isActive, isTicked, juce::Image());
}

void CorvPopupMenu::addItem(int itemID, const juce::String& text, bool isActive, bool isTicked,
                            const juce::Image& picture)
{
    // The black colour goes unused, because usesColour is false.
    items.emplace_back(itemID, text, isActive, isTicked, picture, juce::Colours::black, false, nullptr);
}

void CorvPopupMenu::addSubMenu(const juce::String& name, const CorvPopupMenu& subMenu, bool isActive,
                               const juce::Image& picture, bool isTicked, int itemID)
{
    // The Item constructor copies subMenu, so the caller's menu may go away afterwards.
    items.emplace_back(itemID, name, isActive, isTicked, picture, juce::Colours::black, false, &subMenu);
}

void CorvPopupMenu::addSubMenu(const juce::String& name, CorvPopupMenu&& subMenu, bool isActive,
                               const juce::Image& picture, bool isTicked, int itemID)
{
    // The item is made with no sub-menu and the given one is then moved in, so its items are never
    // copied.
    auto& item = items.emplace_back(itemID, name, isActive, isTicked, picture, juce::Colours::black, false, nullptr);
    item.subMenu = std::make_unique<CorvPopupMenu>(std::move(subMenu));
}

void CorvPopupMenu::addSeparator()
{
    // This keeps a separator from leading the menu or following another one. A trailing separator
    // stays until more items are added.
    if (! items.empty() && ! items.back().isSeparator)
        items.push_back(Item::separator());
}

int CorvPopupMenu::getNumItems() const noexcept
{
    int n = 0;
    for (const auto& item : items)
        if (! item.isSeparator)
            ++n;
    return n;
}

//==============================================================================
void CorvPopupMenu::createFileLists()
{
    // Copies made earlier keep the old lists, so later fills here are not seen through them.
    filePaths = std::make_shared<juce::StringArray>();
    fileNames = std::make_shared<juce::StringArray>();
}

void CorvPopupMenu::deleteFileLists()
{
    filePaths.reset();
    fileNames.reset();
}

CorvPopupMenu CorvPopupMenu::takeItems()
{
    // Moving leaves items valid but unspecified, so it is cleared. The copy is made while this
    // menu is empty, so no item is deep-copied, and the copy shares the lists.
    auto taken = std::move(items);
    items.clear();
    CorvPopupMenu menu(*this);
    menu.items = std::move(taken);
    return menu;
}

void CorvPopupMenu::ensureFileLists()
{
    // A fill before createFileLists gets lists of its own rather than writing through nothing.
    if (filePaths == nullptr)
        filePaths = std::make_shared<juce::StringArray>();
    if (fileNames == nullptr)
        fileNames = std::make_shared<juce::StringArray>();
}

void CorvPopupMenu::setOwnerComboBox(SubMenuComboBox* box)
{
    ownerComboBox = box;
}

CorvPopupMenu* CorvPopupMenu::getSubMenu(int index) noexcept
{
    if (index < 0 || index >= (int) items.size())
        return nullptr;
    return items[(size_t) index].subMenu.get();
}

void CorvPopupMenu::addFolderSubMenu(const juce::String& name, CorvPopupMenu& subMenu, const juce::String& folder,
                                     PopupParam* param, const juce::File& currentFile, bool isTicked,
                                     const juce::StringArray& fileList, bool isActive, const juce::Image& picture)
{
    // These must be set before the Item below copies subMenu. Set afterwards, the stored copy
    // would miss them.
    subMenu.filePaths = filePaths;
    subMenu.fileNames = fileNames;
    subMenu.ownerComboBox = ownerComboBox;
    subMenu.pathListMode = pathListMode;

    // Folder items carry id 0, outside the 1-based file ids.
    Item item(0, name, isActive, isTicked, picture, juce::Colours::black, false, &subMenu);
    item.folderPath = folder;
    item.currentFile = currentFile;
    item.popupParam = param;
    item.fileList = fileList;
    item.fromPathList = pathListMode;
    items.push_back(std::move(item));
}

//==============================================================================
void CorvPopupMenu::appendPatternFiles(const FolderListing& listing, const juce::String& pattern,
                                       const juce::File& skipFile, bool withPrefixWithoutCategories)
{
    // A negative count is taken as no categories. Files are bucketed per category and appended in
    // category order: with categories for prefixes a and b and files x (b), y (a), z (b), the
    // lists get y, x, z. A file matching no category is left out, and a file matching several
    // categories is added once per match.
    const int numCategories = popupParam->getNumCategories();
    std::vector<juce::StringArray> names((size_t) juce::jmax(0, numCategories));
    std::vector<juce::StringArray> paths(names.size());

    const bool skipping = skipFile != juce::File();
    for (const int i : listing.positionsForPattern(pattern))
    {
        const auto& file = listing.files.getReference(i);
        if (skipping && sameFileIgnoringCase(file, skipFile))
            continue;

        if (numCategories <= 0)
        {
            // Without categories, names and paths go straight into the shared lists in listing
            // order, with the prefix flag passed on.
            fileNames->add(FileMenuScan::displayName(popupParam, file, listing.fileNameAt(i), showExtensions,
                                                     withPrefixWithoutCategories));
            filePaths->add(file.getFullPathName());
            continue;
        }

        const auto prefix = popupParam->getPrefixForFile(file);
        for (int c = 0; c < numCategories; ++c)
            if (popupParam->getCategoryPrefix(c) == prefix)
            {
                names[(size_t) c].add(FileMenuScan::displayName(popupParam, file, listing.fileNameAt(i), showExtensions));
                paths[(size_t) c].add(file.getFullPathName());
            }
    }

    for (size_t c = 0; c < names.size(); ++c)
    {
        fileNames->addArray(names[c]);
        filePaths->addArray(paths[c]);
    }
}

bool CorvPopupMenu::fillFromFolder(const juce::File& folder, const juce::File& currentFile, bool addFirst,
                                   const juce::File& firstFile, const juce::String& firstText, int firstId)
{
    // Fetches the folder's listing from FileMenuListings and fills from it.
    return fillFromFolder(*FileMenuListings::instance().getNow(folder), currentFile, addFirst, firstFile, firstText,
                          firstId);
}

bool CorvPopupMenu::fillFromFolder(const FolderListing& listing, const juce::File& currentFile, bool addFirst,
                                   const juce::File& firstFile, const juce::String& firstText, int firstId)
{
    // If popupParam is null in a release build, the first entry and the folder items are still
    // made, but no files, because the pattern loop below is skipped.
    jassert(popupParam != nullptr);
    ensureFileLists();

    const bool currentExists = currentFile.exists();
    pathListMode = false;
    items.clear();
    fileNames->clear();
    filePaths->clear();

    int nextId = 1;
    // Ids follow filePaths. With an existing firstFile f and files a and b, both lists hold f, a,
    // b and the ids are 1, 2, 3. Without it, fileNames holds firstText, a, b while filePaths holds
    // only a, b, and a and b get ids 1 and 2. Either way, id N is filePaths entry N - 1.
    if (addFirst)
    {
        if (firstFile.existsAsFile())
        {
            const auto name = FileMenuScan::displayName(popupParam, firstFile, showExtensions);
            filePaths->add(firstFile.getFullPathName());
            fileNames->add(name);
            addItem(1, name, true, currentExists && sameFileIgnoringCase(currentFile, firstFile));
            nextId = 2;
        }
        else
        {
            fileNames->add(firstText);
            addItem(firstId, firstText, true, false);
        }
        addSeparator();
    }

    // Folder items come before the files. Each has an empty sub-menu and is ticked when the
    // existing current file lies anywhere below that folder.
    for (const auto& sub : listing.folders)
    {
        CorvPopupMenu empty;
        empty.showExtensions = showExtensions;
        addFolderSubMenu(sub.getFileName(), empty, sub.getFullPathName(), popupParam,
                         currentExists ? currentFile : juce::File(), currentExists && currentFile.isAChildOf(sub),
                         {}, true);
    }

    if (popupParam != nullptr)
    {
        // firstFile is skipped among the pattern files so that it is not listed twice.
        const auto* patterns = popupParam->getFilePatterns();
        for (int p = 0; p < popupParam->getNumFilePatterns(); ++p)
            appendPatternFiles(listing, patterns[p], firstFile, true);
    }

    // Files are ticked by comparing display names with the current file's name without extension,
    // not by path.
    const auto currentName = currentFile.getFileNameWithoutExtension();
    items.reserve(items.size() + (size_t) fileNames->size());
    // The first entry is already an item, so its name is skipped.
    for (int i = addFirst ? 1 : 0; i < fileNames->size(); ++i)
    {
        const auto& name = (*fileNames)[i];
        addItem(nextId++, name, true, currentExists && currentName == name);
    }

    // With addFirst set the menu holds at least the first entry, so this returns false.
    return items.empty();
}

void CorvPopupMenu::fillFromPathList(const juce::File& root, const juce::StringArray& paths,
                                     const juce::File& currentFile, bool addFirst, const juce::String& firstText,
                                     int firstId)
{
    ensureFileLists();

    const bool currentExists = currentFile.exists();
    items.clear();
    // This is set before the folder items are added, so their sub-menus inherit it.
    pathListMode = true;
    filePaths->clear();
    fileNames->clear();

    if (addFirst)
    {
        // Only fileNames gets the first text. filePaths holds just the direct files, so file id k
        // + 1 is filePaths entry k.
        fileNames->add(firstText);
        addItem(firstId, firstText, true, false);
        addSeparator();
    }

    const auto grouped = FileMenuScan::groupPathList(root, paths);
    filePaths->addArray(grouped.directFiles);

    for (int i = 0; i < grouped.subFolders.size(); ++i)
    {
        const auto& sub = grouped.subFolders.getReference(i);
        CorvPopupMenu empty;
        empty.showExtensions = showExtensions;
        // Each sub-folder takes the group at its own index as its file list; a missing group gives
        // an empty list.
        addFolderSubMenu(sub.getFileName(), empty, sub.getFullPathName(), popupParam,
                         currentExists ? currentFile : juce::File(), currentExists && currentFile.isAChildOf(sub),
                         i < grouped.groups.size() ? grouped.groups.getReference(i) : juce::StringArray(), true);
    }

    const auto currentPath = currentFile.getFullPathName();
    items.reserve(items.size() + (size_t) grouped.directFiles.size());
    for (int k = 0; k < grouped.directFiles.size(); ++k)
    {
        const auto& path = grouped.directFiles[k];
        // Files here are ticked by full path with case ignored, unlike the name match in
        // fillFromFolder.
        addItem(k + 1, FileMenuScan::plainDisplayName(path, showExtensions), true,
                currentExists && currentPath.equalsIgnoreCase(path));
    }
}

void CorvPopupMenu::collectMatchingFiles(const juce::File& folder, bool addFirst, const juce::File& firstFile)
{
    jassert(popupParam != nullptr);
    ensureFileLists();

    fileNames->clear();
    filePaths->clear();

    if (addFirst)
    {
        // The first file enters both lists whether or not it exists.
        fileNames->add(FileMenuScan::displayName(popupParam, firstFile, showExtensions));
        filePaths->add(firstFile.getFullPathName());
    }

    // A missing folder leaves the lists holding only the first entry, if there is one.
    if (popupParam == nullptr || ! folder.exists())
        return;

    const auto listing = FileMenuListings::instance().getNow(folder);
    const auto* patterns = popupParam->getFilePatterns();
    // Nothing is skipped here and names come without the prefix flag, so the first file may appear
    // again when it lies in the folder.
    for (int p = 0; p < popupParam->getNumFilePatterns(); ++p)
        appendPatternFiles(*listing, patterns[p], juce::File(), false);
}

//==============================================================================
void CorvPopupMenu::showMenuAsync(const Options& options, juce::ModalComponentManager::Callback* callback)
{
    // The callback is owned at once, so the early return below deletes it. Release then passes
    // ownership to the window.
    std::unique_ptr<juce::ModalComponentManager::Callback> owned(callback);
    if (items.empty())
        return;
    Window::open(*this, options, owned.release());
}

int CorvPopupMenu::showMenu(const Options& options)
{
    if (items.empty())
        return 0;
    auto* window = Window::open(*this, options, nullptr);
    return window->runModalLoop();
}
} // namespace zavori
