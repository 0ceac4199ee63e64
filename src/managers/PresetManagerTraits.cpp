#include "managers/PresetManagerTraits.h"

#include "widgets/FileEntry.h"

namespace zavori
{
const PresetManagerTraits& pelkaPresetManagerTraits()
{
    static const PresetManagerTraits traits {
        "PelkaPresetManager",
        128,
        FileEntry::presetKind,
        true,
        false,
        100,
        true,
        true,
        false,
        0,
        false,
        false,
        false,
        false,
    };
    return traits;
}

const PresetManagerTraits& ztPresetManagerTraits()
{
    static const PresetManagerTraits traits {
        "ZTPresetManager",
        100,
        FileEntry::cabinetKind,
        false,
        true,
        5,
        false,
        false,
        true,
        120,
        true,
        true,
        true,
        true,
    };
    return traits;
}
} // namespace zavori
