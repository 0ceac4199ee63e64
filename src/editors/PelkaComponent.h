#pragma once

#include "app/LoginStatusDisplay.h"
#include "editors/CabinetBrowserParts.h"
#include "editors/EditorFlows.h"
#include "editors/EditorServices.h"
#include "editors/ParameterControls.h"
#include "editors/PresetMenu.h"
#include "web/FilterThread.h"
#include "web/InternetInfosThread.h"
#include "widgets/CorvaneAnimImage.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/CorvaneTextLabel.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/MicPositioner.h"
#include "widgets/ResizableEditor.h"
#include "widgets/SubMenuComboBox.h"
#include "widgets/UserImpulsePopupParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace zavori
{
/** The simulation editor page of the single-channel units (device types 3 Pelka and 4 D.R.X.):
    power amp, cabinet and microphone with the positioner, room, five-band equaliser, output
    and the preset menu, with the cabinet browser above the cabinet column.

    Every control that edits a parameter carries its number as "NumParam". A moved control sends
    its value at once; a 50 ms timer polls the parameter value table and moves the controls whose
    changed flag is set, without notification, so the unit's values never travel back to it.

    The dialog flows (storing a cabinet in the unit, the online preview, the store entry, the
    conversion to an arcade preset) are the shared EditorFlows; the page gives them its widgets.
    A page deleted while one of their dialogs runs ends it and is not touched afterwards.

    Threads: everything runs on the message thread except filterFinished and
    internetInfosFinished, which only raise a flag for the timer. The page reads the value table,
    which the USB reader writes, through the EditorUnit (atomics); it never waits for the unit. */
class PelkaComponent : public juce::Component,
                       public juce::Timer,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public ResizableEditor,
                       public MicPositioner::Listener,
                       public juce::KeyListener,
                       public LoginStatusDisplay,
                       public CabinetBrowserParts
{
public:
    /** Over the installed editor services. */
    PelkaComponent();
    explicit PelkaComponent(EditorServices& services);
    ~PelkaComponent() override;

    //==============================================================================================
    void mouseDown(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    /** One tick of the page's poll. */
    void followUnit();
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void micPositionChanged(MicPositioner*) override;
    bool keyPressed(const juce::KeyPress&, juce::Component* originator) override;

    //==============================================================================================
    // Shared by the handlers.
    int getParameterValue(int number);
    int readParameter(int number, bool& changed, bool clear);
    void setParameterValue(int number, int value);

    void refreshPresetMenu();
    void updateCurrentCabinet();
    void refreshCabinetInfo();
    void updateLoginStatusImage() override;
    void handleLoginResult();
    void loadSelectedCabinet(const CabinetDescription& cabinet) override;
    bool loadCabinetMicrophones();
    void refreshMicrophoneMenu(bool rebuild);

    //==============================================================================================
    // The children, for the tests' and the application's eyes. Plain pointers: the component
    // tree owns them; the parameter controls are owned by parameterControls.
    ParameterControls parameterControls;
    std::array<CorvaneSlider*, 5> eqGainSliders {};

    juce::ImageComponent* cabIconImage = nullptr;
    CorvaneVUMeter* inputMeterLeft = nullptr;
    CorvaneVUMeter* inputMeterRight = nullptr;
    SubMenuComboBox* presetComboBox = nullptr;
    CorvaneDrawableButton* powerAmpOnOffButton = nullptr;
    juce::ImageComponent* powerAmpImage = nullptr;
    CorvaneComboBox* powerAmpModelBox = nullptr;
    CorvaneSlider* powerAmpVolumeSlider = nullptr;
    CorvaneSlider* powerAmpPresenceSlider = nullptr;
    CorvaneSlider* powerAmpDepthSlider = nullptr;
    CorvaneDrawableButton* pentodeSwitch = nullptr;
    CorvaneHideComponent* powerAmpCover = nullptr;
    CorvaneHideComponent* presenceCover = nullptr;
    CorvaneDrawableButton* mikingOnOffButton = nullptr;
    CorvaneSlider* distanceSlider = nullptr;
    CorvaneSlider* centerSlider = nullptr;
    CorvaneDrawableButton* frontBackSwitch = nullptr;
    CorvaneDrawableButton* reverbOnOffButton = nullptr;
    CorvaneComboBox* reverbTypeBox = nullptr;
    CorvaneSlider* reverbDryWetSlider = nullptr;
    CorvaneHideComponent* reverbCover = nullptr;
    CorvaneDrawableButton* eqOnOffButton = nullptr;
    CorvaneDrawableButton* eqGuitarBassSwitch = nullptr;
    CorvaneHideComponent* eqCover = nullptr;
    CorvaneSlider* outputVolumeSlider = nullptr;
    CorvaneSlider* setupOutputVolumeSlider = nullptr;
    CorvaneDrawableButton* muteButton = nullptr;
    CorvaneVUMeter* outputMeterLeft = nullptr;
    CorvaneVUMeter* outputMeterRight = nullptr;

    /** Last value of parameter 7 (the cabinet source) the page has taken into account. */
    int cabinetSource = 0;

    void savePreset() override;

    EditorServices& getServices() noexcept { return services; }
    PresetMenu& getPresetMenu() noexcept { return presetMenu; }

    /** The resource names of the model label and of the equaliser voicing legend drawn at a
        window scale of 1.0, 0.75 or 0.5; empty at any other scale (only the background shows). */
    static juce::String modelLabelPicture(int deviceType, float scale);
    static juce::String eqVoicingPicture(bool bass, float scale);
    /** The power-amp picture of a model item id 1..8, the room picture of a room item id 1..9;
        a null picture for any other id. */
    static juce::Image powerAmpPicture(int id);
    static juce::Image roomPicture(int id);

private:
    void buildControls();
    void setButtonImagesForParameter(CorvaneDrawableButton* button);
    CorvaneDrawableButton* addParameterButton(const juce::String& name, int number);
    CorvaneHideComponent* addCover();
    juce::Label* addLabel(const juce::String& name, const char* typeface, juce::Colour colour,
                          juce::Justification justification, bool visible);
    void layoutChildren();

    void pollParameters();
    bool applyParameter(int number);
    void knobMoved(int number, CorvaneSlider& knob);
    void updatePresenceCovers(int model);
    void repaintDesignArea(int x, int y, int w, int h);
    void updateMeters();
    void stepMenu(juce::ComboBox& box, bool next);
    void handleParameterSwitch(juce::Button& button, int number);
    void handlePresetChoice();
    void loadPresetFileChoice(const juce::File& file);
    void showMessage(const EditorMessage& message);
    juce::Image microphonePicture(int kind) const;

    // FlowPage
    void cabinetSourceChanged(int source) override;
    void previewArrived() override;

    EditorServices& services;
    EditorUnit& unit;
    const SimulationPageTable& table;

    juce::Font fontLarge, fontMedium;
    juce::Image backgroundImage;
    PresetMenu presetMenu;

    std::unique_ptr<PollPace> pace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PelkaComponent)
};
} // namespace zavori
