/*
 * Builds the modal message box for one mode. The constructor walks the button table, making,
 * styling and wiring only that mode's buttons, and sizes the window from the GUI scale read once
 * at that point. resized places the label and each button at design coordinates chosen by mode and
 * button name. A click, or a Return or Escape shortcut that clicks a button, ends the modal state
 * with that button's result.
 */
#include "widgets/CorvaneAlertWindow.h"

#include "widgets/DialogButtonPictures.h"
#include "widgets/DialogControls.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// One button of a mode: its text, which also becomes the button's name that getButton and
// buttonBounds look up, the result it returns, its up and down picture names, its width in design
// units and whether Return or Escape clicks it.
struct AlertButton
{
    int mode;
    const char* text;
    int result;
    const char* up;
    const char* down;
    int width;
    bool returnKey, escapeKey;
};

// In the order they are created within each mode.
constexpr AlertButton alertButtons[] = {
    { 0, "Ok", 1, "button_ok_png", "button_ok_pressed_png", 54, true, true },
    { 1, "Yes", 0, "btnyes_up_png", "btnyes_down_png", 54, true, false },
    { 1, "No", 1, "btnno_up_png", "btnno_down_png", 54, false, true },
    { 2, "Yes", 0, "btnyes_up_png", "btnyes_down_png", 54, true, false },
    { 2, "Yes for all", 1, "button_yes_for_all_png", "button_yes_for_all_pressed_png", 112, false, false },
    { 2, "No", 2, "btnno_up_png", "btnno_down_png", 54, false, false },
    { 2, "Cancel", 3, "button_cancel_png", "button_cancel_pressed_png", 112, false, true },
};

// Design positions of the buttons on the button row, by mode and text.
juce::Rectangle<int> buttonBounds(int mode, const juce::String& text)
{
    // Design coordinates, before scaling. In mode 1 "No" sits left of "Yes".
    if (mode == 0)
        return { 220, 150, 54, 24 };
    if (mode == 1)
        return text == "No" ? juce::Rectangle<int>(120, 150, 54, 24) : juce::Rectangle<int>(350, 150, 54, 24);
    // Any mode other than 0 or 1 takes the four-button row; a text not named here lands in the
    // last slot, where "Cancel" sits.
    if (text == "Yes")
        return { 38, 150, 54, 24 };
    if (text == "Yes for all")
        return { 158, 150, 112, 24 };
    if (text == "No")
        return { 330, 150, 54, 24 };
    return { 386, 150, 112, 24 };
}
} // namespace

CorvaneAlertWindow::CorvaneAlertWindow(const juce::String& windowName, const juce::String& message, int alertMode)
    : juce::TopLevelWindow(windowName, true), messageLabel({}, message), mode(alertMode)
{
    // Read once: the window size below and the background size in paint both use this value.
    scale = WidgetEnvironment::current().getGuiScale();

    styleDialogLabel(messageLabel);
    addAndMakeVisible(messageLabel);

    for (const auto& layout : alertButtons)
    {
        if (layout.mode != mode)
            continue;
        auto button = std::make_unique<juce::ImageButton>(layout.text);
        addAndMakeVisible(*button);
        setDialogButtonPictures(*button, layout.up, layout.down, layout.width, 24, true);
        // The command id only carries the button's result. With no command manager, buttonClicked
        // reads the id back through getCommandID.
        button->setCommandToTrigger(nullptr, layout.result, false);
        // The window listens so that buttonClicked can end the modal state; the destructor removes
        // this listener again.
        button->addListener(this);
        // The window keeps the keyboard focus, so that Return and Escape always reach the
        // shortcuts rather than clicking whichever button holds the focus.
        button->setWantsKeyboardFocus(false);
        if (layout.returnKey)
            button->addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
        if (layout.escapeKey)
            button->addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
        buttons.push_back(std::move(button));
    }

    // For example, at scale 1.5 the window is 750 x 300.
    setSize((int) (500.0f * scale), (int) (200.0f * scale));
    // Amounts larger than any window make the constrainer keep the whole window on screen while it
    // is dragged.
    constrainer.setMinimumOnscreenAmounts(65536, 65536, 65536, 65536);
}

CorvaneAlertWindow::~CorvaneAlertWindow()
{
    // Detaches the window from each button before the buttons are destroyed with the members.
    for (auto& button : buttons)
        button->removeListener(this);
}

juce::ImageButton* CorvaneAlertWindow::getButton(const juce::String& text) const
{
    // Exact, case-sensitive match against the table text given as the button's name.
    for (auto& button : buttons)
        if (button->getName() == text)
            return button.get();
    return nullptr;
}

void CorvaneAlertWindow::mouseDown(const juce::MouseEvent& e)
{
    // A press on the window itself, not on a button or the label, starts dragging the whole
    // window.
    dragger.startDraggingComponent(this, e);
}

void CorvaneAlertWindow::mouseDrag(const juce::MouseEvent& e)
{
    dragger.dragComponent(this, e, &constrainer);
}

void CorvaneAlertWindow::paint(juce::Graphics& g)
{
    // White first, so the box stays white where the picture is missing or transparent.
    g.fillAll(juce::Colour(0xffffffff));
    const auto background = loadResourceImage("background_empty_grey_png");
    // Draws the 700 x 300 source area starting at (100, 100), scaled and anchored at the top left,
    // so it reaches past the 500 x 200 window. At scale 1, source x 100..800 lands on 0..700 and
    // the window clips the rest.
    if (background.isValid())
        g.drawImage(background, 0, 0, (int) (700.0f * scale), (int) (300.0f * scale), 100, 100, 700, 300);
}

void CorvaneAlertWindow::resized()
{
    setScaledBoundsWithFont(&messageLabel, 20, 12, 460, 130, 20);
    // Each button is placed by its name, not by its position in the table.
    for (auto& button : buttons)
        setScaledBoundsRect(button.get(), buttonBounds(mode, button->getName()));
}

void CorvaneAlertWindow::buttonClicked(juce::Button* button)
{
    // The result comes from the table: in mode 2, for example, "No" ends with 2.
    exitModalState(button->getCommandID());
}
} // namespace zavori
