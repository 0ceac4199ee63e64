/*
 * Implements the part of the simulation page that both unit families share: building and closing
 * it, scaling, reading and writing the unit's parameters on a channel, and creating the common
 * controls. It also holds the menu handlers and the steps of the family's heartbeat. A user's
 * choice comes in through comboBoxChanged, which picks a handler by box pointer; the handler sends
 * the value with setChannelParameter and then updates the pictures that show it. The scale is read
 * in the constructor and again on every resize. takeFilterResults clears the filterResultsReady
 * flag that the filter sets.
 */
#include "editors/SimulationPage.h"

#include "editors/MicrophoneMenu.h"
#include "editors/SimulationPageParts.h"
#include "editors/SimulationPictures.h"
#include "widgets/ComboBoxSelection.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
// Item ids start at 1 and 0 means no selection, so id - 1 indexes the name table. For example, id
// 1 loads powerAmpPictureNames[0], while id 0 or id 9 gives a null image.
juce::Image SimulationPage::powerAmpPicture(int id)
{
    return juce::isPositiveAndBelow(id - 1, 8) ? loadResourceImage(powerAmpPictureNames[id - 1]) : juce::Image();
}

// Same mapping as for the power amp, over nine rooms: id 9 loads roomPictureNames[8], and id 10
// gives a null image.
juce::Image SimulationPage::roomPicture(int id)
{
    return juce::isPositiveAndBelow(id - 1, 9) ? loadResourceImage(roomPictureNames[id - 1]) : juce::Image();
}

//==================================================================================================
SimulationPage::SimulationPage(EditorServices& s, const SimulationPageTable& t, const CabinetFlowTable& flowTable)
    : juce::Component(t.componentName),
      CabinetBrowserParts(*this, *this, s.session, flowTable),
      parameterControls(t, s.unit.getDeviceType()),
      cabinetSource(flowTable.unitCabinetSource),
      services(s),
      unit(s.unit),
      table(t),
      fontLarge(makeResourceFont("corvane_sans_1", t.largeFontHeight)),
      fontMedium(makeResourceFont("corvane_sans_0", 18.0f)),
      presetMenu(t, s.unit, s.session)
{
    // The page's look-and-feel becomes the process-wide default, and it receives the current GUI
    // scale so that it draws at the size the page lays out.
    auto& lookAndFeel = CorvaneLookAndFeel::getInstance();
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    scale = WidgetEnvironment::current().getGuiScale();
    lookAndFeel.scale = scale;
}

void SimulationPage::closePage()
{
    // Teardown order: the flows go first, the page stops listening, and only then are the pending
    // messages dismissed and the controls deleted.
    flows.reset();
    stopListening(this);
    services.messages.dismissAll();

    // parameterControls owns the parameter controls, so it deletes them itself; deleteAllChildren
    // then deletes the remaining children, which the component tree owns.
    parameterControls.deleteControls();
    deleteAllChildren();
}

//==================================================================================================
void SimulationPage::resized()
{
    // The scale is read again here so that fonts and layout follow a change of GUI scale. At scale
    // 1.5 the medium font becomes 27 and the large font 60. The size comes from the background
    // before the children are placed.
    scale = WidgetEnvironment::current().getGuiScale();
    fontMedium.setHeight(18.0f * scale);
    fontLarge.setHeight(40.0f * scale);
    simulationPage::sizeToBackground(*this, backgroundImage, table, scale);
    layoutChildren();
}

void SimulationPage::repaintDesignArea(int x, int y, int w, int h)
{
    // The coordinates are given in design units, unscaled, and are converted with the page's
    // current scale.
    repaint(scaled(x), scaled(y), scaled(w), scaled(h));
}

//==================================================================================================
int SimulationPage::getChannelParameterValue(int number, int channel)
{
    // Passes no changed flag and asks for no clearing, so a plain read leaves the flag that the
    // family's poll relies on untouched.
    return unit.getParameter(number, nullptr, false, channel);
}

int SimulationPage::readChannelParameter(int number, bool& changed, bool clear, int channel)
{
    return unit.getParameter(number, &changed, clear, channel);
}

void SimulationPage::setChannelParameter(int number, int value, int channel)
{
    unit.setParameter(number, value, channel);
}

//==================================================================================================
CorvaneSlider* SimulationPage::addKnob(int number)
{
    // The number must have an entry in the table, because findKnob's result is dereferenced
    // without a check. The knob starts at the value the unit reported for the table's channel.
    return parameterControls.addKnob(*this, *table.findKnob(number), getChannelParameterValue(number, table.channel()),
                                     this);
}

SubMenuComboBox* SimulationPage::addPresetBox()
{
    auto* box = new SubMenuComboBox("Preset Combo Box");
    addAndMakeVisible(box);
    simulationPage::setUpMenuBox(*box, this);
    box->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    return box;
}

CorvaneDrawableButton* SimulationPage::addConvertButton()
{
    auto* button = new CorvaneDrawableButton("Convert");
    addAndMakeVisible(button);
    button->setClickingTogglesState(false);
    const auto arcadeUp = loadResourceImage("arcade_2_off_up_png");
    // The hover image is the up image at 80% alpha. The button does not toggle: it only reports
    // clicks to the page.
    button->setThreeImages(arcadeUp, simulationPage::withAlphaScaled(arcadeUp, 0.8f),
                           loadResourceImage("arcade_2_off_down_png"));
    button->addListener(this);
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button->setTooltip("Convert to arcade preset");
    return button;
}

void SimulationPage::addOnlineIndicator()
{
    onlineIndicator = new juce::ImageComponent("Online Component");
    addAndMakeVisible(onlineIndicator);
    loggedInImage = loadResourceImage("online2_png");
    loggedOutImage = loadResourceImage("online1_png");
    // The two images must be loaded before this call, which picks one of them.
    // updateLoginStatusImage dereferences onlineIndicator, so it must not run before
    // addOnlineIndicator.
    updateLoginStatusImage();
}

void SimulationPage::addMicPositioner()
{
    micPositioner = new MicPositioner(1);
    addAndMakeVisible(micPositioner);
    micPositioner->addListener(this);
}

juce::Image SimulationPage::microphonePicture(int kind) const
{
    // The kind is clamped to 0..3 so that any value indexes the picture table: 7 shows kind 3, and
    // -1 shows kind 0.
    return loadResourceImage(micKindPictures[juce::jlimit(0, 3, kind)].large);
}

void SimulationPage::updateLoginStatusImage()
{
    onlineIndicator->setImage(session.isAccountLoggedIn() ? loggedInImage : loggedOutImage);
    followAccountInOnlineFilter();
}

void SimulationPage::showMessage(const EditorMessage& message)
{
    services.messages.showMessage(message, this);
}

//==================================================================================================
void SimulationPage::updateMeters()
{
    // The unit reports levels 0..255; -1 until it has sent any.
    auto level = [this](int index) { return (float) juce::jlimit(0, 255, unit.getStatusValue(index)) / 255.0f; };
    const auto& m = table.meters;
    inputMeterLeft->setLevel(level(m.inputLevel[0]));
    inputMeterRight->setLevel(level(m.inputLevel[1]));
    outputMeterLeft->setLevel(level(m.outputLevel[0]));
    outputMeterRight->setLevel(level(m.outputLevel[1]));
    inputMeterLeft->setClipLed(unit.getStatusValue(m.inputClip[0]) > 0);
    inputMeterRight->setClipLed(unit.getStatusValue(m.inputClip[1]) > 0);
    outputMeterLeft->setClipLed(unit.getStatusValue(m.outputClip[0]) > 0);
    outputMeterRight->setClipLed(unit.getStatusValue(m.outputClip[1]) > 0);
}

void SimulationPage::refreshMicrophoneMenu(bool rebuild)
{
    const auto cabinet = session.getCurrentCabinet(-1);
    // Without a cabinet, for instance while the simulation is off, the menu keeps its items and
    // nothing is repainted.
    if (! cabinet.isCabinet)
        return;
    const bool preview = cabinet.location == locationOnline;
    const auto microphones = microphonesOf(-1);
    const int selected = unit.getGivenParameter(table.microphoneParameter, nullptr, false, table.channel());
    // The positioner and the picture change only when the fill reports a microphone kind for the
    // selection.
    if (const auto kind = fillMicrophoneMenu(*micComboBox, microphones, selected, preview, rebuild))
    {
        micPositioner->setMicrophone(*kind);
        micMenuImage->setImage(microphonePicture(*kind));
    }
    repaint();
}

void SimulationPage::microphoneChosen()
{
    // Item ids are microphone indices plus 1. With no selection, id 0 gives -1 and the method
    // returns. It also returns when the choice equals the unit's value, so nothing is sent back.
    const int k = micComboBox->getSelectedId() - 1;
    if (k < 0 || k == getChannelParameterValue(table.microphoneParameter, table.channel()))
        return;
    setChannelParameter(table.microphoneParameter, k, table.channel());
    if (table.microphoneChoiceClosesCabinetDetails)
        setCabinetDetailsVisible(false);
    const auto cabinet = session.getCurrentCabinet(-1);
    const auto microphones = microphonesOf(-1);
    // The index is capped at 7 and the kind clamped to 0..3. A choice at index 9 therefore reads
    // entry 7.
    const int kind = juce::jlimit(0, 3, microphones[(size_t) juce::jmin(k, 7)].kind);
    micPositioner->setMicrophone(kind);
    micMenuImage->setImage(microphonePicture(kind));
    // A computer cabinet is converted with its microphone: the unit needs it again.
    if (cabinet.location == locationComputer)
        session.sendComputerCabinet(cabinet.name, -1);
}

MicrophoneTable SimulationPage::microphonesOf(int channel) const
{
    // A channel of -1 is resolved to the shown channel before the cabinet is looked up, so the
    // cabinet and its microphones come from the same channel.
    if (channel == -1)
        channel = shownChannel();
    const auto cabinet = session.getCurrentCabinet(channel);
    if (cabinet.location != locationOnline)
        return session.getMicrophoneTable(channel);
    // Another store cabinet's microphones are none of this one's.
    return session.getPreviewCabinetName(channel) == cabinet.name ? session.getPreviewMicrophoneTable(channel) : MicrophoneTable {};
}

//==================================================================================================
void SimulationPage::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    stepMenuByWheel(e, wheel, powerAmpImage, powerAmpModelBox);
}

void SimulationPage::micPositionChanged(MicPositioner* positioner)
{
    // The sliders' own notifications send both values and snap the pad to whole percents.
    distanceSlider->setValue(positioner->distance * 100.0f, juce::sendNotificationAsync);
    centerSlider->setValue(positioner->center * 100.0f, juce::sendNotificationAsync);
}

void SimulationPage::sendKnob(juce::Slider& knob, int number)
{
    const bool placement = number == table.distanceParameter || number == table.centerParameter;
    // The pad moves before the value is sent, and micPlacementMoved runs only after the unit has
    // the value.
    if (placement)
        showMicPlacement(number, knob);
    setChannelParameter(number, ParameterControls::tableValueOf(knob), table.channel());
    if (placement)
        micPlacementMoved();
    if (auto* corvaneKnob = dynamic_cast<CorvaneSlider*>(&knob))
        corvaneKnob->setValueBoxHeld(true);
}

void SimulationPage::showMicPlacement(int number, const juce::Slider& knob)
{
    // Rounds to the nearest percent for non-negative values: 42.6 becomes 43 and 42.4 becomes 42.
    const int percent = (int) (knob.getValue() + 0.5);
    if (number == table.distanceParameter)
        micPositioner->setDistance(percent);
    else if (number == table.centerParameter)
        micPositioner->setCenter(percent);
}

void SimulationPage::stepMenu(juce::ComboBox& box, bool next)
{
    if (! box.isEnabled() || ! box.isVisible())
        return;
    const int id = box.getSelectedId();
    // Wraps over ids 1..8. Next from 8, or from no selection (0), gives 1; previous from 1 or from
    // 0 gives 8.
    const int newId = next ? (id < 8 ? id + 1 : 1) : (id < 2 ? 8 : id - 1);
    // The asynchronous notification lets comboBoxChanged handle the step as a user's choice.
    box.setSelectedId(newId, juce::sendNotificationAsync);
}

bool SimulationPage::stepByArrow(juce::Button* button)
{
    const auto arrow = std::find(arrowButtons.begin(), arrowButtons.end(), button);
    if (arrow == arrowButtons.end())
        return false;
    // Arrows come in pairs: 0–1 for the power amp, 2–3 for the cabinet and 4–5 for the microphone,
    // and the odd one of each pair steps forward.
    const auto i = arrow - arrowButtons.begin();
    if (i < 2)
        stepMenu(*powerAmpModelBox, i == 1);
    else if (i < 4)
    {
        // The arrows step from the list position the first menu sets.
        buildPendingCabinetMenu();
        selectListCabinet(selectedCabinetIndex + (i == 3 ? 1 : -1));
    }
    else
        stepMenu(*micComboBox, i == 5);
    return true;
}

//==================================================================================================
void SimulationPage::comboBoxChanged(juce::ComboBox* box)
{
    if (box == powerAmpModelBox)
        powerAmpModelChosen();
    else if (box == micComboBox)
        microphoneChosen();
    else if (box == cabComboBox)
        cabinetMenuChosen();
    else if (box == reverbTypeBox)
        roomChosen();
    else if (box == presetComboBox)
        handlePresetChoice();
}

void SimulationPage::cabinetMenuChosen()
{
    const int id = getRawSelectedId(*cabComboBox);
    // The folder item is not a cabinet. The box goes back to the current cabinet's name without
    // notification before the chooser opens, so the menu never shows that item as chosen.
    if (id == CabinetMenuBuilder::selectDirectoryId)
    {
        cabComboBox->setText(session.getCurrentCabinet(-1).name, juce::dontSendNotification);
        session.chooseFolder(0);
        return;
    }
    // Other item ids are list positions plus 1.
    selectListCabinet(id - 1);
}

void SimulationPage::refreshPresetMenu()
{
    presetMenu.refresh(*presetComboBox);
}

void SimulationPage::handlePresetChoice()
{
    // takeChoice gives a file only for a preset file item, and only then is it played.
    if (const auto file = presetMenu.takeChoice(*presetComboBox))
        loadPresetFile(*file);
}

void SimulationPage::powerAmpModelChosen()
{
    const int id = powerAmpModelBox->getSelectedId();
    // Id 0 means nothing is selected. Ids 1..8 are sent as models 0..7.
    if (id == 0)
        return;
    setChannelParameter(table.ampModelParameter, id - 1, table.channel());
    powerAmpImage->setImage(powerAmpPicture(id));
    powerAmpModelShown(id - 1);
}

void SimulationPage::roomChosen()
{
    const int id = reverbTypeBox->getSelectedId();
    // Only ids 1..9 are rooms; they are sent as rooms 0..8.
    if (id < 1 || id > 9)
        return;
    setChannelParameter(table.roomParameter, id - 1, table.channel());
    micPositioner->setRoomImage(roomPicture(id));
    roomShown();
}

void SimulationPage::refreshPresetMenuWhenChanged()
{
    // The three checks are separate, so each of the take calls runs on every pass, and the menu
    // can be rebuilt more than once in a single pass.
    if (unit.takePresetListChanged() && unit.isUnitPresetSelected())
        refreshPresetMenu();
    if (presetMenu.needsRefresh())
        refreshPresetMenu();
    if (session.takePresetSaved())
        refreshPresetMenu();
}

void SimulationPage::followArcadeMode(bool on)
{
    // The store turns the unit's arcade mode off for its try-out and back on as it closes: that is
    // the store's doing, not the mode of the preset the unit plays.
    if (session.isMarkettaMode())
        return;
    if (unit.isUnitPresetSelected())
    {
        bool presetChanged = false;
        // The preset is read on channel 0 and its changed flag is cleared.
        const int preset = readChannelParameter(table.presetParameter, presetChanged, true, 0);
        // A preset number the unit has not reported, or one past its slots, names no slot; a
        // family with a modified copy keeps that copy's flag at the edit buffer's index.
        const int last = table.modifiedPresetId != 0 ? table.editBufferPreset : table.editBufferPreset - 1;
        if (juce::isPositiveAndNotGreaterThan(preset, last) && unit.getUnitPresetArcadeFlag(preset) != on)
        {
            unit.setUnitPresetArcadeFlag(preset, on);
            // The box's letter tells the slot's mode: built before the unit's report came, it
            // would go on saying the other.
            refreshPresetMenu();
        }
    }
    // The mode is sent only when it differs, so repeated polls do not resend it.
    if (unit.getArcadeMode() != on)
        unit.setArcadeMode(on);
}

void SimulationPage::takeFilterResults()
{
    // Results are taken only once the filter thread has stopped, so the browser never reads a pass
    // that is still being written.
    if (! filterResultsReady.load() || filter.isThreadRunning())
        return;
    if (filter.isListening(this))
    {
        followFilteredCabinets();
        refreshCabinetMenuIfChanged();
        // The selection index is taken from the refreshed menu, so the cabinet arrows step from
        // what the menu now shows.
        selectedCabinetIndex = cabComboBox->getSelectedId() - 1;
    }
    // The flag is cleared even when the page no longer listens, so those results are dropped
    // rather than taken later.
    filterResultsReady = false;
}

void SimulationPage::showFilterProgress()
{
    auto* store = session.getStoreInformationThread();
    // While the store thread runs, the icon shows only until the store's cabinets have reached the
    // filter.
    waitIcon->setVisible(filter.isThreadRunning()
                         || (store != nullptr && store->isThreadRunning() && ! filter.onlineCabinetsReceived.load()));
}
} // namespace zavori
