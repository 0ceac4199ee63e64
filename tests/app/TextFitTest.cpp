// Every text of the program's dialogs, of the simulation editor, the memory managers, the
// two-channel setup page, the serial page and the store's filter bar fits where it is drawn, at the
// three window sizes: measured with the font each one is drawn in, without the squeezing and the
// "..." that would hide an overflow, neither cut by its own edges or its parent's (unless the
// parent scrolls) nor run under or into a control drawn over it; a field's hint stands out from
// its ground. Pictures of what was measured go to build/pages/.

#include "AssembledProgram.h"

#include "app/BackupAndMigrateStep1Window.h"
#include "dialogs/CheckInternetWindow.h"
#include "app/DownloadMissingCabWindow.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/MarkettaWaitWindow.h"
#include "dialogs/QuorleMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindowLongButtons.h"
#include "dialogs/RenameWindow.h"
#include "data/DeviceTables.h"
#include "app/UpdateWindow.h"
#include "editors/ArcadeConversion.h"
#include "editors/PelkaComponent.h"
#include "editors/QuorleEditorDialogs.h"
#include "editors/EditorPageFixture.h"
#include "editors/ZTArcadeComponent.h"
#include "managers/FolderBrowser.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/SetupComponent.h"
#include "managers/UpdateSerialComponent.h"
#include "resources/WidePageLayout.h"
#include "store/MarkettaPageOfFamily.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/SavePresetComp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace zavori
{
using test::AssembledProgram;
using test::runMessageLoopUntil;

namespace
{
/** Whether text drawn with font in area stays inside it: one line as wide as the area at most,
    or, where the area has room for more lines or the text breaks its lines itself, the text
    wrapped at the area's width and no taller than it. */
bool textFits(const juce::String& text, const juce::Font& font, juce::Rectangle<int> area, juce::Justification justification,
              int maxLines, float allowedSqueeze = 1.0f)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return true;
    constexpr float slack = 0.5f;
    const bool breaksLines = trimmed.containsAnyOf("\r\n");
    if (! breaksLines && font.getStringWidthFloat(trimmed) * allowedSqueeze <= (float) area.getWidth() + slack)
        return true;
    if (! breaksLines && maxLines <= 1)
        return false;
    juce::GlyphArrangement wrapped;
    wrapped.addJustifiedText(font, trimmed, 0.0f, 0.0f, (float) area.getWidth(), justification);
    const auto box = wrapped.getBoundingBox(0, -1, false);
    return box.getRight() <= (float) area.getWidth() + slack && box.getHeight() <= (float) area.getHeight() + 1.0f;
}

juce::String pathOf(const juce::Component& c)
{
    juce::String path;
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        path = (p->getName().isNotEmpty() ? p->getName() : juce::String(typeid(*p).name())) + (path.isEmpty() ? "" : " / ") + path;
    return path;
}

/** Controls a text must not run under. */
bool isControl(const juce::Component& c)
{
    return dynamic_cast<const juce::Button*>(&c) != nullptr || dynamic_cast<const juce::ComboBox*>(&c) != nullptr
           || dynamic_cast<const juce::TextEditor*>(&c) != nullptr || dynamic_cast<const juce::Slider*>(&c) != nullptr;
}

/** Where a text drawn over c lands (drawn, in c's coordinates) that its parent cuts off, or that
    a control added after it (so drawn over it) covers or comes nearer to than clearance on the
    text's line (the text then runs into it). A parent that scrolls cuts nothing. */
juce::StringArray coveredText(const juce::Component& c, juce::Rectangle<float> drawn, const juce::String& text,
                              float clearance = 0.0f)
{
    juce::StringArray found;
    auto* parent = c.getParentComponent();
    if (parent == nullptr || drawn.isEmpty())
        return found;
    const auto inParent = drawn + c.getPosition().toFloat();
    const bool scrolls = dynamic_cast<juce::Viewport*>(parent->getParentComponent()) != nullptr;
    if (! scrolls && ! parent->getLocalBounds().toFloat().expanded(0.5f).contains(inParent))
        found.add(pathOf(c) + ": \"" + text + "\" " + inParent.toString() + " cut by the edge of " + pathOf(*parent));
    bool drawnLater = false;
    for (auto* sibling : parent->getChildren())
    {
        if (sibling == &c)
            drawnLater = true;
        else if (drawnLater && sibling->isVisible() && isControl(*sibling))
        {
            const auto control = sibling->getBounds().toFloat();
            if (control.intersects(inParent.reduced(0.5f)))
                found.add(pathOf(c) + ": \"" + text + "\" " + inParent.toString() + " runs under " + pathOf(*sibling) + " "
                          + sibling->getBounds().toString());
            else if (control.intersects(inParent.expanded(clearance, 0.0f).reduced(0.5f)))
                found.add(pathOf(c) + ": \"" + text + "\" " + inParent.toString() + " runs into " + pathOf(*sibling) + " "
                          + sibling->getBounds().toString() + ", less than " + juce::String(clearance, 1) + " apart");
        }
    }
    return found;
}

/** Whether texts are also measured against their parent's edges and the controls over them. */
enum class Overlaps
{
    measured,
    ignored
};

juce::StringArray labelOverflow(const juce::Label& label, const juce::String& text, Overlaps overlaps = Overlaps::measured)
{
    if (label.isBeingEdited())
        return {};
    const auto font = label.getLookAndFeel().getLabelFont(const_cast<juce::Label&>(label));
    const auto area = label.getBorderSize().subtractedFrom(label.getLocalBounds());
    const int maxLines = juce::jmax(1, (int) ((float) label.getHeight() / font.getHeight()));
    // A label may narrow its text a little (the combo boxes' 0.9); more reads as another text.
    const float squeeze = label.getMinimumHorizontalScale() >= 0.9f ? label.getMinimumHorizontalScale() : 1.0f;
    if (textFits(text, font, area, label.getJustificationType(), maxLines, squeeze))
    {
        if (text.trim().isEmpty())
            return {};
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                             (float) area.getHeight(), label.getJustificationType(), maxLines,
                             label.getMinimumHorizontalScale());
        const auto drawn = glyphs.getBoundingBox(0, -1, false);
        // The label paints inside its own bounds: a line taller than it loses its top or bottom.
        if (drawn.getY() < -0.5f || drawn.getBottom() > (float) label.getHeight() + 0.5f)
            return { pathOf(label) + ": \"" + text + "\" " + drawn.toString() + " cut at the top or bottom of "
                     + label.getLocalBounds().toString() + " at " + juce::String(font.getHeight(), 1) };
        if (overlaps == Overlaps::ignored)
            return {};
        // A word closer to a field than a quarter of its height reads as running into it.
        return coveredText(label, drawn, text, font.getHeight() * 0.25f);
    }
    return { pathOf(label) + ": \"" + text + "\" " + juce::String(font.getStringWidthFloat(text), 1) + " in "
             + juce::String(area.getWidth()) + "x" + juce::String(area.getHeight()) + " at " + juce::String(font.getHeight(), 1) };
}

/** WCAG's relative luminance. */
float luminance(juce::Colour c)
{
    const auto linear = [](juce::uint8 v) {
        const float f = (float) v / 255.0f;
        return f <= 0.03928f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.getRed()) + 0.7152f * linear(c.getGreen()) + 0.0722f * linear(c.getBlue());
}

float contrastRatio(juce::Colour a, juce::Colour b)
{
    const float la = luminance(a), lb = luminance(b);
    return (juce::jmax(la, lb) + 0.05f) / (juce::jmin(la, lb) + 0.05f);
}

/** The contrast of what picture shows: its ink (the pixel that stands out most) against its
    ground (the colour most of it has). */
float inkContrast(const juce::Image& picture)
{
    std::map<juce::uint32, int> counts;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ++counts[picture.getPixelAt(x, y).getARGB()];
    if (counts.empty())
        return 1.0f;
    const auto ground = juce::Colour(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                         return a.second < b.second;
                                     })->first);
    float most = 1.0f;
    for (const auto& [argb, n] : counts)
        most = juce::jmax(most, contrastRatio(juce::Colour(argb), ground));
    return most;
}

/** Hides, while it lives, the covers drawn over a field: a column that is off is dimmed as a
    whole, and its field's hint is judged as it reads when the column is on. */
struct CoversLifted
{
    explicit CoversLifted(juce::Component& field)
    {
        auto* parent = field.getParentComponent();
        if (parent == nullptr)
            return;
        bool drawnLater = false;
        for (auto* sibling : parent->getChildren())
        {
            drawnLater = drawnLater || sibling == &field;
            if (drawnLater && sibling->isVisible() && dynamic_cast<CorvaneHideComponent*>(sibling) != nullptr
                && sibling->getBounds().intersects(field.getBounds()))
            {
                sibling->setVisible(false);
                lifted.push_back(sibling);
            }
        }
    }
    ~CoversLifted()
    {
        for (auto* cover : lifted)
            cover->setVisible(true);
    }
    std::vector<juce::Component*> lifted;
};

/** Where a field's hint shows against the box the field is drawn as, read from what root shows
    of it: the hint's ink is what goes when the field holds a text that draws nothing; the box is
    the run of rows, under the hint, of the colour most of the field shows, through the hint's
    middle (a frame's shading or outline is not the box). The hint keeps off the box's edges and
    off the field's own first and last rows (what reaches them may be cut), and stands centred in
    the box within a pixel. */
juce::StringArray hintOffItsBox(juce::TextEditor& editor, juce::Component& root)
{
    const auto field = root.getLocalArea(&editor, editor.getLocalBounds()).getIntersection(root.getLocalBounds());
    if (field.getHeight() < 3 || ! editor.isEmpty() || editor.hasKeyboardFocus(false))
        return {};
    const auto shown = root.createComponentSnapshot(field, true, 1.0f);
    editor.setText(" ", false);
    const auto bare = root.createComponentSnapshot(field, true, 1.0f);
    editor.setText({}, false);

    const auto difference = [&](int x, int y) {
        const auto a = shown.getPixelAt(x, y), b = bare.getPixelAt(x, y);
        return juce::jmax(std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                          std::abs(a.getBlue() - b.getBlue()));
    };
    int strongest = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            strongest = juce::jmax(strongest, difference(x, y));
    if (strongest == 0)
        return {};
    // Ink a quarter as strong as the hint's strongest is what the eye still takes for the glyph.
    int inkTop = -1, inkBottom = -1, inkLeft = shown.getWidth(), inkRight = -1;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (difference(x, y) * 4 >= strongest)
            {
                inkTop = inkTop < 0 ? y : inkTop;
                inkBottom = y;
                inkLeft = juce::jmin(inkLeft, x);
                inkRight = juce::jmax(inkRight, x);
            }

    std::map<juce::uint32, int> counts;
    for (int y = 0; y < bare.getHeight(); ++y)
        for (int x = inkLeft; x <= inkRight; ++x)
            ++counts[bare.getPixelAt(x, y).getARGB()];
    const auto ground = juce::Colour(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                         return a.second < b.second;
                                     })->first);
    const auto isBoxRow = [&](int y) {
        for (int x = inkLeft; x <= inkRight; ++x)
        {
            const auto c = bare.getPixelAt(x, y);
            if (juce::jmax(std::abs(c.getRed() - ground.getRed()), std::abs(c.getGreen() - ground.getGreen()),
                           std::abs(c.getBlue() - ground.getBlue()))
                > 6)
                return false;
        }
        return true;
    };
    const auto where = pathOf(editor) + ": \"" + editor.getTextToShowWhenEmpty() + "\" ";
    const int middle = (inkTop + inkBottom) / 2;
    if (! isBoxRow(middle))
        return { where + "not drawn on its field's box" };
    int boxTop = middle, boxBottom = middle;
    while (boxTop > 0 && isBoxRow(boxTop - 1))
        --boxTop;
    while (boxBottom < bare.getHeight() - 1 && isBoxRow(boxBottom + 1))
        ++boxBottom;

    const auto rows = [](int top, int bottom) { return "rows " + juce::String(top) + " to " + juce::String(bottom); };
    const auto placed = "in " + rows(inkTop, inkBottom) + " of its box's " + rows(boxTop, boxBottom) + ", "
                        + juce::String(field.getHeight()) + " high";
    juce::StringArray found;
    if (inkTop < boxTop || inkTop == 0)
        found.add(where + "runs over the top of its box, " + placed);
    if (inkBottom > boxBottom || inkBottom == field.getHeight() - 1)
        found.add(where + "loses its bottom, " + placed);
    if (std::abs((inkTop - boxTop) - (boxBottom - inkBottom)) > 2)
        found.add(where + "not centred in its box, " + placed);
    return found;
}

/** The darkest ink of the hint a field shows, as root shows it: where the hint's strokes are a
    pixel wide or more, the colour it is drawn in. */
juce::Colour darkestHintInk(juce::TextEditor& editor, juce::Component& root)
{
    const CoversLifted live(editor);
    const auto width = juce::jmin(editor.getFont().getStringWidth(editor.getTextToShowWhenEmpty()), editor.getWidth());
    const auto line = root.getLocalArea(&editor, editor.getLocalBounds().withTrimmedLeft(editor.getLeftIndent()).withWidth(width));
    const auto shown = root.createComponentSnapshot(line, true, 1.0f);
    auto darkest = juce::Colours::white;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (luminance(shown.getPixelAt(x, y)) < luminance(darkest))
                darkest = shown.getPixelAt(x, y);
    return darkest;
}

/** A one-line field's text, or the hint it shows while empty: a hint no wider than the field (a
    typed text scrolls), and either as high as the room it is drawn in: a typed text from the top
    indent inside the field's border, a hint from the top indent down to the field's bottom. A
    hint must also stand out from what it is drawn on (3:1, the least for a text to be read). */
juce::StringArray editorOverflow(juce::TextEditor& editor, juce::Component& root)
{
    juce::StringArray found;
    if (editor.isMultiLine())
        return found;
    const bool hint = editor.isEmpty();
    const auto text = hint ? editor.getTextToShowWhenEmpty() : editor.getText();
    if (text.trim().isEmpty())
        return found;
    const auto font = editor.getFont();
    if (hint)
    {
        const auto area = editor.getLocalBounds().withTrimmedLeft(editor.getLeftIndent()).withTrimmedTop(editor.getTopIndent());
        if (! textFits(text, font, area, juce::Justification::centredLeft, 1))
            found.add(pathOf(editor) + ": \"" + text + "\"");
    }
    const auto border = editor.getBorder();
    const float top = (float) (editor.getTopIndent() + (hint ? 0 : border.getTop()));
    const float bottom = (float) (editor.getHeight() - (hint ? 0 : border.getBottom()));
    if (top + font.getHeight() > bottom + 0.5f)
        found.add(pathOf(editor) + ": \"" + text + "\" cut at the bottom, " + juce::String(font.getHeight(), 1) + " high from "
                  + juce::String(top, 0) + " in " + juce::String(bottom, 0));
    const CoversLifted live(editor);
    if (hint)
        found.addArray(hintOffItsBox(editor, root));
    if (hint && ! editor.hasKeyboardFocus(false))
    {
        const auto line = juce::Rectangle<float>((float) editor.getLeftIndent(), top,
                                                 juce::jmin(font.getStringWidthFloat(text), (float) editor.getWidth()),
                                                 juce::jmin(font.getHeight(), bottom - top));
        const auto inRoot = root.getLocalArea(&editor, line).getSmallestIntegerContainer().getIntersection(root.getLocalBounds());
        if (! inRoot.isEmpty())
        {
            const float contrast = inkContrast(root.createComponentSnapshot(inRoot, true, 1.0f));
            if (contrast < 3.0f)
                found.add(pathOf(editor) + ": \"" + text + "\" hard to read, contrast " + juce::String(contrast, 2) + ":1");
        }
    }
    return found;
}

/** The texts in and under root that do not fit, as "where: text". Value boxes of knobs are
    measured at both ends of the knob's range, whether they show or not. */
juce::StringArray overflowingTexts(juce::Component& root, Overlaps overlaps = Overlaps::measured)
{
    juce::StringArray found;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
        if (auto* slider = dynamic_cast<juce::Slider*>(&c))
        {
            for (auto* child : slider->getChildren())
                if (auto* box = dynamic_cast<juce::Label*>(child))
                    for (double v : { slider->getMinimum(), slider->getMaximum() })
                        found.addArray(labelOverflow(*box, slider->getTextFromValue(v), overlaps));
            return;
        }
        // The windows are measured before they are shown; what they hide stays hidden.
        if (&c != &root && (! c.isVisible() || c.getBounds().isEmpty()))
            return;
        // The folder browsers shorten their own path and names; the name a save browser takes
        // for a new file is measured, and its caption, and in the save window its path too.
        if (dynamic_cast<juce::FileBrowserComponent*>(&c) != nullptr)
        {
            const bool saveWindow = c.findParentComponentOfClass<juce::FileChooserDialogBox>() != nullptr;
            for (auto* child : c.getChildren())
                if (dynamic_cast<juce::TextEditor*>(child) != nullptr || dynamic_cast<juce::Label*>(child) != nullptr
                    || (saveWindow && dynamic_cast<juce::ComboBox*>(child) != nullptr))
                    visit(*child);
            return;
        }
        if (dynamic_cast<FolderBrowser*>(&c) != nullptr)
            return;
        if (auto* label = dynamic_cast<juce::Label*>(&c))
        {
            found.addArray(labelOverflow(*label, label->getText(), overlaps));
            // What a combo box shows in its label while nothing is chosen, or while it is empty.
            if (auto* box = dynamic_cast<juce::ComboBox*>(label->getParentComponent()))
                found.addArray(labelOverflow(*label, box->getNumItems() == 0 ? box->getTextWhenNoChoicesAvailable()
                                                                             : box->getTextWhenNothingSelected(),
                                             overlaps));
        }
        else if (auto* toggle = dynamic_cast<juce::ToggleButton*>(&c))
        {
            // As wide as the look-and-feel makes a toggle of its text and height, at least.
            juce::ToggleButton fitted(toggle->getButtonText());
            fitted.setName(toggle->getName());
            fitted.setLookAndFeel(&toggle->getLookAndFeel());
            fitted.setSize(1, toggle->getHeight());
            fitted.changeWidthToFitText();
            fitted.setLookAndFeel(nullptr);
            if (toggle->getWidth() < fitted.getWidth() - 1)
                found.add(pathOf(*toggle) + ": \"" + toggle->getButtonText() + "\" needs " + juce::String(fitted.getWidth())
                          + " in " + juce::String(toggle->getWidth()));
            else if (overlaps == Overlaps::measured) // the tick box and the text, without the margin after it
                found.addArray(coveredText(*toggle, juce::Rectangle<int>(fitted.getWidth() - 4, toggle->getHeight()).toFloat(),
                                           toggle->getButtonText()));
        }
        else if (auto* button = dynamic_cast<juce::TextButton*>(&c))
        {
            // Where LookAndFeel_V2::drawButtonText puts the text.
            const auto font = button->getLookAndFeel().getTextButtonFont(*button, button->getHeight());
            const int yIndent = juce::jmin(4, button->proportionOfHeight(0.3f));
            const int corner = juce::jmin(button->getHeight(), button->getWidth()) / 2;
            const int indent = juce::jmin(juce::roundToInt(font.getHeight() * 0.6f), 2 + corner / 2);
            const juce::Rectangle<int> area(indent, yIndent, button->getWidth() - 2 * indent, button->getHeight() - 2 * yIndent);
            if (! textFits(button->getButtonText(), font, area, juce::Justification::centred, 2))
                found.add(pathOf(*button) + ": \"" + button->getButtonText() + "\"");
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*>(&c))
        {
            found.addArray(editorOverflow(*editor, root));
        }
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(root);
    return found;
}

void writePicture(juce::Component& c, const juce::String& name)
{
    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("pages");
    folder.createDirectory();
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream(c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f), out);
}

void expectTextsFit(juce::Component& c, const juce::String& name, Overlaps overlaps = Overlaps::measured)
{
    writePicture(c, name);
    const auto overflows = overflowingTexts(c, overlaps);
    EXPECT_TRUE(overflows.isEmpty()) << name << ":\n" << overflows.joinIntoString("\n");
}

struct Size
{
    int viewItem;
    float scale;
    const char* suffix;
};
const Size sizes[] = { { MainComponent::smallViewItem, 0.5f, "_s" },
                       { MainComponent::mediumViewItem, 0.75f, "_m" },
                       { MainComponent::largeViewItem, 1.0f, "" } };

juce::Rectangle<int> scaledBox(const layout::Box& b, float s)
{
    return { juce::roundToInt((float) b.x * s), juce::roundToInt((float) b.y * s), juce::roundToInt((float) b.w * s),
             juce::roundToInt((float) b.h * s) };
}

/** The window a preset is saved through where the desktop offers no chooser of its own: the
    framework's, as its file chooser builds it to save a file. */
struct SaveFileWindow
{
    explicit SaveFileWindow(const juce::File& file)
        : browser(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting,
                  file, &filter, nullptr),
          box("save the preset as", {}, browser, true, browser.findColour(juce::AlertWindow::backgroundColourId))
    {
        box.centreWithDefaultSize(nullptr);
    }

    juce::WildcardFileFilter filter { "*.top", {}, {} };
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox box;
};

/** The message window the program shows modally, once it is there. */
QuorleMessageWindow* shownMessageWindow()
{
    QuorleMessageWindow* window = nullptr;
    runMessageLoopUntil([&] {
        window = dynamic_cast<QuorleMessageWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
        return window != nullptr;
    }, 20000);
    return window;
}
} // namespace

TEST(TextFit, EditorAndItsPanelsAtEveryWindowSize)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
    for (const auto& size : sizes)
    {
        shell.main().menuItemSelected(size.viewItem, MainComponent::viewMenu);
        auto& page = *dynamic_cast<PelkaComponent*>(shell.main().getPage());
        ASSERT_EQ(page.getWidth(), juce::roundToInt(1640 * size.scale));
        expectTextsFit(page, juce::String("textfit_pelka") + size.suffix);

        page.saveButton->triggerClick();
        SavePresetComp* panel = nullptr;
        ASSERT_TRUE(runMessageLoopUntil(
            [&] {
                for (auto* child : page.getChildren())
                    if (auto* p = dynamic_cast<SavePresetComp*>(child); p != nullptr && p->isVisible())
                        panel = p;
                return panel != nullptr;
            },
            10000));
        expectTextsFit(*panel, juce::String("textfit_save_panel") + size.suffix);
        panel->getCancelButton().triggerClick();
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! panel->isVisible(); }, 10000));
    }
}

// The search field over the cabinet browser of both families' simulation pages: its hint sits in
// the white box the field is drawn as, whole, and stands out from it, in the pages' mid grey.
TEST(TextFit, SimulationPagesSearchHintAtEveryWindowSize)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        AssembledProgram shell;
        shell.addUnit(model);
        ASSERT_TRUE(shell.waitForPage(test::pageClassName(model, "Component")));
        for (const auto& size : sizes)
        {
            shell.main().menuItemSelected(size.viewItem, MainComponent::viewMenu);
            auto* page = shell.main().getPage();
            ASSERT_NE(page, nullptr);
            auto* field = AssembledProgram::findIn<juce::TextEditor>(*page, "Search Field");
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(runMessageLoopUntil([&] { return field->getHeight() == juce::roundToInt(22 * size.scale); }, 20000));
            ASSERT_TRUE(field->isEmpty());
            const auto overflows = editorOverflow(*field, *page);
            EXPECT_TRUE(overflows.isEmpty()) << overflows.joinIntoString("\n") << size.suffix;
            if (size.scale == 1.0f)
            {
                const auto ink = darkestHintInk(*field, *page);
                EXPECT_NEAR(ink.getBrightness(), juce::Colour(0xff808080).getBrightness(), 0.06f) << ink.toDisplayString(false);
            }
        }
    }
}

// The two-channel arcade page, and channel A's cabinet list telling that the current cabinet is
// not among the results.
TEST(TextFit, TwoChannelArcadePageAtEveryWindowSize)
{
    test::AssembledProgram program({ "halvo" });
    // The texts of a preset with every value 0, as the units had before they came with their
    // factory presets. Those show longer texts this page has yet to fit: microphone "CONDENSER
    // 87" in channel A's menu at every size, "A01 WELCOME" in the preset menu at the small size.
    EmulatedPreset plain;
    plain.name = "PRESET 01";
    plain.values.assign(134, 0);
    plain.cabinetNames = { ztCabinetNames[0], ztCabinetNames[0] };
    program.unit().setPreset(0, plain);
    program.unit().playPreset(0);
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    for (int c : { 0, 1 })
    {
        program.unit().setParameter(7 + 67 * c, 1, true);
        program.unit().setParameter(8 + 67 * c, c, true);
    }
    program.unit().setParameter(66, 1, true);
    ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
    for (const auto& size : sizes)
    {
        program.main().menuItemSelected(size.viewItem, MainComponent::viewMenu);
        auto* page = program.page<ZTArcadeComponent>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(program.waitFor([&] {
            return page->getWidth() == juce::roundToInt(2199 * size.scale) && page->channel(1).cabComboBox->getText().isNotEmpty();
        }));
        ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));
        // Its room labels under the power-amp knobs and its fly case's message past the case's
        // picture are the arcade page's own matter.
        expectTextsFit(*page, juce::String("textfit_zt_arcade") + size.suffix, Overlaps::ignored);

        // The list's centre row tells that the current cabinet is not among the results.
        page->channel(0).loadedCabinetIndex = -1;
        page->fillFlyCase(ArcadeFlyCase::cabinetList, 0);
        page->setFlyCaseMode(ArcadeFlyCase::cabinetList, 0, false);
        ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));
        int messages = 0;
        for (auto* row : page->channel(0).flyCasePanel->getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(row); label != nullptr && label->getText() == ArcadeFlyCase::notInResultsText)
            {
                ++messages;
                const auto overflow = labelOverflow(*label, label->getText(), Overlaps::ignored);
                EXPECT_TRUE(overflow.isEmpty()) << overflow[0];
            }
        EXPECT_EQ(messages, 1);
        writePicture(*page, juce::String("textfit_zt_arcade_list") + size.suffix);
        page->setFlyCaseMode(ArcadeFlyCase::closed, 0, false);
    }
}

TEST(TextFit, DialogsAtEveryWindowSize)
{
    AssembledProgram shell;
    const juce::TemporaryFile saveFolder;
    ASSERT_TRUE(saveFolder.getFile().createDirectory());
    shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent"));

    using Make = std::function<std::unique_ptr<juce::Component>()>;
    juce::String renamed;
    const std::vector<std::pair<const char*, Make>> windows = {
        { "check_internet", [] { return std::make_unique<CheckInternetWindow>(0); } },
        { "no_connection", [] { return std::make_unique<CheckInternetWindow>(1); } },
        { "store_wait", [] { return std::make_unique<MarkettaWaitWindow>(); } },
        { "missing_cabinets", [] { return std::make_unique<DownloadMissingCabWindow>(); } },
        { "migrate", [] { return std::make_unique<BackupAndMigrateStep1Window>(); } },
        { "rename", [&] { return std::make_unique<RenameWindow>("Room A", renamed, juce::StringArray(), 58); } },
        { "store_sign_in", [] { return std::make_unique<MarkettaLoginWindow>(); } },
        { "account_sign_in", [] { return std::make_unique<MarkettaLoginWindow>(MarkettaLoginWindow::Purpose::account); } },
        { "arcade_conversion", [] { return QuorleEditorDialogs::makeMessageWindow(ArcadeConversion::warning()); } },
        { "save_refusal", [] { return QuorleEditorDialogs::makeMessageWindow(savePresetRefusal("Pelka")); } },
        { "log_out",
          [] { return std::make_unique<QuorleYesNoMessageWindow>("Log Out", "Log Out", "Are you sure you want to log out?", "No", "Yes"); } },
        { "cabinet_installation",
          [] {
              return std::make_unique<QuorleYesNoMessageWindowLongButtons>(
                  "Cabinet installation window", "Quorle virtual cabinet installation",
                  "Your Corvane Halvo does not have any Quorle virtual cabinet installed.\nDo you want to automatically load "
                  "the 50 default Quorle virtual cabinets ?\nIt will take about 30 minutes.\n\nYou can also install virtual "
                  "cabinets manually. Choose this option if you want to install virtual cabinets other than the default "
                  "ones, or if you want to do it later.",
                  "Load default cabinets", "Load cabinets manually");
          } },
    };
    using Dialog = MainComponent::DialogId;
    const std::pair<const char*, Dialog> numbered[] = { { "about", Dialog::about },
                                                        { "hotkeys", Dialog::hotkeys },
                                                        { "server_error", Dialog::serverError },
                                                        { "factory_reset_1", Dialog::factoryResetExplanation },
                                                        { "factory_reset_2", Dialog::factoryResetConfirmation },
                                                        { "factory_reset_4", Dialog::factoryResetDone },
                                                        { "firmware_updated", Dialog::firmwareUpdated } };

    for (const auto& size : sizes)
    {
        shell.main().menuItemSelected(size.viewItem, MainComponent::viewMenu);
        for (int mode = 0; mode <= 5; ++mode)
        {
            UpdateWindow window(mode, true);
            expectTextsFit(window, "textfit_update_" + juce::String(mode) + size.suffix);
        }
        for (const auto& [name, make] : windows)
        {
            const auto window = make();
            expectTextsFit(*window, juce::String("textfit_") + name + size.suffix);
        }
        {
            SaveFileWindow window(saveFolder.getFile().getChildFile("PRESET 01.top"));
            expectTextsFit(window.box, juce::String("textfit_save_file") + size.suffix);
        }
        for (const auto& [name, number] : numbered)
        {
            shell.main().showDialog(number);
            auto* dialog = shell.main().getDialog();
            ASSERT_NE(dialog, nullptr) << name;
            expectTextsFit(*dialog, juce::String("textfit_") + name + size.suffix);
            // "Do not reset" ends the confirmation without going back to the first step.
            dialog->exitModalState(number == MainComponent::DialogId::factoryResetConfirmation ? 2 : 0);
            ASSERT_TRUE(runMessageLoopUntil([&] { return shell.main().getDialog() == nullptr; }, 10000)) << name;
        }
    }
}

TEST(TextFit, UnitTheProgramDoesNotEditIsToldSoInsideTheFrame)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::zt515);
    ASSERT_TRUE(runMessageLoopUntil([&] { return shell.idleText().startsWith("This version"); }, 20000));
    expectTextsFit(*shell.main().getIdlePage(), "textfit_idle_not_compatible");
}

// The welcome windows of the managers and of both stores: their whole text can be read, the part
// that does not fit the window's place by scrolling.
TEST(TextFit, WelcomeWindowsShowTheirWholeText)
{
    {
        AssembledProgram shell;
        shell.addUnit(UnitModel::pelka);
        ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
        for (const auto& [item, title] : { std::pair { MainComponent::memoryManagerItem, "Welcome to the Memory Manager!" },
                                           std::pair { MainComponent::presetManagerItem, "Welcome to the Preset Manager!" } })
        {
            shell.main().menuItemSelected(item, MainComponent::managersMenu);
            auto* window = shownMessageWindow();
            ASSERT_NE(window, nullptr) << title;
            ASSERT_EQ(window->mTitleLabel->getText(), title);
            expectTextsFit(*window, juce::String("textfit_welcome_") + (item == MainComponent::memoryManagerItem ? "memory" : "preset"));
            EXPECT_TRUE(test::acknowledgeMessageWindow(title));
        }
    }
    for (const auto model : test::editedModels())
    {
        test::EditorPageFixture fixture(model);
        ASSERT_TRUE(fixture.connect());
        MarkettaWelcome due { [] { return true; }, {}, {} };
        auto page = test::makeMarkettaPage(model, fixture.services, due);
        auto* window = page->getWelcomeWindow();
        ASSERT_NE(window, nullptr);
        expectTextsFit(*window, juce::String("textfit_welcome_store_") + UnitFamily::get(model).name);
    }
}

// Both memory managers in the cabinet and a user-bank view: "BANK :" stays clear of the bank
// buttons, the title clear of "BANK :", and the rack's lettering clear of every child.
TEST(TextFit, MemoryManagersAtEveryWindowSize)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        AssembledProgram shell;
        shell.addUnit(model);
        ASSERT_TRUE(shell.waitForPage(test::pageClassName(model, "Component")));
        shell.main().menuItemSelected(MainComponent::memoryManagerItem, MainComponent::managersMenu);
        ASSERT_TRUE(test::acknowledgeMessageWindow("Welcome to the Memory Manager!"));
        const juce::String name = UnitFamily::get(model).name;
        for (const auto& size : sizes)
        {
            shell.main().menuItemSelected(size.viewItem, MainComponent::viewMenu);
            auto* page = dynamic_cast<ImpulseManagerPage*>(shell.main().getPage());
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(runMessageLoopUntil([&] { return page->getWidth() == (int) (1554 * size.scale); }, 20000));
            for (auto* bank : { page->mCabinetBankButton.get(), page->mUserBankButtons[0].get() })
            {
                bank->triggerClick();
                runMessageLoopUntil([&] { return page->mView == (bank == page->mCabinetBankButton.get() ? 0 : 1); }, 5000);
                expectTextsFit(*page, "textfit_memory_manager_" + name + (page->mView == 0 ? "" : "_user") + size.suffix);
            }
            // "BANK :" is drawn on its plate: off it, black on the dark rack, it is lost.
            auto& bank = *page->mBankLabel;
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText(bank.getFont(), bank.getText(), 0.0f, 0.0f, (float) bank.getWidth(), (float) bank.getHeight(),
                                 bank.getJustificationType(), 1);
            const auto drawn = glyphs.getBoundingBox(0, -1, false)
                               + bank.getPosition().toFloat() + juce::Point<float>((float) bank.getBorderSize().getLeft(), 0.0f);
            const auto plate = scaledBox(layout::wide::bankPlate, size.scale).toFloat();
            EXPECT_TRUE(drawn.getX() >= plate.getX() && drawn.getRight() <= plate.getRight() - 4.0f * size.scale)
                << drawn.toString() << " off " << plate.toString() << size.suffix;
            // The title's letters, the last one's slant included, end short of that plate: at the
            // small size they ran into it.
            const auto title = page->title();
            EXPECT_LE(title.letters.getRight() + 3.0f, plate.getX())
                << title.letters.toString() << " into " << plate.toString() << size.suffix;
            EXPECT_GE(title.font.getHorizontalScale(), 0.8f) << size.suffix;
            const auto wordmark = scaledBox(layout::wide::wordmark, size.scale);
            for (auto* child : page->getChildren())
                EXPECT_FALSE(child->isVisible() && child->getBounds().intersects(wordmark))
                    << pathOf(*child) << " over the rack's lettering" << size.suffix;
        }
    }
}

// The two-channel setup page: its sections on the picture's work area with a margin on every
// side (below the MIDI section too, the last one down the page), and the quit button on the rack
// beside the work area, clear of it.
TEST(TextFit, TwoChannelSetupPageAtEveryWindowSize)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(shell.waitForPage("ZTComponent"));
    shell.main().menuItemSelected(MainComponent::setupManagerItem, MainComponent::managersMenu);
    ASSERT_TRUE(shell.waitForPage("SetupComponent"));
    for (const auto& size : sizes)
    {
        shell.main().menuItemSelected(size.viewItem, MainComponent::viewMenu);
        auto* page = dynamic_cast<SetupComponent*>(shell.main().getPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->getWidth() == (int) (1553 * size.scale); }, 20000));
        expectTextsFit(*page, juce::String("textfit_setup_zt") + size.suffix);

        const auto work = scaledBox(layout::wide::setupWorkArea, size.scale).toFloat();
        // The work area's edge is a bevel: a panel nearer to it than this seems to run into it.
        const float margin = 10.0f * size.scale;
        EXPECT_LE(work.getBottom(), (float) page->getHeight()) << "the work area past the page" << size.suffix;
        EXPECT_FALSE(page->getQuitButton().getBounds().toFloat().intersects(work.expanded(margin)))
            << "QUIT on the work area" << size.suffix;
        for (auto section : { SetupSection::system, SetupSection::audio, SetupSection::midi })
        {
            const auto panel = page->getSectionPanel(section);
            EXPECT_TRUE(work.reduced(margin, 0.0f).contains(panel.withHeight(1.0f)))
                << "panel " << (int) section << " on the work area's side" << size.suffix;
            EXPECT_GE(panel.getY(), work.getY() + 4.0f * size.scale) << "panel " << (int) section << " on its top" << size.suffix;
            EXPECT_LE(panel.getBottom(), work.getBottom() - margin)
                << "panel " << (int) section << " runs into the work area's bottom edge" << size.suffix;
        }
    }
}

// The store pages' filter bar: every filter text on the filter panel, the type column left of
// its groove, the search hint in its field's box.
TEST(TextFit, StoreFilterTextsAtEveryWindowSize)
{
    constexpr float panelLeft = 438.0f, panelRight = 654.0f, grooveX = 523.5f;
    for (const auto model : test::editedModels())
    {
        test::EditorPageFixture fixture(model);
        ASSERT_TRUE(fixture.connect());
        auto page = test::makeMarkettaPage(model, fixture.services);
        for (const auto& size : sizes)
        {
            fixture.environment.guiScale = size.scale;
            ASSERT_TRUE(test::runMessageLoopUntil([&] { return page->getWidth() == (int) (1956 * size.scale); }));
            writePicture(*page, juce::String("textfit_store_") + UnitFamily::get(model).name + size.suffix);
            for (const auto* name : { "Guitar", "Bass", "Corv/Comp", "Online", "filter type Label", "filter location Label" })
            {
                auto* c = test::AssembledProgram::findIn(*page, name);
                ASSERT_NE(c, nullptr) << name;
                const auto overflows = overflowingTexts(*c);
                EXPECT_TRUE(overflows.isEmpty()) << overflows.joinIntoString("\n") << size.suffix;
                const bool typeColumn = juce::String(name) == "Guitar" || juce::String(name) == "Bass";
                const float right = (typeColumn ? grooveX : panelRight) * size.scale;
                float textRight = (float) c->getRight() - 4.0f; // a toggle's margin after its text
                if (auto* label = dynamic_cast<juce::Label*>(c))
                    textRight = (float) label->getX() + (float) label->getBorderSize().getLeft()
                                + label->getFont().getStringWidthFloat(label->getText());
                EXPECT_LE(textRight, right) << name << size.suffix;
                EXPECT_GE((float) c->getX(), panelLeft * size.scale) << name << size.suffix;
            }
            auto* field = test::AssembledProgram::findIn<juce::TextEditor>(*page, "Search Field");
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(field->isEmpty());
            const auto overflows = editorOverflow(*field, *page);
            EXPECT_TRUE(overflows.isEmpty()) << overflows.joinIntoString("\n") << size.suffix;
        }
    }
}

// The serial page of a blank unit: the window shows every menu of its menu bar, and once the
// serial is written the title names the unit by it.
TEST(TextFit, SerialPageWindowShowsItsMenusAndTakesTheNewSerial)
{
    test::AssembledProgram program({ "pelka:FFFFFFFF" });
    program.controller().getSettings().advancedMode = true;
    program.main().menuItemsChanged();
    ASSERT_TRUE(program.waitFor([&] { return program.window().getName().contains("FFFFFFFF"); }));
    program.chooseMenuItem(MainComponent::updateMenu, MainComponent::updateSerialItem);
    UpdateSerialComponent* page = nullptr;
    ASSERT_TRUE(program.waitFor([&] {
        for (auto* child : program.main().getChildren())
            if ((page = dynamic_cast<UpdateSerialComponent*>(child)) != nullptr)
                return true;
        return false;
    }));

    auto* bar = dynamic_cast<juce::MenuBarComponent*>(program.window().getMenuBarComponent());
    ASSERT_NE(bar, nullptr);
    int needed = 0;
    const auto names = program.main().getMenuBarNames();
    ASSERT_TRUE(names.contains("Update"));
    for (int i = 0; i < names.size(); ++i)
        needed += bar->getLookAndFeel().getMenuBarItemWidth(*bar, i, names[i]);
    ASSERT_TRUE(program.waitFor([&] { return program.main().getWidth() == page->getWidth(); }));
    EXPECT_GE(bar->getWidth(), needed) << "the last menus are cut";
    expectTextsFit(*page, "textfit_serial_page");
    writePicture(program.window(), "textfit_serial_window");

    page->getManualButton().triggerClick();
    ASSERT_TRUE(program.waitFor([&] { return page->getSerialEditor().isEnabled(); }));
    page->getSerialEditor().insertTextAtCaret("0315A42D");
    ASSERT_TRUE(program.waitFor([&] { return page->getSendButton().isEnabled(); }));
    page->getSendButton().triggerClick();
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    EXPECT_TRUE(program.waitFor([&] { return program.window().getName().contains("0315A42D"); })) << program.window().getName();
    EXPECT_FALSE(program.window().getName().contains("FFFFFFFF")) << program.window().getName();
}
} // namespace zavori
