#pragma once

#include "AssembledProgram.h"

#include "support/WindowPointer.h"

#include <optional>

namespace zavori::test
{
/** How the player selects another unit. */
enum class UnitSwitch
{
    keys,      // Page Down or Page Up, pressed in the window
    deviceMenu // the unit's item of the Device menu, the menu built as the player opens it
};

/** The Device menu's item of the unit with that serial, the menu built as the player opens it;
    none when it lists no such unit. */
inline std::optional<juce::PopupMenu::Item> deviceMenuEntryOf(AssembledProgram& program, const juce::String& serial)
{
    const auto menu = program.main().getMenuForIndex(MainComponent::deviceMenu, "Device");
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text.startsWith(serial))
            return it.getItem();
    return std::nullopt;
}

/** The id of the unit's Device menu item; 0 when the menu lists no such unit. */
inline int deviceMenuItemOf(AssembledProgram& program, const juce::String& serial)
{
    const auto entry = deviceMenuEntryOf(program, serial);
    return entry ? entry->itemID : 0;
}

/** The unit selected as the player selects it: key (Page Down or Page Up) pressed in the window,
    or the unit's item of the Device menu. */
inline ::testing::AssertionResult selectUnit(AssembledProgram& program, const EmulatedUnit& unit, UnitSwitch way,
                                             const juce::KeyPress& key)
{
    if (way == UnitSwitch::keys)
    {
        auto& window = *program.main().getTopLevelComponent();
        if (! windowHasFocus(window) || ! WindowPointer(window).key(key))
            return ::testing::AssertionFailure() << "the key reached nothing";
    }
    else
    {
        const int item = deviceMenuItemOf(program, unit.getSerial());
        if (item == 0)
            return ::testing::AssertionFailure() << "the Device menu does not list " << unit.getSerial();
        program.chooseMenuItem(MainComponent::deviceMenu, item);
    }
    const auto selected = program.controller().getUnitState().getUnitSerial();
    if (selected != unit.getSerial())
        return ::testing::AssertionFailure() << "selected " << selected;
    return ::testing::AssertionSuccess();
}
/** Each page the window shows, from the one it shows now, as it is added: its class and, for a
    page with a preset box, what the box reads then (what the page's first paint shows), e.g.
    `PelkaComponent "S01 CLEAN"`. */
struct PagesShownFirst final : juce::ComponentListener
{
    explicit PagesShownFirst(AssembledProgram& p) : program(p)
    {
        program.main().addComponentListener(this);
        componentChildrenChanged(program.main());
    }
    ~PagesShownFirst() override { program.main().removeComponentListener(this); }

    void componentChildrenChanged(juce::Component&) override
    {
        auto* page = program.main().getPage();
        if (page == nullptr || page == last)
            return;
        last = page;
        auto seen = program.pageClass();
        if (auto* box = findFirst<juce::ComboBox>(*page, [](juce::ComboBox& b) { return b.getName() == "Preset Combo Box"; }))
            seen << " \"" << box->getText() << "\"";
        shown.add(seen);
    }

    /** A unit's page has come after the idle page (which a busy program may show for less than
        one turn of a test's wait). */
    bool unitPageAfterIdle() const { return shown.contains("IdleComponent") && ! afterIdle().isEmpty(); }

    /** The pages shown since the idle page came last, in order. */
    juce::StringArray afterIdle() const
    {
        juce::StringArray pages;
        for (const auto& page : shown)
            if (page == "IdleComponent")
                pages.clear();
            else
                pages.add(page);
        return pages;
    }

    AssembledProgram& program;
    juce::Component* last = nullptr;
    juce::StringArray shown;
};

/** Waits for the page of the unit just selected: the program passes through the idle page, and
    a page of the same class as the one before is a new one only after it. */
inline bool waitForPageOfUnitSelected(AssembledProgram& program, const juce::String& className)
{
    return program.waitForPage("IdleComponent") && program.waitForPage(className);
}
} // namespace zavori::test
