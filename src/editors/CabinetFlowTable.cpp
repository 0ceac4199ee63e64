#include "editors/CabinetFlowTable.h"

namespace zavori
{
const CabinetFlowTable& pelkaFlowTable()
{
    static const CabinetFlowTable table;
    return table;
}

const CabinetFlowTable& ztFlowTable()
{
    static const CabinetFlowTable table = [] {
        CabinetFlowTable t;
        t.channelCount = 2;
        t.cabinetSlots = UnitFamily::cabinetSlotsOf(true);
        t.userBankCount = UnitFamily::impulseBanksOf(true);
        t.unitCabinetSource = ZTCabinetSource::unitCabinet;
        t.impulseSources = { ZTCabinetSource::unitImpulse };
        t.firstImpulseIndexParameter = ZTParameter::wave;
        t.computerImpulseSource = ZTCabinetSource::computerImpulse;
        t.computerCabinetSource = ZTCabinetSource::computerCabinet;
        t.previewSource = ZTCabinetSource::preview;
        t.successNamesUserImpulses = false;
        t.progressFromReader = false;
        t.arcadeModeParameter = ZTParameter::arcadeMode;
        t.marksEditedPresetArcade = false;
        // The two-channel page also asks for an action 4, which the store-information thread
        // does not have (it would only log an unknown action).
        t.storeActions = { 2, 1, 0 };
        return t;
    }();
    return table;
}
} // namespace zavori
