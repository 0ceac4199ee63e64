#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** What the save-preset panel reads of the controller and asks it to do. The application installs
    an implementation over the controller; until then the panel sees no unit preset, no names,
    parameter values of -1, and saving does nothing. Message thread only. */
class PresetSaveService
{
public:
    virtual ~PresetSaveService() = default;

    /** The current settings are a preset of the unit (not loaded from or saved to a file). */
    virtual bool isCurrentPresetOnUnit() const = 0;
    /** The preset file last loaded or saved. */
    virtual juce::File getCurrentPresetFile() const = 0;
    /** One name per unit preset slot. */
    virtual juce::StringArray getUnitPresetNames() const = 0;
    /** Value of a parameter of channel 0 in the parameter value table. */
    virtual int getParameterValue(int index) const = 0;

    /** Tells the editors to refresh their preset menus. */
    virtual void setPresetListChanged() = 0;
    /** Sends the current settings to the unit as preset slot under that name. */
    virtual void savePresetToUnit(int slot, const juce::String& name) = 0;
    /** Asks for a .top file (proposing the name) and writes the current settings to it. */
    virtual void savePresetToFile(const juce::String& name) = 0;

    /** The installed service, or the inert default. */
    static PresetSaveService& current();
    /** Not owned; nullptr restores the default. */
    static void install(PresetSaveService* service);
};
} // namespace zavori
