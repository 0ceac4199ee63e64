/*
 * Builds and lays out the arcade-style cabinet page: a room picture as backdrop with its reverb
 * sign, a fly case holding a rack of knobs and meters, the cabinet and microphone with their
 * menus, and the store and search blocks. The constructor builds every child first, then creates
 * the flows, syncs the cabinet and its menu, places the children, fills the fly case lists,
 * registers with the threads, and starts a poll pace that asks whether work is under way. Controls
 * that edit a parameter are listed in controlsByParameter by parameter number, and bindParameters
 * tags them and seeds the sliders from the unit; every read and write goes to channel 0. The
 * destructor stops polling, then drops the flows and thread registration, and deletes the children
 * last.
 */
#include "editors/PelkaArcadeComponent.h"

#include "data/DeviceTables.h"
#include "editors/CabinetFlowTable.h"
#include "editors/CabinetRecords.h"
#include "editors/ParameterControls.h"
#include "editors/SimulationPageTable.h"
#include "widgets/PollPace.h"
#include "widgets/WidgetResources.h"

// The page's construction, its children and their places.

namespace zavori
{
namespace
{
// The rooms of the reverb parameter, in its order; the ninth room ("Custom") has no picture of
// its own on this page and is never offered.
constexpr const char* roomPictures[8] = {
    "studio_a_jpg", "studio_b_jpg", "basement_jpg", "loft_jpg", "hall_a_jpg", "hall_b_jpg", "crypt_jpg", "cathedral_jpg",
};
// The microphone on its stand, by microphone family (condenser, dynamic, ribbon, other).
constexpr const char* micStandPictures[4] = { "cond_png", "dyn_2_png", "rib_png", "dyn_2_png" };

// Grey used for the information panel's studio line and description text.
constexpr juce::uint32 infoGrey = 0xFF909090;
} // namespace

const char* PelkaArcadeComponent::roomPicture(int id)
{
    // Room ids run 1..8, matching the reverb menu's item ids: id 1 gives the first picture, while
    // 0 or 9 give nullptr.
    return juce::isPositiveAndBelow(id - 1, 8) ? roomPictures[id - 1] : nullptr;
}

//==================================================================================================
PelkaArcadeComponent::PelkaArcadeComponent() : PelkaArcadeComponent(EditorServices::installedOrAbsent()) {}

PelkaArcadeComponent::PelkaArcadeComponent(EditorServices& s)
    : ArcadePage(s, pelkaArcadeTable(), pelkaPageTable()),
      flyCase(pelkaArcadeTable(), animator, *this),
      cabinetPicture(pelkaArcadeTable(), 0, animator),
      cabinetMenuBuilder(pelkaFlowTable())
{
    // Children come first, because the cabinet steps below use them, such as the cabComboBox
    // selection read two lines down.
    buildChildren();
    flows = std::make_unique<EditorFlows>(*this, static_cast<FlowPage&>(*this), services, pelkaFlowTable(), -1);

    syncCurrentCabinet();
    updateCabinetPanel();
    rebuildCabinetMenu();
    if (session.getCurrentCabinet(-1).name.isNotEmpty())
        selectedCabinetIndex = cabComboBox->getSelectedId() - 1;

    setOpaque(true);
    // Places every child once at the current scale before the fly case lists are filled.
    resized();

    refreshFlyCaseList(ArcadeFlyCase::microphoneList);
    refreshFlyCaseList(ArcadeFlyCase::roomList);
    refreshFlyCaseList(ArcadeFlyCase::cabinetList);

    registerWithThreads();
    // The predicate reports whether any activity is in progress: a flow, the filter thread,
    // pending filter results or store information, or a visible wait icon or wait label.
    pace = std::make_unique<PollPace>(*this, 50, [this] {
        return flows->isWorkUnderWay() || filter.isThreadRunning() || filterResultsPending.load()
               || storeInfoPending.load() || waitIcon->isVisible() || (waitLabel != nullptr && waitLabel->isVisible());
    });
    pace->start();
}

PelkaArcadeComponent::~PelkaArcadeComponent()
{
    // Polling stops before anything it reads is torn down.
    stopPolling();
    // First: a dialog of the page may be running its loop further up the stack; it ends now, and
    // the transfer window and the store windows go.
    flows.reset();
    unregisterFromThreads();

    // deleteAllChildren deletes only direct children, so the fly case list's children and the
    // information panel's children go first; the glow effects, held by members, outlive the labels
    // that use them.
    flyCaseContent->deleteAllChildren();
    cabInfoPanel->deleteAllChildren();
    deleteAllChildren();
    setLookAndFeel(nullptr);
}

void PelkaArcadeComponent::buildChildren()
{
    setBufferedToImage(true);
    const auto fontA = makeResourceFont("corvane_sans_1", 15.0f);
    const auto fontB = makeResourceFont("corvane_sans_0", 15.0f);

    // Two room layers sit at the same place, and crossFadeRoomBackground, run at the end of each
    // layout, blends between them; the page hears mouse events on both layers.
    roomBackground = addDrawnPicture(*this, {}, nullptr, false);
    roomBackgroundCopy = addDrawnPicture(*this, {}, nullptr, false);
    roomBackground->addMouseListener(this, false);
    roomBackgroundCopy->addMouseListener(this, false);

    buildStoreButton();
    buildPresetBlock(fontB, "Convert", "Save Button");
    // controlsByParameter is indexed by parameter number; bindParameters later tags each entry and
    // gives the sliders their listener.
    controlsByParameter[PelkaParameter::setupPreset] = presetComboBox;

    closeRackButton = addButton("Close Rack Button", false, false);
    closeRackButton->setThreeImages(loadResourceImage("close_png"), loadResourceImage("close_survol_png"),
                                    loadResourceImage("close_down_png"));
    closeRackButton->setTooltip("Close rack");

    // The room sign and the room itself.
    changeRoomButton = addButton("Change Room Button", true, false);
    changeRoomButton->setImagePair(loadResourceImage("change_room_png"), loadResourceImage("change_room_down_png"));
    changeRoomButton->setMouseCursor(juce::MouseCursor::NormalCursor);
    // With true, the page also hears mouse events on the sign's nested children.
    changeRoomButton->addMouseListener(this, true);
    reverbTypeLabel = addLabel(*this, "Reverb type label", fontB, juce::Colours::white, juce::Justification::centred, true);
    // The label is added after the sign, so it lies in front of it; letting clicks pass through
    // lets the sign take them.
    reverbTypeLabel->setInterceptsMouseClicks(false, false);
    reverbTypeComboBox = new CorvaneComboBox("Reverb type ComboBox", false, nullptr, false);
    addAndMakeVisible(reverbTypeComboBox);
    reverbTypeComboBox->setEditableText(false);
    reverbTypeComboBox->setJustificationType(juce::Justification::centredLeft);
    reverbTypeComboBox->setTextWhenNothingSelected({});
    reverbTypeComboBox->setTextWhenNoChoicesAvailable({});
    reverbTypeComboBox->addListener(this);
    // The reverb menu is filled and given its selection near the end of buildChildren.
    controlsByParameter[PelkaParameter::reverbRoom] = reverbTypeComboBox;

    // The fly case: its shell, the list panel, the information panel and the mask over the list.
    flyCaseImage = addDrawnPicture(*this, "Fly case Image Component", "flycase_empty_png", true);
    flyCaseContent = addPicture(*this, "Fly case empty Image Component", "cache_fly_png", false);
    flyCaseContent->addMouseListener(this, false);
    cabInfoPanel = addPicture(*this, "Fly case infos Image Component", "description_cab_png", false);
    infoTitleLabel = addLabel(*cabInfoPanel, "Info cab title label", textFont, juce::Colours::white, juce::Justification::centred, true);
    // A long cabinet name may be squeezed to 70% width before it is cut short.
    infoTitleLabel->setMinimumHorizontalScale(0.7f);
    infoStudioLabel = addLabel(*cabInfoPanel, "Info cab studio label", textFont, juce::Colour(infoGrey), juce::Justification::centred, true);
    infoDescription = new CorvaneTextLabel("Info description label");
    cabInfoPanel->addAndMakeVisible(infoDescription);
    infoDescription->setFont(textFont);
    infoDescription->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentWhite);
    infoDescription->setColour(juce::TextEditor::textColourId, juce::Colour(infoGrey));
    infoBackButton = new CorvaneDrawableButton("Info back button");
    cabInfoPanel->addAndMakeVisible(infoBackButton);
    // The back button acts on each click without staying down.
    infoBackButton->setClickingTogglesState(false);
    infoBackButton->setImagePair(loadResourceImage("back_png"), loadResourceImage("back_png"));
    infoBackButton->setTooltip("Go back to the cabinet list");
    infoBackButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    infoBackButton->addListener(this);
    flyCaseMask = addPicture(*this, "Fly case masque Image Component", "masque_fly_png", false);
    // The mask lies in front of the list at the same place and lets clicks through to the list
    // under it.
    flyCaseMask->setInterceptsMouseClicks(false, false);
    flyCaseUpButton = addButton("Fly case up button", false, false);
    flyCaseUpButton->setThreeImages(loadResourceImage("up_png"), loadResourceImage("up_survol_png"), loadResourceImage("up_clic_png"));
    flyCaseDownButton = addButton("Fly case down button", false, false);
    flyCaseDownButton->setThreeImages(loadResourceImage("down_png"), loadResourceImage("down_survol_png"),
                                      loadResourceImage("down_clic_png"));

    // The cabinet on its stage, its menu, the microphone.
    cabinetPicture.build(*this, "cabMenuComponent");
    // An invisible area over the cabinet on stage, placed at 334,316 and sized 351 x 466 in design
    // pixels, whose mouse events reach the page.
    cabZone = new juce::Component("cab zone button");
    addAndMakeVisible(cabZone);
    cabZone->addMouseListener(this, false);
    // The menus' captions and windows lie under the menus.
    micCabLabelImage = addPicture(*this, "mic cab label image component", "cab_mic_label_png", true);
    cabComboBox = new SubMenuComboBox("Cab Box");
    addAndMakeVisible(cabComboBox);
    makeMenuBox(*cabComboBox, this);
    controlsByParameter[PelkaParameter::cabinet] = cabComboBox;
    micMenuImage = addPicture(*this, "mic and stand menu Component", nullptr, true);
    micMenuImage->setImagePlacement(juce::RectanglePlacement::centred);
    micMenuImage->addMouseListener(this, false);
    micZone = new juce::Component("mic zone button");
    addAndMakeVisible(micZone);
    micZone->addMouseListener(this, false);
    // One stand picture per microphone family, in micStandPictures order; the dynamic picture
    // serves both the dynamic family and the other family.
    for (size_t i = 0; i < micTypeImages.size(); ++i)
        micTypeImages[i] = loadResourceImage(micStandPictures[i]);
    micComboBox = new CorvaneComboBox("Mic Box", false, nullptr, false);
    addAndMakeVisible(micComboBox);
    makeMenuBox(*micComboBox, this);
    controlsByParameter[PelkaParameter::microphone] = micComboBox;

    // A source the unit has not reported yet is left to its first report (the page may come
    // before it: the unit picked again); a user impulse (the unit's or the computer's) has no
    // place on this page and goes back to the unit's cabinet.
    simuMode = cabinetRecords::reportedSingleChannelSource(unit);
    if (isUserImpulseSource(simuMode))
    {
        simuMode = PelkaCabinetSource::unitCabinet;
        // The replacement source is also written to the unit, so the unit and the page agree on
        // it.
        setParameterValue(PelkaParameter::simuMode, cabinetSourceValue(PelkaCabinetSource::unitCabinet));
    }

    addArrowButtons(arrowButtons, "Arrows");
    // The page also hears mouse events on the fifth and sixth arrows.
    arrowButtons[4]->addMouseListener(this, false);
    arrowButtons[5]->addMouseListener(this, false);

    quickPreviewLabel = addLabel(*this, "QuickPreview", fontA, juce::Colours::white, juce::Justification::centredTop, false);
    quickPreviewLabel->setText("QuickPreview", juce::dontSendNotification);
    // setComponentEffect takes raw pointers, so these owned glows must outlive every label that
    // uses them.
    whiteGlow = std::make_unique<juce::GlowEffect>();
    whiteGlow->setGlowProperties(5.0f, juce::Colours::white);
    blackGlow = std::make_unique<juce::GlowEffect>();
    blackGlow->setGlowProperties(3.0f, juce::Colours::black);
    flyCaseHintLabel = addLabel(*this, {}, fontB, juce::Colours::white, juce::Justification::centredTop, false);
    flyCaseHintLabel->setComponentEffect(blackGlow.get());
    flyCaseHintLabel->setInterceptsMouseClicks(false, false);
    micHintLabel = addLabel(*this, {}, fontB, juce::Colours::white, juce::Justification::centredTop, false);
    micHintLabel->setComponentEffect(blackGlow.get());
    micHintLabel->setInterceptsMouseClicks(false, false);
    // Only slot 0 of each hint array gets a label, since the page works on channel 0.
    cabinetHints[0].setHint(flyCaseHintLabel);
    micHints[0].setHint(micHintLabel);

    // The rack.
    inputMeterImage = addPicture(*this, "Input Vu Meter Image", "rack_input_png", true);
    inputMeter = new CorvaneVUMeter(1, 6);
    addAndMakeVisible(inputMeter);
    inputMeter->setLedLayout(14, 3);
    // LED 0 is red, LEDs 1 and 2 are yellow, and LEDs 3 to 5 are green.
    for (int i = 0; i < 6; ++i)
        inputMeter->setLedImage(i, loadResourceImage(i == 0 ? "led_input_red_png" : i <= 2 ? "led_input_yellow_png" : "led_input_green_png"));
    outputLevelImage = addPicture(*this, "Output level Image", "rack_level_png", true);
    outputScreen = addPicture(*this, "Output vu meter Image", "ecran_on_png", true);

    powerAmpSlider = new PowerAmpSlider("Power Amp Slider");
    addAndMakeVisible(powerAmpSlider);
    powerAmpSlider->setBackgroundImage(loadResourceImage("socle_png"), 0, 162);
    powerAmpSlider->setOnImage(loadResourceImage("led_p_amp_on_png"), 39, 174);
    powerAmpSlider->setKnobStrip("p_amp_png", 31, 138, 162);
    powerAmpSlider->setFrontStrip("tubes_cold_hot_16_png", 16, 63, 15);
    const char* const halos[] = { "halo_20_png", "halo_40_png", "halo_60_png", "halo_80_png", "halo_100_png" };
    powerAmpSlider->setGlowImages(5, halos, 15, 63, 15);
    controlsByParameter[PelkaParameter::arcadePowerAmp] = powerAmpSlider;

    // A null background or overlay is left out; every knob gets a knob strip of the given frame
    // count.
    auto knob = [this](const char* name, const char* background, const char* overlay, int overlayFrames, bool reversed,
                       const char* strip, int frames) {
        auto* slider = new BackgroundSlider(name);
        addAndMakeVisible(slider);
        if (background != nullptr)
            slider->setBackgroundImage(loadResourceImage(background));
        if (overlay != nullptr)
            slider->setOverlayStrip(overlay, overlayFrames, false, reversed);
        slider->setKnobStrip(strip, frames, false);
        return slider;
    };
    distanceSlider = knob("Distance Slider", "rack_distance_png", "distance2_png", 45, true, "distance_png", 45);
    distanceSlider->setKnobPosition(81, 7);
    distanceSlider->setOverlayPosition(189, 17);
    controlsByParameter[PelkaParameter::arcadeDistance] = distanceSlider;
    toneSlider = knob("Tone Slider", nullptr, "rack_tone_png", 45, false, "tone_png", 45);
    toneSlider->setKnobPosition(142, 20);
    controlsByParameter[PelkaParameter::arcadeTone] = toneSlider;
    contourSlider = knob("Contour Slider", nullptr, "rack_contour_png", 41, true, "contour_png", 41);
    contourSlider->setKnobPosition(176, 6);
    controlsByParameter[PelkaParameter::arcadeContour] = contourSlider;
    screwImage = addPicture(*this, "Screw Image", "screws_png", true);

    outputMeter = new CorvaneRotaryVuMeter("Output Vu Meter");
    addAndMakeVisible(outputMeter);
    outputMeter->setResponse(0.1f, 1.0f, 2, 1);
    outputMeter->setNeedleStrip("vu_png", 50);
    outputMeter->setClipLedImage(loadResourceImage("led_input_red_png"));
    outputMeter->setInterceptsMouseClicks(false, false);

    outputVolumeSlider = knob("output volume", nullptr, nullptr, 0, false, "level_output_png", 108);
    // An interval of 0 makes the level continuous over 0..95; with a minimum of 0, bindParameters
    // shows the table value unchanged.
    outputVolumeSlider->setRange(0.0, 95.0, 0.0);
    controlsByParameter[PelkaParameter::arcadeLevel] = outputVolumeSlider;
    muteButton = addButton("Mute", true, true);
    muteButton->setImagePair(loadResourceImage("switch_led_level_on_png"), loadResourceImage("switch_led_level_off_png"));
    controlsByParameter[PelkaParameter::setupMute] = muteButton;
    setupOutputVolumeSlider = knob("setup output volume", nullptr, nullptr, 0, false, "level_output_png", 108);
    controlsByParameter[PelkaParameter::setupLevel] = setupOutputVolumeSlider;

    // The store panel under the cabinet.
    loadButton = addTransferButton("Load");
    addToCartButton = addCartButton();
    buildViewCartButton();

    waitLabel = addLabel(*this, "Wait label", titleFont, juce::Colours::whitesmoke, juce::Justification::centred, false);
    waitLabel->setComponentEffect(blackGlow.get());
    waitLabel->setInterceptsMouseClicks(false, false);

    // The search block, which opens with the cabinet list.
    buildSearchBlock(fontB);

    // flyCase.build needs every part listed here, so it comes after the rack, store and search
    // blocks are built.
    ArcadeFlyCase::Parts parts;
    parts.content = flyCaseContent;
    parts.mask = flyCaseMask;
    parts.informationPanel = cabInfoPanel;
    parts.upButton = flyCaseUpButton;
    parts.downButton = flyCaseDownButton;
    parts.closeButton = closeRackButton;
    parts.rack = { powerAmpSlider, contourSlider, toneSlider, distanceSlider, screwImage, inputMeterImage, outputLevelImage,
                   outputScreen, outputVolumeSlider, inputMeter, setupOutputVolumeSlider, muteButton, outputMeter };
    parts.search = { searchImage, guitarToggle, bassToggle, unitToggle, computerToggle, onlineToggle, clearSearchButton,
                     searchField, searchLabel, waitIcon, filterTypeLabel, filterLocationLabel, filterSeparator };
    flyCase.build(parts, *this, fontB, {});

    silenceLabel = addLabel(*this, "Silence Label", fontB, juce::Colours::white, juce::Justification::centredTop, false);
    silenceLabel->setText("Silence...", juce::dontSendNotification);
    silenceLabel->setComponentEffect(blackGlow.get());
    silenceLabel->setInterceptsMouseClicks(false, false);

    // Rooms: the unit's room (a room it has not reported shows the first one).
    for (int k = 1; k <= 8; ++k)
        reverbTypeComboBox->addItem(reverbRoomNames[(size_t) k - 1], k);
    // Item ids are table values plus 1, clamped to 1..8: a value of -1 gives 0 and then 1, and a
    // value of 8 gives id 9, which shows the eighth room.
    const int room = juce::jlimit(1, 8, getParameterValue(PelkaParameter::reverbRoom) + 1);
    reverbTypeComboBox->setSelectedId(room, juce::dontSendNotification);
    reverbTypeLabel->setText(reverbRoomNames[(size_t) room - 1], juce::dontSendNotification);
    currentRoomImage = roomPicture(room);
    roomBackground->setPicture(currentRoomImage);
    roomBackgroundCopy->setPicture(currentRoomImage);

    // Binding runs last, once every control in controlsByParameter exists.
    bindParameters();
    rebuildPresetComboBox();
}

void PelkaArcadeComponent::bindParameters()
{
    for (int i = 0; i < (int) controlsByParameter.size(); ++i)
    {
        auto* control = controlsByParameter[(size_t) i];
        // A null slot is a parameter with no control on this page.
        if (control == nullptr)
            continue;
        // The tag is the slot's index, which ParameterControls::numberOf reads back.
        control->getProperties().set(ParameterControls::numParam, i);
        if (auto* slider = dynamic_cast<juce::Slider*>(control))
        {
            // The page listens only once the value is set: building it sends nothing. A value the
            // unit has not reported yet is left to its report.
            const int value = unit.getGivenParameter(i, nullptr, false, 0);
            if (value >= 0)
                slider->setValue(value + slider->getMinimum(), juce::dontSendNotification);
            slider->addListener(this);
        }
    }
    // Only sliders are seeded above, so the mute switch and the screen it lights are set here: any
    // value above 0 mutes and swaps in the off screen.
    const bool muted = getParameterValue(PelkaParameter::setupMute) > 0;
    muteButton->setToggleState(muted, juce::dontSendNotification);
    outputScreen->setImage(loadResourceImage(muted ? "ecran_off_png" : "ecran_on_png"));
}

//==================================================================================================
void PelkaArcadeComponent::layoutPage()
{
    // The room picture's size sets the page size, and a zero size falls back to the table's.
    // Example: a 1240 x 1000 picture at scale 0.5 gives a 620 x 500 page.
    const auto room = resourcePictureSize(currentRoomImage);
    const int w = room.x > 0 ? room.x : table.width;
    const int h = room.y > 0 ? room.y : table.height;
    setSize(juce::roundToInt((float) w * scale), juce::roundToInt((float) h * scale));
    layoutChildren();
}

void PelkaArcadeComponent::layoutChildren()
{
    // A resize that comes before buildChildren finds no children and places nothing.
    if (roomBackground == nullptr)
        return;
    auto picture = [this](juce::ImageComponent* c, int x, int y) { setScaledBoundsForImageComponent(c, x, y); };
    auto button = [this](juce::DrawableButton* b, int x, int y, float factor = 1.0f) {
        setScaledBoundsForDrawableButton(b, x, y, factor);
    };
    auto knob = [this](BackgroundSlider* s, int x, int y) { setScaledBounds(s, x, y, s->getDesignSize().x, s->getDesignSize().y); };

    setScaledBoundsForPicture(roomBackground, 0, 0);
    setScaledBoundsForPicture(roomBackgroundCopy, 0, 0);

    layoutPresetBlock();
    // The list, its mask and the information panel share one place inside the case; the order in
    // which they were added and their visibility decide which one is seen.
    setScaledBoundsForPicture(flyCaseImage, 825, 274);
    picture(flyCaseContent, 877, 327);
    picture(flyCaseMask, 877, 327);
    picture(cabInfoPanel, 877, 327);
    button(flyCaseUpButton, 1028, 327);
    button(flyCaseDownButton, 1028, 907);
    // A long cabinet name takes two lines of the title's place.
    setScaledBoundsWithFont(infoTitleLabel, 60, 114, 234, 72, 30);
    setScaledBoundsWithFont(infoStudioLabel, 60, 184, 234, 30, 20);
    setScaledBoundsForTextEditor(infoDescription, 36, 280, 290, 280, 18);
    button(infoBackButton, 20, 20);
    flyCase.layoutRows(*this);
    setScaledBoundsForVUMeter(inputMeter, 1093, 342, 120, 29);
    button(closeRackButton, 1119, 14);
    button(changeRoomButton, 530, 0);
    setScaledBoundsWithFont(reverbTypeLabel, 569, 46, 96, 22, 22);
    picture(micCabLabelImage, 0, 914);
    knob(toneSlider, 881, 390);
    knob(contourSlider, 881, 504);
    knob(distanceSlider, 881, 618);
    setScaledBounds(powerAmpSlider, 861, 5, 372, 364);
    picture(screwImage, 893, 343);
    picture(inputMeterImage, 881, 327);
    picture(outputLevelImage, 881, 732);
    picture(outputScreen, 1054, 780);
    setScaledBounds(outputMeter, 1054, 780, outputMeter->frameWidth, outputMeter->frameHeight);
    // The cabinet picture is placed before the arrows, menus and zones that lie over it.
    updateCabinetPicture(true);
    button(arrowButtons[0], 466, -3);
    button(arrowButtons[1], 715, -3);
    setScaledBounds(cabComboBox, 89, 914, 118, 20);
    setScaledBounds(micComboBox, 89, 950, 118, 20);
    button(arrowButtons[2], 295, 557);
    button(arrowButtons[3], 673, 557);
    button(arrowButtons[4], 353, 673);
    button(arrowButtons[5], 511, 673);
    setScaledBoundsWithFont(flyCaseHintLabel, 260, 570, 500, 35, 33);
    setScaledBoundsWithFont(silenceLabel, 260, 570, 500, 35, 33);
    setScaledBoundsWithFont(micHintLabel, 200, 773, 500, 35, 33);
    layoutSearchBlock();
    picture(micMenuImage, 207, 622);
    setScaledBounds(micZone, 406, 619, 104, 150);
    setScaledBounds(cabZone, 334, 316, 351, 466);
    setScaledBoundsWithFont(waitLabel, 360, 316, 300, 466, 40);
    // Load and add-to-cart share one place, each at 0.7 size.
    button(loadButton, 356, 910, 0.7f);
    button(addToCartButton, 356, 910, 0.7f);
    button(viewCartButton, 436, 910, 0.7f);
    button(muteButton, 915, 803);
    setScaledBounds(outputVolumeSlider, 974, 746, 84, 84);
    setScaledBounds(setupOutputVolumeSlider, 974, 844, 84, 84);
    // This runs last, once both room layers have their bounds.
    crossFadeRoomBackground();
}

//==================================================================================================
int PelkaArcadeComponent::getParameterValue(int number)
{
    // Every read and write of the page goes to channel 0.
    return unit.getParameter(number, nullptr, false, 0);
}

void PelkaArcadeComponent::setParameterValue(int number, int value)
{
    unit.setParameter(number, value, 0);
}

void PelkaArcadeComponent::showMessage(const EditorMessage& message)
{
    services.messages.showMessage(message, this);
}
} // namespace zavori
