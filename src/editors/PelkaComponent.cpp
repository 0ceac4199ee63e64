/*
 * Builds the single-channel simulation page. The constructor creates every control in panel order
 * and binds each one to its parameter number. A bind pass then reads the unit's current values
 * into the parameter buttons, and the covers and positioner follow those values. Only after that
 * are the flows, the current cabinet, the account listener, the first filter pass and the poll
 * pace set up. layoutChildren places the controls at design coordinates through the scaled
 * helpers, and paint adds two pictures that exist only at three window scales. Save, login and
 * cabinet-source callbacks act on the session's current cabinet and account state.
 */
#include "editors/PelkaComponent.h"

#include "editors/CabinetRecords.h"
#include "editors/SimulationPageParts.h"
#include "editors/SimulationPageStyle.h"

#include "widgets/SavePresetComp.h"

#include "data/DeviceTables.h"
#include "data/UnitFamily.h"
#include "resources/SimulationLayout.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace L = layout::pelka;

namespace
{
// This grey is used as the text colour of the online filter while the account is offline.
constexpr juce::uint32 coverGrey = 0xFF808080;

} // namespace

//==================================================================================================
PelkaComponent::PelkaComponent() : PelkaComponent(EditorServices::installedOrAbsent()) {}

// The page tables are given to the base, and the controls are built before anything else reads
// them.
PelkaComponent::PelkaComponent(EditorServices& s) : SimulationPage(s, pelkaPageTable(), pelkaFlowTable())
{
    buildControls();
    // The flows are created only once every control exists, and are given this page both as a
    // component and as its flow page.
    flows = std::make_unique<EditorFlows>(*this, static_cast<FlowPage&>(*this), services, pelkaFlowTable(), -1);

    // A source the unit has not reported yet leaves the unit's cabinet record to that report.
    cabinetSource = cabinetRecords::reportedSingleChannelSource(unit);
    // The current cabinet is set before the info and the first menu post, which read it.
    updateCurrentCabinet();
    refreshCabinetInfo();
    postFirstCabinetMenu();

    // The page listens first, then checks whether the store thread's last run has already
    // finished. When it has, the login result is shown now.
    startListening(this);
    if (auto* store = session.getStoreInformationThread(); store != nullptr && store->isLastRunComplete())
        handleLoginResult();

    // A first pass starts only when the filter is idle; a pass that is running or has ended is
    // left alone.
    if (filter.passState.load() == FilterThread::passIdle)
        filter.startFiltering(FilterThread::rebuildPass);

    // The pace is given 50 and a test that holds while browser work is under way or any slider
    // shows its value box.
    pace = std::make_unique<PollPace>(*this, 50,
                                      [this] { return isBrowserWorkUnderWay() || CorvaneSlider::anyShowsValueBox(*this); });
    pace->start();
}

PelkaComponent::~PelkaComponent()
{
    // The timer is stopped before the page closes, so no further timer callback reaches it while
    // closing.
    stopTimer();
    closePage();
}

//==================================================================================================
juce::String PelkaComponent::modelLabelPicture(DeviceType deviceType, float s)
{
    const juce::String model = UnitFamily::labelPictureOf(deviceType);
    // Only the scales 1, 0.75 and 0.5 have a picture, compared exactly; for example, 0.75 gives
    // the model's name plus "m_png". Any other scale gives an empty name.
    if (s == 1.0f)
        return model + "xl_png";
    if (s == 0.75f)
        return model + "m_png";
    if (s == 0.5f)
        return model + "s_png";
    return {};
}

juce::String PelkaComponent::eqVoicingPicture(bool bass, float s)
{
    const juce::String voicing = bass ? "bass_eq_" : "guitar_eq_";
    if (s == 1.0f)
        return voicing + "xl_png";
    if (s == 0.75f)
        return voicing + "m_png";
    if (s == 0.5f)
        return voicing + "s_png";
    return {};
}

void PelkaComponent::paint(juce::Graphics& g)
{
    simulationPage::drawBackground(g, backgroundImage, scale);

    // The model label and the voicing legend exist in the three window sizes; they sit at device
    // pixels, not at scaled design pixels.
    const auto label = modelLabelPicture(unit.getDeviceType(), scale);
    // With no label picture for this scale, paint stops after the background, and the voicing
    // legend is skipped too.
    if (label.isEmpty())
        return;
    // The positions follow the scale: (100, 14) at 1 becomes (75, 11) at 0.75 and (50, 7) at 0.5.
    const juce::Point<int> labelAt = scale == 1.0f ? juce::Point<int>(100, 14)
                                   : scale == 0.75f ? juce::Point<int>(75, 11)
                                                    : juce::Point<int>(50, 7);
    const juce::Point<int> voicingAt = scale == 1.0f ? juce::Point<int>(1232, 150)
                                     : scale == 0.75f ? juce::Point<int>(924, 112)
                                                      : juce::Point<int>(616, 75);
    g.drawImageAt(loadResourceImage(label.toRawUTF8()), labelAt.x, labelAt.y);
    // Without the switch, the guitar legend is drawn.
    const bool bass = eqGuitarBassSwitch != nullptr && eqGuitarBassSwitch->getToggleState();
    g.drawImageAt(loadResourceImage(eqVoicingPicture(bass, scale).toRawUTF8()), voicingAt.x, voicingAt.y);
}

void PelkaComponent::layoutChildren()
{
    auto box = [this](juce::Component* c, const layout::Box& b) { setScaledBounds(c, b.x, b.y, b.w, b.h); };
    // Drawable buttons take only a position from their box, at factor 1, and keep their own size.
    auto button = [this](juce::DrawableButton* c, const layout::Box& b) {
        setScaledBoundsForDrawableButton(c, b.x, b.y, 1.0f);
    };

    // Preset column, input meters.
    box(presetComboBox, L::presetBox);
    button(saveButton, L::saveButton);
    button(convertButton, L::convertButton);
    // Every level meter gets a fixed design size of 28 by 204.
    setScaledBoundsForVUMeter(inputMeterLeft, L::inputMeters[0].x, L::inputMeters[0].y, 28, 204);
    setScaledBoundsForVUMeter(inputMeterRight, L::inputMeters[1].x, L::inputMeters[1].y, 28, 204);

    // Power amp.
    button(powerAmpOnOffButton, L::powerAmpOnOff);
    const auto firstAmp = powerAmpPicture(1);
    // The image box is sized from picture 1 at 0.72 of its size, whichever model is shown.
    setScaledBounds(powerAmpImage, 295, 144, juce::roundToInt(firstAmp.getWidth() * 0.72f),
                    juce::roundToInt(firstAmp.getHeight() * 0.72f));
    box(powerAmpModelBox, L::powerAmpModels);
    button(arrowButtons[0], L::powerAmpArrows[0]);
    button(arrowButtons[1], L::powerAmpArrows[1]);
    box(powerAmpCover, L::powerAmp.bounds);
    box(presenceCover, L::presenceCover);
    button(pentodeSwitch, L::pentodeSwitch);
    // The knobs are placed by the parameter bindings, not by this list.
    parameterControls.layoutKnobs(*this);

    // Cabinet column and view: the browser, the cabinet's icon, microphone placement, room.
    button(mikingOnOffButton, L::mikingOnOff);
    box(cabinetColumnCover, L::cabinetAndMic.bounds);
    layoutBrowser(L::cabinetViewBoxes, 12, fontLarge);
    box(cabIconImage, L::cabinetIcon);
    button(frontBackSwitch, L::frontBackSwitch);
    box(micPlacementCover, L::micPlacementCover);
    button(reverbOnOffButton, L::reverbOnOff);
    box(reverbTypeBox, L::reverbTypeBox);
    box(reverbCover, L::room.bounds);

    // Equaliser and output.
    button(eqOnOffButton, L::eqOnOff);
    button(eqGuitarBassSwitch, L::guitarBassSwitch);
    box(eqCover, L::equalizer.bounds);
    setScaledBoundsForVUMeter(outputMeterLeft, L::outputMeters[0].x, L::outputMeters[0].y, 28, 204);
    setScaledBoundsForVUMeter(outputMeterRight, L::outputMeters[1].x, L::outputMeters[1].y, 28, 204);
    button(muteButton, L::muteButton);
    button(storeButton, L::storeButton);
    // The account indicator is placed only when it exists.
    if (onlineIndicator != nullptr)
        setScaledBoundsForImageComponent(onlineIndicator, 1318, 3);
}

//==================================================================================================
CorvaneDrawableButton* PelkaComponent::addParameterButton(const juce::String& name, int number)
{
    auto* button = new CorvaneDrawableButton(name);
    addAndMakeVisible(button);
    // Binding is what makes numberOf return this number later, for the bind pass and
    // setButtonImagesForParameter.
    parameterControls.bind(number, button);
    return button;
}

void PelkaComponent::buildControls()
{
    setBufferedToImage(true);
    auto& lookAndFeel = CorvaneLookAndFeel::getInstance();
    // The tooltip colour is set on the shared look-and-feel instance, so it applies wherever that
    // instance is used.
    lookAndFeel.setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xB4F5F5F5));
    const auto hand = juce::MouseCursor::PointingHandCursor;

    // 1 to 4: preset box, convert, save, account indicator.
    presetComboBox = addPresetBox();
    // The preset box is bound to the preset parameter but gets no value from the bind pass below.
    parameterControls.bind(PelkaParameter::setupPreset, presetComboBox);
    convertButton = addConvertButton();

    saveButton = new CorvaneDrawableButton("Save Button");
    addAndMakeVisible(saveButton);
    saveButton->setButtonText({});
    saveButton->setToggleState(false, juce::dontSendNotification);
    saveButton->addListener(this);
    const auto saveUp = loadResourceImage("save_simu_up_png");
    // The hover image is the up image at 0.8 alpha.
    saveButton->setThreeImages(saveUp, simulationPage::withAlphaScaled(saveUp, 0.8f), loadResourceImage("save_simu_down_png"));
    saveButton->setMouseCursor(hand);
    saveButton->setTooltip("Save current preset");

    addOnlineIndicator();

    // 5, 6: input meters.
    inputMeterLeft = simulationPage::addLevelMeter(*this);
    inputMeterRight = simulationPage::addLevelMeter(*this);

    // 7 to 15: power amp.
    powerAmpVolumeSlider = addKnob(PelkaParameter::pwAmpVolume);
    powerAmpPresenceSlider = addKnob(PelkaParameter::pwAmpPresence);
    powerAmpDepthSlider = addKnob(PelkaParameter::pwAmpDepth);
    pentodeSwitch = addParameterButton("Power Amp Pentode Switch", PelkaParameter::pwAmpCharacter);

    powerAmpModelBox = new CorvaneComboBox("Power Amp Models", false, nullptr, false);
    addAndMakeVisible(powerAmpModelBox);
    simulationPage::setUpMenuBox(*powerAmpModelBox, this);
    for (int i = 0; i < 8; ++i)
        powerAmpModelBox->addItem(powerAmpModels[(size_t) i].name, i + 1);
    // Items use ids 1 to 8 for models 0 to 7, and the unit's current model picks the starting
    // item.
    powerAmpModelBox->setSelectedId(ParameterControls::itemIdFor(getParameterValue(PelkaParameter::pwAmpModel), 8), juce::dontSendNotification);
    parameterControls.bind(PelkaParameter::pwAmpModel, powerAmpModelBox);

    powerAmpImage = new juce::ImageComponent("pwAmpMenuComponent");
    addAndMakeVisible(powerAmpImage);
    // The picture follows the selected id, so it must be set after the selection above.
    powerAmpImage->setImage(powerAmpPicture(powerAmpModelBox->getSelectedId()));
    // Clicks on the amp picture also reach this page's mouse handlers.
    powerAmpImage->addMouseListener(this, false);

    powerAmpCover = simulationPage::addCover(*this);
    presenceCover = simulationPage::addCover(*this);
    powerAmpOnOffButton = addParameterButton("Power Amp OnOff", PelkaParameter::pwAmpOnOff);

    // 16 to 31: positioner, cabinet and microphone menus, arrows, room, distance and centre.
    addMicPositioner();

    addCabinetMenus(this);
    // A click on the cabinet menu while a filter pass runs shows its results so far.
    cabComboBox->addMouseListener(this, false);
    // The microphone box is bound after addCabinetMenus has created it.
    parameterControls.bind(PelkaParameter::microphone, micComboBox);

    for (size_t i = 0; i < arrowButtons.size(); ++i)
    {
        auto* arrow = new CorvaneDrawableButton("Arrows");
        addAndMakeVisible(arrow);
        arrow->setButtonText({});
        arrow->addListener(this);
        arrow->setMouseCursor(hand);
        // Even slots get left arrows and odd slots right arrows; slots 4 and 5 are the pair that
        // updateCabinetPanel shows.
        const auto picture = loadResourceImage(i % 2 == 0 ? "button_left_png" : "button_right_png");
        arrow->setImagePair(picture, picture);
        arrowButtons[i] = arrow;
    }

    addImpulseView();

    distanceSlider = addKnob(PelkaParameter::distance);
    centerSlider = addKnob(PelkaParameter::center);
    frontBackSwitch = addParameterButton("FrontBack Switch", PelkaParameter::frontBack);

    // 32 to 46: cabinet header, browser buttons, search and filters.
    addCabinetHeader();
    cabIconImage = new juce::ImageComponent("Cab Icon Image");
    addAndMakeVisible(cabIconImage);

    addStoreButtons(this);
    addSearchAndFilters(this, fontMedium);

    // 47 to 52: the "Online" filter follows the account.
    followAccountInOnlineFilter();

    // 53 to 59: covers, miking switch, room.
    micPlacementCover = simulationPage::addCover(*this);
    cabinetColumnCover = simulationPage::addCover(*this);
    mikingOnOffButton = addParameterButton("Miking OnOff", PelkaParameter::simuOnOff);

    reverbDryWetSlider = addKnob(PelkaParameter::reverbDryWet);
    reverbTypeBox = new CorvaneComboBox("Reverb type ComboBox", false, nullptr, false);
    addAndMakeVisible(reverbTypeBox);
    simulationPage::setUpMenuBox(*reverbTypeBox, this);
    reverbTypeBox->setTextWhenNoChoicesAvailable({});
    reverbTypeBox->setColour(juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    reverbTypeBox->setColour(juce::ComboBox::textColourId, juce::Colours::white);
    reverbTypeBox->setColour(juce::ComboBox::outlineColourId, juce::Colours::white);
    reverbTypeBox->setColour(juce::ComboBox::arrowColourId, juce::Colours::white);
    reverbTypeBox->setMouseCursor(hand);
    for (int i = 0; i < 8; ++i)
        reverbTypeBox->addItem(reverbRoomNames[(size_t) i], i + 1);
    reverbTypeBox->setSelectedId(ParameterControls::itemIdFor(getParameterValue(PelkaParameter::reverbRoom), 8), juce::dontSendNotification);
    // The positioner gets a room picture only when one exists for the selected room.
    if (const auto room = roomPicture(reverbTypeBox->getSelectedId()); room.isValid())
        micPositioner->setRoomImage(room);
    parameterControls.bind(PelkaParameter::reverbRoom, reverbTypeBox);
    reverbCover = simulationPage::addCover(*this);
    reverbOnOffButton = addParameterButton("Reverb OnOff", PelkaParameter::reverbOnOff);

    // 60 to 68: details panel and wait label.
    addCabinetDetailsAndWaitLabel(this, fontLarge);

    // 69 to 82: equaliser, output, mute, store.
    for (int i = 0; i < 5; ++i)
        eqGainSliders[(size_t) i] = addKnob(PelkaParameter::eqGain1 + i);
    eqGuitarBassSwitch = addParameterButton("Guitar Bass EQ Switch", PelkaParameter::eqMode);
    eqCover = simulationPage::addCover(*this);
    eqOnOffButton = addParameterButton("EQ OnOff", PelkaParameter::eqOnOff);

    outputMeterLeft = simulationPage::addLevelMeter(*this);
    outputMeterRight = simulationPage::addLevelMeter(*this);
    outputVolumeSlider = addKnob(PelkaParameter::outVolume);

    muteButton = new CorvaneDrawableButton("Mute");
    addAndMakeVisible(muteButton);
    muteButton->addListener(this);
    setButtonImagesForParameter(muteButton);
    // The mute button is set from the unit here because it is not in the bind pass below.
    muteButton->setToggleState(getParameterValue(PelkaParameter::setupMute) > 0, juce::dontSendNotification);
    parameterControls.bind(PelkaParameter::setupMute, muteButton);

    storeButton = new CorvaneDrawableButton("Marketta Button");
    addAndMakeVisible(storeButton);
    storeButton->setToggleState(false, juce::dontSendNotification);
    storeButton->addListener(this);
    const auto storeOff = loadResourceImage("marketta_off_png");
    const auto storePushed = loadResourceImage("marketta_off_pushed_png");
    storeButton->setOnOffImages(storeOff, storeOff, storePushed, storePushed);
    storeButton->setMouseCursor(hand);
    storeButton->setTooltip("Open 'La Marketta' store");

    setupOutputVolumeSlider = addKnob(PelkaParameter::setupLevel);

    // Bind pass: the parameter buttons take their values and pictures.
    for (auto* button : { powerAmpOnOffButton, pentodeSwitch, mikingOnOffButton, frontBackSwitch, eqOnOffButton,
                          eqGuitarBassSwitch, reverbOnOffButton })
    {
        button->setValue(getParameterValue(ParameterControls::numberOf(*button)), juce::dontSendNotification);
        button->setButtonText({});
        setButtonImagesForParameter(button);
        button->addListener(this);
    }

    // Dependent controls follow the values just read.
    const bool reverbOn = reverbOnOffButton->getToggleState();
    micPositioner->setRoomShown(reverbOn);
    reverbCover->setVisible(! reverbOn);
    reverbTypeBox->setVisible(reverbOn);
    // Adding 0.5 before truncating rounds a non-negative value, so 3.6 becomes 4.
    micPositioner->setDistance((int) (distanceSlider->getValue() + 0.5));
    micPositioner->setCenter((int) (centerSlider->getValue() + 0.5));
    // The back view is 0 when the switch is on and 1 when it is off.
    micPositioner->setBackView(frontBackSwitch->getToggleState() ? 0 : 1);
    eqCover->setVisible(! eqOnOffButton->getToggleState());
    powerAmpCover->setVisible(! powerAmpOnOffButton->getToggleState());
    const int simulationOn = getParameterValue(PelkaParameter::simuOnOff);
    // The placement cover shows when the current record is no cabinet or the simulation is off.
    // The column cover depends on the simulation alone.
    micPlacementCover->setVisible(! session.getCurrentCabinet(-1).isCabinet || simulationOn == 0);
    cabinetColumnCover->setVisible(simulationOn == 0);
    // The model sets the presence cover only while the amp is on; with the amp off, the amp cover
    // is shown and the presence cover is hidden.
    if (powerAmpOnOffButton->getToggleState())
        updatePresenceCovers(getParameterValue(PelkaParameter::pwAmpModel));
    else
        presenceCover->setVisible(false);

    setLookAndFeel(&lookAndFeel);
    // The page takes the background's size at the current scale.
    simulationPage::sizeToBackground(*this, backgroundImage, table, scale);
    refreshPresetMenu();
}

void PelkaComponent::setButtonImagesForParameter(CorvaneDrawableButton* button)
{
    if (button == nullptr)
        return;
    // The number comes from the binding; a negative number means an unbound button, and only the
    // mute button is handled then.
    const int number = ParameterControls::numberOf(*button);
    auto pair = [button](const char* off, const char* on) {
        button->setImagePair(loadResourceImage(off), loadResourceImage(on));
    };
    auto four = [button](const char* off, const char* on, const char* offDown, const char* onDown) {
        button->setOnOffImages(loadResourceImage(off), loadResourceImage(on), loadResourceImage(offDown),
                               loadResourceImage(onDown));
    };

    // The pentode, simulation-mode, voicing and front/back switches take two-state pictures.
    // Front/back uses the left/right pair reversed.
    if (number == PelkaParameter::pwAmpCharacter)
        pair("switch_v_down3_png", "switch_v_up3_png");
    else if (number == PelkaParameter::simuMode || number == PelkaParameter::eqMode)
        pair("switch_h_left3_png", "switch_h_right3_png");
    else if (number == PelkaParameter::frontBack)
        pair("switch_h_right3_png", "switch_h_left3_png");
    else if (number >= 0)
        four("on_off_png", "on_on_png", "on_off_pushed_png", "on_pushed_png");
    else if (button == muteButton)
        four("mute_off_png", "mute_on_png", "mute_off_pressed_png", "mute_on_pressed_png");
}

void PelkaComponent::updatePresenceCovers(int model)
{
    // Models 0 to 3 hide the presence knob under its cover, and models 4 to 7 show it. For
    // example, model 3 shows the cover and model 4 shows the knob.
    presenceCover->setVisible(model < 4);
    powerAmpPresenceSlider->setVisible(model > 3);
}

void PelkaComponent::updateOnlineLocationButton()
{
    // Without the store's service the online filter is off, does not toggle and is greyed.
    auto& online = *locationFilterButtons[2];
    // The third location filter button is the online one. Offline, it is forced off and cannot be
    // clicked on, whatever the filter holds.
    const bool available = session.isAccountOnline();
    online.setToggleState(available && filter.getLocationFilter(locationOnline), juce::dontSendNotification);
    online.setClickingTogglesState(available);
    online.setColour(juce::ToggleButton::textColourId, available ? juce::Colours::black : juce::Colour(coverGrey));
}

void PelkaComponent::handleLoginResult()
{
    // The logged-in picture needs the account to be both online and logged in.
    onlineIndicator->setImage(session.isAccountOnline() && session.isAccountLoggedIn() ? loggedInImage : loggedOutImage);
    if (flows != nullptr)
        flows->showSignInResult();
}

//==================================================================================================
void PelkaComponent::savePreset()
{
    const auto cabinet = session.getCurrentCabinet(-1);
    // Saving goes by where the current cabinet is kept. A unit cabinet opens a panel, a computer
    // cabinet is refused through the flows, and any other location does nothing.
    if (cabinet.location == locationUnit)
    {
        // One panel per click; it hides itself when the user confirms or cancels, and the page
        // deletes it with its other children.
        auto* panel = new SavePresetComp();
        addAndMakeVisible(panel);
        // Each click adds another panel at the same scaled place.
        setScaledBounds(panel, 82, 82, 180, 222);
    }
    else if (cabinet.location == locationComputer)
    {
        // The refusal title has its leading whitespace trimmed.
        flows->refuseSave(saveRefusalTitle.trimStart());
    }
}

void PelkaComponent::cabinetSourceChanged(CabinetSource source)
{
    // The source is only stored here; nothing is refreshed.
    cabinetSource = source;
}

void PelkaComponent::previewArrived()
{
    // When a preview arrives, the cabinet pictures are refreshed before the microphones are
    // loaded.
    refreshCabinetPictures();
    loadCabinetMicrophones();
}
} // namespace zavori
