#pragma once

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"

#include <algorithm>
#include <vector>

namespace zavori
{
/** What differs between the single-channel and the two-channel simulation pages in the flows
    they share: storing a cabinet or user impulse in the unit, the online preview of a store
    cabinet and the store entry. One table per page family; the flows read nothing else that is
    particular to a family. */
struct CabinetFlowTable
{
    /** 1 or 2; a two-channel page works on the channel it shows (-1). */
    int channelCount = 1;

    // The unit's memory.
    /** Cabinets the unit stores; it is full when it reports more than cabinetSlots - 1. */
    int cabinetSlots = UnitFamily::cabinetSlotsOf(false);
    /** User impulse banks offered to the user (addressed on the wire as banks 1..n; bank 0 is
        the cabinet memory). With one bank there is no bank choice. */
    int userBankCount = UnitFamily::impulseBanksOf(false);
    int userBankSlots = 128;
    /** The longest user impulse name the unit keeps. */
    int userImpulseNameLength = 58;

    // Cabinet sources (the values of sourceParameter) and the parameters that select an item.
    int sourceParameter = PelkaParameter::simuMode;
    CabinetSource unitCabinetSource = PelkaCabinetSource::unitCabinet;
    int cabinetIndexParameter = PelkaParameter::cabinet;
    /** The source of a unit user impulse, one for each bank offered. Its index parameter in wire
        bank b (1..n) is firstImpulseIndexParameter + b - 1. */
    std::vector<CabinetSource> impulseSources { PelkaCabinetSource::unitImpulseBank0,
                                                PelkaCabinetSource::unitImpulseBank1,
                                                PelkaCabinetSource::unitImpulseBank2,
                                                PelkaCabinetSource::unitImpulseBank3 };
    int firstImpulseIndexParameter = PelkaParameter::wave0;
    CabinetSource computerImpulseSource = PelkaCabinetSource::computerImpulse;
    CabinetSource computerCabinetSource = PelkaCabinetSource::computerCabinet;
    CabinetSource previewSource = PelkaCabinetSource::preview;

    // Transfer messages.
    /** The success text names a user impulse as such (else every item is a "cabinet"). */
    bool successNamesUserImpulses = true;
    /** The bar of the progress window follows the reader's progress (else the writer's). */
    bool progressFromReader = true;
    /** A transfer step that sees neither a finished operation nor any progress for this long
        has failed (the unit went away, or a send was dropped). */
    int stepTimeoutMs = 20000;

    // Conversion to an arcade preset: the parameter set to 1, on this channel.
    int arcadeModeParameter = PelkaParameter::arcadeMode;
    int arcadeModeChannel = 0;
    /** The unit keeps an arcade flag for its edited copy of a preset, which the conversion sets. */
    bool marksEditedPresetArcade = true;

    // Store entry: the store-information actions queued when the information is missing.
    std::vector<int> storeActions { 2, 1, 0 };

    CabinetSource sourceOfImpulseBank(int wireBank) const noexcept
    {
        return impulseSources[(size_t) std::clamp(wireBank - 1, 0, (int) impulseSources.size() - 1)];
    }
    int indexParameterOfImpulseBank(int wireBank) const noexcept { return firstImpulseIndexParameter + wireBank - 1; }
};

/** The single-channel units (Pelka, D.R.X.). */
const CabinetFlowTable& pelkaFlowTable();
/** The two-channel units (ZT-515, Halvo). */
const CabinetFlowTable& ztFlowTable();
} // namespace zavori
