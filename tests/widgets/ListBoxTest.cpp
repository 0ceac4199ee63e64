#include "widgets/CorvaneListBox.h"

#include "WidgetTestSupport.h"
#include "ListBoxTestSupport.h"
#include "support/WindowPointer.h"
#include "web/KeptDescription.h"
#include "widgets/ResizableEditor.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zavori;

namespace
{
FileEntry entry(const juce::String& name, int kind = 0)
{
    FileEntry e;
    e.name = name;
    e.kind = kind;
    return e;
}

void fill(CorvaneListBox& list, int rows, bool placeholderFirst = false)
{
    list.items.clear();
    for (int i = 0; i < rows; ++i)
        list.items.add(placeholderFirst && i == 0 ? entry("Drop files here", FileEntry::placeholderKind)
                                                  : entry("Slot " + juce::String(i)));
    list.usedCount = rows;
    list.setSize(440, 400);
    list.updateContent();
}

juce::Point<int> pointIn(CorvaneListBox& list, int row, bool nearTop)
{
    if (row < 0) // below the last row
        return { 100, list.getRowPosition(list.items.size() - 1, true).getBottom() + 30 };
    const auto r = list.getRowPosition(row, true);
    return { 100, r.getY() + (nearTop ? 2 : r.getHeight() / 2) };
}

void dragOver(CorvaneListBox& list, juce::Component& source, const juce::String& description, juce::Point<int> at)
{
    const juce::DragAndDropTarget::SourceDetails details(description, &source, at);
    list.itemDragEnter(details);
    list.itemDragMove(details);
}

void drop(CorvaneListBox& list, juce::Component& source, const juce::String& description, juce::Point<int> at)
{
    list.itemDropped(juce::DragAndDropTarget::SourceDetails(description, &source, at));
}

/** The colour a row is painted in, away from its texts and lines. */
juce::Colour rowColour(CorvaneListBox& list, int row, int x = -1, int y = -1)
{
    const int h = list.getRowHeight(), w = list.getWidth();
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics g(image);
    list.paintListBoxItem(row, g, w, h, list.isRowSelected(row));
    return image.getPixelAt(x >= 0 ? x : (int) (1.45 * h), y >= 0 ? y : h / 2);
}

const juce::Colour red(CorvaneListBox::doesNotFitColour), green(CorvaneListBox::fitsColour),
    white(CorvaneListBox::unselectedColour);
} // namespace

TEST(CorvaneListBox, ReplacementPastTheCapacityTintsTheRowsRed)
{
    juce::Component other;
    CorvaneListBox presets(true, true, false, true, 128);
    fill(presets, 128);
    presets.scrollToEnsureRowIsOnscreen(126);

    dragOver(presets, other, "1 2 3", pointIn(presets, 126, true));
    EXPECT_FALSE(presets.insertMode) << "the preset list takes no insertions from outside";
    EXPECT_EQ(presets.dropRow, 126);
    EXPECT_EQ(presets.dropRange.size(), 3);
    EXPECT_EQ(rowColour(presets, 125), white);
    EXPECT_EQ(rowColour(presets, 126), red);
    EXPECT_EQ(rowColour(presets, 127), red);

    dragOver(presets, other, "1 2", pointIn(presets, 126, false));
    EXPECT_EQ(rowColour(presets, 126), green);
    EXPECT_EQ(rowColour(presets, 127), green);

    presets.itemDragExit(juce::DragAndDropTarget::SourceDetails("1 2", &other, {}));
    EXPECT_EQ(presets.dropRow, -1);
    EXPECT_EQ(rowColour(presets, 126), white);
}

TEST(CorvaneListBox, InsertionMarkerFitsByCountOrAlwaysForAMove)
{
    juce::Component other;
    CorvaneListBox slots(true, true, true, false, 128);
    fill(slots, 20);
    const int markerX = slots.getWidth() - 3;

    slots.usedCount = 126;
    dragOver(slots, other, "1 2 3", pointIn(slots, 5, true));
    ASSERT_TRUE(slots.insertMode);
    EXPECT_EQ(rowColour(slots, 5, markerX, 1), red);
    EXPECT_EQ(rowColour(slots, 5, markerX, 2), red);
    EXPECT_EQ(rowColour(slots, 5, markerX, 4), white);

    slots.usedCount = 125;
    dragOver(slots, other, "1 2 3", pointIn(slots, 5, true));
    EXPECT_EQ(rowColour(slots, 5, markerX, 1), green);

    slots.usedCount = 128;
    slots.selectRow(9);
    dragOver(slots, slots, "9", pointIn(slots, 5, true));
    EXPECT_EQ(rowColour(slots, 5, markerX, 1), green) << "a move inside the list always fits";
    slots.itemDragExit(juce::DragAndDropTarget::SourceDetails("9", &slots, {}));
}

TEST(CorvaneListBox, DragsAndDrops)
{
    struct Case
    {
        const char* name;
        bool slotList, acceptsDrops, externalInsert, internalReplace;
        bool fromSelf;
        juce::Range<int> selected; // rows selected before the drag
        bool placeholderFirst;
        int targetRow;             // -1: below the last row
        bool nearTop;
        // after the move
        bool insertMode;
        int dropRow;
        int rangeSize;
        // after the drop
        bool dropped;
        int droppedRow;
        bool droppedInsert;
        bool internalMove;
    };
    const Case cases[] = {
        { "external insertion", true, true, true, false, false, {}, false, 5, true, true, 5, 3, true, 5, true, false },
        { "external replacement", true, true, true, false, false, {}, false, 5, false, false, 5, 3, true, 5, false, false },
        { "preset list refuses insertions", true, true, false, true, false, {}, false, 5, true, false, 5, 3, true, 5, false, false },
        { "move inside the list", true, true, true, false, true, { 2, 3 }, false, 7, true, true, 7, 3, true, 7, true, true },
        { "onto the slot below the selection", true, true, true, false, true, { 2, 3 }, false, 3, true, false, 3, 3, false, 3, false, false },
        { "inside the selected span", true, true, false, true, true, { 2, 6 }, false, 3, false, false, -1, 0, true, -1, false, false },
        { "plain list ignores its own rows", false, false, false, false, true, { 2, 3 }, false, 5, true, false, -1, 0, false, -1, false, false },
        { "no drops, yet recorded", false, false, false, false, false, {}, false, 5, true, false, -1, 0, true, -1, false, false },
        { "no drops, placeholder first", false, false, false, false, false, {}, true, 5, true, false, -1, 0, true, 0, true, false },
        // The range runs from dropRow to the row under the mouse (-1) plus the count.
        { "below the last row", true, true, true, false, false, {}, false, -1, false, false, -1, 3, true, -1, false, false },
        { "below the last row, placeholder", true, true, true, false, false, {}, true, -1, false, false, 0, 2, true, 0, true, false },
        { "onto the placeholder", true, true, false, true, false, {}, true, 0, false, false, 0, 3, true, 0, true, false },
    };

    for (const auto& c : cases)
    {
        juce::Component other;
        CorvaneListBox list(c.slotList, c.acceptsDrops, c.externalInsert, c.internalReplace, 128);
        list.setMultipleSelectionEnabled(true);
        fill(list, 10, c.placeholderFirst);
        if (! c.selected.isEmpty())
            list.selectRangeOfRows(c.selected.getStart(), c.selected.getEnd() - 1);

        auto& source = c.fromSelf ? static_cast<juce::Component&>(list) : other;
        const auto at = pointIn(list, c.targetRow, c.nearTop);
        dragOver(list, source, "1 2 3", at);
        EXPECT_EQ(list.dragHovering, true) << c.name;
        EXPECT_EQ(list.dragFromSelf, c.fromSelf) << c.name;
        EXPECT_EQ(list.insertMode, c.insertMode) << c.name;
        EXPECT_EQ(list.dropRow, c.dropRow) << c.name;
        EXPECT_EQ(list.dropRange.size(), c.rangeSize) << c.name;

        drop(list, source, "1 2 3", at);
        EXPECT_FALSE(list.dragHovering) << c.name;
        EXPECT_EQ(list.dropped, c.dropped) << c.name;
        if (c.dropped)
        {
            EXPECT_EQ(list.dropRow, c.droppedRow) << c.name;
            EXPECT_EQ(list.insertMode, c.droppedInsert) << c.name;
            EXPECT_EQ(list.internalMove, c.internalMove) << c.name;
        }
    }
}

TEST(CorvaneListBox, DescriptionSelectionTooltipsAndListeners)
{
    CorvaneListBox list(false, false, false, false, -1);
    list.setMultipleSelectionEnabled(true);
    fill(list, 6, true);

    juce::SparseSet<int> rows;
    for (int r : { 4, 0, 3 })
        rows.addRange({ r, r + 1 });
    EXPECT_EQ(list.getDragSourceDescription(rows).toString(), "3 4") << "the placeholder row is never dragged";
    list.items.getReference(0).kind = 0;
    EXPECT_EQ(list.getDragSourceDescription(rows).toString(), "0 3 4");
    list.items.getReference(0).kind = FileEntry::placeholderKind;

    struct Recorder : public CorvaneListBox::Listener
    {
        Recorder(juce::StringArray& l, const char* n) : log(l), name(n) {}
        void listBoxSelectionChanged(int last) override { log.add(name + juce::String(last)); }
        juce::StringArray& log;
        juce::String name;
    };
    juce::StringArray log;
    Recorder first(log, "first:"), second(log, "second:");
    list.addListener(&first);
    list.addListener(&second);
    list.addListener(&first);
    list.selectRangeOfRows(0, 2);
    EXPECT_EQ(log, juce::StringArray("second:2", "first:2")) << "last registered first, each once";

    const auto selected = list.getSelectedItems();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0].name, "Slot 1");

    list.items.getReference(1).name = juce::String::repeatedString("x", 40);
    list.items.getReference(2).name = juce::String::repeatedString("y", 41);
    EXPECT_EQ(list.getTooltipForRow(1), "");
    EXPECT_EQ(list.getTooltipForRow(2), list.items[2].name);
    EXPECT_EQ(list.getTooltipForRow(99), "");
}

// The memory manager's computer list at the three window sizes (442 x 366 design pixels, rows
// 26 high, the scroll bar three quarters of a row): with rows that all fit and with one more, each
// row's info button lies inside the row and left of the scroll bar, the row's texts left of the
// button; at the largest size the button stands where it always stood. The pointer on a button,
// through the window's own events, shows the bubble; off it, the bubble goes.
TEST(CorvaneListBox, InfoButtonsAndTheirBubble)
{
    const struct
    {
        const char* size;
        float scale;
        int rowsThatFit;
    } sizes[] = { { "S", 0.5f, 13 }, { "M", 0.75f, 14 }, { "XL", 1.0f, 14 } };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.size);
        juce::Component window;
        window.setBounds(50, 50, 700, 500);
        CorvaneListBox list(false, false, false, false, -1);
        window.addAndMakeVisible(list);
        list.setOutlineThickness(1);
        list.showInfoButtons = true;
        list.scale = size.scale;
        ResizableEditor layout;
        layout.scale = size.scale;
        layout.setScaledBounds(&list, 20, 20, 442, 366);
        const int rowHeight = (int) (26.0f * size.scale);
        list.setRowHeight(rowHeight);
        list.setScrollBarThickness((int) ((float) rowHeight * 0.75f));

        for (const int rows : { size.rowsThatFit, size.rowsThatFit + 1 })
        {
            list.items.clear();
            for (int i = 0; i < rows; ++i)
            {
                auto e = entry(i == 0 ? "1x10 Tweed" : "Vintage 4x12 Pre-Rola " + juce::String(i));
                e.type = "Guitar";
                e.speakerConfig = "1x10";
                list.items.add(e);
            }
            list.updateContent();
            const bool scrolls = rows > size.rowsThatFit;
            ASSERT_EQ(list.getVerticalScrollBar().isVisible(), scrolls) << rows;
            for (int row = 0; row < 3; ++row)
                EXPECT_TRUE(test::rowShowsItsInfoButtonAndTexts(list, row)) << rows << " rows";

            auto* row = list.getComponentForRowNumber(0);
            EXPECT_EQ(row->getName(), "line Element");
            auto* button = row->getChildComponent(0);
            EXPECT_EQ(button->getName(), "info button");
            EXPECT_EQ((int) button->getProperties()["Line"], 0);
            if (size.scale == 1.0f)
            {
                EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(scrolls ? 384 : 403, 0, 26, 26)) << rows;
            }
        }

        window.addToDesktop(0);
        window.setVisible(true);
        test::WindowPointer pointer(window);
        auto* button = list.getComponentForRowNumber(1)->getChildComponent(0);
        const auto onButton = pointer.centreOf(*button);
        pointer.move(onButton);
        EXPECT_TRUE(test::runMessageLoopUntil([&] {
            pointer.keepAt(onButton);
            return list.infoBubble != nullptr && list.infoBubble->isVisible();
        }, 5000)) << "no bubble for the pointer at " << onButton.toString();
        if (list.infoBubble != nullptr)
        {
            EXPECT_EQ(list.infoBubble->getParentComponent(), &window);
        }
        pointer.move(pointer.at(window, { 2, 2 }));
        EXPECT_EQ(list.infoBubble, nullptr);
        window.removeFromDesktop();
    }
}

TEST(CorvaneListBox, TheBubbleSaysWhenThereIsNoDescription)
{
    juce::Component page;
    page.setSize(800, 600);
    CorvaneListBox list(false, false, false, false, -1);
    page.addAndMakeVisible(list);
    list.showInfoButtons = true;
    fill(list, 3);

    auto* button = list.getComponentForRowNumber(1)->getChildComponent(0);
    list.mouseEnter(test::mouseEvent(*button, {}));
    ASSERT_NE(list.infoBubble, nullptr);
    EXPECT_EQ(list.infoBubble->getParentComponent(), &page);
    EXPECT_TRUE(list.infoBubble->isVisible());

    juce::AttributedString expected;
    expected.append("No description available", juce::Font(15.0f));
    juce::TextLayout expectedLayout;
    expectedLayout.createLayoutWithBalancedLineLengths(expected, 256.0f);
    EXPECT_FLOAT_EQ(list.infoBubble->getTextLayout().getWidth(), expectedLayout.getWidth());
    int w = 0, h = 0;
    list.infoBubble->getContentSize(w, h);
    EXPECT_EQ(w, (int) expectedLayout.getWidth() + 170);
    EXPECT_EQ(h, 180);

    list.mouseExit(test::mouseEvent(*button, {}));
    EXPECT_EQ(list.infoBubble, nullptr);

    // A description of one unbroken word is broken where it reaches the end of a line: the
    // bubble stays as wide as for any text, and within a window's height.
    list.items.getReference(1).description = juce::String::repeatedString("o", 1020) + juce::String::fromUTF8("\xe2\x80\xa6");
    list.mouseEnter(test::mouseEvent(*button, {}));
    ASSERT_NE(list.infoBubble, nullptr);
    const auto& layout = list.infoBubble->getTextLayout();
    EXPECT_LE(layout.getWidth(), 257.0f);
    EXPECT_GT(layout.getNumLines(), 20);
    EXPECT_LT(layout.getHeight(), 700.0f);
    list.mouseExit(test::mouseEvent(*button, {}));

    // Rows past the end get no component; turning the buttons off removes them.
    list.showInfoButtons = false;
    list.updateContent();
    EXPECT_EQ(list.getComponentForRowNumber(0), nullptr);
}

namespace
{
/** The memory manager's page at one window size as far as its computer list goes: the page's
    size, the list's place, row height and scroll bar as the page sets them, and the page's
    bubble colour; thirty cabinets with a picture and the given description. */
struct ManagerPageAtSize
{
    static constexpr juce::uint32 pictureColour = 0xff30c050;

    ManagerPageAtSize(float scale, const juce::String& description)
    {
        lookAndFeel.setColour(juce::BubbleComponent::backgroundColourId, juce::Colour(0xff0e345a));
        page.setLookAndFeel(&lookAndFeel);
        page.setSize((int) (1554.0f * scale), (int) (700.0f * scale));
        page.addAndMakeVisible(list);
        list.setOutlineThickness(1);
        list.showInfoButtons = true;
        list.scale = scale;
        ResizableEditor layout;
        layout.scale = scale;
        layout.setScaledBounds(&list, 146, 270, 442, 366);
        const int rowHeight = (int) (26.0f * scale);
        list.setRowHeight(rowHeight);
        list.setScrollBarThickness((int) ((float) rowHeight * 0.75f));
        for (int i = 0; i < 30; ++i)
        {
            auto e = entry("Cabinet " + juce::String(i + 1));
            e.type = "Guitar";
            e.speakerConfig = "4x12";
            e.description = description;
            e.image = test::solidImage(200, 200, juce::Colour(pictureColour));
            list.items.add(e);
        }
        list.updateContent();
    }
    ~ManagerPageAtSize()
    {
        list.infoBubble.reset();
        page.setLookAndFeel(nullptr);
    }

    juce::LookAndFeel_V4 lookAndFeel;
    juce::Component page;
    CorvaneListBox list { false, false, false, false, -1 };
};
} // namespace

// The bubble of the first row and of the lowest row (the list scrolled to its end) at every
// window size lies within the page, right of its button and beside its row, its arrow at the
// button, its picture whole and in its proportions, its text whole: for a description of the
// demo store's length, and for one of the 1 KB the program keeps, which ends with the ellipsis the
// reader gave it. Short lines under the reader's 1 KB, taller than any page, the bubble cuts
// itself: it shows as many of them as the page's height holds (one more would not fit) and then
// an ellipsis, as many at every size, their font scaled with the page.
TEST(CorvaneListBox, TheInfoBubbleLiesWithinThePageBesideItsRow)
{
    juce::String prose, lines;
    for (int i = 1; prose.getNumBytesAsUTF8() < 2000; ++i)
        prose << "A closed back with four twelves, recorded close with a dynamic microphone in the live room, take "
              << i << ". ";
    for (int i = 1; i <= 100; ++i)
        lines << "Take " << i << "\n";
    ASSERT_EQ(KeptDescription::cut(lines), lines) << "the reader cuts the lines already";
    const struct
    {
        const char* what;
        juce::String description;
        bool endsWithAnEllipsis;
        bool cutByTheBubble;
    } descriptions[] = {
        { "store", "Foo Bar, recorded at Quorle Studio. A british cabinet for the demo store.", false, false },
        { "1 KB", KeptDescription::cut(prose), true, false },
        { "lines", lines, true, true },
    };
    const struct
    {
        const char* size;
        float scale;
    } sizes[] = { { "S", 0.5f }, { "M", 0.75f }, { "XL", 1.0f } };

    juce::StringArray linesShown; // of the bubble's own cut, at each size and row
    int fewestLines = std::numeric_limits<int>::max(), mostLines = 0;
    for (const auto& size : sizes)
        for (const auto& description : descriptions)
            for (const bool lowest : { false, true })
            {
                SCOPED_TRACE(juce::String(size.size) + ", " + description.what + ", " + (lowest ? "lowest row" : "first row"));
                ManagerPageAtSize p(size.scale, description.description);
                const int row = lowest ? p.list.items.size() - 1 : 0;
                p.list.scrollToEnsureRowIsOnscreen(row);
                ASSERT_TRUE(test::rowShowsItsInfoButtonAndTexts(p.list, row));
                auto& button = *p.list.getComponentForRowNumber(row)->getChildComponent(0);
                p.list.mouseEnter(test::mouseEvent(button, {}));
                EXPECT_TRUE(test::windowShowsTheBubbleWholeBesideItsButton(p.page, p.list, button));
                if (p.list.infoBubble != nullptr)
                {
                    EXPECT_EQ(test::bubbleTextEndsWithAnEllipsis(*p.list.infoBubble), description.endsWithAnEllipsis);
                    // The square picture stays square beside a text of any height.
                    const auto shown = test::render(*p.list.infoBubble);
                    juce::Rectangle<int> picture;
                    for (int y = 0; y < shown.getHeight(); ++y)
                        for (int x = 0; x < shown.getWidth(); ++x)
                            if (shown.getPixelAt(x, y) == juce::Colour(ManagerPageAtSize::pictureColour))
                                picture = picture.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                                            : picture.getUnion({ x, y, 1, 1 });
                    EXPECT_GT(picture.getWidth(), 0);
                    EXPECT_LE(std::abs(picture.getWidth() - picture.getHeight()), 1) << picture.toString();
                }
                if (p.list.infoBubble != nullptr && description.cutByTheBubble)
                {
                    const auto& layout = p.list.infoBubble->getTextLayout();
                    const auto& line = layout.getLine(0);
                    EXPECT_GT((float) p.list.infoBubble->getHeight() + line.ascent + line.descent + line.leading,
                              (float) p.page.getHeight())
                        << layout.getNumLines() << " lines in a bubble " << p.list.infoBubble->getHeight()
                        << " high on a page " << p.page.getHeight() << " high";
                    linesShown.add(juce::String(size.size) + (lowest ? " lowest " : " first ") + juce::String(layout.getNumLines()));
                    fewestLines = juce::jmin(fewestLines, layout.getNumLines());
                    mostLines = juce::jmax(mostLines, layout.getNumLines());
                }
            }
    EXPECT_LE(mostLines - fewestLines, 1) << "lines shown: " << linesShown.joinIntoString(", ");
}

namespace
{
/** How far the upper half of the dark pixels (the texts' ink) lies right of the lower half, on
    average, between the rows top and bottom. */
double slantOf(const juce::Image& picture, int top, int bottom)
{
    std::vector<std::pair<int, int>> ink;
    int inkTop = bottom, inkBottom = top;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt(x, y).getBrightness() < 0.5f)
            {
                ink.emplace_back(x, y);
                inkTop = juce::jmin(inkTop, y);
                inkBottom = juce::jmax(inkBottom, y);
            }
    const double middle = 0.5 * (inkTop + inkBottom);
    double upper = 0, lower = 0;
    int upperCount = 0, lowerCount = 0;
    for (const auto& [x, y] : ink)
        if (y < middle)
            upper += x, ++upperCount;
        else
            lower += x, ++lowerCount;
    return upperCount == 0 || lowerCount == 0 ? 0.0 : upper / upperCount - lower / lowerCount;
}
} // namespace

// The row that invites drops is in italics: the list's font in its slanted face, whatever the
// family calls it. Its letters lean: the upper half of an "l" lies right of its lower half, where
// the same letters drawn upright stand straight.
TEST(CorvaneListBox, ThePlaceholderRowIsDrawnInItalics)
{
    const juce::String text = "llllllllll";
    CorvaneListBox list(true, true, true, false, -1);
    list.items.add(entry(text, FileEntry::placeholderKind));
    const int w = 700, h = 60;

    juce::Image row(juce::Image::RGB, w, h, true);
    {
        juce::Graphics g(row);
        list.paintListBoxItem(0, g, w, h, false);
    }
    juce::Image upright(juce::Image::RGB, w, h, true);
    {
        juce::Graphics g(upright);
        g.fillAll(white);
        g.setColour(juce::Colours::black);
        g.setFont(g.getCurrentFont().withHeight(0.7f * (float) h));
        g.drawText(text, 0, 0, w, h, juce::Justification::centred, true);
    }
    // Between the lines the row draws across its top and bottom.
    const double lean = slantOf(row, 2, h - 2), uprightLean = slantOf(upright, 2, h - 2);
    ASSERT_LT(std::abs(uprightLean), 0.5) << "upright letters lean " << uprightLean;
    EXPECT_GT(lean, 1.5) << "the row's letters lean " << lean;
}
