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
struct PageRow;
using PageMaker = std::unique_ptr<juce::Component> (*)(const PageRow&);

/** Any family: the page is the same for single- and two-channel units (not for PageFamily::none,
    which gets only the idle page). */
constexpr auto bothFamilies = PageFamily::none;

struct PageRow
{
    int number;
    PageFamily family;
    const char* className;
    const char* description;
    PageMaker make;
};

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
    { idlePageNumber,          bothFamilies,              "IdleComponent",          "Idle page",              idle },
    { editorPageNumber,        PageFamily::singleChannel, "PelkaComponent",         "Simulation editor",      page<PelkaComponent> },
    { editorPageNumber,        PageFamily::twoChannel,    "ZTComponent",            "Simulation editor",      page<ZTComponent> },
    { memoryManagerPageNumber, PageFamily::singleChannel, "PelkaImpulseManager",    "Memory manager",         page<PelkaImpulseManager> },
    { memoryManagerPageNumber, PageFamily::twoChannel,    "ZTImpulseManager",       "Memory manager",         page<ZTImpulseManager> },
    { presetManagerPageNumber, PageFamily::singleChannel, "PelkaPresetManager",     "Preset manager",         page<PelkaPresetManager> },
    { presetManagerPageNumber, PageFamily::twoChannel,    "ZTPresetManager",        "Preset manager",         page<ZTPresetManager> },
    { setupPageNumber,         bothFamilies,              "SetupComponent",         "Setup",                  page<SetupComponent> },
    { firmwareUpdatePageNumber, bothFamilies,             "CorvaneUpdateComponent", "Firmware update",        page<CorvaneUpdateComponent> },
    { arcadePageNumber,        PageFamily::singleChannel, "PelkaArcadeComponent",   "Arcade editor",          page<PelkaArcadeComponent> },
    { arcadePageNumber,        PageFamily::twoChannel,    "ZTArcadeComponent",      "Arcade editor",          page<ZTArcadeComponent> },
    { storePageNumber,         PageFamily::singleChannel, "PelkaMarkettaComponent", "Store",                  page<PelkaMarkettaComponent> },
    { storePageNumber,         PageFamily::twoChannel,    "ZTMarkettaComponent",    "Store",                  page<ZTMarkettaComponent> },
};

const PageRow* findRow(int number, PageFamily family)
{
    for (const auto& row : pageTable)
    {
        if (row.number != number)
            continue;
        if (row.number == idlePageNumber)
            return &row;
        if (family == PageFamily::none)
            return nullptr;
        if (row.family == family || row.family == bothFamilies)
            return &row;
    }
    return nullptr;
}
} // namespace

PageFamily pageFamilyOf(int deviceType) noexcept
{
    if (UnitFamily::isSingleChannel(deviceType))
        return PageFamily::singleChannel;
    if (UnitFamily::isTwoChannel(deviceType))
        return PageFamily::twoChannel;
    return PageFamily::none;
}

juce::String pageClassName(int number, PageFamily family)
{
    const auto* row = findRow(number, family);
    return row != nullptr ? juce::String(row->className) : juce::String();
}

std::unique_ptr<juce::Component> createPage(int number, PageFamily family)
{
    const auto* row = findRow(number, family);
    if (row == nullptr)
        return nullptr;
    auto made = row->make(*row);
    made->getProperties().set(pageClassProperty, row->className);
    return made;
}

std::unique_ptr<juce::Component> createSerialNumberPage()
{
    auto made = std::make_unique<UpdateSerialComponent>(0);
    made->getProperties().set(pageClassProperty, "UpdateSerialComponent");
    return made;
}
} // namespace zavori
