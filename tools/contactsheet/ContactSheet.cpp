// Renders the widgets of the toolkit in their states, with their embedded pictures where the
// program has them, into one PNG. Pictures that belong to the pages (knob strips, LEDs, needles)
// are drawn here as plain stand-ins so that the widgets' geometry can be checked.

#include "web/CabinetListEntry.h"
#include "widgets/BackgroundSlider.h"
#include "widgets/CorvaneAlertWindow.h"
#include "widgets/CorvaneAnimButton.h"
#include "widgets/CorvaneAnimImage.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneImagesButton.h"
#include "widgets/CorvaneListBox.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/CorvPopupMenuWindow.h"
#include "widgets/CorvaneRotaryVuMeter.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/CorvaneTextLabel.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/IdleComponent.h"
#include "widgets/MicPositioner.h"
#include "widgets/PopupMenuEnvironment.h"
#include "widgets/PowerAmpSlider.h"
#include "widgets/PresetPopupParam.h"
#include "widgets/RenameDialogComponent.h"
#include "widgets/ReplaceDialogComponent.h"
#include "widgets/ResizableEditor.h"
#include "widgets/SavePresetComp.h"
#include "widgets/SubMenuComboBox.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <vector>

using namespace zavori;

namespace
{
/** Cells laid out left to right in rows, each with a caption above. */
class Sheet
{
public:
    // The width is fixed, and the height is known only once render closes the last row.
    explicit Sheet(int width) : sheetWidth(width) {}

    // Starts a fresh row and reserves 34 pixels for the title. The title cell does not count
    // toward rowHeight, so the cells that follow start directly under it.
    void section(const juce::String& title)
    {
        newRow();
        cells.push_back({ title, {}, x, y, true });
        y += 34;
    }

    // Each cell is at least 120 pixels wide so its caption has room. A cell wraps when its right
    // edge would pass sheetWidth - margin. On a 2200 sheet, a row of 140-pixel cells advances x by
    // 156 each time (16, 172, 328, ...) until x + 140 exceeds 2184. A row is as tall as its
    // tallest picture plus the 18-pixel caption.
    void add(const juce::String& caption, const juce::Image& picture)
    {
        const int w = juce::jmax(picture.getWidth(), 120);
        if (x + w > sheetWidth - margin)
            newRow();
        cells.push_back({ caption, picture, x, y, false });
        x += w + margin;
        rowHeight = juce::jmax(rowHeight, picture.getHeight() + captionHeight);
    }

    // newRow closes the last open row so that y includes its height; the image is then y plus one
    // bottom margin tall. The RGB format has no alpha, so transparency shows only through the
    // checkerboard.
    juce::Image render()
    {
        newRow();
        juce::Image out(juce::Image::RGB, sheetWidth, y + margin, true);
        juce::Graphics g(out);
        g.fillAll(juce::Colour(0xffe9e9ec));
        for (const auto& c : cells)
        {
            if (c.title)
            {
                g.setColour(juce::Colour(0xff30305a));
                g.setFont(juce::Font(22.0f, juce::Font::bold));
                // A title spans the whole sheet width rather than a cell.
                g.drawText(c.caption, c.x, c.y + 4, sheetWidth, 28, juce::Justification::centredLeft);
                continue;
            }
            g.setColour(juce::Colours::black);
            g.setFont(13.0f);
            // The caption box is as wide as the cell, and the final true lets juce shorten long
            // captions with an ellipsis instead of spilling into the next cell.
            g.drawText(c.caption, c.x, c.y, juce::jmax(c.picture.getWidth(), 120), captionHeight - 2,
                       juce::Justification::bottomLeft, true);
            // A checkerboard under the picture shows where it is transparent.
            const juce::Rectangle<int> area(c.x, c.y + captionHeight, c.picture.getWidth(), c.picture.getHeight());
            g.fillCheckerBoard(area.toFloat(), 8.0f, 8.0f, juce::Colour(0xffffffff), juce::Colour(0xffdcdcdc));
            g.drawImageAt(c.picture, area.getX(), area.getY());
            // A faint red frame one pixel outside the picture marks its exact bounds, even where
            // the picture is fully transparent.
            g.setColour(juce::Colour(0x40ff0000));
            g.drawRect(area.expanded(1));
        }
        return out;
    }

private:
    struct Cell
    {
        juce::String caption;
        juce::Image picture;
        int x, y;
        bool title;
    };

    // y advances only if the row holds any cells. This way a section at the very start, or two
    // calls in a row, leave no empty gap.
    void newRow()
    {
        if (rowHeight > 0)
            y += rowHeight + margin;
        x = margin;
        rowHeight = 0;
    }

    // margin spaces the cells and the sheet edges; captionHeight is the strip above each picture.
    static constexpr int margin = 16, captionHeight = 18;
    const int sheetWidth;
    int x = margin, y = margin, rowHeight = 0;
    std::vector<Cell> cells;
};

// Clipped to the component's own bounds at scale 1, children included, so a component and its
// children come out as one picture.
juce::Image snapshot(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

/** A knob strip: a dark disc with a white pointer turning from -135 to +135 degrees. */
juce::Image knobStrip(int frames, int size)
{
    // Frames are stacked top to bottom, each size by size. Frame k turns to -135 + 270 * k /
    // (frames - 1) degrees; with 31 frames, frame 15 points straight up. jmax keeps a one-frame
    // strip from dividing by zero.
    juce::Image strip(juce::Image::ARGB, size, size * frames, true);
    juce::Graphics g(strip);
    for (int k = 0; k < frames; ++k)
    {
        const auto area = juce::Rectangle<float>(0.0f, (float) (k * size), (float) size, (float) size).reduced(3.0f);
        g.setColour(juce::Colour(0xff303036));
        g.fillEllipse(area);
        g.setColour(juce::Colour(0xff9090a0));
        g.drawEllipse(area, 2.0f);
        const float angle = juce::degreesToRadians(-135.0f + 270.0f * (float) k / (float) juce::jmax(1, frames - 1));
        const auto c = area.getCentre();
        g.setColour(juce::Colours::white);
        // Sine for x and minus cosine for y make 0 degrees point up, with positive angles turning
        // clockwise.
        g.drawLine(c.x, c.y, c.x + std::sin(angle) * area.getWidth() * 0.42f,
                   c.y - std::cos(angle) * area.getHeight() * 0.42f, 3.0f);
    }
    return strip;
}

/** A lit scale: k of n segments lit, stacked vertically. */
juce::Image scaleStrip(int frames, int w, int h)
{
    // Each frame has frames - 1 equal segments, and frame k lights the first k. With 11 frames 120
    // wide, the segments are about 10.9 pixels; frame 0 shows all ten dark and frame 10 all ten
    // amber.
    juce::Image strip(juce::Image::ARGB, w, h * frames, true);
    juce::Graphics g(strip);
    for (int k = 0; k < frames; ++k)
        for (int i = 0; i < frames - 1; ++i)
        {
            g.setColour(i < k ? juce::Colour(0xffffb020) : juce::Colour(0xff505058));
            const float segment = (float) w / (float) (frames - 1);
            g.fillRect((float) i * segment + 1.0f, (float) (k * h + 2), segment - 2.0f, (float) h - 4.0f);
        }
    return strip;
}

// A filled disc one pixel inside the edge, plus a small brighter highlight toward its upper left.
juce::Image ledPicture(juce::Colour colour, int size)
{
    juce::Image led(juce::Image::ARGB, size, size, true);
    juce::Graphics g(led);
    g.setColour(colour);
    g.fillEllipse(1.0f, 1.0f, (float) size - 2.0f, (float) size - 2.0f);
    g.setColour(colour.brighter(0.8f));
    g.fillEllipse((float) size * 0.3f, (float) size * 0.25f, (float) size * 0.25f, (float) size * 0.2f);
    return led;
}

/** A needle strip: a cream dial with a needle from -50 to +50 degrees. */
juce::Image needleStrip(int frames, int w, int h)
{
    // The needle pivots at 95% of the frame height and is 80% of the height long. Frame k turns to
    // -50 + 100 * k / (frames - 1) degrees, so with 31 frames frame 0 is at -50, frame 15 at 0 and
    // frame 30 at +50.
    juce::Image strip(juce::Image::ARGB, w, h * frames, true);
    juce::Graphics g(strip);
    for (int k = 0; k < frames; ++k)
    {
        const float top = (float) (k * h);
        g.setColour(juce::Colour(0xfff3e6c4));
        g.fillRect(0.0f, top, (float) w, (float) h);
        g.setColour(juce::Colour(0xff40403a));
        g.drawRect(0.0f, top, (float) w, (float) h, 2.0f);
        const float angle = juce::degreesToRadians(-50.0f + 100.0f * (float) k / (float) (frames - 1));
        const float cx = (float) w * 0.5f, cy = top + (float) h * 0.95f, len = (float) h * 0.8f;
        g.setColour(juce::Colour(0xffb01010));
        g.drawLine(cx, cy, cx + std::sin(angle) * len, cy - std::cos(angle) * len, 2.0f);
    }
    return strip;
}

// A rounded panel with centred white text at half the height. With empty text it is a plain
// coloured panel, which the sliders below use as backgrounds.
juce::Image textPicture(const juce::String& text, juce::Colour fill, int w, int h)
{
    juce::Image picture(juce::Image::ARGB, w, h, true);
    juce::Graphics g(picture);
    g.setColour(fill);
    g.fillRoundedRectangle(0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 4.0f);
    g.setColour(juce::Colours::white);
    g.setFont((float) h * 0.5f);
    g.drawText(text, 0, 0, w, h, juce::Justification::centred);
    return picture;
}

/** Draws a look-and-feel operation into a picture of its own. */
template <typename Paint>
juce::Image drawn(int w, int h, Paint&& paint)
{
    // A transparent ARGB canvas of the given size; paint runs once on it.
    juce::Image picture(juce::Image::ARGB, w, h, true);
    juce::Graphics g(picture);
    paint(g);
    return picture;
}

// Fixed cabinet values, so the positioner pictures and the coordinates in their captions are the
// same on every run.
CabinetListEntry exampleCabinet()
{
    CabinetListEntry c;
    c.name = "Example 4x12";
    c.hauteur = 100;
    c.hauteurCm = 125;
    c.offsetY = 40;
    c.crdMicX = 50;
    c.crdMicY = 25;
    c.crdMicXBack = 50;
    c.crdMicYBack = 25;
    return c;
}

// Each widget is drawn through lf's own drawing methods into a picture of its own size, so every
// state can be shown without a window or real mouse events.
void lookAndFeelSection(Sheet& sheet, CorvaneLookAndFeel& lf)
{
    sheet.section("Look-and-feel (factor 1.0)");

    juce::Component holder;
    holder.setLookAndFeel(&lf);

    // States 0 to 3 are normal, over, down and disabled. Only "over" and "down" reach the drawing
    // call, as its two flags, while "disabled" works through setEnabled.
    for (int state = 0; state < 4; ++state)
    {
        juce::TextButton button("Text button");
        button.setSize(140, 32);
        button.setEnabled(state != 3);
        const char* names[] = { "normal", "over", "down", "disabled" };
        sheet.add(juce::String("button ") + names[state], drawn(140, 32, [&](juce::Graphics& g)
        {
            lf.drawButtonBackground(g, button, button.findColour(juce::TextButton::buttonColourId), state == 1,
                                    state == 2);
            lf.drawButtonText(g, button, state == 1, state == 2);
        }));
    }

    // State 0 is off and drawn highlighted, 1 is on, 2 is off and disabled, and 3 is on with the
    // "Don't Show again" text.
    for (int state = 0; state < 4; ++state)
    {
        juce::ToggleButton toggle(state == 3 ? "Don't Show again" : "Toggle option");
        toggle.setName(toggle.getButtonText());
        toggle.setSize(220, 36);
        toggle.setToggleState(state == 1 || state == 3, juce::dontSendNotification);
        toggle.setEnabled(state != 2);
        const char* names[] = { "toggle off, over", "toggle on", "toggle disabled", "\"Don't Show again\"" };
        sheet.add(names[state], drawn(220, 36, [&](juce::Graphics& g) { lf.drawToggleButton(g, toggle, state == 0, false); }));
    }

    {
        // Only inSetup gets a parent, the component named "Setup Component", so the same box can
        // be compared inside and outside it.
        juce::Component setup("Setup Component");
        juce::ComboBox plain, inSetup, disabled;
        setup.addAndMakeVisible(inSetup);
        for (auto* box : { &plain, &inSetup, &disabled })
        {
            box->setLookAndFeel(&lf);
            box->setSize(220, 30);
            box->addItem("Studio A", 1);
            box->setSelectedId(1, juce::dontSendNotification);
        }
        disabled.setEnabled(false);
        sheet.add("combo box", snapshot(plain));
        sheet.add("combo box in \"Setup Component\"", snapshot(inSetup));
        sheet.add("combo box disabled", snapshot(disabled));
        // Each box is detached from lf before it goes out of scope, as with every widget given lf
        // in this file.
        for (auto* box : { &plain, &inSetup, &disabled })
            box->setLookAndFeel(nullptr);
    }

    {
        juce::Label label({}, "Label text");
        label.setLookAndFeel(&lf);
        label.setSize(160, 30);
        label.setColour(juce::Label::outlineColourId, juce::Colours::grey);
        sheet.add("label", snapshot(label));
        label.setLookAndFeel(nullptr);

        juce::TextEditor editor;
        editor.setLookAndFeel(&lf);
        editor.setSize(160, 30);
        editor.setText("Text editor");
        sheet.add("text editor", snapshot(editor));
        editor.setLookAndFeel(nullptr);
    }

    for (int state = 0; state < 3; ++state)
    {
        // State 0 is an enabled 80-pixel knob, 1 the same knob disabled, and 2 an enabled 26-pixel
        // knob. All are drawn at position 0.65 between -2.4 and 2.4 radians.
        juce::Slider knob(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setSize(state == 2 ? 26 : 80, state == 2 ? 26 : 80);
        knob.setEnabled(state != 1);
        const char* names[] = { "rotary 80 px", "rotary disabled", "rotary small" };
        sheet.add(names[state], drawn(knob.getWidth(), knob.getHeight(), [&](juce::Graphics& g)
        {
            lf.drawRotarySlider(g, 0, 0, knob.getWidth(), knob.getHeight(), 0.65f, -2.4f, 2.4f, knob);
        }));
    }

    {
        juce::ScrollBar vertical(true), horizontal(false);
        vertical.setColour(juce::ScrollBar::thumbColourId, juce::Colour(38, 38, 38));
        horizontal.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff8080a0));
        sheet.add("scroll bar vertical", drawn(18, 160, [&](juce::Graphics& g)
        {
            // The vertical bar is 160 long, with a 60-pixel thumb starting 40 pixels down.
            lf.drawScrollbar(g, vertical, 0, 0, 18, 160, true, 40, 60, false, false);
        }));
        sheet.add("scroll bar horizontal", drawn(200, 18, [&](juce::Graphics& g)
        {
            lf.drawScrollbar(g, horizontal, 0, 0, 200, 18, false, 50, 70, false, false);
        }));
        sheet.add("scroll arrows up / down pressed", drawn(40, 18, [&](juce::Graphics& g)
        {
            // Direction 0 is the up arrow, unpressed. After setOrigin moves 22 pixels right,
            // direction 2, the down arrow, is drawn pressed.
            lf.drawScrollbarButton(g, vertical, 18, 18, 0, true, false, false);
            g.setOrigin(22, 0);
            lf.drawScrollbarButton(g, vertical, 18, 18, 2, true, false, true);
        }));
    }

    {
        // The bounds are computed first so the picture is exactly the tooltip's size. The
        // background colour is set on lf itself, so it stays for the rest of the program.
        const auto r = lf.getTooltipBounds("Microphone distance from the cabinet", { 10, 10 }, { 0, 0, 800, 600 });
        lf.setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xfff5f5f5));
        sheet.add("tooltip", drawn(r.getWidth(), r.getHeight(), [&](juce::Graphics& g)
        {
            lf.drawTooltip(g, "Microphone distance from the cabinet", r.getWidth(), r.getHeight());
        }));
    }

    {
        juce::DrawableImage icon;
        icon.setImage(ledPicture(juce::Colour(0xff2080ff), 16));
        // One menu item's flags, passed straight to drawPopupMenuItem. Every row reads "Save
        // preset"; caption only names the case.
        struct Item
        {
            const char* caption;
            bool separator, active, highlighted, ticked, subMenu;
            const char* shortcut;
            bool withIcon;
        };
        const Item items[] = {
            { "menu item", false, true, false, false, false, "", false },
            { "highlighted, shortcut", false, true, true, false, false, "Ctrl+S", false },
            { "ticked, sub-menu", false, true, false, true, true, "", false },
            { "icon", false, true, false, false, false, "", true },
            { "inactive", false, false, false, false, false, "", false },
            { "separator", true, true, false, false, false, "", false },
        };
        for (const auto& item : items)
            sheet.add(item.caption, drawn(220, 24, [&](juce::Graphics& g)
            {
                // The menu background is filled first so each item shows on the colour it would
                // have inside a menu.
                g.fillAll(lf.findColour(juce::PopupMenu::backgroundColourId));
                lf.drawPopupMenuItem(g, { 0, 0, 220, 24 }, item.separator, item.active, item.highlighted, item.ticked,
                                     item.subMenu, "Save preset", item.shortcut, item.withIcon ? &icon : nullptr,
                                     nullptr);
            }));
    }

    // holder is detached from lf before it goes out of scope.
    holder.setLookAndFeel(nullptr);
}

void sliderSection(Sheet& sheet)
{
    sheet.section("Value slider, picture sliders, meters");

    {
        // One slider gives both pictures: the value is set once, then the value box is shown held
        // and then hidden.
        CorvaneSlider slider("Pan", 12);
        slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange(-50.0, 50.0, 1.0);
        slider.setTextValueSuffix("%");
        slider.setDisplayMode(CorvaneSlider::pan);
        ResizableEditor layout;
        layout.setScaledBoundsForSlider(&slider, 0, 0, 90, 110, 70, 22, 86, 16);
        slider.setValue(-12.0, juce::dontSendNotification);
        slider.setValueBoxHeld(true);
        sheet.add("value slider, box held: pan -12", snapshot(slider));
        slider.setValueBoxHeld(false);
        sheet.add("value slider, box hidden", snapshot(slider));
    }

    // Each pass installs a widget environment at gui scale 1 and then 0.5 for its scope. At 0.5
    // the 140-pixel slider is sized 70 by 70, which shows how the knob and overlay strips follow
    // the scale.
    for (float scale : { 1.0f, 0.5f })
    {
        FixedWidgetEnvironment env;
        env.guiScale = scale;
        ScopedWidgetEnvironment scoped(env);
        for (double value : { 0.0, 15.0, 30.0 })
        {
            BackgroundSlider slider("Gain");
            slider.setBackgroundImage(textPicture("", juce::Colour(0xff202028), 140, 140));
            slider.setOverlayStrip(scaleStrip(11, 120, 14), 11, true, false);
            slider.setOverlayPosition(10, 116);
            slider.setKnobStrip(knobStrip(31, 100), 31, true);
            slider.setKnobPosition(20, 10);
            slider.setSize(juce::roundToInt(140 * scale), juce::roundToInt(140 * scale));
            slider.setValue(value, juce::dontSendNotification);
            sheet.add("BackgroundSlider " + juce::String(value, 0) + " @" + juce::String(scale), snapshot(slider));
        }
    }

    {
        FixedWidgetEnvironment env;
        ScopedWidgetEnvironment scoped(env);
        // Three copies of the scale strip at half alpha stand in for the glow pictures.
        juce::Image glows[3] = { scaleStrip(6, 120, 20), scaleStrip(6, 120, 20), scaleStrip(6, 120, 20) };
        for (auto& glow : glows)
            glow.multiplyAllAlphas(0.5f);
        for (double value : { 0.0, 5.0, 10.0 })
        {
            PowerAmpSlider slider("Power");
            slider.setBackgroundImage(textPicture("", juce::Colour(0xff3a2a20), 160, 150), 0, 0);
            slider.setKnobStrip(knobStrip(11, 80), 11, 40, 10);
            slider.setOnImage(ledPicture(juce::Colours::red, 16), 136, 8);
            slider.setGlowImages(3, glows, 6, 20, 96);
            slider.setFrontStrip(scaleStrip(6, 120, 20), 6, 20, 120);
            slider.setSize(160, 150);
            slider.setValue(value, juce::dontSendNotification);
            // The glow is set after the value, just before the snapshot is taken.
            slider.setGlowLevel(0.8f);
            sheet.add("PowerAmpSlider " + juce::String(value, 0) + ", glow 0.8", snapshot(slider));
        }
    }

    const float gains[] = { 1.0f, 0.5f, 0.1f, 0.01f };
    for (int type = 0; type < 3; ++type)
        for (float gain : gains)
        {
            // Type 1 gets five LEDs and the others nine. LED 0 is red, 1 and 2 orange, and the
            // rest green.
            const int count = type == 1 ? 5 : 9;
            CorvaneVUMeter meter(type, count);
            for (int i = 0; i < count; ++i)
                meter.setLedImage(i, ledPicture(i == 0 ? juce::Colours::red : i < 3 ? juce::Colours::orange
                                                                                     : juce::Colours::limegreen,
                                                14));
            meter.setLedLayout(16, type == 2 ? 2 : 0);
            ResizableEditor layout;
            // Type 2 is laid out as a row, count * 16 wide and 14 high; the others as a column, so
            // a nine-LED column is 14 by 144.
            layout.setScaledBoundsForVUMeter(&meter, 0, 0, type == 2 ? count * 16 : 14, type == 2 ? 14 : count * 16);
            meter.setLevel(gain);
            sheet.add("VU type " + juce::String(type) + " gain " + juce::String(gain), snapshot(meter));
        }

    {
        FixedWidgetEnvironment env;
        ScopedWidgetEnvironment scoped(env);
        for (float level : { 0.0f, 0.5f, 1.0f })
        {
            CorvaneRotaryVuMeter meter("Needle");
            meter.setNeedleStrip(needleStrip(31, 180, 100), 31);
            meter.setClipLedImage(ledPicture(juce::Colours::red, 14));
            meter.setResponse(0.0f, 1.0f, 2, 1);
            meter.setSize(180, 100);
            // The clip LED is on only for the full-scale level 1.0.
            meter.clipOn = level == 1.0f;
            meter.setLevel(level);
            sheet.add("rotary meter " + juce::String(level) + (meter.clipOn ? ", clip" : ""), snapshot(meter));
        }
    }
}

void buttonSection(Sheet& sheet)
{
    sheet.section("Picture buttons and animations");

    {
        // Each of the three states gets three pictures from the same text: the base colour, a
        // brighter one and a darker one.
        CorvaneImagesButton selector;
        const juce::Colour colours[] = { juce::Colour(0xff2b6cb0), juce::Colour(0xff2f855a), juce::Colour(0xffb7791f) };
        selector.setNumStates(3);
        for (int s = 0; s < 3; ++s)
            selector.setStateImages(s, textPicture("Pos " + juce::String(s + 1), colours[s], 90, 30),
                                    textPicture("Pos " + juce::String(s + 1), colours[s].brighter(), 90, 30),
                                    textPicture("Pos " + juce::String(s + 1), colours[s].darker(), 90, 30));
        ResizableEditor layout;
        for (int s = 0; s < 3; ++s)
        {
            selector.setValue(s, juce::dontSendNotification);
            // The bounds are set again after each value change, before that value's snapshot.
            layout.setScaledBoundsForImagesButton(&selector, 0, 0);
            sheet.add("CorvaneImagesButton value " + juce::String(s), snapshot(selector));
        }
    }

    {
        CorvaneDrawableButton button("Switch");
        button.setImagePair(textPicture("OFF", juce::Colour(0xff555555), 70, 30),
                            textPicture("ON", juce::Colour(0xffc53030), 70, 30));
        ResizableEditor layout;
        layout.setScaledBoundsForDrawableButton(&button, 0, 0, 1.0f);
        sheet.add("CorvaneDrawableButton off", snapshot(button));
        button.setValue(1.0, juce::dontSendNotification);
        sheet.add("CorvaneDrawableButton on", snapshot(button));
    }

    {
        // The button reads progress through its pointer. Each new value must be followed by
        // updateFrame before the snapshot shows it.
        double progress = 0.0;
        CorvaneAnimButton download("Download", &progress, false);
        auto strip = loadResourceImage("download_button_frames_png");
        if (! strip.isValid())
            strip = scaleStrip(31, 103, 95);
        download.setFilmStrip(strip, 31);
        download.setScale(1.0f);
        ResizableEditor layout;
        layout.setScaledBoundsForAnimButton(&download, 0, 0, 1.0f);
        for (double p : { 0.0, 0.5, 1.0 })
        {
            progress = p;
            download.updateFrame();
            sheet.add("Download " + juce::String(p), snapshot(download));
        }
    }

    {
        CorvaneAnimImage wait("Wait", false);
        auto strip = loadResourceImage("loading_circlelist6_png");
        if (! strip.isValid())
            strip = knobStrip(31, 64);
        wait.setFilmStrip(strip, 31);
        wait.setSize(64, 64);
        // A snapshot is taken at frames 0, 10, 20 and 30, each before advancing.
        for (int frame = 0; frame < 31; ++frame)
        {
            if (frame % 10 == 0)
                sheet.add("wait frame " + juce::String(frame), snapshot(wait));
            wait.advanceFrame();
        }
    }

    {
        juce::Component panel;
        panel.setSize(160, 60);
        juce::Label label({}, "Panel switched off");
        label.setBounds(panel.getLocalBounds());
        label.setColour(juce::Label::backgroundColourId, juce::Colour(0xff2c5282));
        label.setColour(juce::Label::textColourId, juce::Colours::white);
        panel.addAndMakeVisible(label);
        // The cover is added after the label, so it lies over it and greys it by half.
        CorvaneHideComponent cover(juce::Colour(0xff808080), 0.5f);
        cover.setBounds(panel.getLocalBounds());
        panel.addAndMakeVisible(cover);
        sheet.add("CorvaneHideComponent 0.5", snapshot(panel));
    }

    {
        CorvaneTextLabel text("Info description label");
        text.setSize(220, 90);
        text.setColour(juce::TextEditor::textColourId, juce::Colours::black);
        text.setText("A closed-back cabinet with four twelve-inch speakers, recorded in a dry studio room. "
                     "The low end is tight and the mids are forward. Long text scrolls with a dark thumb.");
        sheet.add("CorvaneTextLabel", snapshot(text));
    }
}

void positionerSection(Sheet& sheet)
{
    sheet.section("Microphone positioner (worked example: centre 50, distance 50)");

    struct Case
    {
        const char* caption;
        float scale;
        int mic, back;
        int center, distance;
        int deviceType;
    };
    // Each case sets the view, microphone, centre, distance, device type and layout factor in one
    // place.
    const Case cases[] = {
        { "front, dynamic, factor 1", 1.0f, 1, 0, 50, 50, 3 },
        { "back, condenser, factor 1", 1.0f, 0, 1, 20, 80, 6 },
        { "front, ribbon, factor 0.5", 0.5f, 2, 0, 100, 0, 3 },
    };
    for (const auto& c : cases)
    {
        FixedWidgetEnvironment env;
        env.deviceType = deviceTypeFromNumber(c.deviceType);
        ScopedWidgetEnvironment scoped(env);
        MicPositioner pad(1);
        pad.setCabinet(exampleCabinet());
        pad.setMicrophone(c.mic);
        pad.setBackView(c.back);
        pad.setCenter(c.center);
        pad.setDistance(c.distance);
        ResizableEditor layout;
        layout.scale = c.scale;
        layout.setScaledBoundsForMicPositioner(&pad, 0, 0, 524, 405);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(300); // let the room fade finish

        // Lines are drawn over the snapshot: the floor trapezoid in cyan, the stand bounds in
        // magenta, the grab square in yellow and a 6-pixel red dot at the mic point.
        auto picture = snapshot(pad);
        juce::Graphics g(picture);
        const auto& floor = pad.getFloor();
        juce::Path trapezoid;
        trapezoid.startNewSubPath((float) floor.topLeftX, (float) floor.topY);
        trapezoid.lineTo((float) floor.rightX, (float) floor.topY);
        trapezoid.lineTo((float) floor.rightX, (float) floor.bottomY);
        trapezoid.lineTo((float) floor.bottomLeftX, (float) floor.bottomY);
        trapezoid.closeSubPath();
        g.setColour(juce::Colours::cyan);
        g.strokePath(trapezoid, juce::PathStrokeType(1.0f));
        g.setColour(juce::Colours::magenta);
        g.drawRect(pad.getStandBounds());
        const auto grab = pad.getGrabCentre();
        const int r = pad.getGrabHalfSide();
        g.setColour(juce::Colours::yellow);
        // A side of 2r + 1 centres the square on the grab pixel; with r = 5 it spans grab - 5 to
        // grab + 5, 11 pixels.
        g.drawRect(grab.x - r, grab.y - r, 2 * r + 1, 2 * r + 1);
        g.setColour(juce::Colours::red);
        g.fillEllipse((float) pad.getMicPoint().x - 3.0f, (float) pad.getMicPoint().y - 3.0f, 6.0f, 6.0f);
        sheet.add(juce::String(c.caption) + "  mic " + pad.getMicPoint().toString() + " stand "
                      + pad.getStandBounds().toString(),
                  picture);
    }
}

void dialogSection(Sheet& sheet)
{
    sheet.section("Alert, rename and replace dialogs; idle page");

    for (float scale : { 1.0f, 0.5f })
    {
        FixedWidgetEnvironment env;
        env.guiScale = scale;
        ScopedWidgetEnvironment scoped(env);
        for (int mode = 0; mode < 3; ++mode)
        {
            // At scale 0.5 only mode 1 is shown.
            if (scale < 1.0f && mode != 1)
                continue;
            CorvaneAlertWindow alert("Reset preset", "Do you want to reset this preset?", mode);
            sheet.add("alert mode " + juce::String(mode) + " @" + juce::String(scale), snapshot(alert));
        }
    }

    {
        juce::String newName;
        RenameDialogComponent rename("Cab!Sound 1", &newName, { "Cab Sound 1" }, 58, false);
        sheet.add("rename, two buttons", snapshot(rename));
        RenameDialogComponent renameAll("Short", &newName, { "Short" }, 12, true);
        // setText with false sends no change message, so the editor's handler is called by hand to
        // bring the dialog up to date with the empty name.
        renameAll.getNameEditor().setText({}, false);
        renameAll.textEditorTextChanged(renameAll.getNameEditor());
        sheet.add("rename, four buttons, empty name", snapshot(renameAll));
    }

    {
        // A fresh temporary folder holds an existing "Crunch.top" for the replace dialog to find.
        // The folder is deleted once both snapshots are taken.
        auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("sheet", "");
        folder.createDirectory();
        auto existing = folder.getChildFile("Crunch.top");
        existing.replaceWithText("x");
        juce::String newName;
        ReplaceDialogComponent replace(existing.getFullPathName(), &newName);
        // Messages queued by the dialog's construction get 50 ms to run before the snapshot.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        sheet.add("replace, opened", snapshot(replace));
        // sendNotification makes the button's listeners react, so the second snapshot shows the
        // dialog in rename mode.
        replace.getRenameButton().setToggleState(true, juce::sendNotification);
        sheet.add("replace, rename it", snapshot(replace));
        folder.deleteRecursively();
    }

    {
        IdleComponent idle("Idle");
        idle.setText("Waiting for connection...");
        sheet.add("IdleComponent 750 x 423", snapshot(idle));
    }
}

/** A pointer and clock that the sheet moves itself; the program always has the focus. */
struct SheetPopupEnvironment : public PopupMenuEnvironment
{
    // The clock starts at a fixed value and moves only when the sheet advances it. The pointer
    // starts far off screen, so no item is under it until it is moved.
    juce::uint32 now = 1000000;
    juce::Point<int> mouse { -5000, -5000 };

    juce::uint32 getMillisecondCounter() const override { return now; }
    juce::Point<int> getMousePosition() const override { return mouse; }
    bool isMouseButtonDown() const override { return false; }
    bool isForegroundProcess() const override { return true; }
    bool hasFocusedComponent() const override { return true; }
    bool isAnyWindowFocused() const override { return true; }

    /** Rests the pointer on an item until its sub-menu opens. */
    CorvPopupMenu::Window* openSubMenu(CorvPopupMenu::Window& window, const juce::String& text)
    {
        for (int i = 0; i < window.getNumItemComponents(); ++i)
            if (window.getItemComponent(i)->item.text == text)
            {
                mouse = window.getItemComponent(i)->getScreenBounds().getCentre();
                window.mouseMove(mouseAt(window));
                now += 120;
                window.mouseMove(mouseAt(window));
                return window.getSubMenuWindow();
            }
        return nullptr;
    }

    // Leaves the pointer over the matching item, so it draws highlighted. Unlike openSubMenu, it
    // does not stop at the first match.
    void hover(CorvPopupMenu::Window& window, const juce::String& text)
    {
        for (int i = 0; i < window.getNumItemComponents(); ++i)
            if (window.getItemComponent(i)->item.text == text)
            {
                mouse = window.getItemComponent(i)->getScreenBounds().getCentre();
                window.mouseMove(mouseAt(window));
            }
    }

    juce::MouseEvent mouseAt(juce::Component& c) const
    {
        // The stored pointer is in screen coordinates; the event needs it in the component's own.
        const auto p = c.getLocalPoint(nullptr, mouse).toFloat();
        const auto t = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &c, &c, t, p, t, 0, false);
    }
};

/** Components and windows at their screen positions, drawn into one picture. */
juce::Image composeOnScreen(std::initializer_list<juce::Component*> parts)
{
    // The union of the screen bounds of all non-null parts. Null parts are skipped, so a sub-menu
    // that never opened adds nothing.
    juce::Rectangle<int> area;
    for (auto* c : parts)
        if (c != nullptr)
            area = area.isEmpty() ? c->getScreenBounds() : area.getUnion(c->getScreenBounds());
    // The 4 extra pixels leave room for the shadow drawn 3 pixels down and right of each menu
    // window.
    juce::Image picture(juce::Image::ARGB, area.getWidth() + 4, area.getHeight() + 4, true);
    juce::Graphics g(picture);
    for (auto* c : parts)
        if (c != nullptr)
        {
            const auto at = c->getScreenPosition() - area.getPosition();
            // Only popup menu windows get the translucent drop shadow, drawn before the window so
            // it lies beneath it.
            if (dynamic_cast<CorvPopupMenu::Window*>(c) != nullptr)
            {
                g.setColour(juce::Colour(0x30000000));
                g.fillRect(c->getLocalBounds().translated(at.x + 3, at.y + 3));
            }
            g.setOpacity(1.0f);
            g.drawImageAt(snapshot(*c), at.x, at.y);
        }
    return picture;
}

void touch(const juce::File& file)
{
    // The parent is created first so names with subfolders, such as "Rock/Arena/Wall.top", can be
    // written.
    file.getParentDirectory().createDirectory();
    file.replaceWithText("x");
}

void menuSection(Sheet& sheet)
{
    sheet.section("File menu, combo boxes, list boxes, save-preset panel");

    auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("sheetmenu", "");
    // The mix of extensions, letter case and nested folders is what the Computer sub-menu is built
    // from; "Rock" and "Rock/Arena" become nested folders.
    for (auto name : { "Clean Amp.top", "Crunch Lead.top", "Old Rig.pvm", "IGNORED.TOP", "Rock/Stack 4x12.top",
                       "Rock/Stack 2x12.preset", "Rock/Arena/Wall.top", "Jazz/Warm.top" })
        touch(folder.getChildFile(name));

    SheetPopupEnvironment env;
    // Installs env for this scope, so the popup menus read the sheet's clock and pointer instead
    // of the real ones.
    ScopedPopupMenuEnvironment scopedEnv(env);

    PresetPopupParam param;
    juce::Component holder;
    // The holder is placed at a screen position, so the popups and their compose have real
    // coordinates to work from.
    holder.setBounds(200, 150, 260, 30);
    SubMenuComboBox box("Preset Combo Box");
    box.setBounds(0, 4, 240, 22);
    box.addItem("Crunch Lead", 1);
    box.setSelectedId(1, juce::dontSendNotification);
    holder.addAndMakeVisible(box);

    CorvPopupMenu computer;
    computer.createFileLists();
    computer.popupParam = &param;
    computer.ownerComboBox = &box;
    // The menu is filled from the temporary folder, with "Rock/Stack 4x12.top" passed as the
    // current file.
    computer.fillFromFolder(folder, folder.getChildFile("Rock/Stack 4x12.top"), true, {}, "Select directory...",
                            5000);
    CorvPopupMenu unit;
    unit.addItem(101, "01 CLEAN");
    unit.addItem(102, "02 LEAD", true, true);
    unit.addItem(103, "03 SOLO");
    CorvPopupMenu top;
    top.addItem(7, "Reset preset");
    top.addSeparator();
    top.addSubMenu("Unit", unit);
    top.addSubMenu("Computer", computer);
    box.setMenu(top);

    box.showPopup();
    CorvPopupMenu::Window* first = nullptr;
    // The window with no owner is the top-level menu; the sub-menus opened below are owned by it.
    for (auto* w : CorvPopupMenu::Window::getOpenWindows())
        if (w->getOwnerWindow() == nullptr)
            first = w;
    if (first != nullptr)
    {
        auto* computerWindow = env.openSubMenu(*first, "Computer");
        auto* rockWindow = computerWindow != nullptr ? env.openSubMenu(*computerWindow, "Rock") : nullptr;
        if (rockWindow != nullptr)
            env.hover(*rockWindow, "Stack 2x12");
        sheet.add("SubMenuComboBox: Computer > Rock open (folder filled on opening)",
                  composeOnScreen({ &holder, first, computerWindow, rockWindow }));
        // The menu is dismissed and its messages run before the folder it lists is deleted.
        first->dismissMenu(nullptr);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    folder.deleteRecursively();

    {
        CorvaneComboBox plain("Room", false, nullptr, false);
        plain.addItemList({ "Studio A", "Hall", "Church" }, 1);
        plain.setSelectedId(2, juce::dontSendNotification);
        plain.setSize(180, 24);
        sheet.add("CorvaneComboBox", snapshot(plain));
    }
}

void listSection(Sheet& sheet)
{
    // The page is a drag-and-drop container, so the lists inside it find one when a drag starts.
    struct Page : public juce::Component, public juce::DragAndDropContainer
    {
    };

    Page page;
    page.setSize(1000, 420);
    CorvaneListBox files(false, false, false, false, -1);
    files.setMultipleSelectionEnabled(true);
    files.showInfoButtons = true;
    CorvaneListBox slots(true, true, true, false, -1);
    slots.setCapacity(32);
    page.addAndMakeVisible(files);
    page.addAndMakeVisible(slots);
    files.setBounds(0, 0, 440, 300);
    slots.setBounds(480, 0, 440, 300);

    const char* names[] = { "British Stack 4x12", "Open Back 1x12", "Vintage 2x12", "Bass 8x10", "Studio Room IR",
                            "Tweed 1x10", "Boutique 2x12", "Modern 4x12 V30" };
    for (int i = 0; i < 8; ++i)
    {
        FileEntry e;
        e.name = names[i];
        e.type = i % 2 == 0 ? "Guitar" : "Bass";
        e.speakerConfig = juce::String(48 + i) + " kB";
        // Only row 5 is marked as on the unit.
        e.onUnit = i == 5 ? 1 : 0;
        files.items.add(e);
    }
    // 32 slots: the first 20 hold cabinets and the last 12 are empty, kind 2. usedCount says the
    // same.
    for (int i = 0; i < 32; ++i)
    {
        FileEntry e;
        e.name = i < 20 ? "Cabinet " + juce::String(i + 1) : juce::String("(empty)");
        e.kind = i < 20 ? 0 : 2;
        e.type = i < 20 ? "Guitar" : "";
        e.speakerConfig = i < 20 ? "User" : "";
        slots.items.add(e);
    }
    slots.usedCount = 20;
    files.updateContent();
    slots.updateContent();
    // Rows 1 to 3 are selected, which matches the three items "1 2 3" in the drag description
    // below.
    files.selectRangeOfRows(1, 3);

    // Scrolls the slot list so the row is visible (to the top for rows under 16, else to the end).
    // It builds a point 120 pixels in, near the row's top or at its middle, sends enter and then
    // move, and returns that point in slot-list coordinates.
    const auto dragTo = [&](int row, bool nearTop)
    {
        slots.scrollToEnsureRowIsOnscreen(row < 16 ? 0 : 31);
        const auto r = slots.getRowPosition(row, true);
        const juce::Point<int> at(120, r.getY() + (nearTop ? 2 : r.getHeight() / 2));
        const juce::DragAndDropTarget::SourceDetails details("1 2 3", &files, at);
        slots.itemDragEnter(details);
        slots.itemDragMove(details);
        return at;
    };

    // The dragged rows follow the pointer as the framework's drag image does.
    const auto withDragImage = [&](juce::Point<int> at)
    {
        auto picture = composeOnScreen({ &files, &slots });
        int x = 0, y = 0;
        const auto rows = files.createSnapshotOfRows(files.getSelectedRows(), x, y);
        juce::Graphics g(picture);
        g.setOpacity(0.45f);
        // The middle dragged row sits under the pointer, as where it was grabbed.
        const auto pointer = slots.getPosition() + at;
        // Dividing by the snapshot's scale draws the rows at list size.
        const float shrink = 1.0f / (float) rows.getScale();
        // Shifting up one and a half rows puts the middle of the three dragged rows under the
        // pointer, 40 pixels to its left.
        g.drawImageTransformed(rows.getImage(), juce::AffineTransform::scale(shrink).translated(
                                                    (float) pointer.x - 40.0f,
                                                    (float) (pointer.y - files.getRowHeight() * 3 / 2)));
        g.setOpacity(1.0f);
        g.setColour(juce::Colours::black);
        juce::Path arrow;
        // The arrow runs from 14 pixels down and right to its tip at the pointer.
        arrow.addArrow({ (float) pointer.x + 14.0f, (float) pointer.y + 14.0f, (float) pointer.x, (float) pointer.y },
                       2.0f, 9.0f, 9.0f);
        g.fillPath(arrow);
        return picture;
    };

    auto at = dragTo(5, true);
    sheet.add("CorvaneListBox mid-drag: 3 files inserted before slot 6 (fits)", withDragImage(at));
    // Ends the drag before the next one, so the first drag's state does not carry over.
    slots.itemDragExit({ "", &files, {} });

    at = dragTo(30, false);
    sheet.add("mid-drag: 3 files over slot 31 of 32 replace past the end (red)", withDragImage(at));
    slots.itemDragExit({ "", &files, {} });

    {
        CorvaneListBox presets(true, true, false, true, 128);
        presets.setBounds(0, 0, 440, 160);
        FileEntry hint;
        hint.name = "Drop presets here";
        hint.kind = FileEntry::placeholderKind;
        presets.items.add(hint);
        for (int i = 0; i < 5; ++i)
        {
            FileEntry e;
            e.name = "PRESET " + juce::String(i + 1);
            e.kind = FileEntry::presetKind;
            // The five presets get modes 0, 1, -1, 1 and 0.
            e.presetMode = i % 3 == 2 ? -1 : i % 2;
            presets.items.add(e);
        }
        presets.updateContent();
        // Row 2 is "PRESET 2", because the placeholder holds row 0.
        presets.selectRow(2);
        sheet.add("preset list: placeholder, modes, selection", snapshot(presets));
    }

    {
        juce::Component bubblePage;
        bubblePage.setSize(900, 300);
        CorvaneListBox withInfo(false, false, false, false, -1);
        withInfo.showInfoButtons = true;
        withInfo.setBounds(0, 20, 440, 260);
        bubblePage.addAndMakeVisible(withInfo);
        for (int i = 0; i < 8; ++i)
        {
            FileEntry e;
            e.name = names[i];
            e.type = "Guitar";
            e.speakerConfig = "4x12";
            // Row 1 has an empty description, so its bubble can be compared with the others.
            e.description = i == 1 ? "" : "A closed-back cabinet with four twelve-inch speakers, recorded close "
                                          "with a dynamic microphone.";
            e.image = loadResourceImage("cabimgdefault_png");
            withInfo.items.add(e);
        }
        withInfo.updateContent();
        if (auto* row = withInfo.getComponentForRowNumber(4))
            if (auto* button = row->getChildComponent(0))
            {
                // The list receives an enter event whose source is row 4's first child, as if the
                // pointer had come over it.
                withInfo.mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f,
                                                     0.0f, 0.0f, 0.0f, 0.0f, button, button,
                                                     juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(),
                                                     0, false));
                if (withInfo.infoBubble != nullptr)
                {
                    // The bubble exists only after the enter event, so its colours can be set only
                    // then.
                    withInfo.infoBubble->setColour(juce::BubbleComponent::backgroundColourId, juce::Colour(0xf0303036));
                    withInfo.infoBubble->setColour(juce::BubbleComponent::outlineColourId, juce::Colour(0xff101014));
                }
            }
        sheet.add("info button hovered: bubble (page colours)", snapshot(bubblePage));
    }
}

void savePresetSection(Sheet& sheet)
{
    // A service whose answers are fixed: 128 unit preset names, 4 for any parameter, and save
    // calls that do nothing. Only onUnit changes between cases.
    struct Service : public PresetSaveService
    {
        bool onUnit = true;
        bool isCurrentPresetOnUnit() const override { return onUnit; }
        juce::File getCurrentPresetFile() const override { return juce::File("/presets/Warm Crunch.top"); }
        juce::StringArray getUnitPresetNames() const override
        {
            juce::StringArray names;
            for (int i = 0; i < 128; ++i)
                names.add("PRESET " + juce::String(i + 1));
            return names;
        }
        int getParameterValue(int) const override { return 4; }
        void setPresetListChanged() override {}
        void savePresetToUnit(int, const juce::String&) override {}
        void savePresetToFile(const juce::String&) override {}
    };

    struct Case
    {
        const char* caption;
        int deviceType;
        float scale;
        bool onUnit;
    };
    // The cases vary location, device type and factor, including the two-channel device at factor
    // 1.
    const Case cases[] = {
        { "SavePresetComp, unit, factor 1", 3, 1.0f, true },
        { "computer, factor 1", 3, 1.0f, false },
        { "unit, factor 0.75", 3, 0.75f, true },
        { "unit, factor 0.5", 4, 0.5f, true },
        { "two-channel, factor 1", 6, 1.0f, true },
    };
    for (const auto& c : cases)
    {
        FixedWidgetEnvironment env;
        env.deviceType = deviceTypeFromNumber(c.deviceType);
        env.guiScale = c.scale;
        ScopedWidgetEnvironment scoped(env);
        Service service;
        service.onUnit = c.onUnit;
        SavePresetComp panel(service);
        ResizableEditor layout;
        layout.scale = c.scale;
        // Laid out at 180 by 222 before scaling by the case's factor.
        layout.setScaledBounds(&panel, 0, 0, 180, 222);
        sheet.add(c.caption, snapshot(panel));
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Sets up juce's GUI for the life of main; components and snapshots need it.
    juce::ScopedJuceInitialiser_GUI gui;
    auto& lf = CorvaneLookAndFeel::getInstance();
    // Factor 1, as the look-and-feel section's title states.
    lf.scale = 1.0f;
    // Widgets with no look-and-feel of their own draw with lf.
    juce::LookAndFeel::setDefaultLookAndFeel(&lf);

    Sheet sheet(2200);
    lookAndFeelSection(sheet, lf);
    sliderSection(sheet);
    buttonSection(sheet);
    positionerSection(sheet);
    dialogSection(sheet);
    menuSection(sheet);
    listSection(sheet);
    savePresetSection(sheet);

    // The first argument, if given, is taken relative to the working folder; otherwise the build's
    // ZAVORI_CONTACT_SHEET path is used.
    const juce::File out(argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile(argv[1])
                                  : juce::File(ZAVORI_CONTACT_SHEET));
    // An existing file is deleted first, because juce's FileOutputStream writes at the end of a
    // file that already exists.
    out.deleteFile();
    juce::FileOutputStream stream(out);
    // The sheet is rendered only if the stream opened.
    const bool written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream(sheet.render(), stream);
    // The default look-and-feel is cleared before main returns.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    if (! written)
    {
        std::cerr << "could not write " << out.getFullPathName() << "\n";
        return 1;
    }
    std::cout << out.getFullPathName() << "\n";
    return 0;
}
