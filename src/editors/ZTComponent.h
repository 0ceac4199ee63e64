#pragma once

#include "editors/LoginStatusDisplay.h"
#include "editors/MixerStrip.h"
#include "editors/SimulationPage.h"
#include "usb/UnitProtocol.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneImagesButton.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/CorvaneVUMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace zavori
{
/** The simulation editor page of the two-channel units (device types 1 ZT-515 and 6 Halvo).
    One set of section controls (power amp, cabinet and microphone with the positioner, EQ in a
    normal and an expanded layout, exciter, compressor, reverb, volumes) edits the unit's current
    channel; a mixer along the bottom shows both channels side by side, and a click on a strip,
    or the arrow keys, switch the channel the section controls show.

    The page is the SimulationPage over ztPageTable, on the shown channel. A 50 ms poll of the
    value table moves the controls whose changed flag is set, and a 300 ms status tick keeps the
    mixer's displays, the remembered cabinet sources and EQ types, and the compare lamp.

    The dialog flows (storing a cabinet in the unit, the online preview, the store entry, the
    conversion to an arcade preset) are the shared EditorFlows over the two-channel table.

    Threads: everything runs on the message thread except filterFinished and
    internetInfosFinished, which only raise a flag for the timer. The page reads the value table,
    which the USB reader writes, through the EditorUnit (atomics); its only wait, the channel
    switch during a cabinet transfer, is bounded. */
class ZTComponent : public SimulationPage,
                    public juce::MultiTimer,
                    public LoginStatusDisplay
{
public:
    /** Over the installed editor services. */
    ZTComponent();
    explicit ZTComponent(EditorServices& services);
    ~ZTComponent() override;

    static constexpr int pollTimer = 0;
    static constexpr int statusTimer = 1;

    //==============================================================================================
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    bool keyPressed(const juce::KeyPress&, juce::Component* originator) override;
    void timerCallback(int timerId) override;
    void updateLoginStatusImage() override { SimulationPage::updateLoginStatusImage(); }
    /** One tick of the page's poll or status timer. */
    void followUnit(int timerId);

    //==============================================================================================
    // Shared by the handlers.
    /** The channel -1 stands for: 0 (A) or 1 (B). */
    int currentChannel() const;

    /** Shows channel 0 or 1 in the section controls and tells the unit; any other value only
        refreshes the cabinet's header and menu. Refused while a cabinet transfer is under way
        (false then). */
    bool showChannel(int channel);
    /** The names a channel's mixer display shows: its current cabinet and, for a cabinet, the
        microphone parameter 10 selects. */
    void getChannelCabinetNames(juce::String& cabinetName, juce::String& microphoneName, int channel);

    void updateEqBackground();
    void updateEqExpandedLayout();
    void updateEffectCovers();

    // The cabinet browser of the shown channel.
    /** The cabinet source of a channel (-1 the shown one), as the value table holds it. */
    ZTCabinetSource channelCabinetSource(int channel);
    void updateCurrentCabinet(int channel);
    void refreshCabinetInfo();
    void loadCabinetMicrophones(int channel);
    void showCabinetSourceControls(ZTCabinetSource source);
    /** On a channel (-1 the shown one). */
    void loadSelectedCabinet(const CabinetDescription& cabinet, int channel);
    void loadSelectedCabinet(const CabinetDescription& cabinet) override { loadSelectedCabinet(cabinet, -1); }

    void updateOnlineLocationButton() override;
    void handleLoginResult();

    void savePreset() override;

    //==============================================================================================
    // The family's own children (the shared ones are SimulationPage's).
    CorvaneSlider* inputVolumeSlider = nullptr;
    CorvaneDrawableButton* compareButton = nullptr;
    CorvaneImagesButton* powerAmpOnOffButton = nullptr;

    /** Over the pad while the shown channel plays no cabinet: its simulation is off, or B is
        linked to A. */
    juce::ImageComponent* channelStatePlate = nullptr;
    juce::ImageComponent* previewCabinetIcon = nullptr;
    CorvaneDrawableButton* previewHelpButton = nullptr;

    CorvaneSlider* quavelSlider = nullptr;
    CorvaneSlider* overloadSlider = nullptr;
    CorvaneSlider* dryWetSlider = nullptr;

    CorvaneHideComponent* overloadCover = nullptr;
    CorvaneImagesButton* mikingOnOffButton = nullptr;

    juce::ImageComponent* eqBackgroundImage = nullptr;
    juce::ImageComponent* eqExpandedImage = nullptr;
    CorvaneSlider* eqGainLowSlider = nullptr;
    /** The low frequency twice: in the expanded EQ's frequency column and, for the guitar and
        bass types, on the low gain's seat. Only the first is a parameter control. */
    CorvaneSlider* eqFreqLowSlider = nullptr;
    CorvaneSlider* eqFreqLowSlider2 = nullptr;
    CorvaneImagesButton* eqTypeLowSwitch = nullptr;
    std::array<CorvaneSlider*, 4> eqGainSliders {};
    std::array<CorvaneSlider*, 4> eqFreqSliders {};
    std::array<CorvaneSlider*, 4> eqWidthSliders {};
    CorvaneSlider* eqGainHighSlider = nullptr;
    CorvaneSlider* eqFreqHighSlider = nullptr;
    CorvaneImagesButton* eqTypeHighSwitch = nullptr;
    CorvaneImagesButton* eqGuitarBassSwitch = nullptr;
    /** Band covers (Low, 1..4, High) of the normal and of the expanded layout. */
    std::array<CorvaneHideComponent*, 6> eqBandCovers {};
    std::array<CorvaneHideComponent*, 6> eqBandExpandedCovers {};
    std::array<CorvaneImagesButton*, 6> eqBandOnOffButtons {};
    CorvaneHideComponent* eqExpandedCover = nullptr;
    CorvaneImagesButton* eqOnOffButton = nullptr;
    CorvaneImagesButton* eqExpandButton = nullptr;

    CorvaneSlider* exciterGainSlider = nullptr;
    CorvaneSlider* exciterFreqSlider = nullptr;
    CorvaneHideComponent* exciterCover = nullptr;
    CorvaneImagesButton* exciterOnOffButton = nullptr;
    CorvaneSlider* compThresholdSlider = nullptr;
    CorvaneSlider* compRatioSlider = nullptr;
    CorvaneSlider* compAttackSlider = nullptr;
    CorvaneSlider* compReleaseSlider = nullptr;
    CorvaneSlider* compMakeUpSlider = nullptr;
    CorvaneVUMeter* compMeter = nullptr;
    CorvaneHideComponent* compCover = nullptr;
    CorvaneImagesButton* compOnOffButton = nullptr;
    CorvaneSlider* reverbDelaySlider = nullptr;
    CorvaneSlider* reverbFeedbackSlider = nullptr;
    CorvaneSlider* reverbLowPassSlider = nullptr;
    CorvaneHideComponent* reverbDelayCover = nullptr;
    CorvaneImagesButton* reverbOnOffButton = nullptr;
    CorvaneDrawableButton* spkrMicOnOffButton = nullptr;
    CorvaneDrawableButton* postFxOnOffButton = nullptr;

    /** The mixer strips of channel A and B. */
    MixerStrip mixerA, mixerB;
    MixerStrip& strip(int channel) noexcept { return channel == 1 ? mixerB : mixerA; }

    //==============================================================================================
    /** The section controls show channel B. */
    bool showingChannelB = false;
    /** The last cabinet source of the unit (a cabinet or a user impulse) and EQ type 1, 2 or 4
        seen on each channel: what the miking and EQ switches restore. */
    std::array<ZTCabinetSource, 2> lastCabinetSource { ZTCabinetSource::unitCabinet, ZTCabinetSource::unitCabinet };
    std::array<int, 2> lastEqMode { 1, 1 };
    /** Lit sections (on, with the effects switch on) and the EQ bands switched on. */
    bool eqActive = false, exciterActive = false, compActive = false, reverbActive = false;
    std::array<bool, 6> eqBandEnabled {};
    /** The cabinet of channel A / B is a store cabinet tried in the unit. */
    std::array<bool, 2> onlineCabinetOnChannel {};
    bool compareActive = false;
    /** When a held compare press was answered by the page itself; 0 while none is. */
    juce::int64 compareTime = 0;
    /** A copied channel's 67 parameters. */
    std::array<float, twoChannelStride> clipboard {};
    bool clipboardFilled = false;

private:
    void buildControls();
    void buildPresetAndPowerAmp();
    void buildBrowser();
    void buildCabinetSection();
    void buildEqualiser();
    void buildEffectsAndOutput();
    void finishBuild();
    void setButtonImages(CorvaneDrawableButton* button);
    CorvaneDrawableButton* addParameterButton(const juce::String& name, int number);
    CorvaneImagesButton* addSectionButton(CorvaneImagesButton* button);
    void setSectionSequences(bool channelB);
    void layoutChildren() override;
    int shownChannel() const override { return showingChannelB ? 1 : 0; }
    void layoutEqualiser();

    // The two timers.
    bool timerGateOpen();
    void pollTick();
    void statusTick();
    void pollParameters();
    bool applyParameter(int number);
    bool applyMixedParameter(int number);
    void applyEqMode(int mode);
    void applySimuMode(ZTCabinetSource source);
    void updatePowerAmpCovers(int model);
    void handleCompareHeld();
    void copyChannel();
    void pasteChannel();

    // Handlers of the buttons.
    void sectionSwitchClicked(juce::Button& button);
    void sectionFollowUp(int parameter, int value);
    void mikingClicked(juce::Button& button, int channel, bool mirrored);
    void eqClicked(juce::Button& button);
    void eqBandClicked();
    void soloClicked(juce::Button& button);
    void compareClicked();
    void parameterButtonClicked(juce::Button& button, int number);
    void filterButtonClicked(juce::Button& button);

    // The menus' choices, and the filter's new results.
    void loadPresetFile(const juce::File& file) override;
    void powerAmpModelShown(int model) override;
    void roomShown() override;
    void followFilteredCabinets() override;

    // FlowPage
    void cabinetSourceChanged(CabinetSource source) override;
    void previewArrived() override;

    juce::Image markettaIconOff, markettaIconOn;

    std::unique_ptr<PollPace> pollPace, statusPace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZTComponent)
};
} // namespace zavori
