#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** What tells the two preset-manager pages apart: the single-channel one (Pelka, D.R.X.:
    one-instance presets) and the two-channel one (ZT-515, Halvo: two-instance presets), each
    listing its family's presets. Everything else of the page is the same. */
struct PresetManagerTraits
{
    enum RequestKind { reset = 0, move = 1, save = 2, load = 3, copy = 4 };

    const char* className;
    /** Preset slots of the unit, all of them shown: the family table's count. */
    int capacity;
    /** The kind of every row (FileEntry): preset rows with their mode, or plain named rows. */
    int rowKind;
    /** Unit rows show whether the stored preset is an arcade preset. */
    bool showsPresetMode;
    /** Files hold two instances (else one). */
    bool twoInstanceFiles;
    /** The tick's period while work is under way, at first; every question asked from the tick
        leaves it at 5 ms. At rest the page's pace (PollPace) slows it down. */
    int tickPeriodMs;
    /** The folder tree keeps its open folders and scroll position across the refresh after a
        save or an erase (else it is refreshed at once). */
    bool keepsTreeState;
    /** The close button shows a pointing hand and its tooltip. */
    bool closeButtonHints;
    /** The unit list scrolls a row at a time (else 8 design pixels). */
    bool scrollsByRow;
    /** A loaded preset is given time to settle in the unit before the next request (ms). */
    int loadSettleMs;
    /** The transfer progress is the writer's (else the unit's reports). */
    bool progressFromWriter;
    /** A batch of saves is closed with [14] too. */
    bool closesSaveBatches;
    /** A batch ends, and the unit list is given back, when the unit's names arrive again. */
    bool namesEndBatch;
    /** The link's idle watch is kept off the unit while a batch runs. */
    bool marksActivity;
    /** The unit answers the choice of a preset with the values it then plays, whose arcade mode
        makes the program's (else the choice takes the slot's arcade flag at once): a batch that
        has the unit play its changed slot again ends when they are in. */
    bool modeFromPlayedValues;
    /** Design bounds of the folder browser and the unit list. */
    juce::Rectangle<int> browserBounds;
    juce::Rectangle<int> unitListBounds;
};

const PresetManagerTraits& pelkaPresetManagerTraits();
const PresetManagerTraits& ztPresetManagerTraits();
} // namespace zavori
