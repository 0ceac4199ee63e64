/*
 * Builds every control of the two-channel page once and gives each its first value from the
 * channel parameters. buildControls runs the section builders in a fixed order, stores the
 * remembered EQ types, and ends with finishBuild, which sets covers and active flags from the
 * finished controls. Parameter buttons are bound to their numbers in parameterControls. A few
 * controls are set up by hand instead: compare, save, the arrows and the second low-frequency
 * knob. Section switches take channel B's link sequences when showingChannelB is set.
 */
#include "editors/ZTComponent.h"

#include "data/DeviceTables.h"
#include "editors/SectionSwitches.h"
#include "editors/SimulationPageParts.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetResources.h"

// The page's controls, made once, each with its pictures, range, listener and the value the
// unit reported, in the order they lie on top of each other: a section's cover above its knobs,
// its on/off switch above the cover.
namespace zavori
{
namespace
{
namespace S = sectionSwitches;

namespace P = ZTParameter;

// Scales both sides by the same factor and rounds each one, so a 100 x 40 picture at 0.65 becomes
// 65 x 26.
juce::Image rescaled(const juce::Image& source, float factor)
{
    // An invalid source yields an empty image instead of a rescale.
    if (! source.isValid())
        return {};
    return source.rescaled(juce::roundToInt((float) source.getWidth() * factor),
                           juce::roundToInt((float) source.getHeight() * factor),
                           juce::Graphics::highResamplingQuality);
}
} // namespace

// Creates a button for one parameter, binds it to that number, and gives it its stored state, its
// pictures and the page as listener.
CorvaneDrawableButton* ZTComponent::addParameterButton(const juce::String& name, int number)
{
    auto* button = new CorvaneDrawableButton(name);
    addAndMakeVisible(button);
    // setButtonImages picks pictures through ParameterControls::numberOf, so the number is bound
    // before that call.
    parameterControls.bind(number, button);
    button->setButtonText({});
    // Speaker/mic and post-FX on/off are read on channel 0, as applyParameter reads them; every
    // other parameter passes -1. Any nonzero value shows the button on.
    button->setToggleState(getChannelParameterValue(number, number == P::simuOnOff || number == P::fxOnOff ? 0 : -1) != 0,
                           juce::dontSendNotification);
    setButtonImages(button);
    button->addListener(this);
    return button;
}

// Returns the same pointer, so a builder can show the button, listen to it and store it in one
// expression.
CorvaneImagesButton* ZTComponent::addSectionButton(CorvaneImagesButton* button)
{
    addAndMakeVisible(button);
    button->addListener(this);
    return button;
}

// Chooses pictures by the button's bound parameter number; a null button is ignored.
void ZTComponent::setButtonImages(CorvaneDrawableButton* button)
{
    if (button == nullptr)
        return;
    auto pair = [button](const char* off, const char* on) {
        button->setImagePair(loadResourceImage(off), loadResourceImage(on));
    };
    auto four = [button](const char* off, const char* on, const char* offDown, const char* onDown) {
        button->setOnOffImages(loadResourceImage(off), loadResourceImage(on), loadResourceImage(offDown),
                               loadResourceImage(onDown));
    };

    // Unbound buttons report -1 and fall through to the compare and save checks below. A bound
    // number with no case of its own keeps whatever pictures it has.
    switch (ParameterControls::numberOf(*button))
    {
        case P::simuOnOff:
            four("spkrmic_off_png", "spkrmic_on_png", "spkrmic_off_pushed_png", "spkrmic_on_pushed_png");
            return;
        case P::pwAmpCharacter:
        case P::frontBack:
            pair("switch_v_down3_png", "switch_v_up3_png");
            return;
        case P::fxOnOff:
            four("postfx_off_png", "postfx_on_png", "postfx_off_pushed_png", "postfx_on_pushed_png");
            return;
        case -1:
            break;
        default:
            return;
    }
    // Compare and save are never bound, so they arrive here. Save uses one picture for both states
    // because its clicks never toggle it.
    if (button == compareButton)
        four("compare_off_png", "compare_on_png", "compare_off_pushed_png", "compare_pushed_png");
    else if (button == saveButton)
        four("save1_png", "save1_png", "save2_png", "save2_png");
}

//==================================================================================================
void ZTComponent::buildControls()
{
    setBufferedToImage(true);
    // The tooltip colour is set on the shared look-and-feel instance, so it holds for every
    // component drawn with that instance.
    CorvaneLookAndFeel::getInstance().setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xB4F5F5F5));

    // The order matters. buildPresetAndPowerAmp creates micPositioner, which buildEffectsAndOutput
    // gives its room picture, and finishBuild reads knobs and switches from every section.
    buildPresetAndPowerAmp();
    buildBrowser();
    buildCabinetSection();
    buildEqualiser();
    buildEffectsAndOutput();
    // Each mixer strip is built for its own channel, 0 then 1.
    mixerA.build(*this, 0, unit, *this, *this);
    mixerB.build(*this, 1, unit, *this, *this);
    // The EQ type the mixer's EQ buttons restore: a channel's own when it has one.
    for (int ch = 0; ch < 2; ++ch)
    {
        const int m = getChannelParameterValue(P::eqMode, ch);
        // Only 1, 2 and 4 are kept, the three values of the guitar/bass switch. The values 0 and 3
        // are the EQ button's off and link pictures and leave the stored type as it was.
        if (m == 1 || m == 2 || m == 4)
            lastEqMode[(size_t) ch] = m;
    }
    // Runs last because it reads values from controls the builders above created.
    finishBuild();
}

void ZTComponent::buildPresetAndPowerAmp()
{
    const auto hand = juce::MouseCursor::PointingHandCursor;

    // The only difference between the two unit types: the Halvo's input volume (the table).
    inputVolumeSlider = addKnob(P::inputVol);

    presetComboBox = addPresetBox();
    presetComboBox->getProperties().set("MenuPreset", 1);

    compareButton = new CorvaneDrawableButton("Compare");
    addAndMakeVisible(compareButton);
    compareButton->setToggleState(false, juce::dontSendNotification);
    compareButton->getProperties().set("Compare", 1);
    compareButton->addListener(this);
    compareButton->setMouseCursor(hand);
    setButtonImages(compareButton);
    compareActive = false;

    saveButton = new CorvaneDrawableButton("Save Button");
    addAndMakeVisible(saveButton);
    saveButton->setButtonText({});
    saveButton->setToggleState(false, juce::dontSendNotification);
    // Save acts as a push button: clicking never changes its toggle state.
    saveButton->setClickingTogglesState(false);
    saveButton->addListener(this);
    saveButton->setMouseCursor(hand);
    saveButton->setTooltip("Save current preset");
    setButtonImages(saveButton);

    convertButton = addConvertButton();
    addOnlineIndicator();

    inputMeterLeft = simulationPage::addLevelMeter(*this);
    inputMeterRight = simulationPage::addLevelMeter(*this);

    powerAmpVolumeSlider = addKnob(P::pwAmpVolume);
    powerAmpPresenceSlider = addKnob(P::pwAmpPresence);
    powerAmpDepthSlider = addKnob(P::pwAmpDepth);
    pentodeSwitch = addParameterButton("Power Amp Pentode Switch", P::pwAmpCharacter);

    powerAmpModelBox = new CorvaneComboBox("Power Amp Models", false, nullptr, false);
    addAndMakeVisible(powerAmpModelBox);
    simulationPage::setUpMenuBox(*powerAmpModelBox, this);
    powerAmpModelBox->setMouseCursor(hand);
    // The eight models get ids 1 to 8, since a combo box id of 0 means no item.
    for (int i = 0; i < 8; ++i)
        powerAmpModelBox->addItem(powerAmpModels[(size_t) i].name, i + 1);
    const int model = getChannelParameterValue(P::pwAmpModel, -1);
    // An out-of-range model leaves the menu with no selection. The picture below is still asked
    // for model + 1, so -1 reaches it as 0.
    if (juce::isPositiveAndBelow(model, 8))
        powerAmpModelBox->setSelectedId(model + 1, juce::dontSendNotification);

    powerAmpImage = new juce::ImageComponent("pwAmpMenuComponent");
    addAndMakeVisible(powerAmpImage);
    powerAmpImage->setImagePlacement(juce::RectanglePlacement::centred);
    powerAmpImage->setImage(powerAmpPicture(model + 1));
    powerAmpImage->addMouseListener(this, false);

    // The covers are added after the section's knobs, and the on/off switch after the covers, so
    // each lies above the one before.
    powerAmpCover = simulationPage::addCover(*this);
    presenceCover = simulationPage::addCover(*this);
    // The switch starts at the stored on/off value; channel B's sequence includes the link state.
    powerAmpOnOffButton = addSectionButton(
        S::makeButton("Power Amp OnOff", 3, { { 0, "onofflnk_off" }, { 1, "onofflnk_on" }, { 2, "onofflnk_lnk" } },
                      getChannelParameterValue(P::pwAmpOnOff, -1), showingChannelB ? S::onOffLink() : S::onOff()));

    addMicPositioner();

    channelStatePlate = new juce::ImageComponent("Channel State Plate");
    // Added hidden; because it ignores clicks, the controls under it stay usable.
    addChildComponent(channelStatePlate);
    channelStatePlate->setImagePlacement(juce::RectanglePlacement::centred);
    channelStatePlate->setInterceptsMouseClicks(false, false);

    // Both icon states are scaled to 65 % once here; followUnit swaps them by whether the shown
    // channel has an online cabinet.
    markettaIconOff = rescaled(loadResourceImage("marketta_off_up_png"), 0.65f);
    markettaIconOn = rescaled(loadResourceImage("marketta_on_up_png"), 0.65f);
    previewCabinetIcon = new juce::ImageComponent("Halvo Marketta Cab");
    addChildComponent(previewCabinetIcon);
    previewCabinetIcon->setImagePlacement(juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
    previewCabinetIcon->setImage(markettaIconOff);

    previewHelpButton = new CorvaneDrawableButton("Halvo Marketta Help");
    addChildComponent(previewHelpButton);
    const auto help = loadResourceImage("help3_png");
    previewHelpButton->setImagePair(help, help);
    previewHelpButton->setClickingTogglesState(false);
    previewHelpButton->setMouseCursor(hand);
    previewHelpButton->addListener(this);
}

void ZTComponent::buildBrowser()
{
    addSearchAndFilters(this, fontMedium);
    // Index 2 of the location filters must exist once addSearchAndFilters has run.
    locationFilterButtons[2]->setColour(juce::ToggleButton::textColourId, juce::Colours::black);
    followAccountInOnlineFilter();
}

void ZTComponent::buildCabinetSection()
{
    const auto hand = juce::MouseCursor::PointingHandCursor;

    addImpulseView();
    addCabinetMenus(this);

    // finishBuild shows and hides arrows 2 to 5, so the array holds at least six. Even indices
    // point left and odd ones right. Each arrow keeps its index in the "Arrow" property, so a
    // click can be traced to its arrow.
    for (size_t i = 0; i < arrowButtons.size(); ++i)
    {
        auto* arrow = new CorvaneDrawableButton("Arrow " + juce::String((int) i));
        addAndMakeVisible(arrow);
        arrow->getProperties().set("Arrow", (int) i);
        arrow->setButtonText({});
        arrow->setClickingTogglesState(false);
        arrow->addListener(this);
        arrow->setMouseCursor(hand);
        const auto picture = loadResourceImage(i % 2 == 0 ? "button_left_png" : "button_right_png");
        arrow->setImagePair(picture, picture);
        arrowButtons[i] = arrow;
    }

    distanceSlider = addKnob(P::distance);
    centerSlider = addKnob(P::center);
    frontBackSwitch = addParameterButton("FrontBack Switch", P::frontBack);
    quavelSlider = addKnob(P::quavel);
    overloadSlider = addKnob(P::overload);
    dryWetSlider = addKnob(P::dryWet);

    addCabinetHeader();
    addStoreButtons(this);
    addCabinetDetailsAndWaitLabel(this, fontLarge);

    // These covers come after the cabinet knobs so they lie above them, and the miking switch lies
    // above the covers.
    micPlacementCover = simulationPage::addCover(*this);
    overloadCover = simulationPage::addCover(*this);
    cabinetColumnCover = simulationPage::addCover(*this);
    // The switch starts at the stored simuMode value and takes channel B's link sequence when that
    // channel is shown.
    mikingOnOffButton = addSectionButton(S::makeButton("Miking OnOff", S::mikingStates,
                                                       S::mikingPictures("onofflnk_off", "onofflnk_on", "onofflnk_lnk"),
                                                       getChannelParameterValue(P::simuMode, -1),
                                                       showingChannelB ? S::mikingLink() : S::miking()));
}

void ZTComponent::buildEqualiser()
{
    eqBackgroundImage = new juce::ImageComponent("Eq Background Image");
    addAndMakeVisible(eqBackgroundImage);
    eqBackgroundImage->setImage(loadResourceImage("eq_bck_guitare_png"));
    // The background ignores clicks, so the knobs drawn over it receive them.
    eqBackgroundImage->setInterceptsMouseClicks(false, false);
    eqExpandedImage = new juce::ImageComponent("eq expanded image");
    addAndMakeVisible(eqExpandedImage);
    eqExpandedImage->setImage(loadResourceImage("eq_bck_expanded_png"));

    // Left, centre and right lever pictures for the two three-state band-type switches.
    const std::initializer_list<S::StatePicture> lever
        = { { 0, "SWITCH_left" }, { 1, "SWITCH_center" }, { 2, "SWITCH_right" } };
    eqGainLowSlider = addKnob(P::eqGainLow);
    eqFreqLowSlider = addKnob(P::eqFreqLow);
    // A second low-frequency knob, set up by hand rather than through addKnob. It takes the range
    // for the device type, the stored value, the value box width and the display table. It is not
    // bound here, so applyParameter updates it by hand together with eqFreqLowSlider. The numParam
    // property is what gives it a number for ParameterControls::numberOf.
    eqFreqLowSlider2 = new CorvaneSlider("EQ Freq Low", P::eqFreqLow);
    addAndMakeVisible(eqFreqLowSlider2);
    {
        const auto* row = table.findKnob(P::eqFreqLow);
        ParameterControls::configureKnob(*eqFreqLowSlider2, table.rangeOf(P::eqFreqLow, unit.getDeviceType()),
                                         getChannelParameterValue(P::eqFreqLow, -1), row->valueBoxWidth);
        eqFreqLowSlider2->setDisplayTable(row->displayTable);
        eqFreqLowSlider2->updateText();
        eqFreqLowSlider2->getProperties().set(ParameterControls::numParam, P::eqFreqLow);
        eqFreqLowSlider2->addListener(this);
    }
    // Starts at 0; the stored band type is set near the end of this builder.
    eqTypeLowSwitch = addSectionButton(S::makeButton("Type EQ Switch LOW", 3, lever, 0, S::eqBandType(), false));
    for (size_t i = 0; i < 4; ++i)
    {
        eqGainSliders[i] = addKnob(P::eqGain1 + (int) i);
        eqFreqSliders[i] = addKnob(P::eqFreq1 + (int) i);
        eqWidthSliders[i] = addKnob(P::eqWidth1 + (int) i);
    }
    eqGainHighSlider = addKnob(P::eqGainHigh);
    eqFreqHighSlider = addKnob(P::eqFreqHigh);
    eqTypeHighSwitch = addSectionButton(S::makeButton("Type EQ Switch HIGH", 3, lever, 0, S::eqBandType(), false));
    // Its three positions carry 1, 2 and 4, the values eqMode takes for an active EQ.
    eqGuitarBassSwitch = addSectionButton(
        S::makeButton("Guitar Bass EQ Switch", 5,
                      { { 1, "SWITCH_left" }, { 2, "SWITCH_center" }, { 4, "SWITCH_right" } }, 1, S::eqType(), false));

    // Each band gets one cover for the normal layout and one for the expanded layout, six of each.
    for (size_t k = 0; k < 6; ++k)
    {
        eqBandCovers[k] = simulationPage::addCover(*this);
        eqBandExpandedCovers[k] = simulationPage::addCover(*this);
    }
    // eqOnOff is a bit mask, with bit k for band k from Low to High; a negative value turns every
    // band off. For 37 (bits 0, 2 and 5), Low, band 2 and High are on.
    const int bands = getChannelParameterValue(P::eqOnOff, -1);
    static constexpr const char* bandNames[6] = { "EQ Band Low OnOff", "EQ Band 1 OnOff", "EQ Band 2 OnOff",
                                                  "EQ Band 3 OnOff",   "EQ Band 4 OnOff", "EQ Band High OnOff" };
    for (size_t k = 0; k < 6; ++k)
    {
        eqBandEnabled[k] = bands >= 0 && (bands >> k & 1) != 0;
        eqBandOnOffButtons[k] = addSectionButton(S::makeButton(
            bandNames[k], 2, { { 1, "onofflnk_on" }, { 0, "onofflnk_off" } }, eqBandEnabled[k] ? 1 : 0, {}));
    }
    eqCover = simulationPage::addCover(*this);
    eqExpandedCover = simulationPage::addCover(*this);
    // The values 0, 1 and 3 carry the off, on and link pictures; the EQ type itself is shown on
    // the guitar/bass switch.
    eqOnOffButton
        = addSectionButton(S::makeButton("EQ OnOff", 4, { { 0, "eq2_off" }, { 1, "eq2_on" }, { 3, "eq2_lnk" } }, 0,
                                         showingChannelB ? S::eqLink() : S::eq()));
    eqExpandButton = addSectionButton(S::makeButton("EQ Expand", 2, { { 0, "edit_go" }, { 1, "edit_back" } }, 0, {}));

    // The EQ's values, together.
    const int m = getChannelParameterValue(P::eqMode, -1);
    // An active mode lights the EQ button and moves the guitar/bass switch to it, so 2 gives on
    // plus the centre position. A mode of 0 or 3 goes straight to the EQ button.
    if (m == 1 || m == 2 || m == 4)
    {
        eqOnOffButton->setValue(1, juce::dontSendNotification);
        eqGuitarBassSwitch->setValue(m, juce::dontSendNotification);
    }
    else
    {
        eqOnOffButton->setValue(m, juce::dontSendNotification);
    }
    // Only mode 4 can be expanded; any other mode also folds the expand switch back to 0.
    eqExpandButton->setEnabled(m == 4);
    if (m != 4)
        eqExpandButton->setValue(0, juce::dontSendNotification);
    eqTypeLowSwitch->setValue(getChannelParameterValue(P::eqTypeLow, -1), juce::dontSendNotification);
    eqTypeHighSwitch->setValue(getChannelParameterValue(P::eqTypeHigh, -1), juce::dontSendNotification);
    updateEqBackground();
}

void ZTComponent::buildEffectsAndOutput()
{
    const auto hand = juce::MouseCursor::PointingHandCursor;
    // One sequence for all three effect switches; channel B's includes the link state.
    const auto& onOffSequence = showingChannelB ? S::onOffLink() : S::onOff();

    exciterGainSlider = addKnob(P::excLow);
    exciterFreqSlider = addKnob(P::excHigh);
    exciterCover = simulationPage::addCover(*this);
    exciterOnOffButton = addSectionButton(
        S::makeButton("Exciter OnOff", 3, { { 1, "exciter_on" }, { 2, "exciter_lnk" }, { 0, "exciter_off" } },
                      getChannelParameterValue(P::excOnOff, -1), onOffSequence));

    compThresholdSlider = addKnob(P::compThreshold);
    compRatioSlider = addKnob(P::compRatio);
    compAttackSlider = addKnob(P::compAttack);
    compReleaseSlider = addKnob(P::compRelease);
    compMakeUpSlider = addKnob(P::compMakeUp);
    compMeter = new CorvaneVUMeter(2, 10);
    addAndMakeVisible(compMeter);
    compMeter->setLedLayout(20, 0);
    // All ten LEDs get the same lit picture.
    for (int i = 0; i < 10; ++i)
        compMeter->setLedImage(i, loadResourceImage("led_comp_on_png"));
    compCover = simulationPage::addCover(*this);
    compOnOffButton
        = addSectionButton(S::makeButton("Comp OnOff", 3, { { 1, "comp_on" }, { 2, "comp_lnk" }, { 0, "comp_off" } },
                                         getChannelParameterValue(P::compOnOff, -1), onOffSequence));

    reverbTypeBox = new CorvaneComboBox("Reverb type ComboBox", false, nullptr, false);
    // Added hidden and shown only at the end of this block, after its items and selection are in
    // place.
    addChildComponent(reverbTypeBox);
    simulationPage::setUpMenuBox(*reverbTypeBox, this);
    reverbTypeBox->setMouseCursor(hand);
    parameterControls.bind(P::revRoom, reverbTypeBox);
    // The nine rooms get ids 1 to 9; an out-of-range room leaves no selection.
    for (int i = 0; i < 9; ++i)
        reverbTypeBox->addItem(reverbRoomNames[(size_t) i], i + 1);
    const int room = getChannelParameterValue(P::revRoom, -1);
    if (juce::isPositiveAndBelow(room, 9))
        reverbTypeBox->setSelectedId(room + 1, juce::dontSendNotification);
    micPositioner->setRoomImage(roomPicture(room + 1));
    // The room appears only while reverb is exactly 1 on the shown channel and post FX is on for
    // channel 0.
    micPositioner->setRoomShown(getChannelParameterValue(P::reverbOnOff, -1) == 1
                                && getChannelParameterValue(P::fxOnOff, 0) > 0);
    reverbTypeBox->setVisible(true);

    reverbDryWetSlider = addKnob(P::revDryWet);
    reverbDelaySlider = addKnob(P::revDelay);
    reverbFeedbackSlider = addKnob(P::revFeedback);
    reverbLowPassSlider = addKnob(P::revLowPass);
    reverbCover = simulationPage::addCover(*this);
    reverbDelayCover = simulationPage::addCover(*this);
    reverbOnOffButton = addSectionButton(S::makeButton("Reverb OnOff", 3,
                                                       { { 1, "reverb_on" }, { 2, "reverb_lnk" }, { 0, "reverb_off" } },
                                                       getChannelParameterValue(P::reverbOnOff, -1), onOffSequence));

    outputVolumeSlider = addKnob(P::outputVol);

    storeButton = new CorvaneDrawableButton("Marketta Button");
    addAndMakeVisible(storeButton);
    // The store button never toggles; its pair gives the normal and the pushed picture.
    storeButton->setClickingTogglesState(false);
    storeButton->setImagePair(loadResourceImage("marketta_off_png"), loadResourceImage("marketta_off_pushed_png"));
    storeButton->addListener(this);
    storeButton->setMouseCursor(hand);
    storeButton->setTooltip("Open 'La Marketta' store");

    // Both go through addParameterButton, so their first state is read on channel 0.
    spkrMicOnOffButton = addParameterButton("Spkr Mic OnOff", P::simuOnOff);
    postFxOnOffButton = addParameterButton("Post FX OnOff", P::fxOnOff);

    outputMeterLeft = simulationPage::addLevelMeter(*this);
    outputMeterRight = simulationPage::addLevelMeter(*this);
}

void ZTComponent::finishBuild()
{
    setLookAndFeel(&CorvaneLookAndFeel::getInstance());

    // The simulation switch is read on channel 0, like the other page-wide values.
    const int simulation = getChannelParameterValue(P::simuOnOff, 0);
    const int amp = getChannelParameterValue(P::pwAmpOnOff, -1);
    // The power-amp section is uncovered only when its switch is 1 and the simulation is on. A
    // switch at 2 or the simulation off keeps it covered.
    powerAmpCover->setVisible(! (amp == 1 && simulation > 0));
    // The presence cover shows only over an uncovered section, and then only for models 0 to 3.
    if (powerAmpCover->isVisible())
        presenceCover->setVisible(false);
    else
        presenceCover->setVisible(getChannelParameterValue(P::pwAmpModel, -1) < 4);

    // The positioner takes the rounded knob values. Its back view is the inverse of the front/back
    // switch: switch on gives 0.
    micPositioner->setDistance(juce::roundToInt(distanceSlider->getValue()));
    micPositioner->setCenter(juce::roundToInt(centerSlider->getValue()));
    micPositioner->setBackView(frontBackSwitch->getToggleState() ? 0 : 1);

    const auto source = channelCabinetSource(-1);
    cabinetSource = source;
    // Microphone controls are shown only when the source is neither off nor linked and the
    // simulation is on; the cabinet column cover does the opposite.
    const bool micShown = ! isOffOrLinked(source) && simulation > 0;
    arrowButtons[2]->setVisible(micShown);
    arrowButtons[3]->setVisible(micShown);
    cabinetColumnCover->setVisible(! micShown);
    // Unit or computer cabinets show the microphone controls when micShown allows. Unit or
    // computer impulses hide them and show the user-name label with the cabinet menu's text. Any
    // other source leaves both as they were.
    if (source == ZTCabinetSource::unitCabinet || source == ZTCabinetSource::computerCabinet)
    {
        for (juce::Component* c : std::initializer_list<juce::Component*> {
                 micPositioner, micMenuImage, arrowButtons[4], arrowButtons[5], micComboBox })
            c->setVisible(micShown);
        userNameLabel->setVisible(false);
    }
    else if (source == ZTCabinetSource::unitImpulse || source == ZTCabinetSource::computerImpulse)
    {
        for (juce::Component* c : std::initializer_list<juce::Component*> {
                 micPositioner, micMenuImage, arrowButtons[4], arrowButtons[5], micComboBox })
            c->setVisible(false);
        userNameLabel->setVisible(micShown);
        userNameLabel->setText(cabComboBox->getText(), juce::dontSendNotification);
    }

    const int fx = getChannelParameterValue(P::fxOnOff, 0);
    const int m = getChannelParameterValue(P::eqMode, -1);
    // The EQ is active for modes other than 0, 3 and negative values, and each effect only at
    // exactly 1, all of these only while post FX is on.
    eqActive = m != 0 && m != 3 && m >= 0 && fx > 0;
    exciterActive = getChannelParameterValue(P::excOnOff, -1) == 1 && fx > 0;
    compActive = getChannelParameterValue(P::compOnOff, -1) == 1 && fx > 0;
    reverbActive = getChannelParameterValue(P::reverbOnOff, -1) == 1 && fx > 0;
    updateEqExpandedLayout();
    micPositioner->setRoomShown(fx > 0 && getChannelParameterValue(P::reverbOnOff, -1) == 1);
    // The preset menu is refreshed last, once every control holds its value.
    refreshPresetMenu();
}
} // namespace zavori
