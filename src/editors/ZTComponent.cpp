#include "editors/ZTComponent.h"

#include "editors/SectionSwitches.h"
#include "editors/SimulationPageParts.h"
#include "resources/SimulationLayout.h"
#include "usb/UnitProtocol.h"
#include "widgets/WidgetResources.h"

// The page itself: construction and destruction, painting, layout, and the functions that show
// or cover whole sections.
namespace zavori
{
namespace L = layout::zt;

namespace
{
namespace P = ZTParameter;
constexpr int customRoom = 8;
} // namespace

//==================================================================================================
ZTComponent::ZTComponent()
    : ZTComponent(EditorServices::installedOrAbsent())
{ }

ZTComponent::ZTComponent(EditorServices& s) : SimulationPage(s, ztPageTable(), ztFlowTable())
{
    showingChannelB = currentChannel() != 0;

    buildControls();
    flows = std::make_unique<EditorFlows>(*this, static_cast<FlowPage&>(*this), services, ztFlowTable(), -1);

    updateCurrentCabinet(0);
    updateCurrentCabinet(1);
    refreshCabinetInfo();
    postFirstCabinetMenu();
    loadCabinetMicrophones(0);
    loadCabinetMicrophones(1);

    setOpaque(true);
    startListening(this);
    // The channel's copy and paste keys (Shift+C, Shift+V) are the page's also while one of its
    // menu boxes has the focus, whose typing would otherwise take the letters.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*>(child))
            box->addKeyListener(this);

    if (auto* store = session.getStoreInformationThread(); store != nullptr && store->isLastRunComplete())
        internetInfosFinished();
    if (filter.passState.load() == FilterThread::passIdle)
        filter.startFiltering(FilterThread::rebuildPass);

    simulationPage::sizeToBackground(*this, backgroundImage, table, scale);
    pollPace = std::make_unique<PollPace>(*this, pollTimer, 50, [this] {
        // A held compare button turns into the long press by the ticks' count of its time.
        return isBrowserWorkUnderWay() || CorvaneSlider::anyShowsValueBox(*this) || compareButton->isDown();
    });
    // The compare button blinks on this timer, and a name too long for a mixer's display moves
    // along it one character a tick: both keep the tick at its pace.
    statusPace = std::make_unique<PollPace>(*this, statusTimer, 300, [this] {
        return compareTime != 0 || mixerA.isScrolling() || mixerB.isScrolling();
    });
    pollPace->start();
    statusPace->start();

    // The unit answers with its current channel, compare and solo states and its levels. The
    // writer sends what waits in code order, and may take these in more than one pass: asked
    // last and with the highest code, the levels always come after the other answers, so that
    // they mark the end of the page's start (a channel answer later than that would undo a
    // switch the player already made).
    for (std::uint8_t command : { UnitCommand::askPresetValues, UnitCommand::askUnitWideValues, UnitCommand::askCurrentChannel,
                                  UnitCommand::askCompare, UnitCommand::askSolo, UnitCommand::askStatusValues })
        unit.sendMessage({ command });
}

ZTComponent::~ZTComponent()
{
    stopTimer(pollTimer);
    stopTimer(statusTimer);
    closePage();
}

int ZTComponent::currentChannel() const
{
    return unit.getCurrentChannel();
}

//==================================================================================================
void ZTComponent::paint(juce::Graphics& g)
{
    simulationPage::drawBackground(g, backgroundImage, scale);

    // The red light around the strip of the channel being edited, and the glass of both displays.
    auto drawScaled = [this, &g](const juce::Image& picture, int x, int y) {
        if (! picture.isValid())
            return;
        g.drawImage(picture, (int) ((float) x * scale), (int) ((float) y * scale),
                    juce::roundToInt((float) picture.getWidth() * scale),
                    juce::roundToInt((float) picture.getHeight() * scale), 0, 0, picture.getWidth(),
                    picture.getHeight());
    };
    drawScaled(loadResourceImage("halo_red_png"), showingChannelB ? L::halo.x + L::channelBOffset : L::halo.x,
               L::halo.y);
    const auto glass = loadResourceImage("reflet_lcd_png");
    drawScaled(glass, L::display.x, L::display.y);
    drawScaled(glass, L::display.x + L::channelBOffset, L::display.y);
}

void ZTComponent::layoutChildren()
{
    auto box = [this](juce::Component* c, const layout::Box& b) { setScaledBounds(c, b.x, b.y, b.w, b.h); };
    auto button = [this](juce::DrawableButton* c, const layout::Box& b) {
        setScaledBoundsForDrawableButton(c, b.x, b.y, 1.0f);
    };
    auto states = [this](CorvaneImagesButton* c, const layout::Box& b) { setScaledBoundsForImagesButton(c, b.x, b.y); };

    // Top bar, preset column, input.
    button(storeButton, L::storeButton);
    if (onlineIndicator != nullptr)
        setScaledBoundsForImageComponent(onlineIndicator, L::onlineIndicator.x, L::onlineIndicator.y);
    box(presetComboBox, L::presetBox);
    button(saveButton, L::saveButton);
    button(compareButton, L::compareButton);
    button(convertButton, L::convertButton);
    setScaledBoundsForVUMeter(inputMeterLeft, L::inputMeters[0].x, L::inputMeters[0].y, L::inputMeters[0].w,
                              L::inputMeters[0].h);
    setScaledBoundsForVUMeter(inputMeterRight, L::inputMeters[1].x, L::inputMeters[1].y, L::inputMeters[1].w,
                              L::inputMeters[1].h);
    parameterControls.layoutKnobs(*this);

    // Power amp.
    states(powerAmpOnOffButton, L::powerAmpOnOff);
    box(powerAmpImage, L::powerAmpPicture);
    box(powerAmpModelBox, L::powerAmpModels);
    button(arrowButtons[0], L::powerAmpArrows[0]);
    button(arrowButtons[1], L::powerAmpArrows[1]);
    box(powerAmpCover, L::powerAmp.bounds);
    box(presenceCover, L::presenceCover);
    button(pentodeSwitch, L::pentodeSwitch);

    // Cabinet column and view: the browser, the state plate, the store cabinet's icon, microphone
    // placement.
    states(mikingOnOffButton, L::mikingOnOff);
    box(cabinetColumnCover, L::cabinetAndMic.bounds);
    layoutBrowser(L::cabinetViewBoxes, 14, fontLarge);
    setScaledBounds(channelStatePlate, L::positioner.x + (L::positioner.w - 320) / 2, L::positioner.y + 110, 320, 96);
    box(previewCabinetIcon, L::previewCabinetIcon);
    box(previewHelpButton, L::previewHelpButton);
    button(frontBackSwitch, L::frontBackSwitch);
    box(micPlacementCover, L::micPlacementCover);
    box(overloadCover, L::overloadCover);

    layoutEqualiser();

    // Exciter, compressor, reverb, output.
    states(exciterOnOffButton, L::exciterOnOff);
    box(exciterCover, L::exciter.bounds);
    states(compOnOffButton, L::compOnOff);
    setScaledBoundsForVUMeter(compMeter, L::compMeter.x, L::compMeter.y, L::compMeter.w, L::compMeter.h);
    box(compCover, L::compressor.bounds);
    states(reverbOnOffButton, L::reverbOnOff);
    box(reverbTypeBox, L::reverbTypeBox);
    box(reverbCover, L::reverb.bounds);
    box(reverbDelayCover, L::reverbDelayCover);
    button(spkrMicOnOffButton, L::spkrMicOnOff);
    button(postFxOnOffButton, L::postFxOnOff);
    setScaledBoundsForVUMeter(outputMeterLeft, L::outputMeters[0].x, L::outputMeters[0].y, L::outputMeters[0].w,
                              L::outputMeters[0].h);
    setScaledBoundsForVUMeter(outputMeterRight, L::outputMeters[1].x, L::outputMeters[1].y, L::outputMeters[1].w,
                              L::outputMeters[1].h);

    mixerA.layout(*this);
    mixerB.layout(*this);
}

void ZTComponent::layoutEqualiser()
{
    auto box = [this](juce::Component* c, const layout::Box& b) { setScaledBounds(c, b.x, b.y, b.w, b.h); };
    auto states = [this](CorvaneImagesButton* c, int x, int y) { setScaledBoundsForImagesButton(c, x, y); };

    states(eqOnOffButton, L::eqOnOff.x, L::eqOnOff.y);
    states(eqExpandButton, L::eqExpand.x, L::eqExpand.y);
    box(eqBackgroundImage, L::eqFace);
    states(eqGuitarBassSwitch, L::eqTypeSwitch.x, L::eqTypeSwitch.y);
    // The guitar and bass types show the low frequency on the low gain's seat.
    ParameterControls::layoutKnob(*this, eqFreqLowSlider2, { L::eqKnobX, L::eqRowY[0], 68, 104 });
    box(eqCover, L::equalizer.bounds);

    box(eqExpandedImage, L::eqExpanded);
    box(eqExpandedCover, L::eqExpanded);
    for (size_t k = 0; k < 6; ++k)
    {
        const int y = L::eqRowY[k];
        setScaledBounds(eqBandCovers[k], L::eqKnobX - 6, y - 4, 80, 98);
        setScaledBounds(eqBandExpandedCovers[k], L::eqFreqKnobX - 8, y - 4,
                        L::eqExpanded.right() - 10 - (L::eqFreqKnobX - 8), 98);
        states(eqBandOnOffButtons[k], L::eqBandButtonX, y + 28);
    }
    states(eqTypeLowSwitch, L::eqBandTypeX, L::eqRowY[0] + 24);
    states(eqTypeHighSwitch, L::eqBandTypeX, L::eqRowY[5] + 24);
}

//==================================================================================================
void ZTComponent::updateEqBackground()
{
    const int mode = getChannelParameterValue(P::eqMode, -1);
    const char* picture = mode == 1 ? "eq_bck_guitare_png"
        : mode == 2                 ? "eq_bck_basse_png"
        : mode == 4                 ? "eq_bck_param_png"
                                    : nullptr;
    // Off and linked keep the face of the last type.
    if (picture != nullptr)
        eqBackgroundImage->setImage(loadResourceImage(picture));
}

void ZTComponent::updateEqExpandedLayout()
{
    const bool expanded = eqExpandButton->getValue() != 0.0;
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             eqExpandedImage, eqTypeLowSwitch, eqTypeHighSwitch, eqFreqLowSlider, eqFreqHighSlider })
        c->setVisible(expanded);
    for (size_t i = 0; i < 4; ++i)
    {
        eqWidthSliders[i]->setVisible(expanded);
        eqFreqSliders[i]->setVisible(expanded);
    }
    for (auto* b : eqBandOnOffButtons)
        b->setVisible(expanded);

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             exciterOnOffButton, exciterGainSlider, exciterFreqSlider, compOnOffButton, compThresholdSlider,
             compRatioSlider, compAttackSlider, compReleaseSlider, compMakeUpSlider, compMeter, reverbOnOffButton,
             reverbTypeBox, reverbDryWetSlider, reverbDelaySlider, reverbFeedbackSlider, reverbLowPassSlider })
        c->setVisible(! expanded);
    updateEffectCovers();
}

void ZTComponent::updateEffectCovers()
{
    const bool expanded = eqExpandButton->getValue() != 0.0;
    const int type = getChannelParameterValue(P::eqMode, -1);
    const int room = getChannelParameterValue(P::revRoom, -1);
    const bool parametric = type == 4;

    eqGainLowSlider->setVisible(parametric);
    eqFreqLowSlider2->setVisible(! parametric);
    eqExpandedCover->setVisible(expanded && ! eqActive);
    eqCover->setVisible(! expanded && ! eqActive);
    exciterCover->setVisible(! expanded && ! exciterActive);
    compCover->setVisible(! expanded && ! compActive);
    reverbCover->setVisible(! expanded && ! reverbActive);
    reverbDelayCover->setVisible(! expanded && reverbActive && room != customRoom);
    for (size_t k = 0; k < 6; ++k)
    {
        const bool bandOff = parametric && eqActive && ! eqBandEnabled[k];
        eqBandCovers[k]->setVisible(bandOff && ! expanded);
        eqBandExpandedCovers[k]->setVisible(bandOff && expanded);
    }
}

void ZTComponent::setSectionSequences(bool channelB)
{
    namespace S = sectionSwitches;
    for (auto* b : { powerAmpOnOffButton, exciterOnOffButton, compOnOffButton, reverbOnOffButton })
        b->setValueSequence(channelB ? S::onOffLink() : S::onOff());
    mikingOnOffButton->setValueSequence(channelB ? S::mikingLink() : S::miking());
    eqOnOffButton->setValueSequence(channelB ? S::eqLink() : S::eq());
}
} // namespace zavori
