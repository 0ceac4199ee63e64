/*
 * Builds and lays out the two-channel arcade editing page. The constructor makes one Channel per
 * channel, then createChildren adds every child, and bindParameters enters each control into
 * parameterControls under its parameter number plus channelStride times the channel index. Once
 * the children exist, each channel gets its flows, its cabinet state from the unit and its filled
 * fly case lists. The page then registers with the threads, starts a poll pace and sends the unit
 * its start requests. layoutPage places every child in unscaled page coordinates, and the
 * destructor tears down in a fixed order: polling, flows, thread registration, then the children.
 */
#include "editors/ZTArcadeComponent.h"

#include "data/DeviceTables.h"
#include "data/UnitFamily.h"
#include "editors/CabinetFlowTable.h"
#include "editors/CabinetRecords.h"
#include "editors/ParameterControls.h"
#include "editors/SimulationPageTable.h"
#include "usb/UnitProtocol.h"
#include "widgets/PollPace.h"
#include "widgets/WidgetResources.h"

// The page's construction, its children and their places.

namespace zavori
{
namespace
{
// The halves of the room pictures, in the order of the room parameter; the ninth room
// ("Custom") has no picture of its own and is never offered.
constexpr const char* leftRoomPictures[8] = {
    "studio_a_l_jpg", "studio_b_l_jpg", "basement_l_jpg", "loft_l_jpg", "hall_1_l_jpg", "hall_2_l_jpg", "crypt_l_jpg", "cathedral_l_jpg",
};
// These are channel B's halves. roomPicture takes leftRoomPictures for channel index 0 and these
// for any other index; both are indexed by room id minus one.
constexpr const char* rightRoomPictures[8] = {
    "studio_a_r_jpg", "studio_b_r_jpg", "basement_r_jpg", "loft_r_jpg", "hall_1_r_jpg", "hall_2_r_jpg", "crypt_r_jpg", "cathedral_r_jpg",
};
// The unit's one-byte requests with which a two-channel editing page starts.
constexpr std::uint8_t startRequests[] = { UnitCommand::askPresetValues, UnitCommand::askUnitWideValues,
                                           UnitCommand::askStatusValues, UnitCommand::askCurrentChannel,
                                           UnitCommand::askCompare,      UnitCommand::askSolo };

// Text colour of the info panel's studio line and of its description.
constexpr juce::uint32 infoGrey = 0xFF909090;

/** The preset menu's share of the two-channel page table: the unit's presets, the current one
    in pseudo-parameter 149, its edit buffer, no modified copy. */
const SimulationPageTable& presetMenuTable()
{
    // The table is built on the first call and shared by every later call; its slot count and edit
    // buffer both come from presetNumbersOf(true).
    static const SimulationPageTable table = [] {
        SimulationPageTable t;
        t.channelCount = 2;
        t.presetSlotCount = UnitFamily::presetNumbersOf(true).count;
        t.presetParameter = ZTParameter::setupPreset;
        t.editBufferPreset = UnitFamily::presetNumbersOf(true).editBuffer;
        t.className = "ZTArcadeComponent";
        return t;
    }();
    return table;
}

} // namespace

//==================================================================================================
ZTArcadeComponent::Channel::Channel(ZTArcadeComponent& p, int i)
    : index(i),
      letter(i == 0 ? "A" : "B"),
      room(p.animator, ztArcadeTable().fadeMs),
      flyCase(ztArcadeTable(), p.animator, p),
      cabinetPicture(ztArcadeTable(), i, p.animator),
      rack(i),
      cabinetMenuBuilder(ztFlowTable()),
      page(p)
{
}

//==================================================================================================
ZTArcadeComponent::ZTArcadeComponent() : ZTArcadeComponent(EditorServices::installedOrAbsent()) {}

ZTArcadeComponent::ZTArcadeComponent(EditorServices& s) : ArcadePage(s, ztArcadeTable(), presetMenuTable())
{
    // The channels must exist before createChildren, which iterates over them to build each
    // channel's room, fly case and stage.
    for (int c = 0; c < channelCount; ++c)
        channels[(size_t) c] = std::make_unique<Channel>(*this, c);
    createChildren();
    listenForHover();
    // Flows come after the children, each one bound to its own channel as the FlowPage and given
    // that channel's index.
    for (auto& ch : channels)
        ch->flows = std::make_unique<EditorFlows>(*this, static_cast<FlowPage&>(*ch), services, ztFlowTable(), ch->index);

    // Each channel's cabinet is read from the unit first, so the location controls and the cabinet
    // menu are built for that cabinet.
    for (int c = 0; c < channelCount; ++c)
    {
        syncCurrentCabinetFromUnit(c);
        updateCabinetLocationControls(c);
        rebuildCabinetMenu(c);
    }
    // Menu ids start at 1, so id 3 gives index 2; with nothing selected the id is 0 and the index
    // becomes -1. Channels whose current cabinet has an empty name keep their index as it was.
    for (int c = 0; c < channelCount; ++c)
        if (session.getCurrentCabinet(c).name.isNotEmpty())
            channel(c).loadedCabinetIndex = channel(c).cabComboBox->getSelectedId() - 1;

    setOpaque(true);
    resized();

    // Each channel's three lists are filled: microphones, rooms and cabinets.
    for (int c = 0; c < channelCount; ++c)
        for (int list : { ArcadeFlyCase::microphoneList, ArcadeFlyCase::roomList, ArcadeFlyCase::cabinetList })
            fillFlyCase(list, c);

    registerWithThreads();
    updatePageSize();
    // The predicate answers true while any channel has flow work under way or shows its wait
    // label, or while the filter thread runs, a finished flag is set, the wait icon shows or the
    // store indicator blinks.
    pace = std::make_unique<PollPace>(*this, 50, [this] {
        for (auto& ch : channels)
            if ((ch->flows != nullptr && ch->flows->isWorkUnderWay()) || (ch->waitLabel != nullptr && ch->waitLabel->isVisible()))
                return true;
        return filter.isThreadRunning() || filterFinishedFlag.load() || internetInfosFinishedFlag.load()
               || waitIcon->isVisible() || storeIndicatorBlinking;
    });
    pace->start();

    // Each request goes out as its own one-byte message, in the order of startRequests.
    for (auto request : startRequests)
        unit.sendMessage({ request });
}

ZTArcadeComponent::~ZTArcadeComponent()
{
    // Polling stops before anything it checks is torn down, since the predicate reads flows,
    // labels and flags.
    stopPolling();
    // First: a dialog of a channel may be running its loop further up the stack; it ends now,
    // and its windows go.
    for (auto& ch : channels)
        ch->flows.reset();
    // The page unregisters only after the flows are gone, so nothing from the threads reaches a
    // half-destroyed channel.
    unregisterFromThreads();

    // deleteAllChildren only deletes direct children. The info labels, description and back button
    // belong to the panels, so they are deleted here before the panels themselves go.
    for (auto& ch : channels)
    {
        ch->flyCasePanel->deleteAllChildren();
        ch->infoPanel->deleteAllChildren();
    }
    deleteAllChildren();
    // The glow effect is a member, so it outlives these deletions and the labels never point to a
    // freed effect while they exist.
    setLookAndFeel(nullptr);
}

//==================================================================================================
void ZTArcadeComponent::createChildren()
{
    // Children are cached as one image, so a repaint of the page does not redraw every picture.
    setBufferedToImage(true);
    const auto labelFont = makeResourceFont("corvane_sans_0", 14.0f);

    // The room halves behind everything, each channel's own room from the start (a room the
    // unit has not reported leaves its menu without a choice and shows the first room).
    for (auto& ch : channels)
    {
        // getGivenParameter answers a negative value when the unit has not reported the room yet.
        const int room = unit.getGivenParameter(ZTParameter::revRoom, nullptr, false, ch->index);
        // The value is mapped to a picture id: room 3 gives id 4 (the fourth picture), room 8 is
        // clamped to id 8, and an unreported room gives id 1.
        ch->currentRoomPicture = roomPicture(*ch, room >= 0 ? juce::jmin(room, 7) + 1 : 1);
        ch->room.build(*this, ch->currentRoomPicture);
    }
    // The fly case picture lies above the room halves and lets every click through to the children
    // beneath it.
    flyCaseImage = addDrawnPicture(*this, "Fly case Image Component", "fly_case_empty_png", true);
    flyCaseImage->setInterceptsMouseClicks(false, false);

    buildStoreButton();
    storeHelpButton = new CorvaneDrawableButton("Halvo Marketta Help");
    // The help button is added without being made visible.
    addChildComponent(storeHelpButton);
    storeHelpButton->setButtonText({});
    storeHelpButton->setImagePair(loadResourceImage("help3_png"), loadResourceImage("help3_png"));
    storeHelpButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    storeHelpButton->setTooltip("One of the loaded cabinets is a La Marketta online cabinet that you can try in real time.\n"
                                "Short silences are randomly inserted into the audio processing.");

    // Later children lie in front of earlier ones, so the order of these calls is the page's
    // stacking from back to front.
    createPresetBlock(labelFont);
    for (auto& ch : channels)
        createRoom(*ch, labelFont);
    for (auto& ch : channels)
        createFlyCase(*ch);
    for (auto& ch : channels)
        createStage(*ch, labelFont);

    quickPreviewLabel = addLabel(*this, "QuickPreview", makeResourceFont("corvane_sans_1", 24.0f * scale), juce::Colours::white,
                                 juce::Justification::centredTop, false);
    quickPreviewLabel->setText("QuickPreview", juce::dontSendNotification);
    // A single glow is shared by the cabinet, microphone and wait labels of both channels.
    blackGlow = std::make_unique<juce::GlowEffect>();
    blackGlow->setGlowProperties(3.0f, juce::Colours::black);
    for (auto& ch : channels)
    {
        // The loop goes over the two label members by address, so both labels get the same font,
        // colour and glow.
        for (auto** name : { &ch->cabinetNameLabel, &ch->micNameLabel })
        {
            *name = addLabel(*this, {}, labelFont, juce::Colours::white, juce::Justification::centredTop, false);
            (*name)->setComponentEffect(blackGlow.get());
        }
        ch->cabinetNameLabel->setInterceptsMouseClicks(false, false);
    }

    for (auto& ch : channels)
        ch->rack.build(*this, *this);
    linkButton = addButton("Link", true, true);
    linkButton->setImagePair(loadResourceImage("master_sw_off_png"), loadResourceImage("master_sw_on_png"));
    // The link value is read with channel argument 1; any value above 0 shows the switch on. It is
    // set without notification so that building the page sends nothing.
    bool changed = false;
    linkButton->setValue(unit.getParameter(ZTParameter::arcadeLink, &changed, true, 1) > 0 ? 1.0 : 0.0, juce::dontSendNotification);

    for (auto& ch : channels)
    {
        // The transfer and cart buttons get the same bounds in layoutChannel.
        ch->transferButton = addTransferButton("Load Computer Cab Button " + ch->letter);
        ch->cartButton = addCartButton();
    }
    buildViewCartButton();

    for (auto& ch : channels)
    {
        ch->waitLabel = addLabel(*this, "Wait label", titleFont, juce::Colours::whitesmoke, juce::Justification::centred, false);
        ch->waitLabel->setComponentEffect(blackGlow.get());
        ch->waitLabel->setInterceptsMouseClicks(false, false);
    }
    buildSearchBlock(labelFont);

    // This has to run after the fly case parts, the close buttons, the rack and linkButton have
    // all been made, because the parts collect those pointers.
    for (auto& ch : channels)
    {
        ArcadeFlyCase::Parts parts;
        parts.content = ch->flyCasePanel;
        parts.mask = ch->flyCaseMask;
        parts.informationPanel = ch->infoPanel;
        parts.upButton = ch->flyCaseUpButton;
        parts.downButton = ch->flyCaseDownButton;
        parts.closeButton = ch->closeFlyCaseButton;
        parts.rack = ch->rack.controls(linkButton);
        ch->flyCase.build(parts, *this, labelFont, {}, ch->letter);
    }

    bindParameters();
    // The preset the unit plays reads as it plays, in Arcade mode with its "A", from the first
    // paint: the mode it plays in is known before this page is chosen. (The store's try-out
    // turns the mode off for a while; that is not the preset's.)
    if (unit.isParameterGiven(ZTParameter::arcadeMode, 0) && ! session.isMarkettaMode())
        markPlayedPresetMode(getParameterValue(ZTParameter::arcadeMode, 0));
    // The preset menu is rebuilt last, after the played preset's mode has been marked.
    rebuildPresetMenu();
}

void ZTArcadeComponent::createPresetBlock(const juce::Font& labelFont)
{
    buildPresetBlock(labelFont, "Preset Convert Button", "Save Preset Button");
    // The preset menu is registered under the same pseudo-parameter that presetMenuTable names.
    parameterControls[ZTParameter::setupPreset] = presetComboBox;

    for (auto& ch : channels)
    {
        ch->closeFlyCaseButton = addButton("Close Rack Button", false, false);
        ch->closeFlyCaseButton->setThreeImages(loadResourceImage("close_png"), loadResourceImage("close_survol_png"),
                                               loadResourceImage("close_down_png"));
        ch->closeFlyCaseButton->setTooltip("Close rack");
    }
}

void ZTArcadeComponent::createRoom(Channel& ch, const juce::Font& labelFont)
{
    ch.changeRoomButton = addButton("Change Room Button " + ch.letter, true, false);
    ch.changeRoomButton->setImagePair(loadResourceImage("change_room_png"), loadResourceImage("change_room_down_png"));
    ch.changeRoomButton->setMouseCursor(juce::MouseCursor::NormalCursor);
    // Passing true sends mouse events from the button's own children to the page as well.
    ch.changeRoomButton->addMouseListener(this, true);
    ch.roomLabel = addLabel(*this, "Room Label " + ch.letter, labelFont, juce::Colours::white, juce::Justification::centred, true);
    ch.roomLabel->setInterceptsMouseClicks(false, false);
    ch.roomComboBox = new CorvaneComboBox(ch.index == 0 ? "Room ComboBox A" : "Room Combo Box B", false, nullptr, false);
    addAndMakeVisible(ch.roomComboBox);
    ch.roomComboBox->setEditableText(false);
    ch.roomComboBox->setJustificationType(juce::Justification::centredLeft);
    ch.roomComboBox->setTextWhenNothingSelected({});
    ch.roomComboBox->setTextWhenNoChoicesAvailable({});
    ch.roomComboBox->addListener(this);
    // Channel A's room menu sits at slot 40; channel B's sits channelStride slots further on.
    parameterControls[(size_t) (40 + channelStride * ch.index)] = ch.roomComboBox;
    // Only the first eight rooms are offered, with ids 1 to 8.
    for (int i = 0; i < 8; ++i)
        ch.roomComboBox->addItem(reverbRoomNames[(size_t) i], i + 1);

    const int room = unit.getGivenParameter(ZTParameter::revRoom, nullptr, false, ch.index);
    // This is the same mapping used in createChildren: room 8 gives min(9, 8) = 8.
    if (room >= 0)
        showRoom(ch, juce::jmin(room + 1, 8));
}

// Any id outside 1 to 8 answers null; for example, id 0 gives index -1.
const char* ZTArcadeComponent::roomPicture(const Channel& ch, int id)
{
    if (! juce::isPositiveAndBelow(id - 1, 8))
        return nullptr;
    return ch.index == 0 ? leftRoomPictures[id - 1] : rightRoomPictures[id - 1];
}

// Callers pass ids 1 to 8, because the name lookup below uses id minus one without a check.
void ZTArcadeComponent::showRoom(Channel& ch, int id)
{
    ch.roomComboBox->setSelectedId(id, juce::dontSendNotification);
    ch.roomLabel->setText(reverbRoomNames[(size_t) id - 1], juce::dontSendNotification);
    ch.currentRoomPicture = roomPicture(ch, id);
}

void ZTArcadeComponent::createFlyCase(Channel& ch)
{
    ch.flyCasePanel = addPicture(*this, "Fly case empty Image Component " + ch.letter, "fly_case_nav_bg_png", false);
    ch.flyCasePanel->setOpaque(true);
    ch.flyCasePanel->addMouseListener(this, false);
    ch.infoPanel = addPicture(*this, "Fly case infos Image Component " + ch.letter, "description_cab_bg_png", false);
    ch.infoPanel->setOpaque(true);

    // The info labels, the description and the back button are children of the info panel, so
    // their bounds in layoutChannel are relative to the panel.
    auto& panel = *ch.infoPanel;
    ch.infoTitleLabel = addLabel(panel, "Info cab title label " + ch.letter, textFont, juce::Colours::white,
                                 juce::Justification::centred, true);
    ch.infoTitleLabel->setMinimumHorizontalScale(0.7f);
    ch.infoStudioLabel = addLabel(panel, "Info cab studio label " + ch.letter, textFont, juce::Colour(infoGrey),
                                  juce::Justification::centred, true);
    ch.infoDescription = new CorvaneTextLabel("Info description label " + ch.letter);
    panel.addAndMakeVisible(ch.infoDescription);
    ch.infoDescription->setFont(textFont);
    ch.infoDescription->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentWhite);
    ch.infoDescription->setColour(juce::TextEditor::textColourId, juce::Colour(infoGrey));
    ch.infoBackButton = new CorvaneDrawableButton("Info back button " + ch.letter);
    panel.addAndMakeVisible(ch.infoBackButton);
    ch.infoBackButton->setButtonText({});
    ch.infoBackButton->setClickingTogglesState(false);
    ch.infoBackButton->setImagePair(loadResourceImage("back_png"), loadResourceImage("back_png"));
    ch.infoBackButton->setTooltip("Go back to the cabinet list");
    ch.infoBackButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    ch.infoBackButton->addListener(this);

    // The mask is added after both panels, so it lies over them while letting clicks through.
    ch.flyCaseMask = addPicture(*this, "Fly case masque Image Component " + ch.letter, "fly_case_nav_masque_png", false);
    ch.flyCaseMask->setInterceptsMouseClicks(false, false);
    ch.flyCaseUpButton = addButton("Fly case up button " + ch.letter, false, false);
    ch.flyCaseUpButton->setThreeImages(loadResourceImage("up_png"), loadResourceImage("up_survol_png"), loadResourceImage("up_clic_png"));
    ch.flyCaseDownButton = addButton("Fly case down button " + ch.letter, false, false);
    ch.flyCaseDownButton->setThreeImages(loadResourceImage("down_png"), loadResourceImage("down_survol_png"),
                                         loadResourceImage("down_clic_png"));
}

void ZTArcadeComponent::createStage(Channel& ch, const juce::Font&)
{
    ch.cabinetPicture.build(*this, "cabMenuComponent " + ch.letter);
    ch.cabZone = new juce::Component("cab zone button " + ch.letter);
    addAndMakeVisible(ch.cabZone);
    ch.cabZone->addMouseListener(this, false);
    ch.cabComboBox = new SubMenuComboBox("Cab ComboBox " + ch.letter);
    addAndMakeVisible(ch.cabComboBox);
    makeMenuBox(*ch.cabComboBox, this);
    // Cabinet menus sit at slot 8 plus channelStride times the channel index, and microphone menus
    // at slot 10 plus the same offset.
    parameterControls[(size_t) (8 + channelStride * ch.index)] = ch.cabComboBox;

    // The menus' captions and windows lie under the menus.
    ch.micCabLabelImage = addPicture(*this, "mic cab label image component " + ch.letter, "cab_mic_label_png", true);
    // Passing false to toFront raises the menu above the caption picture without taking keyboard
    // focus.
    ch.cabComboBox->toFront(false);
    ch.micStandImage = addPicture(*this, "mic and stand menu Component " + ch.letter, "cond_png", true);
    ch.micStandImage->setImagePlacement(juce::RectanglePlacement::centred);
    ch.micStandImage->addMouseListener(this, false);
    ch.micZone = new juce::Component("mic zone button");
    addAndMakeVisible(ch.micZone);
    ch.micZone->addMouseListener(this, false);
    ch.micComboBox = new CorvaneComboBox("Mic ComboBox " + ch.letter, false, nullptr, false);
    addAndMakeVisible(ch.micComboBox);
    makeMenuBox(*ch.micComboBox, this);
    parameterControls[(size_t) (10 + channelStride * ch.index)] = ch.micComboBox;

    // The unit's cabinet source as the page starts; the timer follows it from here.
    ch.cabinetSource = ztCabinetSourceFromValue(getParameterValue(ZTParameter::simuMode, ch.index));

    addArrowButtons(ch.arrowButtons, "Arrow Menu " + ch.letter);
}

void ZTArcadeComponent::bindParameters()
{
    // Every control shows its own channel's value, once the unit has reported it; the knobs
    // listen only once they show it, so building the page sends nothing.
    for (auto& ch : channels)
    {
        auto& rack = ch->rack;
        for (int n : ZTArcadeRack::knobParameters)
        {
            auto* knob = rack.knobFor(n);
            // Each knob is registered under its parameter number shifted by its channel's stride.
            parameterControls[(size_t) (n + channelStride * ch->index)] = knob;
            const int value = unit.getGivenParameter(n, nullptr, false, ch->index);
            if (value >= 0)
                rack.showKnobValue(n, value);
        }
        for (int n : { ZTParameter::mute, ZTParameter::arcadeDestroy })
            parameterControls[(size_t) (n + channelStride * ch->index)] = rack.switchFor(n);
        // The switches show their state from getParameterValue even when the unit has not reported
        // it, unlike the knobs above.
        rack.showMute(getParameterValue(ZTParameter::mute, ch->index) > 0);
        rack.showDestroy(getParameterValue(ZTParameter::arcadeDestroy, ch->index) > 0);
        rack.listen(*this);
    }
}

// Reads channel c's value without a change flag.
int ZTArcadeComponent::getParameterValue(int number, int c) const
{
    return unit.getParameter(number, nullptr, false, c);
}

//==================================================================================================
void ZTArcadeComponent::layoutPage()
{
    // Nothing is placed until createChildren has made the fly case picture.
    if (flyCaseImage == nullptr)
        return;

    // Channel B's room begins where channel A's picture ends. A zero width, meaning no picture,
    // falls back to half the table's width.
    const int leftWidth = resourcePictureSize(channel(0).currentRoomPicture).x;
    channel(0).room.place(*this, 0, 0);
    channel(1).room.place(*this, leftWidth > 0 ? leftWidth : ztArcadeTable().width / 2, 0);
    updatePageSize();

    setScaledBoundsForPicture(flyCaseImage, 0, 0);
    layoutPresetBlock();
    // The coordinates are unscaled page coordinates; the last argument shrinks the button, for
    // example 0.7 for the cart button.
    setScaledBoundsForDrawableButton(storeHelpButton, 267, 56, 1.0f);
    setScaledBoundsForDrawableButton(viewCartButton, 436, 1176, 0.7f);
    setScaledBoundsForDrawableButton(linkButton, 1000, 328, 1.0f);
    layoutSearchColumn();

    for (auto& ch : channels)
        layoutChannel(*ch);
    // Cabinet pictures are placed only after every channel's children have their bounds.
    for (int c = 0; c < channelCount; ++c)
        layoutCabinetPicture(c, true);
    crossFadeRoomPicture();
}

void ZTArcadeComponent::layoutSearchColumn()
{
    layoutSearchBlock();
    // Each toggle is widened to fit its text after the search block has been placed.
    for (auto* toggle : { guitarToggle, bassToggle, unitToggle, computerToggle, onlineToggle })
        toggle->changeWidthToFitText();
}

void ZTArcadeComponent::layoutChannel(Channel& ch)
{
    const bool a = ch.index == 0;
    // x picks channel A's or channel B's coordinate. Most of B's values are A's moved right by
    // 1373, for example 384 to 1757 and 147 to 1534; the fly case and the menus use their own
    // values.
    auto x = [a](int ax, int bx) { return a ? ax : bx; };
    auto button = [this](juce::DrawableButton* b, int bx, int by, float factor = 1.0f) {
        setScaledBoundsForDrawableButton(b, bx, by, factor);
    };

    button(ch.changeRoomButton, x(384, 1757), 0);
    // The longest room names fit the sign's 96 at 19.
    setScaledBoundsWithFont(ch.roomLabel, x(423, 1796), 46, 96, 22, 19);
    button(ch.arrowButtons[0], x(320, 1693), -3);
    button(ch.arrowButtons[1], x(569, 1942), -3);
    setScaledBoundsForImageComponent(ch.micStandImage, x(147, 1534), 781);
    button(ch.arrowButtons[2], x(235, 1622), 716);
    button(ch.arrowButtons[3], x(613, 2000), 716);
    button(ch.arrowButtons[4], x(293, 1680), 832);
    button(ch.arrowButtons[5], x(451, 1838), 832);
    setScaledBoundsWithFont(ch.cabinetNameLabel, x(200, 1587), 729, 500, 35, 33);
    placeMicNameLabel(ch);
    setScaledBounds(ch.micZone, x(346, 1733), 778, 104, 150);
    setScaledBounds(ch.cabZone, x(274, 1661), 475, 351, 466);
    setScaledBoundsWithFont(ch.waitLabel, x(300, 1687), 475, 300, 466, 40);
    button(ch.transferButton, x(356, 1743), 1176, 0.7f);
    button(ch.cartButton, x(356, 1743), 1176, 0.7f);
    setScaledBounds(ch.cabComboBox, x(89, 2020), 1180, 118, 20);
    setScaledBounds(ch.micComboBox, x(89, 2020), 1216, 118, 20);
    setScaledBoundsForImageComponent(ch.micCabLabelImage, x(-1, 1930), 1177);

    ch.rack.layout(*this);

    // The fly case panel, its mask and the info panel share one place and stack as they were
    // added.
    for (auto* c : { ch.flyCasePanel, ch.flyCaseMask, ch.infoPanel })
        setScaledBoundsForImageComponent(c, x(744, 1100), 314);
    button(ch.flyCaseUpButton, x(894, 1254), 313);
    button(ch.flyCaseDownButton, x(894, 1254), 1173);
    button(ch.closeFlyCaseButton, x(945, 1145), 14);
    // A long cabinet name takes two lines of the title's place.
    setScaledBoundsWithFont(ch.infoTitleLabel, 60, 114, 234, 72, 30);
    setScaledBoundsWithFont(ch.infoStudioLabel, 60, 184, 234, 30, 20);
    setScaledBoundsForTextEditor(ch.infoDescription, 36, 280, 290, 480, 18);
    button(ch.infoBackButton, 20, 20);
    ch.flyCase.layoutRows(*this);
}

void ZTArcadeComponent::placeMicNameLabel(Channel& ch)
{
    // Under the microphone, but never over the cabinet's bottom edge, which stands lower than
    // the microphone's zone for most cabinets: the name goes just below the cabinet then, and
    // stays above the channel's menus.
    int top = 932;
    const auto cabinet = session.getCurrentCabinet(ch.index);
    // For example, a cabinet whose bottom edge is 1000 puts the name at 1002, a bottom edge of 900
    // keeps 932, and a bottom edge of 1200 is held at 1140.
    if (cabinet.isCabinet)
        if (const auto record = cabinetRecords::pictureRecord(session, cabinet, ch.index))
            top = juce::jlimit(top, 1140, ch.cabinetPicture.placementOf(*record).bounds.getBottom() + 2);
    setScaledBoundsWithFont(ch.micNameLabel, ch.index == 0 ? 140 : 1527, top, 500, 30, 26);
}

void ZTArcadeComponent::updatePageSize()
{
    const auto left = resourcePictureSize(channel(0).currentRoomPicture);
    const auto right = resourcePictureSize(channel(1).currentRoomPicture);
    const auto& table = ztArcadeTable();
    // Without a picture, the halves split the table's width with the remainder on the right: a
    // width of 2001 gives 1000 on the left and 1001 on the right.
    int w = left.x > 0 ? left.x : table.width / 2;
    // Linked, the two channels play as one: channel A's half alone.
    if (! unit.isArcadeLinked())
        w += right.x > 0 ? right.x : table.width - table.width / 2;
    // The height follows channel A's picture alone; the result is multiplied by scale and rounded.
    const int h = left.y > 0 ? left.y : table.height;
    setSize(juce::roundToInt((float) w * scale), juce::roundToInt((float) h * scale));
}

void ZTArcadeComponent::crossFadeRoomPicture()
{
    // Each channel's room moves to the picture chosen by showRoom or by createChildren.
    for (auto& ch : channels)
        ch->room.crossFade(ch->currentRoomPicture);
}
} // namespace zavori
