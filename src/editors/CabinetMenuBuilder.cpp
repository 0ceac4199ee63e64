/*
 * Builds a cabinet browser's popup menu tree and combo box item list from one filter pass. build
 * sorts each result into a per-configuration, per-bank or location menu, then moves each level
 * into its parent, up to the root. refresh hands that result to a SubMenuComboBox and restores its
 * selection or its closed text. The guitar and bass configuration menus and the computer folder
 * menu are members kept between builds: the former are cleared at the start of each build, and the
 * folder menu is made once and refilled every time. The id k + 1 of results entry k links combo
 * items, menu items and findItemIdForFile.
 */
#include "editors/CabinetMenuBuilder.h"

#include "data/DeviceTables.h"
#include "widgets/SubMenuComboBox.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// Locations other than online and computer get an empty image, so their menu items carry no
// picture; negative picks the light-on-dark resource.
juce::Image locationPicture(int location, bool negative = false)
{
    if (location == locationOnline)
        return loadResourceImage(negative ? "charriot_neg_png" : "charriot_png");
    if (location == locationComputer)
        return loadResourceImage(negative ? "computer2_neg_png" : "computer2_png");
    return {};
}

/** The menu moved in under its own name, or its only entry in its place. */
void addCollapsed(CorvPopupMenu& parent, const juce::String& name, CorvPopupMenu&& menu, bool ticked)
{
    // Only when the menu's one item has a submenu is that submenu moved in under name: a Guitar
    // menu holding a single configuration shows that configuration's cabinets directly under
    // Guitar.
    if (menu.getNumItems() == 1)
        if (auto* only = menu.getSubMenu(0))
        {
            parent.addSubMenu(name, std::move(*only), true, {}, ticked, 0);
            return;
        }
    parent.addSubMenu(name, std::move(menu), true, {}, ticked, 0);
}
} // namespace

// The table is held by reference and must outlive the builder; build reads its userBankCount each
// time.
CabinetMenuBuilder::CabinetMenuBuilder(const CabinetFlowTable& t) : table(t)
{
}

CabinetMenuBuilder::~CabinetMenuBuilder()
{
    // folderMenu stays null until the first build, and its file lists are released only here.
    if (folderMenu != nullptr)
        folderMenu->deleteFileLists();
}

juce::String CabinetMenuBuilder::closedBoxText(const juce::String& currentName)
{
    return currentName.isEmpty() ? juce::String(impulseNotFoundText) : currentName;
}

int CabinetMenuBuilder::findItemIdForFile(const juce::Array<CabinetDescription>& results, const juce::File& file)
{
    // The path comparison ignores case, and the id is the index plus one, as build numbers results
    // entries: the third entry gives 3.
    for (int k = 0; k < results.size(); ++k)
        if (results.getReference(k).userPath.getFullPathName().equalsIgnoreCase(file.getFullPathName()))
            return k + 1;
    return -1;
}

CabinetMenuBuilder::Result CabinetMenuBuilder::build(const CabinetMenuInput& input, SubMenuComboBox* owner,
                                                     const std::function<bool()>& shouldStop)
{
    Result result;
    const auto& current = input.current;
    const auto& categories = input.categories;

    CorvPopupMenu root, typeMenus[3], unitLocation, computerLocation, favourites;
    // At least one bank menu exists even when the table gives 0 banks, so the bank indexing below
    // has a vector to check against.
    std::vector<CorvPopupMenu> bankMenus((size_t) juce::jmax(1, table.userBankCount));

    // The kept vectors are only reassigned when the configuration count changes; otherwise each
    // menu is cleared in place, which also resets the menus moved out by the previous build.
    if ((int) guitarMenus.size() != categories.size())
    {
        guitarMenus.assign((size_t) categories.size(), CorvPopupMenu());
        bassMenus.assign((size_t) categories.size(), CorvPopupMenu());
    }
    for (auto* menus : { &guitarMenus, &bassMenus })
        for (auto& m : *menus)
            m.clear();

    // The current cabinet is ticked in the normal branches only when it is not a favourite.
    const bool tickNormal = ! current.favourite;
    // n is also the base of the favourite ids below.
    const int n = input.results.size();
    for (int k = 0; k < n; ++k)
    {
        // A stop request returns at once with whatever items were pushed so far; refresh discards
        // such a result.
        if (shouldStop && shouldStop())
        {
            result.abandoned = true;
            return result;
        }
        const auto& entry = input.results.getReference(k);
        const int id = k + 1;
        bool ticked = false;
        if (entry.type == cabinetTypeGuitar || entry.type == cabinetTypeBass)
        {
            // A cabinet is ticked only when its name, type and location all match the current one.
            ticked = tickNormal && entry.name == current.name && entry.type == current.type
                     && entry.location == current.location;
            result.items.push_back({ entry.name, id });
            auto& menus = entry.type == cabinetTypeGuitar ? guitarMenus : bassMenus;
            // An entry with a configuration index outside the list, such as -1, still gets its
            // combo item but appears in no configuration menu.
            if (juce::isPositiveAndBelow(entry.sizeIndex, (int) menus.size()))
                menus[(size_t) entry.sizeIndex].addItem(id, entry.name, true, ticked,
                                                        locationPicture(entry.location, input.resultPicturesNegative));
        }
        else if (entry.type == cabinetTypeUserImpulse)
        {
            // ticked stays false here, so selectedId never points at a computer entry, and the
            // combo item's text is the file name rather than the cabinet name.
            if (entry.location == locationComputer)
            {
                // Its menu entry comes from the computer folder menu.
                result.items.push_back({ entry.userPath.getFileName(), id });
            }
            else if (entry.location == locationUnit)
            {
                // With more than one bank, the bank must also match for the tick, since the same
                // name can appear in several banks.
                const bool byBank = table.userBankCount > 1;
                ticked = tickNormal && entry.name == current.name && entry.type == current.type
                         && entry.location == current.location && (! byBank || entry.userBank == current.userBank);
                result.items.push_back({ entry.name, id });
                if (! byBank)
                    unitLocation.addItem(id, entry.name, true, ticked);
                else if (juce::isPositiveAndBelow(entry.userBank, (int) bankMenus.size()))
                    bankMenus[(size_t) entry.userBank].addItem(id, entry.name, true, ticked);
            }
        }
        if (ticked)
            result.selectedId = id;
    }

    for (int type = cabinetTypeGuitar; type <= cabinetTypeBass; ++type)
    {
        auto& menus = type == cabinetTypeGuitar ? guitarMenus : bassMenus;
        for (int i = 0; i < categories.size(); ++i)
        {
            auto& menu = menus[(size_t) i];
            // Every configuration menu gets the owner, but only non-empty ones are moved into the
            // type menu.
            menu.setOwnerComboBox(owner);
            // Moved: the next build clears the kept menu anyway.
            if (menu.getNumItems() > 0)
                typeMenus[type].addSubMenu(categories[i], std::move(menu), true, {},
                                           tickNormal && i == current.sizeIndex && type == current.type, 0);
        }
    }

    if (table.userBankCount > 1)
        for (int bank = 0; bank < (int) bankMenus.size() && bank < (int) userBankNames.size(); ++bank)
        {
            auto& menu = bankMenus[(size_t) bank];
            menu.setOwnerComboBox(owner);
            if (menu.getNumItems() > 0)
                unitLocation.addSubMenu(userBankNames[(size_t) bank], std::move(menu), true, {},
                                        tickNormal && bank == current.userBank, 0);
        }
    unitLocation.setOwnerComboBox(owner);

    // The folder menu and its file lists are created once for the builder's life; later builds
    // only refill it.
    if (folderMenu == nullptr)
    {
        folderMenu = std::make_unique<CorvPopupMenu>();
        folderMenu->createFileLists();
        folderMenu->setOwnerComboBox(owner);
        folderMenu->popupParam = &userImpulsePopupParam;
    }
    folderMenu->fillFromPathList(input.userImpulseFolder, input.userImpulsePaths, current.userPath, true,
                                 selectDirectoryText, selectDirectoryId);
    // The folder menu's lists stay with the builder, which the menu's copies share; its items go.
    computerLocation = folderMenu->takeItems();

    const bool userTicked = tickNormal && current.type == cabinetTypeUserImpulse;
    auto& userMenu = typeMenus[cabinetTypeUserImpulse];
    // With banks, a unit location holding a single bank shows that bank's impulses directly;
    // without banks the flat list is added as it stands.
    if (input.locationFilters[locationUnit] && unitLocation.getNumItems() > 0)
    {
        if (table.userBankCount > 1)
            addCollapsed(userMenu, cabinetLocationNames[locationUnit], std::move(unitLocation),
                         userTicked && current.location == locationUnit);
        else
            userMenu.addSubMenu(cabinetLocationNames[locationUnit], std::move(unitLocation), true, {},
                                userTicked && current.location == locationUnit, 0);
    }
    if (input.locationFilters[locationComputer] && computerLocation.getNumItems() > 0)
        userMenu.addSubMenu(cabinetLocationNames[locationComputer], std::move(computerLocation), true, {},
                            userTicked && current.location == locationComputer, 0);

    // Type menus are skipped when their filter is off or they are empty; a type with one
    // configuration collapses into that configuration.
    for (int i = 0; i < 3; ++i)
        if (input.typeFilters[(size_t) i] && typeMenus[i].getNumItems() > 0)
            addCollapsed(root, cabinetTypeNames[(size_t) i], std::move(typeMenus[i]), tickNormal && i == current.type);

    for (int k = 0; k < input.favouriteResults.size(); ++k)
    {
        const auto& entry = input.favouriteResults.getReference(k);
        // With 10 results, favourite 0 gets id 11, so favourite ids never clash with results ids.
        const int id = n + 1 + k;
        // The favourite tick ignores tickNormal and requires the entry itself to be a favourite.
        const bool ticked = entry.name == current.name && entry.favourite;
        result.items.push_back({ entry.name, id });
        favourites.addItem(id, entry.name, true, ticked, locationPicture(entry.location));
        if (ticked)
            result.selectedId = id;
    }
    if (favourites.getNumItems() > 0)
        root.addSubMenu("Favorites", std::move(favourites), true, {}, current.favourite, 0);

    root.setOwnerComboBox(owner);
    // A root holding a single submenu is replaced by it, so for example only Favorites shows the
    // favourites at the top level.
    if (root.getNumItems() == 1 && root.getSubMenu(0) != nullptr)
        result.menu = std::move(*root.getSubMenu(0));
    else
        result.menu = std::move(root);
    return result;
}

bool CabinetMenuBuilder::refresh(SubMenuComboBox& box, const CabinetMenuInput& input, const std::function<bool()>& shouldStop)
{
    // Without configurations the box is left untouched and false is returned.
    if (input.categories.isEmpty())
        return false;
    // The box is cleared before the build, so an abandoned build leaves it without items.
    box.clear(juce::dontSendNotification);
    auto result = build(input, &box, shouldStop);
    if (result.abandoned)
        return false;

    for (const auto& item : result.items)
        box.addItem(item.text, item.id);
    // The folder menu's "Select directory..." id is registered as an extra item.
    box.setExtraItem(selectDirectoryId, {});
    box.setMenu(std::move(result.menu));

    const auto& name = input.current.name;
    // The id is selected only when the item under that id carries the current name; otherwise the
    // closed box shows the name or the not-found text.
    if (name.isNotEmpty() && result.selectedId > 0 && box.getItemText(box.indexOfItemId(result.selectedId)) == name)
        box.selectItemId(result.selectedId, juce::dontSendNotification);
    else
        box.setText(closedBoxText(name), juce::dontSendNotification);
    return true;
}
} // namespace zavori
