// The menu bar and the two hot keys of MainComponent. The menus only leave requests (a page, a
// dialog, the serial page, a unit to open) that the state timer or the controller carries out.

#include "app/MainComponent.h"
#include "data/DeviceType.h"

#include "app/PageTable.h"
#include "app/UserManual.h"
#include "app/WindowSizeChoice.h"
#include "controller/DeviceNames.h"
#include "dialogs/QuorleLinks.h"
#include "platform/DesktopService.h"
#include "usb/UnitProtocol.h"
#include "widgets/CorvaneLookAndFeel.h"

namespace zavori
{
namespace
{
// A pass over hidraw takes milliseconds; this only bounds a stuck one.
constexpr int enumerationTimeoutMs = 3000;

juce::String typeSuffix(DeviceType deviceType)
{
    const auto model = getDeviceName(deviceType);
    return model.isEmpty() ? juce::String() : " - " + model;
}

/** The items that take the page away, or change the unit under it: not offered while the page
    runs a batch on the unit's memory, as the page's own close button is not. The Device menu
    and the hot keys stay: another unit chosen stops the batch and says so. */
bool takesThePageAway(int menuIndex, int itemId)
{
    switch (menuIndex)
    {
        case MainComponent::managersMenu:
        case MainComponent::updateMenu:
            return true;
        case MainComponent::userMenu:
            return itemId == MainComponent::logInItem || itemId == MainComponent::logOutItem
                   || itemId == MainComponent::factoryResetItem;
        default:
            return false;
    }
}

/** Shows the wait cursor while a USB enumeration pass holds the message thread. */
struct ScopedWaitCursor
{
    ScopedWaitCursor() { juce::MouseCursor::showWaitCursor(); }
    ~ScopedWaitCursor() { juce::MouseCursor::hideWaitCursor(); }
};
} // namespace

juce::StringArray MainComponent::getMenuBarNames()
{
    juce::StringArray names { "File", "Device", "Managers", "User", "View", "Folders", "Help" };
    if (shell.isAdvancedMode())
        names.add("Update");
    return names;
}

juce::PopupMenu MainComponent::getMenuForIndex(int index, const juce::String&)
{
    juce::PopupMenu menu;
    // -1 (before the first page) counts as a page other than 0.
    const bool onPage = currentPageNumber != PageNumber::idle;
    const bool pageHeld = isPageBatchUnderWay();
    const auto offered = [pageHeld, index](int itemId, bool enabled) {
        return enabled && ! (pageHeld && takesThePageAway(index, itemId));
    };

    switch (index)
    {
        case fileMenu:
            menu.addItem(exitItem, "Exit");
            break;

        case deviceMenu:
        {
            const ScopedWaitCursor waitCursor;
            shell.runEnumeration(enumerationTimeoutMs);
            const auto selected = shell.unitSerial();
            const auto entries = shell.deviceEntries();
            // Chosen again, the unit under a batch would only be opened again, the batch stopped.
            for (size_t n = 0; n < entries.size(); ++n)
                menu.addItem(static_cast<int>(n) + 1, entries[n].displayName + typeSuffix(entries[n].kind),
                             ! (pageHeld && entries[n].serial == selected), entries[n].serial == selected);
            // The menu bar opens nothing for an empty menu and then waits for that menu to close,
            // which never comes: every menu of the bar would stay shut.
            if (entries.empty())
                menu.addItem(1, "No unit connected", false);
            break;
        }

        case managersMenu:
            menu.addItem(editWindowItem, "Edit window", offered(editWindowItem, onPage),
                         currentPageNumber == PageNumber::editor || currentPageNumber == PageNumber::arcade);
            menu.addSeparator();
            menu.addItem(memoryManagerItem, "Memory manager", offered(memoryManagerItem, onPage),
                         currentPageNumber == PageNumber::memoryManager);
            menu.addItem(presetManagerItem, "Preset manager", offered(presetManagerItem, onPage),
                         currentPageNumber == PageNumber::presetManager);
            menu.addItem(setupManagerItem, "Setup manager", offered(setupManagerItem, onPage),
                         currentPageNumber == PageNumber::setup);
            break;

        case userMenu:
        {
            const bool signedIn = shell.hasCurrentUser();
            menu.addItem(logInItem, "Log In", offered(logInItem, ! signedIn && shell.unitSerial().isNotEmpty()));
            menu.addItem(logOutItem, "Log Out", offered(logOutItem, signedIn));
            menu.addSeparator();
            menu.addItem(myAccountItem, "Go to my Quorle account...", signedIn);
            menu.addItem(factoryResetItem, "Factory Reset",
                         offered(factoryResetItem, signedIn && shell.isFactoryResetAvailable()));
            break;
        }

        case viewMenu:
        {
            const bool scalable = onPage && currentPageNumber != PageNumber::firmwareUpdate;
            const float current = shell.getGuiScale();
            menu.addItem(smallViewItem, "S", scalable, current == 0.5f);
            menu.addItem(mediumViewItem, "M", scalable, current == 0.75f);
            menu.addItem(largeViewItem, "XL", scalable, current == 1.0f);
            break;
        }

        case foldersMenu:
            menu.addItem(impulseFolderItem, "Select user impulse directory");
            menu.addItem(presetFolderItem, "Select preset directory");
            break;

        case helpMenu:
            if (findUserManual().existsAsFile())
                menu.addItem(userManualItem, "User manual");
            menu.addItem(websiteItem, "Go to Quorle website");
            menu.addItem(checkUpdatesItem, "Check for updates");
            menu.addItem(aboutItem, "About");
            menu.addItem(hotkeysItem, "Hotkeys");
            break;

        case updateMenu:
            if (shell.isAdvancedMode())
            {
                menu.addItem(updateFirmwareItem, "Update firmware", offered(updateFirmwareItem, true));
                menu.addItem(updateSerialItem, "Update Serial", offered(updateSerialItem, true));
            }
            break;

        default:
            break;
    }
    return menu;
}

void MainComponent::requestPage(PageNumber number)
{
    stateMachine.getPageRequests().replaceWithPage(number);
    stateMachine.setSelectedPage(number);
    showPage(number);
}

void MainComponent::setScale(float newScale)
{
    scale = newScale;
    shell.setGuiScale(newScale);
    CorvaneLookAndFeel::getInstance().scale = newScale;
    if (page != nullptr)
    {
        page->resized();
        page->repaint();
    }
}

void MainComponent::chooseWindowSizeForScreen()
{
    if (shell.isGuiScaleStored() || owner == nullptr)
        return;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(owner->getScreenBounds());
    if (display == nullptr)
        return;

    // The menu bar, and the window manager's frame and title bar once the window manager has
    // told them (it has by now, the window being on the screen).
    auto around = owner->getContentComponentBorder();
    if (auto* peer = owner->getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            around = { around.getTop() + frame->getTop(), around.getLeft() + frame->getLeft(),
                       around.getBottom() + frame->getBottom(), around.getRight() + frame->getRight() };
    setScale(largestFittingScale(display->userArea, around, { largestPageDesignWidth, largestPageDesignHeight }));
}

void MainComponent::menuItemSelected(int id, int index)
{
    PollPace::wakeAll();
    // A menu built before the batch began offers what it no longer may.
    if (isPageBatchUnderWay() && takesThePageAway(index, id))
        return;
    switch (index)
    {
        case fileMenu:
            if (id == exitItem && onExitRequested)
                onExitRequested();
            break;

        case deviceMenu:
            // The list may have shrunk since the menu was built.
            if (shell.flags().cabinetInstallMode.load() != ShellFlags::normalStart || id < 1 || id > shell.unitCount())
                return;
            if (isPageBatchUnderWay() && isSelectedUnitEntry(id - 1))
                return;
            selectDeviceEntry(id - 1);
            showPage(PageNumber::idle);
            break;

        case managersMenu:
            // Another page leaves the store: the unit gets its own sound back.
            shell.leaveStoreMode();
            if (id == editWindowItem)
                requestPage(shell.arcadeMode() ? PageNumber::arcade : PageNumber::editor);
            else if (id == memoryManagerItem)
                requestPage(PageNumber::memoryManager);
            else if (id == presetManagerItem)
                requestPage(PageNumber::presetManager);
            else if (id == setupManagerItem)
                requestPage(PageNumber::setup);
            break;

        case userMenu:
            if (id == logInItem)
            {
                showPage(PageNumber::idle);
                shell.setGuestMode(false);
                setWindowTitle(shell.windowTitle());
                shell.clearUserPassword();
                openSignInWindow();
                repaint();
            }
            else if (id == logOutItem)
            {
                if (confirmLogOut() != 1)
                    return;
                // The store is the account's: it closes as with its own button, and the unit's
                // page, not the store's, comes back under the sign-in window.
                shell.leaveStoreMode();
                showPage(PageNumber::idle);
                shell.logOut();
                setWindowTitle(shell.windowTitle());
                openSignInWindow();
            }
            else if (id == myAccountItem)
            {
                getDesktopService().openUrl(QuorleLinks::current().storeSite + "index.php?controller=my-account");
            }
            else if (id == factoryResetItem)
            {
                showDialog(DialogId::factoryResetExplanation);
            }
            break;

        case viewMenu:
            if (id == smallViewItem)
                setScale(0.5f);
            else if (id == mediumViewItem)
                setScale(0.75f);
            else if (id == largeViewItem)
                setScale(1.0f);
            break;

        case foldersMenu:
            if (id == impulseFolderItem)
                shell.chooseFolder(0);
            else if (id == presetFolderItem)
                shell.chooseFolder(1);
            break;

        case helpMenu:
            if (id == userManualItem)
                getDesktopService().openFile(findUserManual());
            else if (id == websiteItem)
            {
                if (checkInternetConnection())
                    getDesktopService().openUrl(QuorleLinks::current().homePage);
            }
            else if (id == checkUpdatesItem)
                startConnectionCheck(ConnectThread::Request::updates);
            else if (id == aboutItem)
                showDialog(DialogId::about);
            else if (id == hotkeysItem)
                showDialog(DialogId::hotkeys);
            break;

        case updateMenu:
            if (id == updateFirmwareItem)
            {
                // Nothing but a firmware to install brings a unit back out of its loader: without
                // one the unit is left as it is, and the player learns where the file goes.
                if (! shell.hasInstallableFirmware())
                {
                    showDialog(DialogId::noFirmwareFile);
                    break;
                }
                shell.sendCommand(UnitCommand::enterFirmwareLoader);
                shell.flags().firmwareUpdateInProgress = true;
            }
            else if (id == updateSerialItem)
            {
                stateMachine.requestSerialPage();
            }
            break;

        default:
            break;
    }
}

//==================================================================================================
void MainComponent::selectDeviceEntry(int index)
{
    const auto entries = shell.deviceEntries();
    if (index >= 0 && index < static_cast<int>(entries.size()))
        shell.selectUnit(entries[static_cast<size_t>(index)]);
}

bool MainComponent::isSelectedUnitEntry(int index) const
{
    const auto entries = shell.deviceEntries();
    return index >= 0 && index < static_cast<int>(entries.size())
           && entries[static_cast<size_t>(index)].serial == shell.unitSerial();
}

bool MainComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    PollPace::wakeAll();
    const bool up = key.getKeyCode() == juce::KeyPress::pageUpKey;
    const bool down = key.getKeyCode() == juce::KeyPress::pageDownKey;
    if ((! up && ! down) || key.getModifiers().isAnyModifierKeyDown())
        return false;

    {
        const ScopedWaitCursor waitCursor;
        shell.runEnumeration(enumerationTimeoutMs);
    }
    const int count = shell.unitCount();
    if (count < 2)
        return true;

    const auto entries = shell.deviceEntries();
    const auto selected = shell.unitSerial();
    int current = -1;
    for (int i = 0; i < static_cast<int>(entries.size()) && i < 100; ++i)
    {
        const auto& entry = entries[static_cast<size_t>(i)];
        if (entry.kind == DeviceType::none)
            return true;
        if (entry.serial == selected)
        {
            current = i;
            break;
        }
    }
    if (current < 0)
        return true;

    const int last = juce::jmin(count, static_cast<int>(entries.size())) - 1;
    if (up)
    {
        if (current > 0)
            selectDeviceEntry(current - 1);
        else if (entries[static_cast<size_t>(last)].kind != DeviceType::none)
            selectDeviceEntry(last);
    }
    else
    {
        selectDeviceEntry(current < last ? current + 1 : 0);
    }
    return true;
}
} // namespace zavori
