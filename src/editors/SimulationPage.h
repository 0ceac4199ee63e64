#pragma once

#include "editors/CabinetBrowserParts.h"
#include "services/EditorServices.h"
#include "editors/ParameterControls.h"
#include "editors/PresetMenu.h"
#include "editors/SimulationPageTable.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/DrawnPicture.h"
#include "widgets/MicPositioner.h"
#include "widgets/ResizableEditor.h"
#include "widgets/SubMenuComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
struct CabinetFlowTable;

/** The simulation editor page of a unit family, over its SimulationPageTable: the controls both
    families have (preset menu, power amp, microphone placement, room, output, level meters), the
    cabinet browser (CabinetBrowserParts), the unit's values read and written on the channel the
    page edits, and the parts of the heartbeat that do not depend on the family. A family class
    (PelkaComponent, ZTComponent) builds and lays out its own sections, keeps its own timer and
    answers the unit's parameters.

    Every control that edits a parameter carries its number as "NumParam". A moved control sends
    its value at once; the family's poll of the value table moves the controls whose changed flag
    is set, without notification, so the unit's values never travel back to it.

    Threads: message thread only, but for filterFinished and internetInfosFinished (see
    CabinetBrowserParts), which only raise a flag for the family's timer. The page reads the
    value table, which the USB reader writes, through the EditorUnit (atomics). */
class SimulationPage : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::KeyListener,
                       public MicPositioner::Listener,
                       public ResizableEditor,
                       public CabinetBrowserParts
{
public:
    ~SimulationPage() override = default;

    void resized() override;
    /** The choice made in any of the page's menus. */
    void comboBoxChanged(juce::ComboBox*) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void micPositionChanged(MicPositioner*) override;
    /** Shows the signed-in or signed-out picture from the account flags, and the "Online"
        filter once they changed. */
    void updateLoginStatusImage();

    /** A parameter of a channel: 0 (A), 1 (B) or -1, the one the unit edits; numbers past a
        channel's parameters are unit-wide. */
    int getChannelParameterValue(int number, int channel);
    int readChannelParameter(int number, bool& changed, bool clear, int channel);
    void setChannelParameter(int number, int value, int channel);

    void refreshPresetMenu();
    /** The microphone menu of the shown channel's cabinet (a store cabinet's from its preview),
        with its picture on the positioner and above the menu. */
    void refreshMicrophoneMenu(bool rebuild = false);

    EditorServices& getServices() noexcept { return services; }
    PresetMenu& getPresetMenu() noexcept { return presetMenu; }

    /** The power-amp picture of a model item id 1..8, the room picture of a room item id 1..9;
        a null picture for any other id. */
    static juce::Image powerAmpPicture(int id);
    static juce::Image roomPicture(int id);

    //==============================================================================================
    // The controls both families have, for the tests' and the application's eyes. Plain
    // pointers: the component tree owns them; the parameter controls are owned by
    // parameterControls.
    ParameterControls parameterControls;

    SubMenuComboBox* presetComboBox = nullptr;
    CorvaneVUMeter* inputMeterLeft = nullptr;
    CorvaneVUMeter* inputMeterRight = nullptr;
    CorvaneSlider* powerAmpVolumeSlider = nullptr;
    CorvaneSlider* powerAmpPresenceSlider = nullptr;
    CorvaneSlider* powerAmpDepthSlider = nullptr;
    CorvaneDrawableButton* pentodeSwitch = nullptr;
    CorvaneComboBox* powerAmpModelBox = nullptr;
    juce::ImageComponent* powerAmpImage = nullptr;
    CorvaneHideComponent* powerAmpCover = nullptr;
    CorvaneHideComponent* presenceCover = nullptr;
    CorvaneSlider* distanceSlider = nullptr;
    CorvaneSlider* centerSlider = nullptr;
    CorvaneDrawableButton* frontBackSwitch = nullptr;
    CorvaneComboBox* reverbTypeBox = nullptr;
    CorvaneSlider* reverbDryWetSlider = nullptr;
    CorvaneHideComponent* reverbCover = nullptr;
    CorvaneHideComponent* eqCover = nullptr;
    CorvaneSlider* outputVolumeSlider = nullptr;
    CorvaneVUMeter* outputMeterLeft = nullptr;
    CorvaneVUMeter* outputMeterRight = nullptr;

    /** The cabinet source (parameter 7) of the shown channel the page last took into account; a
        unit cabinet until the page reads the unit's. */
    CabinetSource cabinetSource;

protected:
    /** Over the editor services, for the family of table. The family builds its controls and
        makes the flows next. */
    SimulationPage(EditorServices& services, const SimulationPageTable& table, const CabinetFlowTable& flowTable);

    /** What the family's destructor does once its timers have stopped: a dialog of the page may
        be running its loop further up the stack; it ends now, and the transfer window and the
        store windows go; then the controls. */
    void closePage();

    /** The channel whose section controls the page shows: 0 or 1. */
    virtual int shownChannel() const = 0;
    /** Places every child at the window's scale. */
    virtual void layoutChildren() = 0;
    /** Plays a preset file chosen in the preset menu. */
    virtual void loadPresetFile(const juce::File& file) = 0;
    /** The channels' current cabinets take the entries of the filter's new results. */
    virtual void followFilteredCabinets() = 0;

    /** A knob of the table, on the value the unit reported. */
    CorvaneSlider* addKnob(int number);
    /** The preset menu, the page listening. */
    SubMenuComboBox* addPresetBox();
    /** The button that converts the preset to an arcade preset. */
    CorvaneDrawableButton* addConvertButton();
    /** The account indicator, showing the account's state. */
    void addOnlineIndicator();
    /** The microphone pad, the page listening. */
    void addMicPositioner();

    void repaintDesignArea(int x, int y, int w, int h);
    void updateMeters();
    juce::Image microphonePicture(int kind) const;
    /** The microphones of the cabinet current on a channel (-1: the one shown): a store
        cabinet's come with the preview the unit keeps for the channel (none while it keeps
        another), the others' from the unit or the file. */
    MicrophoneTable microphonesOf(int channel) const;
    void showMessage(const EditorMessage& message);

    /** The item after (or before) the selected one of an eight-item menu, wrapping, as if the
        user chose it; nothing while the menu is hidden or disabled. */
    void stepMenu(juce::ComboBox& box, bool next);
    /** The arrows beside the power-amp, cabinet and microphone menus step them; false for any
        other button. */
    bool stepByArrow(juce::Button* button);
    /** The choice made in the cabinet menu: the browser's entry, or the folder chooser of the
        computer's cabinets. */
    void cabinetMenuChosen();
    /** The choice made in the preset menu: a file is played. */
    void handlePresetChoice();
    /** The microphone chosen in its menu goes to the unit and shows on the pad: the kind is read
        from the previewed cabinet's microphones during a store preview, else from the shown
        channel's. */
    void microphoneChosen();
    /** The model chosen in the power-amp menu goes to the unit and shows its picture. */
    void powerAmpModelChosen();
    /** The room chosen in the reverb menu goes to the unit and shows on the pad. */
    void roomChosen();
    /** What else follows a model chosen in the menu (0..7): the covers of the power amp. */
    virtual void powerAmpModelShown(int model) = 0;
    /** What else follows a room chosen in the menu. */
    virtual void roomShown() {}

    /** A knob of the page's channel turned by the user goes to the unit, and holds its value
        box; the distance and centre knobs move the microphone on the pad. */
    void sendKnob(juce::Slider& knob, int number);
    /** What else follows the microphone moved by its knobs. */
    virtual void micPlacementMoved() {}
    /** The microphone on the pad follows the distance or centre knob, to the nearest percent. */
    void showMicPlacement(int number, const juce::Slider& knob);

    // Parts of the family's heartbeat.
    /** The preset menu is rebuilt when the unit's list, the preset folder or the saved presets
        changed. */
    void refreshPresetMenuWhenChanged();
    /** The unit's arcade mode parameter: the program's arcade mode follows it, and so does the
        arcade flag of the unit preset playing. */
    void followArcadeMode(bool on);
    /** A finished filter pass reaches the browser once the filter has stopped. */
    void takeFilterResults();
    /** The wait icon turns while the filter runs, and while the store's cabinets are on their
        way to it. */
    void showFilterProgress();

    EditorServices& services;
    EditorUnit& unit;
    const SimulationPageTable& table;

    juce::Font fontLarge, fontMedium;
    DrawnPicture backgroundImage;
    PresetMenu presetMenu;

private:
    JUCE_DECLARE_NON_COPYABLE(SimulationPage)
};
} // namespace zavori
