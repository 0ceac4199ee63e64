#pragma once

#include "app/LoginStatusDisplay.h"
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

    Threads: everything runs on the message thread except filterFinished and
    internetInfosFinished, which only raise a flag for the timer. The page reads the value table, which the USB reader
    writes, through the EditorUnit (atomics); it never waits for the unit. */
class PelkaComponent : public juce::Component,
                       public juce::Timer,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::TextEditor::Listener,
                       public ResizableEditor,
                       public MicPositioner::Listener,
                       public InternetInfosThread::Listener,
                       public FilterThread::Listener,
                       public juce::KeyListener,
                       public LoginStatusDisplay
{
public:
    /** Over the installed editor services. */
    PelkaComponent();
    explicit PelkaComponent(EditorServices& services);
    ~PelkaComponent() override;

    /** The banner behind the cabinet header. */
    class HeaderComponent : public juce::Component
    {
    public:
        explicit HeaderComponent(const juce::String& name);
        void paint(juce::Graphics&) override;

    private:
        juce::Image image;
    };

    /** The cabinet menu: a file picked in its computer folder names its browser entry. */
    class CabMenuComboBox : public SubMenuComboBox
    {
    public:
        CabMenuComboBox(const juce::String& name, PelkaComponent& owner);
        int findItemIdForFile() override;

    private:
        PelkaComponent& owner;
    };

    //==============================================================================================
    void mouseDown(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void micPositionChanged(MicPositioner*) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    bool keyPressed(const juce::KeyPress&, juce::Component* originator) override;
    void filterFinished(FilterThread*) override;
    void internetInfosFinished() override;

    //==============================================================================================
    // Shared by the handlers.
    int getParameterValue(int number);
    int readParameter(int number, bool& changed, bool clear);
    void setParameterValue(int number, int value);

    void refreshPresetMenu();
    void updateCurrentCabinet();
    void refreshCabinetInfo();
    void refreshCabinetMenu();
    void setMicrophoneControlsVisible(bool visible);
    void updateLoginStatusImage() override;
    void handleLoginResult();
    void refreshCabinetPictures();
    void setCabinetDetailsVisible(bool visible);
    void selectListCabinet(int position);
    void loadSelectedCabinet(const CabinetDescription& cabinet);
    bool loadCabinetMicrophones();
    void refreshMicrophoneMenu(bool rebuild);

    //==============================================================================================
    // The children, for the tests' and the application's eyes. Plain pointers: the component
    // tree owns them; the parameter controls are owned by parameterControls.
    ParameterControls parameterControls;
    std::array<CorvaneDrawableButton*, 6> arrowButtons {};
    std::array<CorvaneSlider*, 5> eqGainSliders {};
    std::array<juce::ToggleButton*, 3> typeFilterButtons {};
    std::array<juce::ToggleButton*, 3> locationFilterButtons {};

    juce::Label* cabNameLabel = nullptr;
    juce::Label* cabTypeAndSizeLabel = nullptr;
    juce::ImageComponent* cabIconImage = nullptr;
    CorvaneVUMeter* inputMeterLeft = nullptr;
    CorvaneVUMeter* inputMeterRight = nullptr;
    SubMenuComboBox* presetComboBox = nullptr;
    CorvaneDrawableButton* saveButton = nullptr;
    CorvaneDrawableButton* convertButton = nullptr;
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
    juce::ImageComponent* cabMenuImage = nullptr;
    CabMenuComboBox* cabComboBox = nullptr;
    juce::ImageComponent* micMenuImage = nullptr;
    CorvaneComboBox* micComboBox = nullptr;
    MicPositioner* micPositioner = nullptr;
    CorvaneSlider* distanceSlider = nullptr;
    CorvaneSlider* centerSlider = nullptr;
    CorvaneDrawableButton* frontBackSwitch = nullptr;
    CorvaneHideComponent* micPlacementCover = nullptr;
    juce::Label* userNameLabel = nullptr;
    HeaderComponent* headerComponent = nullptr;
    CorvaneDrawableButton* favouriteButton = nullptr;
    CorvaneDrawableButton* infoButton = nullptr;
    CorvaneDrawableButton* loadButton = nullptr;
    CorvaneDrawableButton* cartButton = nullptr;
    CorvaneDrawableButton* viewCartButton = nullptr;
    CorvaneDrawableButton* infoBackButton = nullptr;
    juce::ImageComponent* cabDetailsBackground = nullptr;
    CorvaneTextLabel* cabDescription = nullptr;
    juce::Label* studioNameLabel = nullptr;
    juce::ImageComponent* cabDetailsImage = nullptr;
    juce::Label* previewTitleLabel = nullptr;
    CorvaneHideComponent* cabinetColumnCover = nullptr;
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
    CorvaneDrawableButton* storeButton = nullptr;
    juce::ImageComponent* roomImage = nullptr;
    CorvaneDrawableButton* clearSearchButton = nullptr;
    juce::Label* searchLabel = nullptr;
    juce::Label* filterTypeLabel = nullptr;
    juce::Label* filterLocationLabel = nullptr;
    juce::ImageComponent* filterSeparatorImage = nullptr;
    juce::TextEditor* searchField = nullptr;
    CorvaneAnimImage* waitIcon = nullptr;
    juce::Label* waitLabel = nullptr;
    juce::ImageComponent* onlineIndicator = nullptr;

    /** Last value of parameter 7 (the cabinet source) the page has taken into account. */
    int cabinetSource = 0;
    /** Position of the current cabinet in the browser list. */
    int selectedCabinetIndex = -1;
    /** Raised by filterFinished and internetInfosFinished on their threads; the timer consumes
        them. */
    std::atomic<bool> filterResultsReady { false };
    std::atomic<bool> storeInfoReady { false };

    // A cabinet transfer into the unit, advanced by the timer one step per finished operation.
    int transferKind = 0;
    int transferSlot = 0;
    juce::String transferFilePath;
    int transferPhase = 0;
    juce::String transferCabinetName;
    int transferBank = 0;
    bool transferStarted = false;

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
    void loadBackground();
    CorvaneDrawableButton* addParameterButton(const juce::String& name, int number);
    CorvaneHideComponent* addCover();
    juce::Label* addLabel(const juce::String& name, const char* typeface, juce::Colour colour,
                          juce::Justification justification, bool visible);
    juce::ToggleButton* addFilterToggle(const juce::String& name);
    void layoutChildren();

    void pollParameters();
    bool applyParameter(int number);
    void knobMoved(int number, CorvaneSlider& knob);
    void updatePresenceCovers(int model);
    void repaintDesignArea(int x, int y, int w, int h);
    void updateMeters();
    void advanceTransfer();
    void stepMenu(juce::ComboBox& box, bool next);
    void handleParameterSwitch(juce::Button& button, int number);
    void handlePresetChoice();
    void loadPresetFileChoice(const juce::File& file);
    void showMessage(const EditorMessage& message);
    void setClearSearchPicture(bool hasText);
    juce::Image microphonePicture(int kind) const;

    EditorServices& services;
    EditorUnit& unit;
    EditorSession& session;
    FilterThread& filter;
    const SimulationPageTable& table;

    juce::Font fontLarge, fontMedium;
    juce::Image backgroundImage, loggedOutImage, loggedInImage;
    PresetMenu presetMenu;
    UserImpulsePopupParam userImpulsePopupParam;
    std::unique_ptr<CorvPopupMenu> cabinetMenu;
    std::vector<CorvPopupMenu> folderSubMenus, folderSubMenus2;
    std::unique_ptr<juce::GlowEffect> blackGlow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PelkaComponent)
};
} // namespace zavori
