#pragma once

#include "editors/SimulationPageTable.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zavori
{
/** Where a catalogue row puts its items, design pixels from the row's top left corner. */
struct CatalogueRowColumns
{
    /** Each row is a component with real buttons (tooltips, pointing hand, pressed look);
        otherwise the list paints the rows and finds the clicked item in the click areas. */
    bool rowButtons;
    juce::Point<int> info, download, status, add;
    /** How far the items move left while the list holds more rows than it shows without its
        scroll bar. */
    int scrollBarShift;
    /** Click areas of painted rows, each the size of its item: they stand off the pictures. */
    juce::Point<int> infoArea, downloadArea, addArea;
};

/** What differs between the store page of the single-channel units (Pelka, D.R.X.) and that of
    the two-channel units (ZT-515, Halvo): the try-out strip's parameters and places, the status
    values the meters and the store indicator follow, the requests sent when the page opens. The
    parts of the page the twins share (filter bar, catalogue, preview panel, cart) stand in the
    engine. Places are design pixels of the 1956 x 956 background; an empty size means the
    component's picture size. */
struct MarkettaPageTable
{
    const char* className;
    /** The page serves the units of this family; its timer is idle on any other. */
    bool twoChannel;
    const char* backgroundPicture;

    // Parameters of the strip (on a two-channel unit, of the channel the store tries its
    // cabinets on).
    int powerAmpOnOff;
    int powerAmpModel;
    int powerAmpPresence;
    int pentodeSwitch;
    int mikingOnOff;
    int microphone;
    int distance;
    int centre;
    int frontBack;
    /** -1 where the family has none. */
    int mute;
    int presetNumber;

    /** The knobs, their places and value boxes, the range of each parameter. */
    SimulationPageTable knobs;

    /** Meters: input pair, then output pair. */
    std::array<juce::Rectangle<int>, 4> meters;
    /** Status value of each meter's level and of its clip LED. */
    std::array<int, 4> levelStatus;
    std::array<int, 4> clipStatus;
    /** The store indicator blinks while one of these status values is not 0. */
    std::vector<int> blinkStatus;

    /** One-byte requests queued for the unit when the page opens. */
    std::vector<std::uint8_t> openingRequests;
    /** The try-out strip's on/off buttons hold the unit's states (off, on, link...) rather than
        two. */
    bool stateButtons;
    /** The unit's picture is a child ("device name image"); otherwise the page paints it. */
    bool deviceNameImage;
    /** The preset box, save button, mute, setup output and the miking and overload covers. */
    bool presetAndMute;
    bool mikingCovers;

    // Places that differ between the twins.
    juce::Rectangle<int> micPad;
    juce::Rectangle<int> micPicture;
    juce::Point<int> frontBackSwitch;
    juce::Point<int> markettaCab;
    juce::Point<int> markettaHelp;
    juce::Rectangle<int> waitLabel;
    const char* welcomeText;
    CatalogueRowColumns catalogueRow;
    /** Design pixels a wheel or arrow step scrolls the cart, category and catalogue lists; 0:
        one row. */
    std::array<int, 3> listScrollSteps;
    /** juce::Justification flags of the discount in force. */
    int cartDiscountJustification;
};

const MarkettaPageTable& pelkaMarkettaTable();
const MarkettaPageTable& ztMarkettaTable();
} // namespace zavori
