#pragma once

#include "editors/EditorDialogs.h"
#include "services/EditorServices.h"
#include "web/FilterThread.h"

namespace zavori
{
/** A two-instance preset file chosen in the preset menu of a two-channel page: the file goes to
    the unit's edit buffer, then each channel's cabinet or user impulse is looked up in the
    filter's lists, made the channel's current one and loaded, with a warning for what is not
    where the preset expects it. What differs between the pages is in Options; what is the page's
    own (its lists, its cabinet loading, its dialogs) comes through Host. Message thread only. */
class DualPresetChoice
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The channel's current cabinet was just set from the preset: where the page's list
            has it. */
        virtual void presetCabinetFound(int channel) = 0;
        /** Loads the channel's current cabinet on the unit and rebuilds its menu. */
        virtual void loadPresetCabinet(int channel) = 0;
        /** The dialogs that run the blocking warnings of the channel. */
        virtual EditorDialogs& getPresetDialogs(int channel) = 0;
    };

    struct Options
    {
        /** Names the page in the log line of a refused file. */
        juce::String pageName;
        /** What the warning about a user impulse found nowhere says after naming its channel. */
        juce::String missingImpulseEnding;
        /** A store cabinet named by the preset is played as a store preview, with a warning;
            otherwise the unit plays what the preset sent. */
        bool previewsStoreCabinets = false;
    };

    enum class Outcome
    {
        refused,  // the file is no preset; the error is shown, the box blank, the unit untouched
        loaded,   // the preset plays, every channel checked
        pageGone, // the page was deleted while a warning ran: touch nothing of it
    };

    DualPresetChoice(juce::Component& page, Host& host, EditorServices& services, FilterThread& filter, Options options);

    /** The file chosen in box. */
    Outcome choose(juce::ComboBox& box, const juce::File& file);

    /** The warning about a cabinet or user impulse of a channel ("A" or "B"). */
    static DialogRequest warning(const juce::String& text);

private:
    /** False when the page went during a warning. */
    bool checkChannel(int instance, const DualPreset& preset);

    juce::Component::SafePointer<juce::Component> page;
    Host& host;
    EditorServices& services;
    FilterThread& filter;
    const Options options;
};
} // namespace zavori
