/*
 * Builds and drives one channel's fly case: five rows each of rooms, microphones and cabinets,
 * made hidden inside the page's content panel, then filled, faded and scrolled. build and
 * layoutRows must run before the fill and show calls. Those calls reach the row components, and
 * placeCabinetName does nothing until layoutRows has stored the editor. show switches between the
 * rack, the three row lists and the information panel by fading component groups through the
 * shared animator. scroll moves the rows one place and rotates the row arrays, so index k keeps
 * naming the components at place k.
 */
#include "editors/ArcadeFlyCase.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
constexpr juce::uint32 greyText = 0xFF808080;
constexpr int roomCount = 8;

/** i brought into 0..n - 1. */
int wrapped(int i, int n)
{
    // Also works for negative i, where plain % would stay negative: wrapped(-2, 8) is ((-2 % 8) +
    // 8) % 8 = 6. n must not be zero.
    return ((i % n) + n) % n;
}

juce::ImageComponent* addPicture(juce::Component& parent, const juce::String& name)
{
    // The new component becomes a child of parent and is not kept or deleted by the case.
    auto* picture = new juce::ImageComponent(name);
    picture->setImagePlacement(juce::RectanglePlacement::centred);
    parent.addChildComponent(picture);
    return picture;
}

DrawnPictureComponent* addDrawnPicture(juce::Component& parent, const juce::String& name)
{
    auto* picture = new DrawnPictureComponent(name);
    parent.addChildComponent(picture);
    return picture;
}

juce::Label* addLabel(juce::Component& parent, const juce::String& name, const juce::Font& font, juce::Colour colour)
{
    auto* label = new juce::Label(name, {});
    label->setFont(font);
    label->setColour(juce::Label::textColourId, colour);
    label->setJustificationType(juce::Justification::centredLeft);
    // A long name is squeezed horizontally down to 80% before the label cuts it short.
    label->setMinimumHorizontalScale(0.8f);
    parent.addChildComponent(label);
    return label;
}
} // namespace

ArcadeFlyCase::ArcadeFlyCase(const ArcadePageTable& t, juce::ComponentAnimator& a, juce::Component& p)
    : table(t), animator(a), page(p)
{
    // The case hears each start and end of an animation so it can put cabinet names back in place.
    // The destructor unregisters it, so the animator must outlive the case.
    animator.addChangeListener(this);
}

ArcadeFlyCase::~ArcadeFlyCase()
{
    animator.removeChangeListener(this);
}

// Runs on every change from the animator. Names still animating are skipped and get placed on a
// later call.
void ArcadeFlyCase::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // A name placed while its row faded or slid was moved back to where the animation ends.
    for (int k = 0; k < rowCount; ++k)
        if (cabinetRows[(size_t) k].name != nullptr && ! animator.isAnimating(cabinetRows[(size_t) k].name))
            placeCabinetName(k);
}

void ArcadeFlyCase::build(const Parts& newParts, juce::Button::Listener& buttons, const juce::Font& font,
                          const juce::String& nameSuffix, const juce::String& channelLetter)
{
    // Parts is copied, so the rack and search vectors are held here, while the components they
    // point to stay the page's.
    parts = newParts;
    auto& content = *parts.content;
    // For example, base "Flycase Cab Image " with letter "B", row 2 and an empty suffix gives
    // "Flycase Cab Image B2".
    auto named = [&](const char* base, int k) { return juce::String(base) + channelLetter + juce::String(k) + nameSuffix; };

    for (int k = 0; k < rowCount; ++k)
    {
        auto& mic = microphoneRows[(size_t) k];
        mic.picture = addDrawnPicture(content, named("Flycase Mic Image ", k));
        mic.label = addLabel(content, named("Flycase Mic Label ", k), font, juce::Colours::white);
    }
    for (int k = 0; k < rowCount; ++k)
    {
        auto& room = roomRows[(size_t) k];
        room.picture = addDrawnPicture(content, named("Flycase Room Image ", k));
        room.label = addLabel(content, named("Flycase Room Label ", k), font, juce::Colours::white);
    }
    for (int k = 0; k < rowCount; ++k)
    {
        auto& row = cabinetRows[(size_t) k];
        row.picture = addPicture(content, named("Flycase Cab Image ", k));
        row.name = addLabel(content, named("Flycase Cab Label ", k), font, juce::Colours::white);
        row.instrument = addLabel(content, named("Flycase Cab Instrument Label ", k), font, juce::Colour(greyText));
        row.type = addLabel(content, named("Flycase Cab Type Label ", k), font, juce::Colour(greyText));
        // The name stands above the instrument and type, which share the line below it.
        row.name->setJustificationType(juce::Justification::bottomLeft);
        row.instrument->setJustificationType(juce::Justification::topLeft);
        row.type->setJustificationType(juce::Justification::topLeft);

        // The buttons are created with new and become children of content, like the other row
        // parts.
        row.info = new CorvaneDrawableButton(named("Flycase Info Button ", k));
        row.info->setToggleState(false, juce::dontSendNotification);
        row.info->setThreeImages(loadResourceImage("infos_up_png"), loadResourceImage("infos_survol_png"),
                                 loadResourceImage("infos_down_png"));
        row.info->setTooltip("More cab info...");
        row.info->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        row.info->addListener(&buttons);
        content.addChildComponent(row.info);

        row.favourite = new CorvaneDrawableButton(named("Flycase Add Remove Fav Button ", k));
        row.favourite->setToggleImages(loadResourceImage("fav_off_up_png"), loadResourceImage("fav_off_up_survol_png"),
                                       loadResourceImage("fav_off_down_png"), loadResourceImage("fav_up_png"),
                                       loadResourceImage("fav_up_survol_png"), loadResourceImage("fav_down_png"));
        row.favourite->setTooltip("Add to favorites");
        row.favourite->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        row.favourite->addListener(&buttons);
        content.addChildComponent(row.favourite);
    }
}

void ArcadeFlyCase::layoutRows(const ResizableEditor& editor)
{
    // Stored so placeCabinetName can place names again later, from fills and animator callbacks,
    // with the same scaling.
    layoutEditor = &editor;
    const int font = table.rowFontHeight;
    auto place = [&editor](juce::Component* c, juce::Rectangle<int> r, int y) {
        editor.setScaledBounds(c, r.getX(), r.getY() + y, r.getWidth(), r.getHeight());
    };
    for (int k = 0; k < rowCount; ++k)
    {
        // Each row uses the table's rectangles shifted down by rowPitch per row. With, say,
        // firstRowY 40 and rowPitch 60, row 3 sits 220 design pixels lower than the rectangles
        // give.
        const int y = table.firstRowY + table.rowPitch * k;
        for (const auto* row : { &microphoneRows[(size_t) k], &roomRows[(size_t) k] })
        {
            place(row->picture, table.rowPicture, y);
            editor.setScaledBoundsWithFont(row->label, table.rowLabel.getX(), table.rowLabel.getY() + y,
                                           table.rowLabel.getWidth(), table.rowLabel.getHeight(), font);
        }
        const auto& row = cabinetRows[(size_t) k];
        place(row.picture, table.rowPicture, y);
        // The name's rectangle depends on its text, so it goes through placeCabinetName rather
        // than a fixed table rectangle.
        placeCabinetName(k);
        for (auto [label, r] : { std::pair(row.instrument, table.cabinetInstrument), std::pair(row.type, table.cabinetType) })
            editor.setScaledBoundsWithFont(label, r.getX(), r.getY() + y, r.getWidth(), r.getHeight(), font);
        // Only the info button's position is scaled here, at a scale argument of 1.
        editor.setScaledBoundsForDrawableButton(row.info, table.infoButton.x, table.infoButton.y + y, 1.0f);
        place(row.favourite, table.favouriteButton, y);
    }
}

//==================================================================================================
std::vector<juce::Component*> ArcadeFlyCase::rowParts(int list, int k) const
{
    // Every list other than rooms and microphones, including closed and information, falls through
    // to the six parts of the cabinet row.
    if (list == roomList)
        return { roomRows[(size_t) k].picture, roomRows[(size_t) k].label };
    if (list == microphoneList)
        return { microphoneRows[(size_t) k].picture, microphoneRows[(size_t) k].label };
    const auto& row = cabinetRows[(size_t) k];
    return { row.picture, row.name, row.instrument, row.type, row.info, row.favourite };
}

std::vector<juce::Component*> ArcadeFlyCase::groupOf(int list) const
{
    // Closed, information and any other value map to the rack, so closing the case fades the rack
    // back in.
    if (list != roomList && list != cabinetList && list != microphoneList)
        return parts.rack;
    std::vector<juce::Component*> group;
    for (int k = 0; k < rowCount; ++k)
        for (auto* c : rowParts(list, k))
            group.push_back(c);
    // The close, up and down buttons fade with every row list; the null ones are skipped.
    for (auto* c : { (juce::Component*) parts.closeButton, (juce::Component*) parts.upButton, (juce::Component*) parts.downButton })
        if (c != nullptr)
            group.push_back(c);
    return group;
}

void ArcadeFlyCase::fadeIn(juce::Component* c)
{
    if (c != nullptr)
        animator.fadeIn(c, table.fadeMs);
}

void ArcadeFlyCase::fadeOut(juce::Component* c)
{
    if (c != nullptr)
        animator.fadeOut(c, table.fadeMs);
}

void ArcadeFlyCase::fadeGroup(int list, bool in)
{
    for (auto* c : groupOf(list))
    {
        if (! in)
        {
            fadeOut(c);
            continue;
        }
        // A blank cabinet row keeps its buttons hidden.
        bool blankButton = false;
        if (list == cabinetList)
            for (int k = 0; k < rowCount; ++k)
                if (! cabinetRowFilled[(size_t) k] && (c == cabinetRows[(size_t) k].info || c == cabinetRows[(size_t) k].favourite))
                    blankButton = true;
        if (! blankButton)
            fadeIn(c);
    }
}

void ArcadeFlyCase::show(int list, bool force)
{
    if (list == mode && ! force)
        return;

    // Every animation on every group and on the search block is ended at its final bounds first,
    // so the new fades start from settled bounds and alpha.
    for (int group : { roomList, microphoneList, cabinetList, closed })
        for (auto* c : groupOf(group))
            animator.cancelAnimation(c, true);
    for (auto* c : parts.search)
        animator.cancelAnimation(c, true);

    // The group of the list left goes, the rack standing for the closed case and the panel.
    fadeGroup(mode == roomList || mode == cabinetList || mode == microphoneList ? mode : closed, false);
    mode = list;

    // Only when the table sets this flag: the search block stays up for the cabinet list and the
    // information panel and fades out for everything else.
    if (table.searchOpensWithCabinetList)
    {
        for (auto* c : parts.search)
        {
            if (list == cabinetList || list == information)
                fadeIn(c);
            else
                fadeOut(c);
        }
    }

    // The content panel and its mask are shown only for the three row lists.
    const bool rows = list == roomList || list == cabinetList || list == microphoneList;
    for (auto* c : { parts.content, parts.mask })
        if (rows)
            fadeIn(c);
        else
            fadeOut(c);
    // Room pictures are set only now, from the source that fillRooms kept. showRoomPictures then
    // drops that source, so each fill loads its pictures once.
    if (list == roomList)
        showRoomPictures();
    if (list == information)
        fadeIn(parts.informationPanel);
    else
        fadeOut(parts.informationPanel);

    // The information panel has no row group. For closed, this fades the rack back in.
    if (list != information)
        fadeGroup(list, true);
}

//==================================================================================================
void ArcadeFlyCase::setClickable(juce::Component* c, bool clickable)
{
    if (c == nullptr)
        return;
    if (clickable)
    {
        // The page receives this component's own mouse events (not those of its children), and the
        // pointing cursor shows it takes clicks.
        c->addMouseListener(&page, false);
        c->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    }
    else
    {
        c->removeMouseListener(&page);
        c->setMouseCursor(juce::MouseCursor::NormalCursor);
    }
}

void ArcadeFlyCase::fillRooms(int selectedId, const juce::StringArray& names, const std::function<const char*(int)>& picture)
{
    // Row 2 shows the selected room, two before it above and two after it below.
    int i = wrapped(selectedId - 3, roomCount);
    // With selectedId 1, i starts at wrapped(-2, 8) = 6. Rows 0 to 4 then show rooms 6, 7, 0, 1,
    // 2, and row 2 holds room 0, the one with id 1.
    for (int k = 0; k < rowCount; ++k)
    {
        const auto& row = roomRows[(size_t) k];
        row.label->setText(names[i], juce::dontSendNotification);
        roomRowRooms[(size_t) k] = i;
        // Only the selected room's direct neighbours take clicks.
        const bool clickable = k == 1 || k == 3;
        setClickable(row.picture, clickable);
        setClickable(row.label, clickable);
        i = (i + 1) % roomCount;
    }
    // The pictures wait until the room list opens. If it is already open, they are set right away.
    roomPictureSource = picture;
    if (mode == roomList)
        showRoomPictures();
}

void ArcadeFlyCase::showRoomPictures()
{
    // Nothing is done when no fill is pending, so reopening the list does not reload the pictures.
    if (roomPictureSource == nullptr)
        return;
    for (int k = 0; k < rowCount; ++k)
        roomRows[(size_t) k].picture->setPicture(roomPictureSource(roomRowRooms[(size_t) k]));
    roomPictureSource = nullptr;
}

void ArcadeFlyCase::fillMicrophones(const juce::ComboBox& box, const std::function<juce::Image(int)>& picture)
{
    // The same centring as fillRooms, over eight items. With selected id 5, i starts at 2, the
    // rows show items 2 to 6, and row 2 shows item 4.
    int i = wrapped(box.getSelectedId() - 3, 8);
    for (int k = 0; k < rowCount; ++k)
    {
        const auto& row = microphoneRows[(size_t) k];
        row.label->setText(box.getItemText(i), juce::dontSendNotification);
        row.picture->setImage(picture(i));
        const bool clickable = k == 1 || k == 3;
        setClickable(row.picture, clickable);
        setClickable(row.label, clickable);
        i = (i + 1) % 8;
    }
}

ArcadeFlyCase::CabinetRows ArcadeFlyCase::planCabinetRows(int selected, int count)
{
    CabinetRows plan;
    for (int g = 0; g < rowCount; ++g)
    {
        // With selected 4 and count 10, the rows get entries 2 to 6. With a single entry, only row
        // 2 is shown, since the others would repeat it.
        int q = -1;
        bool shown = false;
        if (selected != -1)
        {
            q = selected + g - 2;
            shown = g == 2 || count >= 2;
        }
        else if (g == 2)
        {
            // Row 2 is kept for the message. The rows above take the list's last two entries and
            // the rows below its first two: with count 3, rows 0, 1, 3 and 4 get 1, 2, 0 and 1.
            plan.notInResults = true;
        }
        else if (count > 0)
        {
            q = g < 2 ? count - 2 + g : g - 3;
            shown = true;
        }
        // Wrapping lets the rows run past the list's ends: selected 0 with count 10 gives rows 8,
        // 9, 0, 1, 2.
        if (count > 0)
            q = wrapped(q, count);
        plan.position[(size_t) g] = q;
        plan.shown[(size_t) g] = shown;
    }
    // Copies of the positions of the two clickable rows.
    plan.rowOne = plan.position[1];
    plan.rowThree = plan.position[3];
    return plan;
}

void ArcadeFlyCase::placeCabinetName(int k)
{
    if (layoutEditor == nullptr)
        return;
    auto* name = cabinetRows[(size_t) k].name;
    // The message is recognised by its text alone.
    const bool message = name->getText() == notInResultsText;
    // The message spans from the picture's left edge to the name's right edge and is centred,
    // because the row's picture is empty.
    const auto r = message ? table.rowPicture.withRight(table.cabinetName.getRight()) : table.cabinetName;
    name->setJustificationType(message ? juce::Justification::centred : juce::Justification::bottomLeft);
    layoutEditor->setScaledBoundsWithFont(name, r.getX(), r.getY() + table.firstRowY + table.rowPitch * k, r.getWidth(),
                                          r.getHeight(), table.rowFontHeight);
}

void ArcadeFlyCase::blankCabinetRow(int k, bool withMessage)
{
    const auto& row = cabinetRows[(size_t) k];
    // A blank row takes no clicks, and its buttons are hidden at once rather than faded.
    for (juce::Component* c : { (juce::Component*) row.picture, (juce::Component*) row.name,
                                (juce::Component*) row.instrument, (juce::Component*) row.type })
        setClickable(c, false);
    for (auto* button : { row.info, row.favourite })
    {
        button->setEnabled(false);
        button->setVisible(false);
    }
    // Only row 2 of a list without the current cabinet gets the message. The other blank rows are
    // emptied.
    row.name->setText(withMessage ? juce::String(notInResultsText) : juce::String(), juce::dontSendNotification);
    placeCabinetName(k);
    row.instrument->setText({}, juce::dontSendNotification);
    row.type->setText({}, juce::dontSendNotification);
    row.picture->setImage({});
    // Cleared so that later fades and scrolls keep this row's buttons hidden.
    cabinetRowFilled[(size_t) k] = false;
}

ArcadeFlyCase::CabinetRows ArcadeFlyCase::fillCabinets(int selected, const juce::Array<CabinetDescription>& combined)
{
    const int count = combined.size();
    const auto plan = planCabinetRows(selected, count);
    for (int k = 0; k < rowCount; ++k)
    {
        const int q = plan.position[(size_t) k];
        // A row is blanked when the plan hides it or its position is outside the list, as happens
        // to every row of an empty list.
        if (! plan.shown[(size_t) k] || ! juce::isPositiveAndBelow(q, count))
        {
            blankCabinetRow(k, k == 2 && plan.notInResults);
            continue;
        }
        const auto& entry = combined.getReference(q);
        const auto& row = cabinetRows[(size_t) k];
        row.name->setText(entry.name, juce::dontSendNotification);
        placeCabinetName(k);
        // Any type other than cabinetTypeGuitar reads as Bass.
        row.instrument->setText(entry.type == cabinetTypeGuitar ? "Guitar" : "Bass", juce::dontSendNotification);
        row.type->setText(entry.sizeName, juce::dontSendNotification);
        // A cabinet without a list picture of its own shows the default one.
        row.picture->setImage(entry.picture.isValid() ? entry.picture : loadResourceImage("cabimgdefault_t_png"),
                              juce::RectanglePlacement::centred);
        row.favourite->setToggleState(entry.favourite, juce::dontSendNotification);
        // The tooltip names what a click would do, which is the opposite of the current state.
        row.favourite->setTooltip(entry.favourite ? "Remove from favorites" : "Add to favorites");
        for (auto* button : { row.info, row.favourite })
        {
            button->setEnabled(true);
            // A closed case keeps its rows' buttons hidden until the list opens.
            button->setVisible(mode == cabinetList && row.picture->isVisible());
        }
        const bool clickable = k == 1 || k == 3;
        for (juce::Component* c : { (juce::Component*) row.picture, (juce::Component*) row.name,
                                    (juce::Component*) row.instrument, (juce::Component*) row.type })
            setClickable(c, clickable);
        cabinetRowFilled[(size_t) k] = true;
    }
    return plan;
}

//==================================================================================================
void ArcadeFlyCase::scroll(int list, int direction, float scale)
{
    // Only the open row list scrolls; a closed case and the information panel ignore it.
    if (mode != list || (list != roomList && list != cabinetList && list != microphoneList))
        return;
    // The step is one row pitch scaled to window pixels, because component bounds here are already
    // scaled. A pitch of 60 at scale 1.5 moves 90 pixels, negative when scrolling up.
    const int d = (int) ((float) (direction > 0 ? table.rowPitch : -table.rowPitch) * scale);
    for (auto* c : groupOf(list))
        animator.cancelAnimation(c, true);

    // move animates a row's parts by `by` to a final alpha. park hides a row and jumps it to the
    // far end without animation, ready to be refilled.
    auto move = [&](int k, int by, float alpha) {
        for (auto* c : rowParts(list, k))
        {
            animator.animateComponent(c, c->getBounds().translated(0, by), alpha, table.scrollMs, false, 0.0, 0.0);
            // The animation shows what it moves; a blank cabinet row keeps its buttons hidden.
            if (list == cabinetList && ! cabinetRowFilled[(size_t) k]
                && (c == cabinetRows[(size_t) k].info || c == cabinetRows[(size_t) k].favourite))
                c->setVisible(false);
        }
    };
    auto park = [&](int k, int by) {
        for (auto* c : rowParts(list, k))
        {
            c->setVisible(false);
            c->setBounds(c->getBounds().translated(0, by));
        }
    };
    auto rotate = [&](auto& rows, bool down) {
        if (down)
            std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
        else
            std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    };

    // The message leaves with the row it stood in, whose refill after the scroll gives the
    // label a name: it slides on with a name's place.
    if (list == cabinetList)
        for (int k = 0; k < rowCount; ++k)
            if (cabinetRows[(size_t) k].name->getText() == notInResultsText)
            {
                cabinetRows[(size_t) k].name->setText({}, juce::dontSendNotification);
                placeCabinetName(k);
            }

    const bool down = direction > 0;
    // Down: rows 0 to 2 slide to places 1 to 3, row 3 slides to place 4 while fading out, and the
    // hidden row 4 jumps four places up to place 0.
    if (down)
    {
        for (int k = 0; k < 4; ++k)
            move(k, d, k < 3 ? 1.0f : 0.0f);
        park(4, -4 * d);
    }
    else
    {
        // Up mirrors this: rows 2 to 4 slide to places 1 to 3, row 1 fades out on its way to place
        // 0, and row 0 jumps to place 4.
        for (int k = 1; k < rowCount; ++k)
            move(k, d, k >= 2 ? 1.0f : 0.0f);
        park(0, -4 * d);
    }

    // Rotating the arrays, the filled flags along with the cabinet rows, keeps row k naming the
    // components now at place k. After a down scroll, the old row 4 becomes row 0.
    if (list == roomList)
        rotate(roomRows, down);
    else if (list == microphoneList)
        rotate(microphoneRows, down);
    else
    {
        rotate(cabinetRows, down);
        rotate(cabinetRowFilled, down);
    }
}

//==================================================================================================
int ArcadeFlyCase::clickableRow(const juce::Component* c) const
{
    if (c == nullptr)
        return -1;
    // Only the parts of rows 1 and 3 are matched. A cabinet row's info and favourite buttons are
    // left out, since they report to their own listener.
    for (int k : { 1, 3 })
    {
        for (int list : { roomList, microphoneList })
            for (auto* part : rowParts(list, k))
                if (part == c)
                    return k;
        const auto& row = cabinetRows[(size_t) k];
        if (c == row.picture || c == row.name || c == row.instrument || c == row.type)
            return k;
    }
    return -1;
}

bool ArcadeFlyCase::isInside(const juce::Component* c) const
{
    // Only the panel itself and its direct children count, not deeper descendants.
    return c != nullptr && parts.content != nullptr && (c == parts.content || c->getParentComponent() == parts.content);
}
} // namespace zavori
