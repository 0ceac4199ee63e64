#pragma once

#include "editors/LoginStatusDisplay.h"
#include "editors/ArcadeCabinetPicture.h"
#include "editors/ArcadeFlyCase.h"
#include "editors/ArcadePage.h"
#include "editors/CabinetMenuBuilder.h"
#include "editors/EditorFlows.h"
#include "widgets/BackgroundSlider.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/CorvaneRotaryVuMeter.h"
#include "widgets/CorvaneTextLabel.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/PowerAmpSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace zavori
{
/** The "Arcade" page of the single-channel units (device types 3 Pelka and 4 D.R.X.), shown
    while the current preset is an arcade preset: a rack with a few big controls (power amp,
    distance, tone, contour, output level and mute, the meters) in a fly case standing in a
    reverb room, the current cabinet's picture with its microphone, the preset block (preset
    menu, convert, save) and the store shortcuts. The fly case opens to browse rooms, cabinets
    (with the search field and filters) or microphones, or to show the current cabinet's
    information.

    Every control that edits a parameter carries its number as "NumParam". A moved control sends
    its value at once; a 50 ms timer polls the parameter value table and moves the controls whose
    changed flag is set, without notification, so the unit's values never travel back to it.

    The arcade engine (ArcadePage: the store button, the preset block, the search with its
    filters), the fly case, the cabinet picture, the preset menu, the cabinet menu and the dialog
    flows (transfer into the unit, store preview, store entry, conversion) are the engines the
    arcade and simulation pages share; this class gives them its widgets. A page deleted while
    one of their dialogs runs ends it and is not touched afterwards.

    Threads: everything runs on the message thread except filterFinished and
    internetInfosFinished, which only raise a flag for the timer; the preview download's end
    reaches the page through the preview engine, on the message thread. */
class PelkaArcadeComponent : public ArcadePage,
                             public LoginStatusDisplay,
                             private FlowPage
{
public:
    /** Over the installed editor services. */
    PelkaArcadeComponent();
    explicit PelkaArcadeComponent(EditorServices& services);
    ~PelkaArcadeComponent() override;

    //==============================================================================================
    void mouseMove(const juce::MouseEvent&) override;
    /** Leaving the cabinet or the microphone ends its hover, wherever the pointer went. */
    void mouseExit(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void followUnit() override;
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    bool keyPressed(const juce::KeyPress&, juce::Component* originator) override;

    //==============================================================================================
    // The fly case.
    /** Opens list 1 rooms, 2 cabinets, 3 the information panel, 4 microphones, or closes (0). */
    void showFlyCase(int list, bool force);
    /** Refills the rows of list 1, 2 (then the panel), 3 (the information panel) or 4. */
    void refreshFlyCaseList(int list);
    void scrollRoomRows(int direction);
    void scrollMicrophoneRows(int direction);
    void scrollCabinetRows(int direction);
    void crossFadeRoomBackground();
    /** Chooses position a of the combined cabinet list (results, then favourites); a position
        beyond either end wraps. */
    void selectCabinetAt(int position);
    /** Makes the cabinet the unit's according to where it is kept. */
    void loadCabinet(const CabinetDescription& cabinet);

    // Controls and presets.
    void sendArcadeParameter(int number, int value);
    void rebuildPresetComboBox() { rebuildPresetMenu(); }
    /** The record's front picture on the rack, measured for the mouse. */
    void showCabinetPicture(const CabinetListEntry& record);

    // Actions.
    void savePreset();
    void convertToSimulation();
    void transferCurrentCabinet();
    void openStore();

    // The current cabinet.
    void syncCurrentCabinet();
    void updateCabinetPanel();
    void rebuildCabinetMenu();
    void updateCabinetPicture(bool force);
    void updateMicrophoneNames();
    void fillMicrophoneMenu(bool force);
    void showMicrophone(int family);

    // The account.
    void showSignInResult() override;
    void updateLoginStatusImage() override { showAccountState(); }

    //==============================================================================================
    // The children, for the tests' and the application's eyes. Plain pointers: the component
    // tree owns them.
    DrawnPictureComponent* roomBackground = nullptr;
    DrawnPictureComponent* roomBackgroundCopy = nullptr;
    /** The store button. */
    CorvaneDrawableButton*& markettaButton = storeButton;
    CorvaneDrawableButton* closeRackButton = nullptr;
    CorvaneDrawableButton* changeRoomButton = nullptr;
    juce::Label* reverbTypeLabel = nullptr;
    CorvaneComboBox* reverbTypeComboBox = nullptr;
    DrawnPictureComponent* flyCaseImage = nullptr;
    juce::ImageComponent* flyCaseContent = nullptr;
    juce::ImageComponent* cabInfoPanel = nullptr;
    juce::Label* infoTitleLabel = nullptr;
    juce::Label* infoStudioLabel = nullptr;
    CorvaneTextLabel* infoDescription = nullptr;
    CorvaneDrawableButton* infoBackButton = nullptr;
    juce::ImageComponent* flyCaseMask = nullptr;
    CorvaneDrawableButton* flyCaseUpButton = nullptr;
    CorvaneDrawableButton* flyCaseDownButton = nullptr;
    juce::Component* cabZone = nullptr;
    SubMenuComboBox* cabComboBox = nullptr;
    juce::ImageComponent* micCabLabelImage = nullptr;
    juce::ImageComponent* micMenuImage = nullptr;
    juce::Component* micZone = nullptr;
    CorvaneComboBox* micComboBox = nullptr;
    std::array<CorvaneDrawableButton*, 6> arrowButtons {};
    juce::Label* flyCaseHintLabel = nullptr;
    juce::Label* micHintLabel = nullptr;
    juce::ImageComponent* inputMeterImage = nullptr;
    CorvaneVUMeter* inputMeter = nullptr;
    juce::ImageComponent* outputLevelImage = nullptr;
    juce::ImageComponent* outputScreen = nullptr;
    PowerAmpSlider* powerAmpSlider = nullptr;
    BackgroundSlider* distanceSlider = nullptr;
    BackgroundSlider* toneSlider = nullptr;
    BackgroundSlider* contourSlider = nullptr;
    juce::ImageComponent* screwImage = nullptr;
    CorvaneRotaryVuMeter* outputMeter = nullptr;
    BackgroundSlider* outputVolumeSlider = nullptr;
    CorvaneDrawableButton* muteButton = nullptr;
    BackgroundSlider* setupOutputVolumeSlider = nullptr;
    CorvaneDrawableButton* loadButton = nullptr;
    CorvaneDrawableButton* addToCartButton = nullptr;
    juce::Label* waitLabel = nullptr;
    juce::Label* silenceLabel = nullptr;

    /** The control bound to each parameter number (null for most). */
    std::array<juce::Component*, 50> controlsByParameter {};
    ArcadeFlyCase flyCase;
    ArcadeCabinetPicture cabinetPicture;

    /** The cabinet source (parameter 7) the page has taken into account last: a unit cabinet, a
        computer cabinet sent by the page or a store preview. */
    PelkaCabinetSource simuMode = PelkaCabinetSource::unitCabinet;
    /** Position of the current cabinet in the combined cabinet list; -1 when it is not there. */
    int selectedCabinetIndex = -1;
    /** Positions cabinet rows 1 and 3 show (-1: none). */
    int rowOnePosition = -1, rowThreePosition = -1;
    /** "Silence..." shows in place of the cabinet's name (an online preview the unit mutes). */
    bool silenceShown = false;
    /** The room picture's resource name. */
    const char* currentRoomImage = nullptr;
    std::array<juce::Image, 4> micTypeImages;

    EditorFlows& getFlows() noexcept { return *flows; }
    /** The room picture's resource name for a room item id 1..8; nullptr for any other id. */
    static const char* roomPicture(int id);

private:
    void buildChildren();
    void layoutPage() override;
    void layoutChildren();
    void bindParameters();

    void pollParameters();
    void applyParameter(int number, int value);
    void updateMeters();
    void updateSilence();
    int getParameterValue(int number);
    void setParameterValue(int number, int value);
    bool isGateOpen();

    void handlePresetChoice();
    void loadPresetFileChoice(const juce::File& file);
    void chooseRoom(int id);
    void chooseMicrophone(int id);
    void stepRoom(bool next);
    void stepMicrophone(bool next);
    void stepCabinet(bool next);
    void clickCabinetInfo(int row);
    void toggleMute();
    void showMessage(const EditorMessage& message);
    juce::Image microphoneRowPicture(int microphone);
    int microphoneFamily(int microphone);
    void setCabinetArrowsOver(bool over);
    /** The microphone's name, cursor and arrows, shown while the pointer is on it. */
    void hoverMicrophone(bool over);
    /** The same for the cabinet, the pointer at pagePosition in the cabinet's zone (none: away
        from it). */
    void hoverCabinet(std::optional<juce::Point<float>> pagePosition);

    // FlowPage
    void cabinetSourceChanged(CabinetSource source) override;
    void showWaitLabel(const juce::String& text) override;
    void hideWaitLabel() override;
    void previewArrived() override;
    void clickLoadAgain() override;
    void turnStoreButtonOff() override {}
    void showSignedIn() override { showAccountState(); }

    std::unique_ptr<juce::GlowEffect> whiteGlow, blackGlow;
    CabinetMenuBuilder cabinetMenuBuilder;
    /** Made once the children exist; destroyed first. */
    std::unique_ptr<EditorFlows> flows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PelkaArcadeComponent)
};
} // namespace zavori
