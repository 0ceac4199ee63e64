#pragma once

#include "widgets/CorvPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The ordinary drop-down list of the pages. Beyond the framework's box: the mouse wheel steps
    through the items, skipping disabled ones and wrapping around; a letter or digit key selects
    the first item whose text starts with it. The box takes the keyboard focus when clicked, but
    the arrow keys and the keys with Command, Ctrl or Alt go on to its page (isPageKey). The ids need not run in list order (the setup
    page's ids are unit values + 1).

    In file mode (no page uses it) a press shows a menu of a folder's files in place of the items
    and, after a choice, the box lists those files. Message thread only. */
class CorvaneComboBox : public juce::ComboBox
{
public:
    /** Every page creates its boxes with (name, false, nullptr, false). */
    CorvaneComboBox(const juce::String& name, bool useFileMenu, PopupParam* popupParam, bool showExtensions);
    ~CorvaneComboBox() override;

    /** Moves the selection by wheelStep items: towards the top for a positive delta, towards the
        bottom otherwise, skipping disabled items (at most 5000 tries) and wrapping around; always
        with an asynchronous change message. Pages forward the wheel of pictures beside the box. */
    void stepSelection(float deltaY);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed(const juce::KeyPress&) override;

    bool useFileMenu;
    int wheelStep = 1;
    /** File mode: the paths behind the items (id N is entry N - 1). */
    juce::StringArray filePaths;
    CorvPopupMenu menu;
    juce::File folder;
    juce::File currentFile;
    /** File mode: an optional first entry of the menu, a file outside the folder. */
    juce::File firstFile;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneComboBox)
};
} // namespace zavori
