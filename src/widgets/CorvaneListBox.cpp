/*
 * A ListBox that is its own model and shows the entries in items, either as a numbered slot table
 * or as a plain three-column list whose rows may carry info buttons that open a bubble on the
 * parent page. As a drag target, itemDragMove works out dropRow, insertMode and dropRange,
 * paintListBoxItem draws them as insert lines or as coloured rows that fit or don't fit, and
 * itemDropped records the outcome in dropped and internalMove for the owner to act on. Selection
 * changes reach the registered listeners, which may add or remove listeners during the callback.
 */
#include "widgets/CorvaneListBox.h"

#include "data/DeviceTables.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/PollPace.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// Set on each info button at every refresh, because the list reuses row components for other rows
// while scrolling.
const juce::Identifier lineProperty { "Line" };

/** The row component of a list with info buttons: it lets clicks through to the row (so they
    select it) and owns its button. */
class InfoRowComponent : public juce::Component
{
public:
    explicit InfoRowComponent(juce::MouseListener& hoverListener) : juce::Component("line Element")
    {
        // The row itself takes no clicks, so they select the list row beneath it, while its button
        // child still receives them.
        setInterceptsMouseClicks(false, true);
        button.setClickingTogglesState(false);
        // With toggling off, the first picture serves normal and over and the second serves down.
        button.setImagePair(loadResourceImageOrStandIn("infos_up_png", 26, 26, "i"),
                            loadResourceImageOrStandIn("infos_survol_png", 26, 26, "i"));
        // True: the list hears enter and exit on the button and its children, which show and drop
        // the bubble.
        button.addMouseListener(&hoverListener, true);
        addAndMakeVisible(button);
    }

    CorvaneDrawableButton button { "info button" };
};

/** The font in its family's slanted face. The framework asks the family for a face called
    "Italic" and quietly takes the upright one when there is none, as with DejaVu Sans, whose
    slanted face is its "Oblique"; a family without any slanted face gives way to the program's
    own italic. */
juce::Font italicOf(const juce::Font& font)
{
    // Whole-word matching accepts styles such as "Bold Oblique".
    const auto isSlanted = [](const juce::String& style) {
        return style.containsWholeWordIgnoreCase("Italic") || style.containsWholeWordIgnoreCase("Oblique");
    };
    const auto italic = font.italicised();
    // The italicised font is kept only when the typeface it resolves to really has a slanted
    // style.
    if (auto face = italic.getTypefacePtr(); face != nullptr && isSlanted(face->getStyle()))
        return italic;
    // Otherwise the family is searched for a slanted style whose boldness matches the font's.
    if (auto face = font.getTypefacePtr())
        for (const auto& style : juce::Font::findAllTypefaceStyles(face->getName()))
            if (isSlanted(style) && style.containsWholeWordIgnoreCase("Bold") == font.isBold())
                return font.withTypefaceStyle(style);
    return makeResourceFont(font.isBold() ? "corvane_sans_3" : "corvane_sans_2", font.getHeight());
}

// Counts the rows named in a drag description such as "3 7 9" (gives 3); repeated spaces add
// nothing, and an empty description gives 0.
int countTokens(const juce::var& description)
{
    juce::StringArray tokens;
    tokens.addTokens(description.toString(), " ", "");
    tokens.removeEmptyStrings();
    return tokens.size();
}
} // namespace

CorvaneListBox::CorvaneListBox(bool isSlotList, bool dropsAccepted, bool insertsFromOutside, bool replacesWithin,
                               int initialCapacity)
    : juce::ListBox({}, nullptr), capacity(initialCapacity), acceptsDrops(dropsAccepted),
      externalInsert(insertsFromOutside), internalReplace(replacesWithin), slotList(isSlotList)
{
    // The list is its own model, so the ListBoxModel overrides below supply its rows.
    setModel(this);
    setMultipleSelectionEnabled(false);
}

CorvaneListBox::~CorvaneListBox()
{
    // Deleting the bubble here, while the list is still whole, also takes it off the page it was
    // added to.
    infoBubble.reset();
}

void CorvaneListBox::setScrollBarThickness(int thickness)
{
    getViewport()->setScrollBarThickness(thickness);
    // refreshComponentForRow places info buttons by this thickness, so the rows are refreshed.
    updateContent();
}

juce::Array<FileEntry> CorvaneListBox::getSelectedItems() const
{
    juce::Array<FileEntry> selected;
    const auto rows = getSelectedRows();
    for (int i = 0; i < rows.size(); ++i)
    {
        const int row = rows[i];
        // Placeholder rows and rows past the items never appear in the result.
        if (juce::isPositiveAndBelow(row, items.size()) && ! items.getReference(row).isPlaceholder())
            selected.add(items.getReference(row));
    }
    return selected;
}

void CorvaneListBox::addListener(Listener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    listeners.addIfNotAlreadyThere(listener);
}

void CorvaneListBox::removeListener(Listener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    listeners.removeFirstMatchingValue(listener);
}

void CorvaneListBox::selectedRowsChanged(int lastRowSelected)
{
    // Walks backwards and locks only to read each entry, so a listener can remove itself during
    // its callback; an index that has dropped out of range reads as null.
    for (int i = listeners.size(); --i >= 0;)
    {
        Listener* listener = nullptr;
        {
            const juce::ScopedLock lock(listenerLock);
            listener = listeners[i];
        }
        if (listener != nullptr)
            listener->listBoxSelectionChanged(lastRowSelected);
    }
}

juce::var CorvaneListBox::getDragSourceDescription(const juce::SparseSet<int>& rowsToDescribe)
{
    // Space-separated row numbers with placeholders skipped: rows {0, 1, 2}, with row 0 a
    // placeholder, give "1 2"; trim drops the trailing space.
    juce::String description;
    for (int i = 0; i < rowsToDescribe.size(); ++i)
    {
        const int row = rowsToDescribe[i];
        if (juce::isPositiveAndBelow(row, items.size()) && items.getReference(row).isPlaceholder())
            continue;
        description << row << ' ';
    }
    return description.trim();
}

juce::String CorvaneListBox::getTooltipForRow(int row)
{
    if (! juce::isPositiveAndBelow(row, items.size()))
        return {};
    const auto& name = items.getReference(row).name;
    // A tooltip appears only for names of 41 characters or more.
    return name.length() >= 41 ? name : juce::String();
}

juce::MouseCursor CorvaneListBox::getMouseCursorForRow(int)
{
    return getMouseCursor();
}

void CorvaneListBox::paint(juce::Graphics& g)
{
    // Fills the area below the last row.
    g.fillAll(juce::Colour(unselectedColour));
}

bool CorvaneListBox::firstRowIsPlaceholder() const
{
    return ! items.isEmpty() && items.getReference(0).isPlaceholder();
}

int CorvaneListBox::singleSelectedRow() const
{
    // Gives -2 when no row or several rows are selected; callers test for a value of 0 or more
    // before using it.
    return getNumSelectedRows() == 1 ? getSelectedRow(0) : -2;
}

//==============================================================================
void CorvaneListBox::drawLineAcross(juce::Graphics& g, int y) const
{
    // One pixel high and as wide as the whole list, at y within the row being painted.
    g.fillRect(0, y, getWidth(), 1);
}

void CorvaneListBox::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    g.fillAll(juce::Colour(rowIsSelected ? selectedColour : unselectedColour));

    const int single = singleSelectedRow();
    // The insert line is not drawn just below the single selected row, because dropping there
    // would leave that row where it is.
    if (row == dropRow && insertMode && ! (single >= 0 && dropRow == single + 1))
    {
        // A move within this list keeps the count the same; otherwise, with capacity 8, 6 used and
        // 3 dragged, 9 > 8 shows the does-not-fit colour.
        const bool fits = dragFromSelf || usedCount + dropRange.size() <= capacity;
        g.setColour(juce::Colour(fits ? fitsColour : doesNotFitColour));
        drawLineAcross(g, 1);
        drawLineAcross(g, 2);
    }

    if (dropRange.contains(row) && ! insertMode && (! dragFromSelf || internalReplace))
    {
        // Replacing needs the dragged rows to fit between dropRow and capacity: dropRow 6,
        // capacity 8, 3 rows gives 3 > 2, so it doesn't fit.
        g.setColour(juce::Colour(dropRange.size() > capacity - dropRow ? doesNotFitColour : fitsColour));
        g.fillRect(0, 0, width, height);
    }

    // Rows past the items get only the background and the drop markers.
    if (! juce::isPositiveAndBelow(row, items.size()))
        return;

    const auto& entry = items.getReference(row);
    const auto name = entry.name.trim();
    g.setFont(g.getCurrentFont().withHeight(0.7f * (float) height));
    const auto left = juce::Justification::centredLeft;
    const bool lastRow = row == items.size() - 1;

    if (slotList)
    {
        if (entry.isPlaceholder())
        {
            g.setColour(juce::Colour(darkGreyColour));
            drawLineAcross(g, 0);
            g.setColour(juce::Colour(textColour));
            g.setFont(italicOf(g.getCurrentFont()));
            g.drawText(name, 0, 0, width, height, juce::Justification::centred, true);
        }
        else
        {
            g.setColour(juce::Colour(darkGreyColour));
            drawLineAcross(g, 0);
            // The divider at height / 0.6: a row 19 high puts it at x 31; the number ends at x 25,
            // and the name starts at 2 × height, x 38.
            g.fillRect((int) (height / 0.6), 0, 1, height);
            g.setColour(juce::Colour(textColour));
            g.drawText(juce::String(row + 1), 3, 0, (int) (height * 1.2), height, juce::Justification::centredRight,
                       true);

            if (entry.kind == FileEntry::presetKind)
            {
                g.drawText(name, 2 * height, 0, width, height, left, true);
                // The mode name is shown only for these two modes, in the right 35% of the row.
                if (entry.presetMode == editorModeSimulation || entry.presetMode == editorModeArcade)
                {
                    g.setColour(juce::Colour(darkGreyColour));
                    g.drawText(editorModeNames[(size_t) entry.presetMode].name, juce::roundToInt(0.65 * width), 0,
                               juce::roundToInt(0.35 * width), height, juce::Justification::centred, true);
                }
            }
            else if (entry.kind == FileEntry::nameOnlyKind)
            {
                g.drawText(name, 2 * height, 0, width, height, left, true);
            }
            else
            {
                // Other kinds share the row: name in the left half, type from 60% and speaker
                // configuration from 85% of the width.
                g.drawText(name, 2 * height, 0, width / 2, height, left, true);
                g.setColour(juce::Colour(darkGreyColour));
                g.drawText(entry.type, (int) (0.6 * width), 0, (int) (0.25 * width), height, left, true);
                g.drawText(entry.speakerConfig, (int) (0.85 * width), 0, (int) (0.15 * width), height, left, true);
            }
        }

        // A line along the last row's bottom closes the table.
        if (lastRow)
        {
            g.setColour(juce::Colour(darkGreyColour));
            drawLineAcross(g, height - 1);
        }
        return;
    }

    // Entries whose onUnit is 1 are drawn in grey.
    g.setColour(juce::Colour(entry.onUnit == 1 ? darkGreyColour : textColour));
    const int half = width / 2, inset = scaled(5);
    // With info buttons the type and speaker columns move 30 units left, leaving room for the
    // button.
    const int typeX = half + scaled(showInfoButtons ? 50 : 80);
    const int speakerConfigX = half + scaled(showInfoButtons ? 120 : 150);
    g.drawText(name, inset, 0, half, height, left, true);
    g.drawText(entry.type, typeX, 0, half - inset, height, left, true);
    g.drawText(entry.speakerConfig, speakerConfigX, 0, half - inset, height, left, true);
}

juce::Component* CorvaneListBox::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    // The list hands the row's component over and takes back what is returned.
    if (! showInfoButtons || row >= items.size())
    {
        // Rows without a component, including those past the items, get none, and any old one is
        // deleted.
        delete existing;
        return nullptr;
    }

    // Only a row component of this list's own type is reused; any other is replaced.
    auto* rowComponent = dynamic_cast<InfoRowComponent*>(existing);
    if (rowComponent == nullptr)
    {
        delete existing;
        rowComponent = new InfoRowComponent(*this);
    }

    rowComponent->button.getProperties().set(lineProperty, row);
    // Where no scroll bar shows, the button moves out over the bar's place. A 26 x 26 button
    // scales to 20 at the middle size, where a row is 19 high.
    auto* viewport = getViewport();
    const bool rowsFit = items.size() * getRowHeight() <= viewport->getHeight();
    // The button stands at 384 units, plus the bar's thickness when every row fits and no bar
    // shows.
    const int x = scaled(384) + (rowsFit ? viewport->getScrollBarThickness() : 0);
    const int side = juce::jmin(scaled(26), getRowHeight());
    rowComponent->button.setBounds(x, 0, side, side);
    return rowComponent;
}

//==============================================================================
void CorvaneListBox::showInfoBubble(juce::Component& button)
{
    const int row = button.getProperties()[lineProperty];
    // A row removed since the last refresh shows nothing.
    if (! juce::isPositiveAndBelow(row, items.size()))
        return;
    const auto& entry = items.getReference(row);

    // Assigning a new bubble deletes any previous one, so at most one is shown; 500 is its
    // fade-out time in ms.
    infoBubble = std::make_unique<CorvaneInfoBubbleComp>(500);
    auto& page = getParentComponent() != nullptr ? *getParentComponent() : static_cast<juce::Component&>(*this);
    // Added hidden; showAt makes it visible once it has been placed.
    page.addChildComponent(*infoBubble);

    infoBubble->picture = entry.image;
    infoBubble->scale = scale;
    juce::AttributedString text;
    text.append(entry.description.isNotEmpty() ? entry.description : juce::String("No description available"),
                juce::Font(15.0f * scale));
    // Right of the button, within the page, pointing at the part of the button the list shows:
    // a row cut by the list's lower edge has its button's middle out of sight.
    const auto buttonArea = page.getLocalArea(&button, button.getLocalBounds());
    const auto shownArea = buttonArea.getIntersection(page.getLocalArea(getViewport(), getViewport()->getLocalBounds()));
    // Time 0: the bubble stays until a click, a wheel move or the mouse leaving the button;
    // deleteSelfAfterUse stays false because the unique_ptr owns it.
    infoBubble->showAt(shownArea.isEmpty() ? buttonArea : shownArea, text, 0, true, false);
}

void CorvaneListBox::mouseEnter(const juce::MouseEvent& e)
{
    // Info buttons are recognised by the name given to them in InfoRowComponent.
    if (e.eventComponent != nullptr && e.eventComponent->getName() == "info button")
        showInfoBubble(*e.eventComponent);
}

void CorvaneListBox::mouseExit(const juce::MouseEvent& e)
{
    if (e.eventComponent != nullptr && e.eventComponent->getName() == "info button")
        infoBubble.reset();
}

void CorvaneListBox::buttonClicked(juce::Button* button)
{
    if (button != nullptr)
        showInfoBubble(*button);
}

//==============================================================================
void CorvaneListBox::itemDragEnter(const SourceDetails& details)
{
    // Reset at each drag entry; dragFromSelf decides whether paint counts the dragged rows against
    // capacity.
    dropped = false;
    dragHovering = true;
    dragFromSelf = details.sourceComponent.get() == this;
}

void CorvaneListBox::itemDragMove(const SourceDetails& details)
{
    const bool fromSelf = details.sourceComponent.get() == this;
    // Plain lists ignore drags from themselves, and lists that don't accept drops ignore every
    // drag, so no markers appear.
    if ((fromSelf && ! slotList) || ! acceptsDrops)
        return;

    const auto position = details.localPosition;
    // Gives -1 below the last row.
    dropRow = getRowContainingPosition(position.x, position.y);

    const int single = singleSelectedRow();
    const bool ontoNextOfSingle = single >= 0 && dropRow == single + 1;
    const int rowTop = dropRow >= 0 ? getRowPosition(dropRow, true).getY() : 0;
    // Within the top 4 pixels of a row the drop inserts before it (row top 38, pointer y 40);
    // elsewhere slot lists replace and plain lists insert.
    if (dropRow >= 0 && position.y >= rowTop && position.y <= rowTop + 4 && ! ontoNextOfSingle)
        insertMode = true;
    else
        insertMode = ! slotList;
    // Drags from outside a slot list replace unless external inserts are enabled.
    if (! fromSelf && slotList && ! externalInsert)
        insertMode = false;

    bool selectedAtOrAbove = false, selectedAtOrBelow = false;
    if (fromSelf)
    {
        const auto rows = getSelectedRows();
        for (int i = 0; i < rows.size(); ++i)
        {
            // A selection that reaches both above and below the drop row (rows {3, 4} dropped on
            // 4) would be dropped onto itself, so the drop is cancelled.
            selectedAtOrAbove = selectedAtOrAbove || rows[i] <= dropRow;
            selectedAtOrBelow = selectedAtOrBelow || rows[i] >= dropRow;
        }
    }

    dropRange.clear();
    const int count = countTokens(details.description);
    const int underMouse = dropRow;
    if (dropRow == -1 && firstRowIsPlaceholder())
        dropRow = 0;

    if (fromSelf && selectedAtOrAbove && selectedAtOrBelow)
        dropRow = -1;
    else if (juce::jmax(dropRow, underMouse + count) > dropRow)
        dropRange.addRange({ dropRow, juce::jmax(dropRow, underMouse + count) });

    if (auto* viewport = getViewport())
    {
        const auto inViewport = viewport->getLocalPoint(this, position);
        // Scrolls when within 20 pixels of the viewport's edge, by up to three rows per step.
        viewport->autoScroll(inViewport.x, inViewport.y, 20, 3 * getRowHeight());
    }
    // Drag events repeat every 50 ms, so scrolling continues while the mouse rests near an edge.
    juce::Desktop::getInstance().beginDragAutoRepeat(50);
    repaint();
}

void CorvaneListBox::itemDragExit(const SourceDetails&)
{
    dragHovering = false;
    juce::Desktop::getInstance().beginDragAutoRepeat(0);
    insertMode = false;
    dropRow = -1;
    dropRange.clear();
    repaint();
}

void CorvaneListBox::itemDropped(const SourceDetails& details)
{
    dragHovering = false;
    // No exit follows a drop; the repeated drag events must stop here.
    juce::Desktop::getInstance().beginDragAutoRepeat(0);

    if (details.sourceComponent.get() == this)
    {
        // Within the same list, only slot lists that insert or allow internal replacement take the
        // drop; internalMove records whether it landed on a row.
        if (! slotList || ! (insertMode || internalReplace))
            return;
        internalMove = dropRow != -1;
    }

    if (dropRow == -1 && firstRowIsPlaceholder())
        dropRow = 0;

    const int single = singleSelectedRow();
    // Inserting just below the single selected row would not move it, so nothing is recorded.
    if (single >= 0 && dropRow == single + 1 && insertMode)
        return;

    // A drop onto a placeholder row always inserts.
    if (juce::isPositiveAndBelow(dropRow, items.size()) && items.getReference(dropRow).isPlaceholder())
        insertMode = true;

    dropped = true;
    // The owner's poll takes the drop up: it may be resting.
    PollPace::wakeAll();
    repaint();
}
} // namespace zavori
