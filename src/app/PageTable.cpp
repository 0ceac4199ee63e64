/*
 * Maps a page number and a unit's family to a row of a fixed table that names the page's class and
 * builds it. findRow scans the rows in order, and both pageClassName and createPage go through it.
 * createPage tags each page it builds with the row's class name under pageClassProperty.
 * createSerialNumberPage tags its page the same way, though that page has no row. pageFamilyOf
 * turns a device type into the family these lookups take.
 */
#include "app/PageTable.h"

#include "data/UnitFamily.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTArcadeComponent.h"
#include "editors/ZTComponent.h"
#include "managers/CorvaneUpdateComponent.h"
#include "managers/PelkaImpulseManager.h"
#include "managers/PelkaPresetManager.h"
#include "managers/SetupComponent.h"
#include "managers/UpdateSerialComponent.h"
#include "managers/ZTImpulseManager.h"
#include "managers/ZTPresetManager.h"
#include "store/PelkaMarkettaComponent.h"
#include "store/ZTMarkettaComponent.h"
#include "widgets/IdleComponent.h"

namespace zavori
{
namespace
{
// Declared ahead because PageMaker takes a row and a row holds a PageMaker.
struct PageRow;
using PageMaker = std::unique_ptr<juce::Component> (*)(const PageRow&);

/** Any family: the page is the same for single- and two-channel units (not for PageFamily::none,
    which gets only the idle page). */
constexpr auto bothFamilies = PageFamily::none;

struct PageRow
{
    PageNumber number;
    PageFamily family;
    const char* className;
    const char* description;
    // Each maker is handed its own row; page and idle ignore it.
    PageMaker make;
};

// Every row except idle builds its page with no arguments.
template <typename Page>
std::unique_ptr<juce::Component> page(const PageRow&)
{
    return std::make_unique<Page>();
}

std::unique_ptr<juce::Component> idle(const PageRow&)
{
    return std::make_unique<IdleComponent>(juce::String());
}

// One row per page class.
const PageRow pageTable[] = {
    { PageNumber::idle,          bothFamilies,              "IdleComponent",          "Idle page",              idle },
    { PageNumber::editor,        PageFamily::singleChannel, "PelkaComponent",         "Simulation editor",      page<PelkaComponent> },
    { PageNumber::editor,        PageFamily::twoChannel,    "ZTComponent",            "Simulation editor",      page<ZTComponent> },
    { PageNumber::memoryManager, PageFamily::singleChannel, "PelkaImpulseManager",    "Memory manager",         page<PelkaImpulseManager> },
    { PageNumber::memoryManager, PageFamily::twoChannel,    "ZTImpulseManager",       "Memory manager",         page<ZTImpulseManager> },
    { PageNumber::presetManager, PageFamily::singleChannel, "PelkaPresetManager",     "Preset manager",         page<PelkaPresetManager> },
    { PageNumber::presetManager, PageFamily::twoChannel,    "ZTPresetManager",        "Preset manager",         page<ZTPresetManager> },
    { PageNumber::setup,         bothFamilies,              "SetupComponent",         "Setup",                  page<SetupComponent> },
    { PageNumber::firmwareUpdate, bothFamilies,             "CorvaneUpdateComponent", "Firmware update",        page<CorvaneUpdateComponent> },
    { PageNumber::arcade,        PageFamily::singleChannel, "PelkaArcadeComponent",   "Arcade editor",          page<PelkaArcadeComponent> },
    { PageNumber::arcade,        PageFamily::twoChannel,    "ZTArcadeComponent",      "Arcade editor",          page<ZTArcadeComponent> },
    { PageNumber::store,         PageFamily::singleChannel, "PelkaMarkettaComponent", "Store",                  page<PelkaMarkettaComponent> },
    { PageNumber::store,         PageFamily::twoChannel,    "ZTMarkettaComponent",    "Store",                  page<ZTMarkettaComponent> },
};

// The first row in table order whose number matches and whose family fits wins.
const PageRow* findRow(PageNumber number, PageFamily family)
{
    for (const auto& row : pageTable)
    {
        if (row.number != number)
            continue;
        // Idle answers any family, even none, so pageClassName(idle, none) gives "IdleComponent".
        if (row.number == PageNumber::idle)
            return &row;
        // Any other page needs a family: with none, the first row of that number ends the search
        // with nothing.
        if (family == PageFamily::none)
            return nullptr;
        // Example: setup with twoChannel hits its bothFamilies row at once, while editor with
        // twoChannel skips the Pelka row and takes ZTComponent.
        if (row.family == family || row.family == bothFamilies)
            return &row;
    }
    return nullptr;
}
} // namespace

PageFamily pageFamilyOf(DeviceType deviceType) noexcept
{
    // Single-channel is tested first, so a type that both tests accept counts as single-channel.
    if (UnitFamily::isSingleChannel(deviceType))
        return PageFamily::singleChannel;
    if (UnitFamily::isTwoChannel(deviceType))
        return PageFamily::twoChannel;
    return PageFamily::none;
}

juce::String pageClassName(PageNumber number, PageFamily family)
{
    const auto* row = findRow(number, family);
    return row != nullptr ? juce::String(row->className) : juce::String();
}

std::unique_ptr<juce::Component> createPage(PageNumber number, PageFamily family)
{
    const auto* row = findRow(number, family);
    if (row == nullptr)
        return nullptr;
    // Each maker in the table uses make_unique, which returns a page or throws, so made is used
    // without a check.
    auto made = row->make(*row);
    made->getProperties().set(pageClassProperty, row->className);
    return made;
}

std::unique_ptr<juce::Component> createSerialNumberPage()
{
    // Tagged by hand like createPage's pages, since it has no table row.
    auto made = std::make_unique<UpdateSerialComponent>(0);
    made->getProperties().set(pageClassProperty, "UpdateSerialComponent");
    return made;
}
} // namespace zavori
