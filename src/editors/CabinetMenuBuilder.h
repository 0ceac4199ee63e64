#pragma once

#include "editors/CabinetFlowTable.h"
#include "web/CabinetDescription.h"
#include "widgets/CorvPopupMenu.h"
#include "widgets/UserImpulsePopupParam.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zavori
{
class SubMenuComboBox;

/** What a cabinet menu is built from: the filter's results and filtered favourites, its
    speaker configurations, the computer's user impulses among the results, the current cabinet
    and the page's filter buttons. Copies: the filter may run its next pass meanwhile. */
struct CabinetMenuInput
{
    juce::Array<CabinetDescription> results, favouriteResults;
    juce::StringArray categories;
    juce::StringArray userImpulsePaths;
    juce::File userImpulseFolder;
    CabinetDescription current;
    std::array<bool, 3> typeFilters { true, true, true };    // Guitar, Bass, User
    std::array<bool, 2> locationFilters { true, true };      // Corvane (unit), Computer
    /** The results' computer and store symbols in their light-on-dark form (the arcade pages'
        dark menus); the favourites keep the others. */
    bool resultPicturesNegative = false;
};

/** The cabinet menu of a simulation page's browser:

        Guitar / Bass > speaker configuration > cabinets (unit, computer, store)
        User > Corvane > Bank 0..3 > the unit's user impulses  (one flat list on two-channel units)
        User > Computer > the user impulse folder tree, with "Select directory..." (id 5000)
        Favorites > the filtered favourites

    Item ids: results entry k has id k + 1, favourite k has id n + 1 + k (n results). A level is
    shown only when it holds items and its filter is on; a level with one entry is replaced by
    that entry (except the computer folder). The current cabinet is ticked where it stands, and
    only under "Favorites" when it is a favourite.

    The builder keeps what the page keeps from one build to the next: the per-configuration menus
    and the computer folder menu, whose file lists the menus it builds share. Each level is built
    once and moved into its parent, up to the combo box: a build copies no item, so that 10,000
    user impulses cost the message thread one pass over them. The computer's files come from the
    filter's results, read and sorted on the filter's thread; the builder never reads the folder
    itself. Message thread only. */
class CabinetMenuBuilder
{
public:
    static constexpr int selectDirectoryId = 5000;
    static constexpr const char* selectDirectoryText = "Select directory...";
    static constexpr const char* impulseNotFoundText = "Impulse not found!";

    struct Item
    {
        juce::String text;
        int id;
    };

    struct Result
    {
        CorvPopupMenu menu;
        /** The combo box's own items, in id order. */
        std::vector<Item> items;
        /** The id of the ticked entry (the last one when several are); 0 when none. */
        int selectedId = 0;
        /** The filter was asked to stop: nothing was built. */
        bool abandoned = false;
    };

    explicit CabinetMenuBuilder(const CabinetFlowTable& table);
    ~CabinetMenuBuilder();

    /** Builds the menu; shouldStop is asked before each results entry. */
    Result build(const CabinetMenuInput& input, SubMenuComboBox* owner, const std::function<bool()>& shouldStop = {});

    /** Builds into the combo box: its items, its menu and its selection or text. The combo box
        is left alone when there are no speaker configurations yet (no pass has run); after an
        abandoned build it keeps its menu and has no items. True when the menu was built. */
    bool refresh(SubMenuComboBox& box, const CabinetMenuInput& input, const std::function<bool()>& shouldStop = {});

    /** What the closed box shows after a build: the current cabinet's name, or that there is
        none. */
    static juce::String closedBoxText(const juce::String& currentName);

    /** The results entry (id) of a file picked in the computer folder menu; -1 when none. */
    static int findItemIdForFile(const juce::Array<CabinetDescription>& results, const juce::File& file);

private:
    const CabinetFlowTable& table;
    std::vector<CorvPopupMenu> guitarMenus, bassMenus;
    std::unique_ptr<CorvPopupMenu> folderMenu;
    UserImpulsePopupParam userImpulsePopupParam;
};
} // namespace zavori
