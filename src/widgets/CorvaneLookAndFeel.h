#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A combo box property: the height of the box's font as a share of the box's height (1 when
    absent). */
inline const juce::Identifier comboFontToHeightProperty { "fontToHeight" };

/** The program's one look-and-feel. Every page and the main component draw their standard widgets
    through it; it changes eighteen drawing and layout operations of the V3 look, gives the popup
    menus, the menu bar and the tooltips the program's dark face, and keeps the rest of the base
    class, its other default colours included. Some operations pick a special look by the name of the component
    ("Search Field", "device preset list", "Don't Show again") or of its parent ("Setup Component").
    Message thread only. */
class CorvaneLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** The process-wide instance, created on first use and destroyed at exit. */
    static CorvaneLookAndFeel& getInstance();

    /** Sets the colours of the parts that the base class would draw light and plain: the popup
        menus, the menu bar and the tooltips take the program's dark face, its typeface and its
        purple highlight. */
    CorvaneLookAndFeel();

    /** The window-scale factor; 0 until the main component first sets it. Design sizes of the
        tooltips, toggle buttons, setup combo boxes, rotary pointers and file browser follow it. */
    float scale = 0.0f;

    /** The fill of buttons and combo-box buttons: saturation x1.3 when focused, else x0.9 (at most
        1), then contrasted by 0.2 when down or 0.1 when hovered. */
    static juce::Colour buttonBaseColour(juce::Colour colour, bool hasKeyboardFocus, bool isMouseOver,
                                         bool isButtonDown);

    /** The font of tooltips at the current scale: 16 high while a modal component shows, else
        24 x scale, on the program's typeface. */
    juce::Font getTooltipFont() const;
    /** A tip's text in that font, in as few lines of the tips' greatest width as it needs, made
        as even as they go: what getTooltipBounds measures and drawTooltip draws. */
    juce::TextLayout tooltipLayout(const juce::String& text, juce::Colour colour) const;

    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                       bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    /** Fits the width to the text as drawToggleButton draws it (the framework's own rule
        measures a smaller font, and the text would be squeezed). */
    void changeToggleButtonWidthToFitText(juce::ToggleButton&) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawFileBrowserRow(juce::Graphics&, int width, int height, const juce::File& file,
                            const juce::String& filename, juce::Image* icon,
                            const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                            bool isDirectory, bool isItemSelected, int itemIndex,
                            juce::DirectoryContentsDisplayComponent&) override;
    void layoutFileBrowserComponent(juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                    juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                    juce::TextEditor* filenameBox, juce::Button* goUpButton) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox(juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    void drawLabel(juce::Graphics&, juce::Label&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;

    // The program's face on what the eighteen operations above leave to the base class.
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent&) override;
    void drawMenuBarItem(juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;

    /** The colours of that face. */
    static constexpr juce::uint32 panelColour = 0xff26272b, panelOutlineColour = 0xff4a4c52,
                                  panelTextColour = 0xfff5f5f5, highlightColour = 0xff411385;

private:
    float toggleButtonFontSize(const juce::ToggleButton& button) const;
    /** Where a toggle's tick box and text go, in proportion to its font: the same at every
        window size. */
    struct ToggleGeometry
    {
        float fontSize, tickX, tickWidth;
        int textX;
    };
    ToggleGeometry toggleGeometry(const juce::ToggleButton& button) const;
    int scaled(int designValue) const noexcept { return juce::roundToInt((float) designValue * scale); }

    JUCE_DECLARE_NON_COPYABLE(CorvaneLookAndFeel)
};
} // namespace zavori
