#pragma once

#include "editors/ArcadePageTable.h"
#include "web/CabinetDescription.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/DrawnPictureComponent.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace zavori
{
/** One fly case of an arcade page: the drawer that opens in place of a channel's rack and shows
    five rows of rooms, cabinets or microphones centred on the current one, or the information
    panel of the current cabinet.

    The rows are made here, as children of the page's content panel, which the page deletes
    with its own children; the panel, its mask, the
    information panel, the up, down and close buttons, the rack and the search block are the
    page's, handed in with Parts. Rows 1 and 3, the neighbours of the current item, are clickable:
    the page is a mouse listener of their parts and asks clickableRow which row a click hit. A
    scroll moves the rows by one place with an animation and renumbers them, so that row k always
    names the components now at place k.

    A cabinet row's name takes the place its text asks for (the message that the current cabinet
    is not listed, the whole row); a fade or a scroll under way ends where the name stood when
    it began, so the case listens to the animator and puts each name in its place once its
    animation has ended.

    What differs between the page families comes from the page table (row pitch, fade times,
    whether the search block opens with the cabinet list). Message thread only. */
class ArcadeFlyCase : private juce::ChangeListener
{
public:
    enum Mode
    {
        closed = 0,
        roomList = 1,
        cabinetList = 2,
        information = 3,
        microphoneList = 4
    };

    static constexpr int rowCount = 5;
    static constexpr const char* notInResultsText = "The current cabinet does not appear in search results.";

    /** The parts the page makes, owns and places. */
    struct Parts
    {
        juce::Component* content = nullptr;
        juce::Component* mask = nullptr;
        juce::Component* informationPanel = nullptr;
        juce::Button* upButton = nullptr;
        juce::Button* downButton = nullptr;
        juce::Button* closeButton = nullptr;
        /** Shown while the case is closed (and under the information panel's search block). */
        std::vector<juce::Component*> rack;
        /** The search field and filters. */
        std::vector<juce::Component*> search;
    };

    struct TextRow
    {
        DrawnPictureComponent* picture = nullptr;
        juce::Label* label = nullptr;
    };

    struct CabinetRow
    {
        juce::ImageComponent* picture = nullptr;
        juce::Label* name = nullptr;
        juce::Label* instrument = nullptr;
        juce::Label* type = nullptr;
        CorvaneDrawableButton* info = nullptr;
        CorvaneDrawableButton* favourite = nullptr;
    };

    /** Which entry of the combined cabinet list (results, then favourites) each row shows. */
    struct CabinetRows
    {
        std::array<int, rowCount> position { -1, -1, -1, -1, -1 };
        std::array<bool, rowCount> shown {};
        /** Row 2 tells that the current cabinet is not in the list. */
        bool notInResults = false;
        int rowOne = -1, rowThree = -1;
    };

    /** page: the page, which listens to the clickable rows. The animator outlives the case. */
    ArcadeFlyCase(const ArcadePageTable& table, juce::ComponentAnimator& animator, juce::Component& page);
    ~ArcadeFlyCase() override;

    /** Makes the rows inside parts.content, hidden; their components are named after the page's
        ("Flycase Mic Image " followed by the channel's letter, the row and nameSuffix). The info
        and favourite buttons report to buttons. */
    void build(const Parts& parts, juce::Button::Listener& buttons, const juce::Font& font, const juce::String& nameSuffix,
               const juce::String& channelLetter = {});
    /** Places the rows inside the content panel. */
    void layoutRows(const ResizableEditor& editor);

    int getMode() const noexcept { return mode; }
    /** Opens list 1 to 4 or closes the case (0): the parts of the list left fade out, those of the
        new one in. Nothing when the list is open already, unless force. */
    void show(int list, bool force);

    /** Room rows around selectedId (1..8): names are the eight rooms, picture(i) the resource name
        of the picture of room i (0..7). The room pictures are large: the rows get theirs when the
        room list opens (at once while it is open), each held at the row's size. */
    void fillRooms(int selectedId, const juce::StringArray& names, const std::function<const char*(int room)>& picture);
    /** Microphone rows around the box's selection, with the texts of its items; picture(i) is the
        picture of microphone i. */
    void fillMicrophones(const juce::ComboBox& box, const std::function<juce::Image(int microphone)>& picture);
    /** Cabinet rows around position `selected` of the combined list (-1: the current cabinet is
        not in it); returns which rows show what. */
    CabinetRows fillCabinets(int selected, const juce::Array<CabinetDescription>& combined);
    /** The rows' plan alone, for `count` entries. */
    static CabinetRows planCabinetRows(int selected, int count);

    /** Moves the rows of an open list one place down (direction > 0) or up, over the table's
        scroll time; scale is the page's window scale. Nothing unless that list is open. */
    void scroll(int list, int direction, float scale);

    /** 1 or 3 when c is a part of that clickable row of any list (the rows around the current
        one); -1 otherwise. */
    int clickableRow(const juce::Component* c) const;
    /** c is the content panel or one of its children. */
    bool isInside(const juce::Component* c) const;

    const TextRow& roomRow(int k) const { return roomRows[(size_t) k]; }
    const TextRow& microphoneRow(int k) const { return microphoneRows[(size_t) k]; }
    const CabinetRow& cabinetRow(int k) const { return cabinetRows[(size_t) k]; }
    /** The components that open with list 1, 2 or 4 (their rows, then close, up and down), or
        the rack for any other value. */
    std::vector<juce::Component*> groupOf(int list) const;

    /** Rows the page listens to hand it a click as a press of the up or down button. */
    void setClickable(juce::Component* c, bool clickable);

private:
    std::vector<juce::Component*> rowParts(int list, int k) const;
    void fadeIn(juce::Component* c);
    void fadeOut(juce::Component* c);
    void fadeGroup(int list, bool in);
    void blankCabinetRow(int k, bool withMessage);
    /** The animator started or ended an animation. */
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    /** Places row k's name: the message that the current cabinet is not listed takes the whole
        row, whose picture is empty, as it does not fit the name's two lines. */
    void placeCabinetName(int k);

    const ArcadePageTable& table;
    juce::ComponentAnimator& animator;
    juce::Component& page;
    Parts parts;
    int mode = closed;
    /** The rooms the room rows show and where their pictures come from, until the list opens. */
    std::array<int, rowCount> roomRowRooms {};
    std::function<const char*(int)> roomPictureSource;
    void showRoomPictures();
    std::array<TextRow, rowCount> roomRows {}, microphoneRows {};
    std::array<CabinetRow, rowCount> cabinetRows {};
    /** The cabinet rows that show an entry: the others keep their buttons hidden when the list
        opens or scrolls. */
    std::array<bool, rowCount> cabinetRowFilled {};
    /** The page's placement of the last layout; none before it. */
    const ResizableEditor* layoutEditor = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ArcadeFlyCase)
};
} // namespace zavori
