#pragma once

#include "data/DeviceType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The pages of the main component. */
enum class PageNumber : int
{
    idle = 0,
    editor = 1,
    memoryManager = 2,
    presetManager = 3,
    setup = 4,
    firmwareUpdate = 5,
    arcade = 6,
    store = 7
};

/** Which twin of a page a unit gets: the single-channel units (Pelka, D.R.X.) or the two-channel
    units (ZT-515, Halvo). Other device types have no pages beyond the idle page. */
enum class PageFamily
{
    none,
    singleChannel,
    twoChannel
};

PageFamily pageFamilyOf(DeviceType deviceType) noexcept;

/** The size at window scale 1.0 that holds every page of every family: the two-channel arcade
    page's width and height. The window fits the screen at a scale where this size does. */
inline constexpr int largestPageDesignWidth = 2199;
inline constexpr int largestPageDesignHeight = 1260;

/** The component property that names the class a page was made as ("PelkaComponent"). */
inline const juce::Identifier pageClassProperty { "PageClass" };

/** The class that makes page `number` for `family`, e.g. "PelkaComponent"; empty when there is
    none. The idle page is the same for every family, also for PageFamily::none. */
juce::String pageClassName(PageNumber number, PageFamily family);

/** A new page `number` for a unit of `family`, or nothing when the table has none (a number
    without a row, or a family without pages). */
std::unique_ptr<juce::Component> createPage(PageNumber number, PageFamily family);

/** The page that writes a serial number into a blank unit; the main component shows it above
    the current page. */
std::unique_ptr<juce::Component> createSerialNumberPage();
} // namespace zavori
