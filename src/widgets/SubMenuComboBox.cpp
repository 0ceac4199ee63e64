#include "widgets/SubMenuComboBox.h"

#include "widgets/ComboBoxSelection.h"
#include "widgets/FileMenuListing.h"

namespace zavori
{
namespace
{
/** Gives every sub-menu of `menu` that was copied from `folderMenu` (the copies share its file
    lists) the folder menu's current items. */
void refreshFolderMenuCopies(CorvPopupMenu& menu, const CorvPopupMenu& folderMenu)
{
    for (auto& item : menu.items)
    {
        if (item.subMenu == nullptr || item.isFolder())
            continue;
        if (item.subMenu->filePaths != nullptr && item.subMenu->filePaths == folderMenu.filePaths)
            *item.subMenu = folderMenu;
        else
            refreshFolderMenuCopies(*item.subMenu, folderMenu);
    }
}
} // namespace

SubMenuComboBox::SubMenuComboBox(const juce::String& name) : juce::ComboBox(name)
{
}

SubMenuComboBox::~SubMenuComboBox() = default;

void SubMenuComboBox::setMenu(CorvPopupMenu m)
{
    menu = std::move(m);
    menu.ownerComboBox = this;
    hidePopup();
}

void SubMenuComboBox::setExtraItem(int id, const juce::String& text)
{
    hasExtraItem = true;
    extraItemId = id;
    extraItemText = text;
}

void SubMenuComboBox::setFileList(const juce::StringArray& files, int index)
{
    hasFileList = true;
    fileList = files;
    if (index != -1)
    {
        fileIndex = index;
        currentFile = juce::isPositiveAndBelow(index, fileList.size()) ? juce::File(fileList[index]) : juce::File();
    }
}

void SubMenuComboBox::selectItemId(int id, juce::NotificationType notification)
{
    selectedIndex = indexOfItemId(id);
    setSelectedId(id, notification);
}

int SubMenuComboBox::findItemIdForFile()
{
    return -1;
}

bool SubMenuComboBox::chooseFileById(int id)
{
    if (id <= 0 || id > fileList.size())
        return false;
    currentFile = juce::File(fileList[id - 1]);
    fileIndex = id - 1;
    return true;
}

void SubMenuComboBox::showPopup()
{
    if (menu.items.empty())
    {
        // Nothing opens, so nothing would end the popup state the press began.
        hidePopup();
        return;
    }

    // A tip shown while the pointer rested on the box would stay over the menu until the pointer
    // moves: it goes now, and the window under it is drawn again where it was.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* tips = dynamic_cast<juce::TooltipWindow*>(juce::Desktop::getInstance().getComponent(i)))
        {
            const auto covered = tips->getScreenBounds();
            const bool shown = tips->isVisible();
            tips->hideTip();
            if (auto* top = getTopLevelComponent(); top != nullptr && shown)
                top->repaint(top->getLocalArea(nullptr, covered));
        }

    const auto options = CorvPopupMenu::Options()
                             .withTargetComponent(this)
                             .withItemThatMustBeVisible(getRawSelectedId(*this))
                             .withMinimumWidth(getWidth())
                             .withMaximumNumColumns(1)
                             .withStandardItemHeight(juce::jlimit(12, 24, getHeight()));
    menu.showMenuAsync(options, juce::ModalCallbackFunction::forComponent(popupMenuFinished, this));
}

void SubMenuComboBox::mouseDown(const juce::MouseEvent& e)
{
    if (folderMenu != nullptr)
    {
        // The folder as last read; when it has changed since, it is read again off this thread
        // and the page builds its menu again once it has come.
        auto listing = FileMenuListings::instance().get(folder);
        if (listing == nullptr)
            listing = std::make_shared<const FolderListing>(FolderListing { folder, {}, {}, {} });
        folderMenu->fillFromFolder(*listing, currentFile, hasExtraItem, juce::File(), extraItemText, extraItemId);
        // The popup shows the copy the page made at its last rebuild: it lists the folder as it
        // is now, or its file ids would name other files than the refilled lists hold.
        refreshFolderMenuCopies(menu, *folderMenu);
    }
    juce::ComboBox::mouseDown(e);
}

bool SubMenuComboBox::keyPressed(const juce::KeyPress& key)
{
    return ! isPageKey(key) && juce::ComboBox::keyPressed(key);
}

void SubMenuComboBox::popupMenuFinished(int result, SubMenuComboBox* box)
{
    if (box == nullptr)
        return;
    box->hidePopup();
    if (result == 0)
        return;

    if (box->fileChosen && result != box->extraItemId)
    {
        if (! box->chooseFileById(result))
            return;
        result = box->findItemIdForFile();
    }

    box->selectedIndex = box->indexOfItemId(result);
    selectIdWithChangeMessage(*box, result, juce::sendNotificationAsync);
}

void SubMenuComboBox::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The box also hears the wheel over its label as the label's mouse listener; only the event
    // the label passes up (whose event component is the box) counts.
    if (e.eventComponent != this)
        return;

    const int numItems = getNumItems();
    if (wheel.deltaY < 0.0f)
    {
        if (selectedIndex != -1)
        {
            fileChosen = false;
            selectedIndex = selectedIndex + 1 >= numItems ? 0 : selectedIndex + 1;
            selectIndexWithChangeMessage(*this, selectedIndex, juce::sendNotificationAsync);
        }
        else if (fileIndex >= -1 && fileIndex + 1 < fileList.size())
        {
            ++fileIndex;
            currentFile = juce::File(fileList[fileIndex]);
            fileChosen = true;
            selectIndexWithChangeMessage(*this, -1, juce::sendNotificationAsync);
        }
    }
    else
    {
        if (selectedIndex != -1)
        {
            fileChosen = false;
            selectedIndex = selectedIndex == 0 ? numItems - 1 : selectedIndex - 1;
            selectIndexWithChangeMessage(*this, selectedIndex, juce::sendNotificationAsync);
        }
        else if (fileIndex > 0 && fileIndex <= fileList.size())
        {
            --fileIndex;
            currentFile = juce::File(fileList[fileIndex]);
            fileChosen = true;
            selectIndexWithChangeMessage(*this, -1, juce::sendNotificationAsync);
        }
    }
}
} // namespace zavori
