#include "editors/DualPresetChoice.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
/** The unit's edit buffer: a chosen file plays there without replacing a stored preset. */
constexpr int editBuffer = UnitFamily::presetNumbersOf(true).editBuffer;
} // namespace

DualPresetChoice::DualPresetChoice(juce::Component& p, Host& h, EditorServices& s, FilterThread& f, Options o)
    : page(&p), host(h), services(s), filter(f), options(std::move(o))
{
}

DialogRequest DualPresetChoice::warning(const juce::String& text)
{
    DialogRequest request;
    request.name = "Preset Warning";
    request.title = "Warning";
    request.message = text;
    request.justification = juce::Justification::horizontallyJustified;
    request.buttons = { "OK" };
    return request;
}

DualPresetChoice::Outcome DualPresetChoice::choose(juce::ComboBox& box, const juce::File& file)
{
    auto& unit = services.unit;
    auto& session = services.session;
    // A file chosen is the current preset, whether or not it can be loaded.
    unit.setUnitPresetSelected(false);
    if (! session.loadDualPresetFile(file, unit.getDeviceType()))
    {
        programLog.logPrintf("%s::comboBoxChanged() Error reading preset", options.pageName);
        services.messages.showMessage({ "Preset Error", "Error", "This Corvane preset is invalid and cannot be loaded.",
                                        juce::Justification::centred },
                                      page.getComponent());
        box.setText({}, juce::dontSendNotification);
        box.setSelectedId(0, juce::dontSendNotification);
        return Outcome::refused;
    }

    session.sendLoadedDualPreset(editBuffer);
    const auto preset = session.getLoadedDualPreset();
    for (int instance = 0; instance < 2; ++instance)
        if (! checkChannel(instance, preset))
            return Outcome::pageGone;
    unit.setArcadeMode(preset.arcadePreset != 0);
    return Outcome::loaded;
}

bool DualPresetChoice::checkChannel(int instance, const DualPreset& preset)
{
    const auto source = ztCabinetSourceFromValue(preset.getParam((unsigned) instance, ZTParameter::simuMode));
    if (source != ZTCabinetSource::unitCabinet && source != ZTCabinetSource::unitImpulse)
        return true;
    const auto name = preset.getCabinetName((unsigned) instance);
    const juce::String letter = instance == 0 ? "A" : "B";
    const bool impulse = source == ZTCabinetSource::unitImpulse;
    const juce::String kind = impulse ? " user IR" : " cabinet";

    // Cabinets lie at the front of the merged list, user impulses after them.
    const auto entries = filter.getAllEntries();
    const int cabinets = juce::jlimit(0, entries.size(), filter.getCabinetCount());
    int found = -1;
    for (int j = impulse ? cabinets : 0; j < (impulse ? entries.size() : cabinets); ++j)
    {
        const auto& entry = entries.getReference(j);
        const bool matches = impulse ? ! entry.isCabinet && entry.userPath.getFileNameWithoutExtension() == name
                                     : entry.isCabinet && entry.name == name;
        if (matches)
        {
            found = j;
            break;
        }
    }

    if (found < 0)
    {
        // A cabinet the unit lacks falls back to its default without a word from the unit; a
        // user impulse is worth telling about. The message does not hold the check up.
        if (impulse)
            services.messages.showMessage({ "Preset Warning", "Warning",
                                            "This preset contains the " + name + " user IR on channel " + letter
                                                + options.missingImpulseEnding,
                                            juce::Justification::horizontallyJustified },
                                          page.getComponent());
        return true;
    }

    const auto entry = entries[found];
    services.session.setCurrentCabinet(entry, instance);
    host.presetCabinetFound(instance);

    juce::String text;
    if (entry.location == locationComputer)
        text = "This preset contains the " + name + kind + " on channel " + letter
               + ", which is currently not loaded in your Corvane " + services.unit.getDeviceName()
               + ". This cabinet has been loaded in Preview mode. Click the transfer icon at the top of the room to "
                 "transfer it into your Corvane device.\n";
    else if (entry.location == locationOnline && ! impulse && options.previewsStoreCabinets)
        text = "This preset contains the " + name + " cabinet, which you don't own. This cabinet has been loaded in La "
               "Marketta mode. If you like how it sounds, you can add it to your shopping cart.\nShort silences are "
               "randomly inserted into the audio process in this mode.";
    else if (entry.location == locationUnit && ! impulse)
    {
        host.loadPresetCabinet(instance);
        return true;
    }
    else
        return true; // a user impulse of the unit stays as the preset set it

    host.loadPresetCabinet(instance);
    if (page == nullptr)
        return false;
    // One window, run to its end before the next channel is checked.
    host.getPresetDialogs(instance).runMessage(warning(text));
    return page != nullptr;
}
} // namespace zavori
