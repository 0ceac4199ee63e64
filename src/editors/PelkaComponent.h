#pragma once

#include "data/DeviceType.h"
#include "editors/LoginStatusDisplay.h"
#include "editors/SimulationPage.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace zavori
{
/** The simulation editor page of the single-channel units (device types 3 Pelka and 4 D.R.X.):
    power amp, cabinet and microphone with the positioner, room, five-band equaliser, output
    and the preset menu, with the cabinet browser above the cabinet column.

    The page is the SimulationPage over pelkaPageTable; a 50 ms timer polls the parameter value
    table and moves the controls whose changed flag is set.

    The dialog flows (storing a cabinet in the unit, the online preview, the store entry, the
    conversion to an arcade preset) are the shared EditorFlows; the page gives them its widgets.
    A page deleted while one of their dialogs runs ends it and is not touched afterwards.

    Threads: everything runs on the message thread except filterFinished and
    internetInfosFinished, which only raise a flag for the timer. The page reads the value table,
    which the USB reader writes, through the EditorUnit (atomics); it never waits for the unit. */
class PelkaComponent : public SimulationPage,
                       public juce::Timer,
                       public LoginStatusDisplay
{
public:
    /** Over the installed editor services. */
    PelkaComponent();
    explicit PelkaComponent(EditorServices& services);
    ~PelkaComponent() override;

    //==============================================================================================
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void timerCallback() override;
    /** One tick of the page's poll. */
    void followUnit();
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    bool keyPressed(const juce::KeyPress&, juce::Component* originator) override;
    void updateLoginStatusImage() override { SimulationPage::updateLoginStatusImage(); }

    //==============================================================================================
    // Shared by the handlers: the unit's one channel.
    int getParameterValue(int number) { return getChannelParameterValue(number, 0); }
    int readParameter(int number, bool& changed, bool clear) { return readChannelParameter(number, changed, clear, 0); }
    void setParameterValue(int number, int value) { setChannelParameter(number, value, 0); }

    void updateCurrentCabinet();
    void refreshCabinetInfo();
    void updateOnlineLocationButton() override;
    void handleLoginResult();
    void loadSelectedCabinet(const CabinetDescription& cabinet) override;
    bool loadCabinetMicrophones();

    //==============================================================================================
    // The family's own children (the shared ones are SimulationPage's).
    std::array<CorvaneSlider*, 5> eqGainSliders {};

    juce::ImageComponent* cabIconImage = nullptr;
    CorvaneDrawableButton* powerAmpOnOffButton = nullptr;
    CorvaneDrawableButton* mikingOnOffButton = nullptr;
    CorvaneDrawableButton* reverbOnOffButton = nullptr;
    CorvaneDrawableButton* eqOnOffButton = nullptr;
    CorvaneDrawableButton* eqGuitarBassSwitch = nullptr;
    CorvaneSlider* setupOutputVolumeSlider = nullptr;
    CorvaneDrawableButton* muteButton = nullptr;

    void savePreset() override;

    /** The resource names of the model label and of the equaliser voicing legend drawn at a
        window scale of 1.0, 0.75 or 0.5; empty at any other scale (only the background shows). */
    static juce::String modelLabelPicture(DeviceType deviceType, float scale);
    static juce::String eqVoicingPicture(bool bass, float scale);

private:
    void buildControls();
    void setButtonImagesForParameter(CorvaneDrawableButton* button);
    CorvaneDrawableButton* addParameterButton(const juce::String& name, int number);
    void layoutChildren() override;
    int shownChannel() const override { return 0; }

    void pollParameters();
    bool applyParameter(int number);
    void knobMoved(int number, CorvaneSlider& knob);
    void micPlacementMoved() override;
    void updatePresenceCovers(int model);
    void powerAmpModelShown(int model) override;
    void handleParameterSwitch(juce::Button& button, int number);
    void loadPresetFile(const juce::File& file) override;
    void followFilteredCabinets() override;

    // FlowPage
    void cabinetSourceChanged(CabinetSource source) override;
    void previewArrived() override;

    std::unique_ptr<PollPace> pace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PelkaComponent)
};
} // namespace zavori
