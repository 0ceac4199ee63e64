/*
 * Draws the program's own look for scrollbars, buttons, tick boxes, text fields, file browser rows
 * and layout, popup menus, the menu bar, combo boxes, labels, rotary sliders and tooltips, and
 * sizes a few of them to fit. One shared instance comes from getInstance. Its scale member, the
 * window-scale factor, sizes the tooltip and toggle fonts, the file browser rows and layout, some
 * combo box fonts and the rotary pointer. Anything inside the framework's file chooser window is
 * drawn at scale 1. getTooltipBounds and drawTooltip build the same text layout through
 * tooltipLayout, so the measured box and the drawn text always agree.
 */
#include "widgets/CorvaneLookAndFeel.h"

#include "widgets/SearchField.h"
#include "widgets/WidgetResources.h"

#include <cmath>

namespace zavori
{
namespace
{
// Face names given to makeResourceFont and loadResourceTypeface; the bold face is used only for
// the slider text box.
constexpr const char* regularFace = "corvane_sans_0";
constexpr const char* boldFace = "corvane_sans_1";
// The widest a tooltip's text layout may be, in pixels, and the starting width of the narrowing
// search in tooltipLayout.
constexpr float maxTooltipWidth = 400.0f;

// A single run in one font and colour, justified left, so that measuring and drawing both see the
// same text.
juce::AttributedString tooltipText(const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification(juce::Justification::left);
    s.append(text, font, colour);
    return s;
}

/** Whether c is part of the framework's file chooser window, which is not scaled. */
bool isInFileChooserDialog(const juce::Component& c)
{
    // True for a component nested at any depth inside a FileChooserDialogBox. The file browser
    // rows, the browser layout and the combo box font all test it to fall back to scale 1.
    return c.findParentComponentOfClass<juce::FileChooserDialogBox>() != nullptr;
}

void drawStandardFieldFrame(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The framework's frame, an outline and a shading along the top and the left, with the
    // shading as deep as the field's size allows (see SearchField::frameShade).
    if (! editor.isEnabled())
        return;
    // Only "Search Field" editors get this frame. A disabled editor gets no frame at all, since
    // the early return above skips it.
    const int shade = SearchField::frameShade(height);
    if (editor.hasKeyboardFocus(true) && ! editor.isReadOnly())
    {
        // The focused outline is two thirds of the shade and at least 1 pixel: a shade of 4 gives
        // 2, and a shade of 1 gives 0, which is raised to 1.
        const int border = juce::jmax(1, shade * 2 / 3);
        g.setColour(editor.findColour(juce::TextEditor::focusedOutlineColourId));
        g.drawRect(0, 0, width, height, border);
        g.setOpacity(1.0f);
        const auto shadow = editor.findColour(juce::TextEditor::shadowColourId).withMultipliedAlpha(0.75f);
        // The bevel is drawn two pixels taller than the field, so its lower edge falls below the
        // drawn height. With focus it is one step deeper and at 75% alpha.
        juce::LookAndFeel_V2::drawBevel(g, 0, 0, width, height + 2, shade + 1, shadow, shadow);
        return;
    }
    g.setColour(editor.findColour(juce::TextEditor::outlineColourId));
    g.drawRect(0, 0, width, height);
    g.setOpacity(1.0f);
    const auto shadow = editor.findColour(juce::TextEditor::shadowColourId);
    juce::LookAndFeel_V2::drawBevel(g, 0, 0, width, height + 2, shade, shadow, shadow);
}
} // namespace

// Sets only popup menu and tooltip colours; every other part takes its colours from the component
// it draws or from literals in the methods below.
CorvaneLookAndFeel::CorvaneLookAndFeel()
{
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(panelColour));
    setColour(juce::PopupMenu::textColourId, juce::Colour(panelTextColour));
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xffa0a2a8));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(highlightColour));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    // The pages give their tooltips this white smoke too; the outline sets it off the face.
    setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xb4f5f5f5));
    setColour(juce::TooltipWindow::textColourId, juce::Colour(0xff1e1f22));
    setColour(juce::TooltipWindow::outlineColourId, juce::Colour(panelOutlineColour));
}

// A function-local static, built on the first call and kept until the program exits. Every caller
// shares it, so a scale set on it reaches every component drawn through it.
CorvaneLookAndFeel& CorvaneLookAndFeel::getInstance()
{
    static CorvaneLookAndFeel instance;
    return instance;
}

// Focus raises saturation by 1.3 and its absence lowers it by 0.9. A pressed button contrasts by
// 0.2 and a hovered one by 0.1, and pressed takes precedence. drawComboBox always passes false for
// hover.
juce::Colour CorvaneLookAndFeel::buttonBaseColour(juce::Colour colour, bool hasKeyboardFocus, bool isMouseOver,
                                                  bool isButtonDown)
{
    const auto base = colour.withMultipliedSaturation(hasKeyboardFocus ? 1.3f : 0.9f);
    if (isButtonDown)
        return base.contrasting(0.2f);
    if (isMouseOver)
        return base.contrasting(0.1f);
    return base;
}

juce::Font CorvaneLookAndFeel::getTooltipFont() const
{
    // While any modal component is open, tooltips use a fixed 16 pixels, as the unscaled dialogs
    // do; otherwise 24 times scale, so scale 0.75 gives 18.
    const float height = juce::Component::getNumCurrentlyModalComponents() > 0 ? 16.0f : 24.0f * scale;
    return makeResourceFont(regularFace, height);
}

juce::TextLayout CorvaneLookAndFeel::tooltipLayout(const juce::String& text, juce::Colour colour) const
{
    // The bounds are measured and the tip drawn with this one layout: lines broken another way
    // for the drawing than for the measure would run past the window's edge. A tip longer than
    // the greatest width takes the narrowest width that still holds it in as many lines, so
    // that its lines come out even ("Manage your user impulse / responses (Bank 0)").
    const auto attributed = tooltipText(text, getTooltipFont(), colour);
    juce::TextLayout layout;
    layout.createLayout(attributed, maxTooltipWidth);
    const int lines = layout.getNumLines();
    if (lines < 2)
        return layout;
    // A bisection over the width. fits always holds a width known to keep the text in at most
    // lines lines. tooNarrow starts just under maxTooltipWidth / lines, the average line's share.
    // For two lines: fits 400, tooNarrow 199, first try 299.5. The search narrows until the two
    // are within one pixel, about eight layouts.
    float fits = maxTooltipWidth, tooNarrow = maxTooltipWidth / (float) lines - 1.0f;
    while (fits - tooNarrow > 1.0f)
    {
        const float width = (fits + tooNarrow) * 0.5f;
        // A width that keeps the line count becomes the new fits; one that adds a line becomes the
        // new tooNarrow.
        layout.createLayout(attributed, width);
        (layout.getNumLines() <= lines ? fits : tooNarrow) = width;
    }
    // Laid out once more, because the loop's last try may have been a too-narrow width.
    layout.createLayout(attributed, fits);
    return layout;
}

//==============================================================================
void CorvaneLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                             int buttonDirection, bool, bool, bool isButtonDown)
{
    // Directions 0 and 2 are the up and down buttons of a vertical bar. Any other direction leaves
    // picture invalid, so nothing is drawn. The isValid test also covers an image that fails to
    // load. The picture is stretched to the whole button.
    juce::Image picture;
    if (buttonDirection == 0)
        picture = loadResourceImage(isButtonDown ? "scroll_up_pushed_png" : "scroll_up_png");
    else if (buttonDirection == 2)
        picture = loadResourceImage(isButtonDown ? "scroll_down_pushed_png" : "scroll_down_png");

    if (picture.isValid())
        g.drawImage(picture, 0, 0, width, height, 0, 0, picture.getWidth(), picture.getHeight());
}

void CorvaneLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                                       int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool, bool)
{
    g.fillAll(scrollbar.findColour(juce::ScrollBar::backgroundColourId));

    // The slot is inset 1 pixel only when the bar is thicker than 15 pixels; the thumb always sits
    // one pixel further in. A vertical bar has square ends and a horizontal one has ends rounded
    // to half its height.
    const int slotIndent = juce::jmin(width, height) > 15 ? 1 : 0;
    const int thumbIndent = slotIndent + 1;

    juce::Path slotPath, thumbPath;
    // The gradient runs across the bar, not along it: over x for a vertical bar and over y for a
    // horizontal one, from the edge to 70% of the thickness.
    float gx1 = 0.0f, gy1 = 0.0f, gx2 = 0.0f, gy2 = 0.0f;

    if (isScrollbarVertical)
    {
        slotPath.addRectangle((float) (x + slotIndent), (float) (y + slotIndent),
                              (float) (width - 2 * slotIndent), (float) (height - 2 * slotIndent));
        if (thumbSize > 0)
            thumbPath.addRectangle((float) (x + thumbIndent), (float) (thumbStartPosition + thumbIndent),
                                   (float) (width - 2 * thumbIndent), (float) (thumbSize - 2 * thumbIndent));
        gx1 = (float) x;
        gx2 = (float) x + (float) width * 0.7f;
    }
    else
    {
        slotPath.addRoundedRectangle((float) (x + slotIndent), (float) (y + slotIndent),
                                     (float) (width - 2 * slotIndent), (float) (height - 2 * slotIndent),
                                     (float) (height - 2 * slotIndent) * 0.5f);
        if (thumbSize > 0)
            thumbPath.addRoundedRectangle((float) (thumbStartPosition + thumbIndent), (float) (y + thumbIndent),
                                          (float) (thumbSize - 2 * thumbIndent), (float) (height - 2 * thumbIndent),
                                          (float) (height - 2 * thumbIndent) * 0.5f);
        gy1 = (float) y;
        gy2 = (float) y + (float) height * 0.7f;
    }

    const auto thumbColour = scrollbar.findColour(juce::ScrollBar::thumbColourId, true);
    juce::Colour trackStart, trackEnd;
    // A track colour set on the scrollbar itself wins. Otherwise the track is the thumb colour
    // under two translucent black overlays, darker at the gradient's start.
    if (scrollbar.isColourSpecified(juce::ScrollBar::trackColourId))
    {
        trackStart = trackEnd = scrollbar.findColour(juce::ScrollBar::trackColourId);
    }
    else
    {
        trackStart = thumbColour.overlaidWith(juce::Colour(0x44000000));
        trackEnd = thumbColour.overlaidWith(juce::Colour(0x19000000));
    }

    g.setGradientFill(juce::ColourGradient(trackStart, gx1, gy1, trackEnd, gx2, gy2, false));
    g.fillPath(slotPath);

    // The second pair of points covers the last 40% of the thickness. It is used for the slot's
    // shadow and the thumb's highlight.
    if (isScrollbarVertical)
    {
        gx1 = (float) x + (float) width * 0.6f;
        gx2 = (float) (x + width);
    }
    else
    {
        gy1 = (float) y + (float) height * 0.6f;
        gy2 = (float) (y + height);
    }

    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, gx1, gy1, juce::Colour(0x19000000),
                                           gx2, gy2, false));
    g.fillPath(slotPath);

    g.setColour(thumbColour);
    g.fillPath(thumbPath);

    // The thumb highlight is clipped to the far half of the bar, the right half of a vertical one.
    // ScopedSaveState restores the clip, so the outline stroked after it goes round the whole
    // thumb.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x10000000), gx1, gy1, juce::Colours::transparentBlack,
                                           gx2, gy2, false));
    {
        juce::Graphics::ScopedSaveState state(g);
        if (isScrollbarVertical)
            g.reduceClipRegion(x + width / 2, y, width, height);
        else
            g.reduceClipRegion(x, y + height / 2, width, height);
        g.fillPath(thumbPath);
    }

    g.setColour(juce::Colour(0x4c000000));
    g.strokePath(thumbPath, juce::PathStrokeType(0.4f));
}

//==============================================================================
void CorvaneLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool isMouseOverButton,
                                              bool isButtonDown)
{
    const bool focused = button.hasKeyboardFocus(true);
    const bool enabled = button.isEnabled();
    // The outline is 1.8 when pressed, hovered or focused, 0.7 when idle and 0.4 when disabled.
    const float thickness = enabled ? ((isButtonDown || isMouseOverButton || focused) ? 1.8f : 0.7f) : 0.4f;
    const float halfThickness = thickness * 0.5f;

    // A free edge is inset half the outline, 0.9 for a 1.8 stroke, so the stroke stays inside the
    // button. A connected edge is inset only 0.1, so neighbouring buttons meet.
    const float left = button.isConnectedOnLeft() ? 0.1f : halfThickness;
    const float right = button.isConnectedOnRight() ? 0.1f : halfThickness;
    const float top = button.isConnectedOnTop() ? 0.1f : halfThickness;
    const float bottom = button.isConnectedOnBottom() ? 0.1f : halfThickness;

    const auto colour = buttonBaseColour(backgroundColour, focused, isMouseOverButton, isButtonDown)
                            .withMultipliedAlpha(enabled ? 1.0f : 0.5f);

    // The lozenge's corners are 10 and its connected edges are flattened. A disabled button is
    // also drawn at half alpha.
    drawGlassLozenge(g, left, top, (float) button.getWidth() - left - right,
                     (float) button.getHeight() - top - bottom, colour, thickness, 10.0f,
                     button.isConnectedOnLeft(), button.isConnectedOnRight(), button.isConnectedOnTop(),
                     button.isConnectedOnBottom());
}

float CorvaneLookAndFeel::toggleButtonFontSize(const juce::ToggleButton& button) const
{
    // The button named "Don't Show again" always gets 18, unscaled. Others get three quarters of
    // their height, capped at 30 times scale: a height of 32 gives 24, and a height of 48 gives
    // 36, capped to 30 at scale 1.
    return button.getName() == "Don't Show again" ? 18.0f
                                                   : juce::jmin((float) button.getHeight() * 0.75f, 30.0f * scale);
}

CorvaneLookAndFeel::ToggleGeometry CorvaneLookAndFeel::toggleGeometry(const juce::ToggleButton& button) const
{
    // The tick box stands a quarter of the font in, the text just after it, all in proportion
    // to the font: in fixed pixels the smaller window sizes push the text out of its place.
    ToggleGeometry g;
    g.fontSize = toggleButtonFontSize(button);
    g.tickX = g.fontSize * 0.25f;
    g.tickWidth = g.fontSize * 1.1f;
    // With a font of 24: tickX is 6, tickWidth is 26.4, and textX is round(6 + 26.4 + 3.6) = 36.
    g.textX = juce::roundToInt(g.tickX + g.tickWidth + g.fontSize * 0.15f);
    return g;
}

void CorvaneLookAndFeel::changeToggleButtonWidthToFitText(juce::ToggleButton& button)
{
    // The width the text needs as drawToggleButton draws it: tick box, gap, text, margin.
    const auto geometry = toggleGeometry(button);
    // The same face and size that drawToggleButton uses, so the text measured here is the text
    // drawn there.
    const float textWidth = makeResourceFont(regularFace, geometry.fontSize).getStringWidthFloat(button.getButtonText());
    // The height is kept. With font 24 and text 100.3 wide: 36 + 101 + 6 = 143.
    button.setSize(geometry.textX + (int) std::ceil(textWidth) + juce::roundToInt(geometry.fontSize * 0.25f),
                   button.getHeight());
}

void CorvaneLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                          bool isButtonDown)
{
    // On hover the whole button is outlined in the TextEditor focused-outline colour looked up on
    // the button.
    if (isMouseOverButton)
    {
        g.setColour(button.findColour(juce::TextEditor::focusedOutlineColourId));
        g.drawRect(0, 0, button.getWidth(), button.getHeight());
    }

    const auto geometry = toggleGeometry(button);
    g.setFont(makeResourceFont(regularFace, geometry.fontSize));

    const float tickWidth = geometry.tickWidth;
    // A square tick box, centred vertically.
    drawTickBox(g, button, geometry.tickX, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                button.getToggleState(), button.isEnabled(), isMouseOverButton, isButtonDown);

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    if (! button.isEnabled())
        g.setOpacity(0.5f);

    const int textX = geometry.textX;
    // The text runs from textX to 2 pixels short of the right edge. drawFittedText may wrap it
    // into up to 10 lines or squeeze it.
    g.drawFittedText(button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                     juce::Justification::centredLeft, 10);
}

//==============================================================================
void CorvaneLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Only editors named "Search Field" get the bevelled frame. All others get a 1-pixel
    // rectangle, in the focused colour only when the editor is enabled, focused and editable.
    if (editor.getName() == "Search Field")
    {
        drawStandardFieldFrame(g, width, height, editor);
        return;
    }

    const bool focused = editor.isEnabled() && editor.hasKeyboardFocus(true) && ! editor.isReadOnly();
    g.setColour(editor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                          : juce::TextEditor::outlineColourId));
    g.drawRect(0, 0, width, height);
    g.setOpacity(1.0f);
}

//==============================================================================
void CorvaneLookAndFeel::drawFileBrowserRow(juce::Graphics& g, int width, int height, const juce::File&,
                                            const juce::String& filename, juce::Image* icon,
                                            const juce::String& fileSizeDescription,
                                            const juce::String& fileTimeDescription, bool isDirectory,
                                            bool isItemSelected, int, juce::DirectoryContentsDisplayComponent& list)
{
    // The display component need not be a Component; when it is not, colours come from this
    // look-and-feel instead.
    auto* listComponent = dynamic_cast<juce::Component*>(&list);
    auto listColour = [&](int colourId)
    { return listComponent != nullptr ? listComponent->findColour(colourId) : findColour(colourId); };

    if (isItemSelected)
        g.fillAll(listColour(juce::DirectoryContentsDisplayComponent::highlightColourId));

    // Rows inside the framework's chooser window stay at scale 1; all other rows use the window
    // scale.
    const float s = listComponent != nullptr && isInFileChooserDialog(*listComponent) ? 1.0f : scale;
    const auto sized = [s](int designValue) { return juce::roundToInt((float) designValue * s); };
    // The name starts 32 design units in, and that first column holds the icon, inset 2 on each
    // side.
    const int x = sized(32);
    g.setColour(juce::Colours::black);

    if (icon != nullptr && icon->isValid())
    {
        g.drawImageWithin(*icon, sized(2), sized(2), x - sized(4), height - sized(4),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }
    else if (auto* picture = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
    {
        picture->drawWithin(g, juce::Rectangle<float>(2.0f * s, 2.0f * s, 28.0f * s, (float) height - 4.0f * s),
                            juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }

    g.setColour(listColour(juce::DirectoryContentsDisplayComponent::textColourId));
    // The name is drawn at 70% of the row height, so a row of 20 gives 14.
    g.setFont((float) height * 0.7f);

    // Only file rows wider than 450 design units show the size and date columns, placed at 70% and
    // 80% of the width. For a width of 600 at scale 1: name 32–420, size 420–472 aligned right,
    // date 480–592. Folder rows always show the name alone.
    if (width > sized(450) && ! isDirectory)
    {
        const int sizeX = juce::roundToInt((float) width * 0.7f);
        const int dateX = juce::roundToInt((float) width * 0.8f);
        const int margin = sized(8);

        g.drawFittedText(filename, x, 0, sizeX - x, height, juce::Justification::centredLeft, 1);

        g.setFont((float) height * 0.5f);
        g.setColour(juce::Colour(0xff555555));
        g.drawFittedText(fileSizeDescription, sizeX, 0, dateX - sizeX - margin, height,
                         juce::Justification::centredRight, 1);
        g.drawFittedText(fileTimeDescription, dateX, 0, width - margin - dateX, height,
                         juce::Justification::centredRight, 1);
    }
    else
    {
        g.drawFittedText(filename, x, 0, width - x, height, juce::Justification::centredLeft, 1);
    }
}

void CorvaneLookAndFeel::layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                                    juce::DirectoryContentsDisplayComponent* list,
                                                    juce::FilePreviewComponent* preview,
                                                    juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                                    juce::Button* goUpButton)
{
    // The pages' browsers follow the window size; the framework's save window is a dialog, and
    // keeps its plain pixel sizes at every window size as the program's dialogs do.
    const float s = isInFileChooserDialog(browser) ? 1.0f : scale;
    const auto sized = [s](int designValue) { return juce::roundToInt((float) designValue * s); };
    const int margin = sized(8);
    int w = browser.getWidth() - 2 * margin;

    // The preview takes the right third. With a browser 600 wide and a margin of 8, w is 584, the
    // preview is 194 wide at x 398, and w becomes 386 after a 4-unit gap.
    if (preview != nullptr)
    {
        preview->setBounds(margin + w - w / 3, 0, w / 3, browser.getHeight());
        w -= w / 3 + sized(4);
    }

    const int y = sized(4);
    const int controlHeight = sized(22);
    const int upButtonWidth = sized(50);

    // The path box and the up button share the top row, with a 6-unit gap between them.
    if (currentPathBox != nullptr)
        currentPathBox->setBounds(margin, y, w - upButtonWidth - sized(6), controlHeight);

    if (goUpButton != nullptr)
    {
        goUpButton->setBounds(margin + w - upButtonWidth, y, upButtonWidth, controlHeight);
        // The same grey is set for both the normal and the on state, so the up button looks the
        // same in either.
        goUpButton->setColour(juce::TextButton::buttonColourId, juce::Colour(0xffd3d3d3));
        goUpButton->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffd3d3d3));
    }

    // The browsers of the pages show no file name. A save chooser is the framework's own browser
    // where the desktop offers none (no zenity or kdialog installed): there the new file's name
    // is typed into the name box under the list.
    const bool namesANewFile = filenameBox != nullptr && browser.isSaveMode();
    // Space for a name row is reserved only when a save browser has a name box; otherwise the list
    // runs down to the bottom.
    const int nameRowHeight = namesANewFile ? controlHeight + sized(8) : 0;

    if (auto* listComponent = dynamic_cast<juce::Component*>(list))
    {
        // The list starts 4 units under the top row and fills the height left above any name row.
        const int listY = y + controlHeight + sized(4);
        listComponent->setBounds(margin, listY, w, browser.getHeight() - listY - nameRowHeight);
    }

    if (filenameBox != nullptr)
    {
        // When shown, the name box sits 4 units above the bottom and starts 50 units right of the
        // margin, leaving that space free to its left.
        filenameBox->setVisible(namesANewFile);
        if (namesANewFile)
        {
            const int labelWidth = sized(50);
            filenameBox->setBounds(margin + labelWidth, browser.getHeight() - controlHeight - sized(4), w - labelWidth,
                                   controlHeight);
        }
    }
}

//==============================================================================
void CorvaneLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    // A separator is two 1-pixel lines near the middle, dark over light, inset 5 at each side.
    if (isSeparator)
    {
        auto r = area.reduced(5, 0);
        r.removeFromTop(r.getHeight() / 2 - 1);
        g.setColour(juce::Colour(0x33000000));
        g.fillRect(r.removeFromTop(1));
        g.setColour(juce::Colour(0x66ffffff));
        g.fillRect(r.removeFromTop(1));
        return;
    }

    auto r = area.reduced(1);
    const auto colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour(colour);
    }

    // Inactive items are drawn at 0.3 opacity, whether highlighted or not.
    if (! isActive)
        g.setOpacity(0.3f);

    auto font = getPopupMenuFont();
    // The font is capped at the item height divided by 1.3, the same cap getIdealPopupMenuItemSize
    // applies: an item 20 high allows about 15.4.
    const float maxFontHeight = (float) area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight(maxFontHeight);
    g.setFont(font);

    // The first column is five quarters of the height wide, but never wider than the item. The
    // tick fills it, inset 3.
    const int columnWidth = juce::jmin((r.getHeight() * 5) / 4, r.getWidth());
    const auto iconArea = r.removeFromLeft(columnWidth).reduced(3).toFloat();

    if (isTicked)
    {
        auto tick = getTickShape(1.0f);
        g.fillPath(tick, tick.getTransformToScaleToFit(iconArea, true));
    }

    if (icon != nullptr)
    {
        // The icon goes one column-width to the right of the tick column.
        icon->drawWithin(g, iconArea.translated(iconArea.getWidth(), 0.0f),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // The icon sits in a second column; the text starts after it.
        if (! hasSubMenu)
            r.removeFromLeft(juce::jmin(columnWidth, r.getWidth()));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the uncapped menu font's ascent. It is a right-pointing triangle
        // at the right edge, its width 0.6 of its height.
        const float arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const float x = (float) r.removeFromRight((int) arrowHeight).getX();
        const float centreY = (float) r.getCentreY();
        juce::Path arrow;
        arrow.addTriangle(x, centreY - arrowHeight * 0.5f, x, centreY + arrowHeight * 0.5f,
                          x + arrowHeight * 0.6f, centreY);
        g.fillPath(arrow);
    }

    // A 3-pixel right margin is kept when there is no icon or when there is a submenu arrow.
    if (icon == nullptr || hasSubMenu)
        r.removeFromRight(3);

    g.drawFittedText(text, r, juce::Justification::centredLeft, 1);

    // The shortcut is drawn right-aligned over the same area as the item text, at 75% of the font
    // height and 95% width.
    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight(font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale(0.95f);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void CorvaneLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator asks for 50 wide and half the standard item height, or 10 when no standard
        // height is given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();
    if (standardMenuItemHeight > 0)
    {
        // With a standard height, the font is capped exactly as drawPopupMenuItem caps it, so the
        // measured text width matches what is drawn.
        const float cap = (float) standardMenuItemHeight / 1.3f;
        if (font.getHeight() > cap)
            font.setHeight(cap);
        idealHeight = standardMenuItemHeight;
    }
    else
    {
        // Without one, the height is 1.3 times the font's height: for a font of height 17, 22.1
        // rounds to 22.
        idealHeight = juce::roundToInt(font.getHeight() * 1.3f);
    }
    // Twice the item height plus 10 is added to the text, leaving room for the tick and icon
    // columns and the submenu arrow.
    idealWidth = font.getStringWidth(text) + idealHeight * 2 + 10;
}

juce::Font CorvaneLookAndFeel::getPopupMenuFont()
{
    // Popup menus use a fixed 17 that does not follow scale.
    return makeResourceFont(regularFace, 17.0f);
}

void CorvaneLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    g.setColour(juce::Colour(panelOutlineColour));
    g.drawRect(0, 0, width, height, 1);
}

//==============================================================================
juce::Font CorvaneLookAndFeel::getMenuBarFont(juce::MenuBarComponent& bar, int, const juce::String&)
{
    // Menu bar text is 60% of the bar's height.
    return makeResourceFont(regularFace, (float) bar.getHeight() * 0.6f);
}

void CorvaneLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    // A vertical gradient from top to bottom, with a dark 1-pixel line along the bottom edge.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff34353a), 0.0f, 0.0f, juce::Colour(0xff222327), 0.0f,
                                           (float) height, false));
    g.fillAll();
    g.setColour(juce::Colour(0xff111214));
    g.fillRect(0, height - 1, width, 1);
}

void CorvaneLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex,
                                         const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool,
                                         juce::MenuBarComponent& bar)
{
    // A disabled bar draws half-alpha text and no highlight, even under the mouse. An open or
    // hovered item is filled with the highlight colour and drawn with white text.
    if (! bar.isEnabled())
        g.setColour(juce::Colour(panelTextColour).withMultipliedAlpha(0.5f));
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll(juce::Colour(highlightColour));
        g.setColour(juce::Colours::white);
    }
    else
        g.setColour(juce::Colour(panelTextColour));

    g.setFont(getMenuBarFont(bar, itemIndex, itemText));
    g.drawFittedText(itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

//==============================================================================
void CorvaneLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                      int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll(box.findColour(juce::ComboBox::backgroundColourId));

    const bool enabled = box.isEnabled();
    // The outline takes the focused colour only when the box itself is focused and enabled. The
    // button tint below counts focus held by its children too.
    g.setColour(box.findColour(enabled && box.hasKeyboardFocus(false) ? (int) juce::TextEditor::focusedOutlineColourId
                                                                       : (int) juce::ComboBox::outlineColourId));
    g.drawRect(0, 0, width, height);

    // The button's outline is 1.2 when pressed, 0.5 otherwise and 0.3 when disabled. The lozenge
    // is inset by that thickness on every side.
    const float thickness = enabled ? (isButtonDown ? 1.2f : 0.5f) : 0.3f;
    const auto colour = buttonBaseColour(box.findColour(juce::ComboBox::buttonColourId), box.hasKeyboardFocus(true),
                                         false, isButtonDown)
                            .withMultipliedAlpha(enabled ? 1.0f : 0.5f);

    drawGlassLozenge(g, (float) buttonX + thickness, (float) buttonY + thickness,
                     (float) buttonW - thickness * 2.0f, (float) buttonH - thickness * 2.0f, colour, thickness,
                     -1.0f, true, true, true, true);

    // The up and down triangles are drawn only when enabled. They point away from the button's
    // middle with a gap of 10% of its height between them.
    if (enabled)
    {
        const float x = (float) buttonX, y = (float) buttonY, w = (float) buttonW, h = (float) buttonH;
        juce::Path arrows;
        arrows.addTriangle(x + w * 0.5f, y + h * 0.25f, x + w * 0.7f, y + h * 0.45f, x + w * 0.3f, y + h * 0.45f);
        arrows.addTriangle(x + w * 0.5f, y + h * 0.75f, x + w * 0.7f, y + h * 0.55f, x + w * 0.3f, y + h * 0.55f);
        g.setColour(box.findColour(juce::ComboBox::arrowColourId));
        g.fillPath(arrows);
    }
}

juce::Font CorvaneLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    // The framework's save window keeps the framework's own sizes (see layoutFileBrowserComponent):
    // a font as high as its path box would lose the path's top and bottom.
    if (box.getName() == "device preset list" || isInFileChooserDialog(box))
        return juce::LookAndFeel_V2::getComboBoxFont(box);

    if (auto* parent = box.getParentComponent(); parent != nullptr && parent->getName() == "Setup Component")
        return juce::Font(26.0f * scale);

    // A box whose items are longer than its height allows asks for a smaller font.
    const float ratio = box.getProperties().getWithDefault(comboFontToHeightProperty, 1.0f);
    return makeResourceFont(regularFace, (float) box.getHeight() * ratio);
}

juce::Label* CorvaneLookAndFeel::createComboBoxTextBox(juce::ComboBox&)
{
    // The combo box owns the returned label. Setting this look-and-feel on it makes its text come
    // out through drawLabel, which may squeeze the text to 90% width before shortening it.
    auto* label = new juce::Label({}, {});
    label->setLookAndFeel(this);
    label->setMinimumHorizontalScale(0.9f);
    label->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    return label;
}

void CorvaneLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The label leaves about one box-height at the right for the arrow button: a 200 by 30 box
    // gives a label 173 wide and 28 high. The font is set again on every positioning, so it
    // follows a resize.
    label.setBounds(2, 1, box.getWidth() + 3 - box.getHeight(), box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

//==============================================================================
void CorvaneLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));

    // While the label is being edited, only the background and, when enabled, the outline are
    // drawn here.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
        {
            g.setColour(label.findColour(juce::Label::outlineColourId));
            g.drawRect(label.getLocalBounds());
        }
        return;
    }

    const float alpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto font = label.getFont();
    g.setColour(label.findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
    g.setFont(font);

    const auto textArea = label.getBorderSize().subtractedFrom(label.getLocalBounds());
    // The line limit is how many font heights fit in the label, at least 1: 50 over 24 gives 2.
    g.drawFittedText(label.getText(), textArea, label.getJustificationType(),
                     juce::jmax(1, (int) ((float) label.getHeight() / font.getHeight())),
                     label.getMinimumHorizontalScale());

    // The outline is drawn after the text, at half alpha when disabled, like the text.
    g.setColour(label.findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha));
    g.drawRect(label.getLocalBounds());
}

//==============================================================================
void CorvaneLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The radius is half the smaller side less 2. The angle is linear in sliderPos: a start of
    // -2.5, an end of 2.5 and a position of 0.5 give 0.
    const int radius = juce::jmin(width / 2, height / 2) - 2;
    const float r = (float) radius;
    const float centreX = (float) x + (float) width * 0.5f;
    const float centreY = (float) y + (float) height * 0.5f;
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool enabled = slider.isEnabled();
    const bool hot = enabled && slider.isMouseOverOrDragging();
    const juce::Colour disabledColour(0x80808080);
    const auto fill = slider.findColour(juce::Slider::rotarySliderFillColourId);

    if (radius > 12)
    {
        const float rx = centreX - r, ry = centreY - r, diameter = r * 2.0f;

        g.setColour(enabled ? fill.withAlpha(hot ? 1.0f : 0.7f) : disabledColour);
        juce::Path valueArc;
        valueArc.addPieSegment(rx, ry, diameter, diameter, rotaryStartAngle, angle, 0.9f);
        g.fillPath(valueArc);

        g.setColour(enabled ? fill.withAlpha(0.7f) : disabledColour);
        juce::Path pointer;
        pointer.addLineSegment(juce::Line<float>(0.0f, 0.0f, 0.0f, -r), 2.6f * scale);
        g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(centreX, centreY));

        g.setColour(enabled ? slider.findColour(juce::Slider::rotarySliderOutlineColourId) : disabledColour);
        juce::Path track;
        track.addPieSegment(rx, ry, diameter, diameter, rotaryStartAngle, rotaryEndAngle, 0.9f);
        track.closeSubPath();
        g.strokePath(track, juce::PathStrokeType(enabled ? (hot ? 2.0f : 1.2f) : 0.3f));
    }
    else
    {
        const float diameter = r * 2.0f;
        g.setColour(enabled ? fill.withAlpha(hot ? 1.0f : 0.7f) : disabledColour);
        juce::Path knob;
        knob.addEllipse(-0.4f * diameter, -0.4f * diameter, diameter * 0.8f, diameter * 0.8f);
        // The ellipse is replaced by its own stroked ring, 10% of the diameter thick. The pointer
        // line is then added to that same path, so one rotated fill draws both.
        juce::PathStrokeType(diameter * 0.1f).createStrokedPath(knob, knob);
        knob.addLineSegment(juce::Line<float>(0.0f, 0.0f, 0.0f, -r), diameter * 0.2f);
        g.fillPath(knob, juce::AffineTransform::rotation(angle).translated(centreX, centreY));
    }
}

juce::Label* CorvaneLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    auto* box = new juce::Label({}, {});
    box->setJustificationType(juce::Justification::centred);
    // The bold face is used when it loads; otherwise the label keeps its default font.
    if (auto typeface = loadResourceTypeface(boldFace))
        box->setFont(juce::Font(typeface));

    const auto outline = slider.findColour(juce::Slider::textBoxOutlineColourId);
    box->setColour(juce::Label::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    // A LinearBar slider gets a transparent box, so the bar shows behind the value.
    box->setColour(juce::Label::backgroundColourId, slider.getSliderStyle() == juce::Slider::LinearBar
                                                        ? juce::Colours::transparentBlack
                                                        : slider.findColour(juce::Slider::textBoxBackgroundColourId));
    box->setColour(juce::Label::outlineColourId, outline);
    box->setColour(juce::TextEditor::outlineColourId, outline);
    // TextEditor colour ids set on the label are for its editor while a value is being typed.
    box->setColour(juce::TextEditor::highlightColourId, juce::Colours::white);
    box->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    box->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::black);
    box->setColour(juce::TextEditor::backgroundColourId, juce::Colours::white);
    return box;
}

//==============================================================================
juce::Rectangle<int> CorvaneLookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // The same layout as drawTooltip; the colour does not change its size. The box is the text
    // plus 14 in width and 6 in height.
    const auto layout = tooltipLayout(tipText, juce::Colours::black);
    const int w = (int) (layout.getWidth() + 14.0f);
    const int h = (int) (layout.getHeight() + 6.0f);
    // The box goes left of the pointer when the pointer is right of the area's centre, otherwise
    // 24 to its right; above when it is in the lower half, otherwise 6 below. It is then kept
    // inside the area. Pointer (1500,200) in 1920×1080 with text 300×40 gives 314×46 at
    // (1174,206).
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;
    return juce::Rectangle<int>(x, y, w, h).constrainedWithin(parentArea);
}

void CorvaneLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll(findColour(juce::TooltipWindow::backgroundColourId));
    g.setColour(findColour(juce::TooltipWindow::outlineColourId));
    g.drawRect(0, 0, width, height, 1);

    // The text starts 5 in and 2 down, inside the 1-pixel outline, matching the padding
    // getTooltipBounds added.
    tooltipLayout(text, findColour(juce::TooltipWindow::textColourId))
        .draw(g, juce::Rectangle<float>(5.0f, 2.0f, (float) width - 5.0f, (float) height));
}
} // namespace zavori
