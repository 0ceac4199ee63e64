#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace zavori
{
/** What differs between the single-channel and the two-channel arcade pages in the parts they
    share: the fly cases (their rows, what opens with the cabinet list), the cabinet picture
    standing in the room, and the page's size. Design pixels throughout. One table per page
    family; the shared parts read nothing else that is particular to a family. */
struct ArcadePageTable
{
    /** 1 or 2 fly cases, cabinet pictures and racks. */
    int channelCount = 1;

    /** The room picture the page is as large as (the room background; halves on two-channel
        pages). */
    int width = 1240;
    int height = 980;

    // The five rows of a fly case list, inside the case's content panel. Row k stands at
    // firstRowY + k * rowPitch; row 2 is the current item, rows 0 and 4 lie mostly outside the
    // panel, which clips them, so that a scroll brings them in.
    int rowPitch = 200;
    int firstRowY = -175;
    /** Picture and text of a room or microphone row; the cabinet rows' parts: the name on two
        lines at most, the instrument and the speaker configuration under it, then the info and
        favourite buttons. */
    juce::Rectangle<int> rowPicture { 35, 0, 150, 150 };
    juce::Rectangle<int> rowLabel { 200, 0, 150, 150 };
    juce::Rectangle<int> cabinetName { 192, 22, 154, 44 };
    juce::Rectangle<int> cabinetInstrument { 192, 70, 64, 20 };
    juce::Rectangle<int> cabinetType { 258, 70, 88, 20 };
    juce::Point<int> infoButton { 196, 106 };
    juce::Rectangle<int> favouriteButton { 234, 102, 34, 34 };
    int rowFontHeight = 20;
    /** A row scrolls into its neighbour's place in this time. */
    int scrollMs = 750;
    /** Fly case parts fade in and out in this time. */
    int fadeMs = 200;
    /** The search block (search field, filters) opens with the cabinet list and the information
        panel of the fly case; two-channel pages show it all the time. */
    bool searchOpensWithCabinetList = true;
    /** The search block's picture, where it stands, and the search field the block's other
        parts (clear button, wait icon, filter toggles) stand around. */
    const char* searchPicture = "block_cab_search_png";
    juce::Point<int> searchPictureAt { 973, 85 };
    juce::Rectangle<int> searchField { 1034, 105, 150, 22 };
    /** The search's clear button keeps a toggle state of its own (which nothing reads). */
    bool clearSearchToggles = true;
    /** The preset menu beside the "PRESET" caption. */
    int presetMenuWidth = 118;

    // The cabinet picture: 3 design pixels per centimetre of the real cabinet, its front picture
    // centred on pictureCentreX of its channel, its top at pictureBaseline - offsetY x zoom.
    int pictureBaseline = 692;
    std::array<int, 2> pictureCentreX { 510, 510 };
    /** The left edge is rounded to the nearest pixel (else truncated toward zero). */
    std::array<bool, 2> pictureLeftRounded { false, false };
    /** A new picture fades over the old one (else it replaces it at once). */
    bool pictureCrossFades = false;
};

/** The single-channel arcade page (Pelka, D.R.X.). */
const ArcadePageTable& pelkaArcadeTable();
/** The two-channel arcade page (ZT-515, Halvo). */
const ArcadePageTable& ztArcadeTable();
} // namespace zavori
