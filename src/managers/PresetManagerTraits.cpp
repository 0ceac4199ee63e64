#include "managers/PresetManagerTraits.h"

#include "data/UnitFamily.h"
#include "widgets/FileEntry.h"

namespace zavori
{
const PresetManagerTraits& pelkaPresetManagerTraits()
{
    static const PresetManagerTraits traits {
        "PelkaPresetManager",
        UnitFamily::presetNumbersOf(false).count, // capacity
        FileEntry::presetKind,   // rowKind
        true,                    // showsPresetMode
        false,                   // twoInstanceFiles
        100,                     // tickPeriodMs
        true,                    // keepsTreeState
        true,                    // closeButtonHints
        false,                   // scrollsByRow
        0,                       // loadSettleMs
        false,                   // progressFromWriter
        false,                   // closesSaveBatches
        false,                   // namesEndBatch
        false,                   // marksActivity
        false,                   // modeFromPlayedValues
        { 146, 216, 448, 368 },  // browserBounds
        { 960, 220, 440, 366 },  // unitListBounds
    };
    return traits;
}

const PresetManagerTraits& ztPresetManagerTraits()
{
    static const PresetManagerTraits traits {
        "ZTPresetManager",
        UnitFamily::presetNumbersOf(true).count, // capacity
        FileEntry::cabinetKind,  // rowKind
        false,                   // showsPresetMode
        true,                    // twoInstanceFiles
        5,                       // tickPeriodMs
        false,                   // keepsTreeState
        false,                   // closeButtonHints
        true,                    // scrollsByRow
        120,                     // loadSettleMs: 20 ms after the send, 100 ms before the next request
        true,                    // progressFromWriter
        true,                    // closesSaveBatches
        true,                    // namesEndBatch
        true,                    // marksActivity
        true,                    // modeFromPlayedValues
        { 146, 220, 448, 360 },  // browserBounds
        { 960, 220, 440, 358 },  // unitListBounds
    };
    return traits;
}
} // namespace zavori
