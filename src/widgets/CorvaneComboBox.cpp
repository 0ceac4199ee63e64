#include "widgets/CorvaneComboBox.h"

#include "widgets/ComboBoxSelection.h"

namespace zavori
{
CorvaneComboBox::CorvaneComboBox(const juce::String& name, bool fileMenu, PopupParam* popupParam,
                                 bool showExtensions)
    : juce::ComboBox(name), useFileMenu(fileMenu)
{
    menu.createFileLists();
    menu.popupParam = popupParam;
    menu.showExtensions = showExtensions;
}

CorvaneComboBox::~CorvaneComboBox()
{
    menu.deleteFileLists();
}

void CorvaneComboBox::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel over the label reaches the box twice: as the label's mouse listener (event
    // component: the label) and passed up by the label (event component: the box).
    if (e.eventComponent == this)
        stepSelection(wheel.deltaY);
}

void CorvaneComboBox::stepSelection(float deltaY)
{
    const int start = getSelectedItemIndex();
    const int n = getNumItems();
    int c = start;

    for (int tries = 0; tries < 5000; ++tries)
    {
        c = deltaY > 0.0f ? c - wheelStep : c + wheelStep;
        if (c >= n)
            c = 0;
        if (c < 0)
            c += n;
        if (isItemEnabled(getItemId(c)) || c == start)
            break;
    }

    selectIndexWithChangeMessage(*this, c, juce::sendNotificationAsync);
}

bool CorvaneComboBox::keyPressed(const juce::KeyPress& key)
{
    if (isPageKey(key))
        return false;
    const int code = key.getKeyCode();
    const bool letterOrDigit = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    if (! letterOrDigit)
        return juce::ComboBox::keyPressed(key);

    // A plain or shifted key leaves its own character once the modifier text is taken out.
    const auto typed = key.getTextDescription().removeCharacters("shift +");
    for (int i = 0; i < getNumItems(); ++i)
        if (getItemText(i).startsWithIgnoreCase(typed))
        {
            // By index: a list whose ids stand for unit values has gaps in them.
            setSelectedItemIndex(i, juce::sendNotificationAsync);
            break;
        }
    return true;
}

void CorvaneComboBox::mouseDown(const juce::MouseEvent& e)
{
    if (! useFileMenu || ! isEnabled() || e.mods.isPopupMenu())
    {
        juce::ComboBox::mouseDown(e);
        return;
    }

    const bool withFirst = firstFile.existsAsFile();
    if (menu.fillFromFolder(folder, currentFile, withFirst, firstFile, {}, 0))
    {
        clear(juce::dontSendNotification);
        juce::ComboBox::mouseDown(e);
        return;
    }

    const int chosen = menu.showMenu(CorvPopupMenu::Options()
                                         .withTargetComponent(this)
                                         .withStandardItemHeight(juce::jlimit(12, 24, getHeight())));
    if (chosen == 0)
        return;

    clear(juce::dontSendNotification);
    filePaths = *menu.filePaths;
    for (int i = 0; i < menu.fileNames->size(); ++i)
        addItem((*menu.fileNames)[i], i + 1);
    setSelectedId(chosen, juce::sendNotificationSync);
}
} // namespace zavori
