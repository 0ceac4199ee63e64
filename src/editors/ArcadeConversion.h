#pragma once

#include "editors/CabinetFlowTable.h"
#include "editors/EditorDialogs.h"

namespace zavori
{
/** "Convert": turns the current simulation preset into an arcade preset, or the arcade preset of
    an arcade page back into a simulation preset, after a warning the user can switch off for
    good (one setting for both ways). The application then shows the other page. Message
    thread. */
class ArcadeConversion
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The "ShowConvertPreset" setting. */
        virtual bool getShowConvertWarning() = 0;
        /** Stores the setting and saves the settings file. */
        virtual void setShowConvertWarning(bool show) = 0;
        virtual void setParameter(int number, int value, int channel) = 0;
        /** The current preset is an arcade preset (the application switches pages). */
        virtual void setArcadeMode(bool arcade) = 0;
        /** The arcade flag of the unit's edited copy of a preset. */
        virtual void setEditedPresetArcadeFlag(bool arcade) = 0;
        virtual void showWaitOverlay() = 0;
    };

    ArcadeConversion(Host& host, EditorDialogs& dialogs, const CabinetFlowTable& table);

    void convertToArcade();
    void convertToSimulation();

    /** The warnings before each conversion. */
    static DialogRequest warning();
    static DialogRequest simulationWarning();

private:
    /** Asks first when the setting says so; true when the conversion goes ahead. */
    bool confirm(const DialogRequest& request);
    void convert(bool toArcade);

    Host& host;
    EditorDialogs& dialogs;
    const CabinetFlowTable& table;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ArcadeConversion)
    JUCE_DECLARE_NON_COPYABLE(ArcadeConversion)
};

/** The title of the refusals below. The single-channel simulation page writes it without the
    leading blank the other pages have. */
inline const juce::String saveRefusalTitle { " You can't save this preset" };

/** Why a preset with a cabinet only tried from the computer cannot be saved. */
DialogRequest savePresetRefusal(const juce::String& model, const juce::String& title = saveRefusalTitle);
/** Why a preset with a store cabinet played as a preview cannot be saved. */
DialogRequest storePreviewSaveRefusal(const juce::String& model);
/** The arcade page's word for the same: the store cabinet is not the user's. */
DialogRequest unownedCabinetSaveRefusal();
} // namespace zavori
