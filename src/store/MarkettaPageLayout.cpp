/*
 * Builds and places every child of the store page. The three build methods each create their group
 * of children with new, add them to the page either shown or hidden, load their pictures with
 * loadResourceImage, and take their starting state from the unit's parameter values through
 * valueOf. Most parameter controls are also bound in parameterControls, and the page is registered
 * as listener on most of them. A few children exist only when the device table asks for them, so
 * both showPresetName and resized check those for null. resized uses the other children without
 * checks, so the build methods must run before the first resized, which turns design coordinates
 * into scaled bounds from the current GUI scale and the table.
 */
#include "data/UnitFamily.h"
#include "store/MarkettaPage.h"

#include "data/DeviceTables.h"
#include "widgets/CommandKeyName.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/SearchField.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

// The store page's children: what the build makes of each and where the resize step puts it.
namespace zavori
{
namespace
{
// ARGB values given to juce::Colour: coverGrey tints the half-opaque covers made in buildStrip,
// and toggleGrey is the button colour of the four filter toggles.
constexpr juce::uint32 coverGrey = 0xff808080;
constexpr juce::uint32 toggleGrey = 0xffd3d3d3;

juce::Label* makeLabel(juce::Component& page, const juce::String& name, const juce::Font& font, juce::uint32 text,
                       juce::Justification justification, bool visible)
{
    // The label starts with empty text. When visible is false, addChildComponent adds it to the
    // page but leaves it hidden until something calls setVisible.
    auto* label = new juce::Label(name, {});
    if (visible)
        page.addAndMakeVisible(label);
    else
        page.addChildComponent(label);
    label->setFont(font);
    label->setColour(juce::Label::textColourId, juce::Colour(text));
    // An alpha byte of zero makes the background fully transparent, so the page's picture shows
    // through behind the text.
    label->setColour(juce::Label::backgroundColourId, juce::Colour(0x00ffffff));
    label->setJustificationType(justification);
    return label;
}

// A push button that does not keep a toggled state. Its image pair is set only when normal is
// non-null, which leaves the back, previous and next buttons without pictures. A null listener
// registers nothing.
CorvaneDrawableButton* makePush(juce::Component& page, juce::Button::Listener* listener, const juce::String& name,
                                const char* normal, const char* down, const juce::String& tooltip, bool visible)
{
    auto* button = new CorvaneDrawableButton(name);
    if (visible)
        page.addAndMakeVisible(button);
    else
        page.addChildComponent(button);
    button->setClickingTogglesState(false);
    if (normal != nullptr)
        button->setImagePair(loadResourceImage(normal), loadResourceImage(down));
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button->setTooltip(tooltip);
    if (listener != nullptr)
        button->addListener(listener);
    return button;
}
} // namespace

//==================================================================================================
// Build.

juce::Button* MarkettaPage::makeStateButton(const juce::String& name, int states, int linkState,
                                            const juce::Array<int>& clickSequence)
{
    // Makes a button with several states but does not add it to the page; the caller does that and
    // binds it. The pictures run off, link and on: with three states and linkState 2, state 0 is
    // off, 1 is on and 2 is link.
    auto* button = new CorvaneImagesButton();
    button->setName(name);
    button->setNumStates(states);
    // All six pictures are loaded once, before the loop, and shared by every state.
    const auto off = loadResourceImage("onofflnk_off_png"), offDown = loadResourceImage("onofflnk_off_pushed_png");
    const auto on = loadResourceImage("onofflnk_on_png"), onDown = loadResourceImage("onofflnk_on_pushed_png");
    const auto link = loadResourceImage("onofflnk_lnk_png"), linkDown = loadResourceImage("onofflnk_lnk_pushed_png");
    for (int state = 0; state < states; ++state)
    {
        // State 0 is tested first, so a linkState of 0 still shows the off pictures, and a
        // linkState at or beyond states never gets the link pictures.
        if (state == 0)
            button->setStateImages(state, off, off, offDown);
        else if (state == linkState)
            button->setStateImages(state, link, link, linkDown);
        else
            button->setStateImages(state, on, on, onDown);
    }
    // The order in which clicks step through values; for the power amp this is { 1, 0 }.
    button->setValueSequence(clickSequence);
    return button;
}

// Builds the unit strip: name picture, preset and save controls, online badge, meters, knobs,
// power amp and miking controls, mute and the store button. Children are stacked in creation
// order, so meters 2 and 3, made late, sit above the miking controls made before them.
void MarkettaPage::buildStrip()
{
    const DeviceType deviceType = unit.getDeviceType();
    if (table.deviceNameImage)
    {
        deviceNameImage = new juce::ImageComponent("device name image");
        addAndMakeVisible(deviceNameImage);
        // Only two-channel devices get a name picture; for the others the component exists but
        // stays empty. The resource name is the device's label picture followed by "xl_png".
        if (UnitFamily::isTwoChannel(deviceType))
            deviceNameImage->setImage(loadResourceImage((juce::String(UnitFamily::labelPictureOf(deviceType)) + "xl_png").toRawUTF8()));
    }
    // Preset combo and save button exist only when table.presetAndMute is set, which is why
    // showPresetName and resized test them for null.
    if (table.presetAndMute)
    {
        presetComboBox = new SubMenuComboBox("Preset Combo Box");
        addAndMakeVisible(presetComboBox);
        presetComboBox->setEditableText(false);
        presetComboBox->setJustificationType(juce::Justification::centredLeft);
        presetComboBox->setTextWhenNoChoicesAvailable("(no choices)");
        parameterControls.bind(table.presetNumber, presetComboBox);
        // The combo is bound before its text is filled in, and both it and the save button then
        // start disabled.
        showPresetName();
        presetComboBox->setEnabled(false);

        const auto saveUp = loadResourceImage("save_simu_up_png");
        saveButton = new CorvaneDrawableButton("Save Button");
        addAndMakeVisible(saveButton);
        saveButton->setButtonText({});
        saveButton->setToggleState(false, juce::dontSendNotification);
        // The second picture is the up picture with its alpha scaled by 0.8, and the down picture
        // is loaded separately.
        saveButton->setThreeImages(saveUp, imageWithAlphaScaled(saveUp, 0.8f), loadResourceImage("save_simu_down_png"));
        saveButton->setEnabled(false);
    }

    loggedOutPicture = loadResourceImage("online1_png");
    loggedInPicture = loadResourceImage("online2_png");
    onlineComponent = new juce::ImageComponent("Online Component");
    addAndMakeVisible(onlineComponent);
    // Both badges are stored on the page, and the first one shown follows whether the session's
    // account is logged in.
    onlineComponent->setImage(session.isAccountLoggedIn() ? loggedInPicture : loggedOutPicture);

    // Each meter gets ten LED pictures by index: LED 0 is red, LEDs 1 to 4 are orange and LEDs 5
    // to 9 are green.
    auto makeMeter = [this] {
        auto* meter = new CorvaneVUMeter(0, 10);
        addAndMakeVisible(meter);
        meter->setLedLayout(20, 0);
        for (int led = 0; led < 10; ++led)
            meter->setLedImage(led, loadResourceImage(led == 0 ? "led_red_on_png" : led <= 4 ? "led_orange_on_png" : "led_green_on_png"));
        return meter;
    };
    meters[0] = makeMeter();
    meters[1] = makeMeter();

    // One knob per table row, each started at the current value of its parameter and reporting to
    // this page.
    for (const auto& row : table.knobs.knobs)
        parameterControls.addKnob(*this, row, valueOf(row.parameter), this);
    // Only for two-channel tables whose device has a positive input boost maximum: with a maximum
    // of 12 the input slider takes the 13 whole values 0 to 12. If the input control is not a
    // CorvaneSlider, its range stays as it was.
    if (const int boostMaximum = UnitFamily::inputBoostMaximumOf(deviceType); table.twoChannel && boostMaximum > 0)
        if (auto* input = dynamic_cast<CorvaneSlider*>(parameterControls.get(ZTParameter::inputVol)))
            input->setRange(0.0, boostMaximum, 1.0);

    // A two-picture switch: its toggle state is on when the bound parameter's value is above 0,
    // and it is bound and listened to like the other controls.
    auto makeSwitch = [this](const juce::String& name, int number, const char* off, const char* on) {
        auto* button = new CorvaneDrawableButton(name);
        addAndMakeVisible(button);
        button->setButtonText({});
        button->setImagePair(loadResourceImage(off), loadResourceImage(on));
        button->setToggleState(valueOf(number) > 0, juce::dontSendNotification);
        parameterControls.bind(number, button);
        button->addListener(this);
        return button;
    };
    pentodeSwitch = makeSwitch("Power Amp Pentode Switch", table.pentodeSwitch, "switch_v_down3_png", "switch_v_up3_png");

    // Covers start hidden and, once shown, lay grey at 0.5 over the power amp area and the
    // presence knob area set in resized.
    powerAmpCover = new CorvaneHideComponent(juce::Colour(coverGrey), 0.5f);
    addChildComponent(powerAmpCover);
    presenceCover = new CorvaneHideComponent(juce::Colour(coverGrey), 0.5f);
    addChildComponent(presenceCover);

    // Tables with state buttons get a multi-state on/off/link button, and the others get a plain
    // two-picture switch. Either way the member is a juce::Button, and resized's placeButton tells
    // the two kinds apart.
    if (table.stateButtons)
    {
        powerAmpOnOff = makeStateButton("Power Amp OnOff", powerAmpStates, powerAmpLink, { 1, 0 });
        addAndMakeVisible(powerAmpOnOff);
        // The shown state is clamped into range; with three states, a stored value of 7 shows
        // state 2 and a negative value shows state 0.
        showValue(powerAmpOnOff, juce::jlimit(0, powerAmpStates - 1, valueOf(table.powerAmpOnOff)));
        parameterControls.bind(table.powerAmpOnOff, powerAmpOnOff);
        powerAmpOnOff->addListener(this);
    }
    else
    {
        powerAmpOnOff = makeSwitch("Power Amp OnOff", table.powerAmpOnOff, "on_off_png", "on_on_png");
    }

    powerAmpModels = new CorvaneComboBox("Power Amp Models", false, nullptr, false);
    addAndMakeVisible(powerAmpModels);
    powerAmpModels->setEditableText(false);
    powerAmpModels->setJustificationType(juce::Justification::centredLeft);
    powerAmpModels->setTextWhenNoChoicesAvailable("(no choices)");
    // Item IDs are index + 1, because a ComboBox ID of 0 means that nothing is selected.
    for (int i = 0; i < (int) zavori::powerAmpModels.size(); ++i)
        powerAmpModels->addItem(zavori::powerAmpModels[(size_t) i].name, i + 1);
    powerAmpModels->addListener(this);
    // dontSendNotification keeps this first selection from reaching the page's combo box listener
    // while the page is still being built.
    powerAmpModels->setSelectedId(ParameterControls::itemIdFor(valueOf(table.powerAmpModel), 8), juce::dontSendNotification);
    parameterControls.bind(table.powerAmpModel, powerAmpModels);

    powerAmpPicture = new juce::ImageComponent("pwAmpMenuComponent");
    addAndMakeVisible(powerAmpPicture);
    // Turns the selected ID back into a model index to choose the picture.
    powerAmpPicture->setImage(storePowerAmpPicture(powerAmpModels->getSelectedId() - 1));
    // The page gets mouse events from the picture itself; the false means none from the picture's
    // children.
    powerAmpPicture->addMouseListener(this, false);

    // The positioner is made with 0 for two-channel tables and 1 for the others.
    micPad = new MicPositioner(table.twoChannel ? 0 : 1);
    addAndMakeVisible(micPad);
    micPad->addListener(this);

    cabPicture = new juce::ImageComponent("cabMenuComponent");
    addAndMakeVisible(cabPicture);
    // Starts hidden with the text "No cab". Its outline takes the page's ComboBox outline colour,
    // so it is framed like the combos near it.
    cabPreviewLabel = new juce::Label("Cab Preview Label", "No cab");
    addChildComponent(cabPreviewLabel);
    cabPreviewLabel->setFont(regularFont);
    cabPreviewLabel->setColour(juce::Label::backgroundColourId, juce::Colours::white);
    cabPreviewLabel->setColour(juce::Label::outlineColourId, findColour(juce::ComboBox::outlineColourId));
    cabPreviewLabel->setColour(juce::Label::textColourId, juce::Colours::black);
    cabPreviewLabel->setJustificationType(juce::Justification::centredLeft);
    cabPreviewLabel->setMinimumHorizontalScale(0.9f);

    micPicture = new juce::ImageComponent("micMenuComponent");
    addAndMakeVisible(micPicture);
    micPicture->addMouseListener(this, false);
    // No items are added here; the list comes through the binding to table.microphone.
    micBox = new CorvaneComboBox("Mic Box", false, nullptr, false);
    addAndMakeVisible(micBox);
    micBox->setEditableText(false);
    micBox->setJustificationType(juce::Justification::centredLeft);
    micBox->setTextWhenNoChoicesAvailable("(no choices)");
    micBox->addListener(this);
    parameterControls.bind(table.microphone, micBox);

    // Four arrows alternate left and right: 0 and 1 flank the power amp model box and 2 and 3 the
    // cab area, as placed in resized. The index is stored in the "Arrow" property so that the
    // shared click handler can tell them apart.
    for (int i = 0; i < 4; ++i)
    {
        auto* arrow = new CorvaneDrawableButton("Arrow " + juce::String(i));
        addAndMakeVisible(arrow);
        arrow->setButtonText({});
        arrow->getProperties().set("Arrow", i);
        const auto picture = loadResourceImage(i % 2 == 0 ? "button_left_png" : "button_right_png");
        arrow->setImagePair(picture, picture);
        arrow->addListener(this);
        arrows[(size_t) i] = arrow;
    }

    frontBackSwitch = makeSwitch("FrontBack Switch", table.frontBack, "switch_v_down3_png", "switch_v_up3_png");

    if (table.stateButtons)
    {
        // The link state is the value of a linked cabinet source, and clicks go between the unit's
        // cabinet and off.
        mikingOnOff = makeStateButton("Miking OnOff", mikingStates, cabinetSourceValue(ZTCabinetSource::linked),
                                      { cabinetSourceValue(ZTCabinetSource::unitCabinet),
                                        cabinetSourceValue(ZTCabinetSource::off) });
        addAndMakeVisible(mikingOnOff);
        showValue(mikingOnOff, juce::jlimit(0, mikingStates - 1, valueOf(table.mikingOnOff)));
        parameterControls.bind(table.mikingOnOff, mikingOnOff);
        mikingOnOff->addListener(this);
    }
    else
    {
        mikingOnOff = makeSwitch("Miking OnOff", table.mikingOnOff, "on_off_png", "on_on_png");
    }
    // The miking and overload covers are always made together, so resized checks only mikingCover
    // before placing both.
    if (table.mikingCovers)
    {
        mikingCover = new CorvaneHideComponent(juce::Colour(coverGrey), 0.5f);
        addChildComponent(mikingCover);
        overloadCover = new CorvaneHideComponent(juce::Colour(coverGrey), 0.5f);
        addChildComponent(overloadCover);
    }

    meters[2] = makeMeter();
    meters[3] = makeMeter();

    // A negative mute number in the table means that the device has no mute, and the button is not
    // made. The "Mute" property marks it for the shared handler.
    if (table.mute >= 0)
    {
        muteButton = new CorvaneDrawableButton("Mute");
        addAndMakeVisible(muteButton);
        muteButton->getProperties().set("Mute", 1);
        muteButton->setOnOffImages(loadResourceImage("mute_off_png"), loadResourceImage("mute_on_png"),
                                   loadResourceImage("mute_off_pressed_png"), loadResourceImage("mute_on_pressed_png"));
        muteButton->setToggleState(valueOf(table.mute) > 0, juce::dontSendNotification);
        muteButton->addListener(this);
    }

    // Two-channel tables get no tooltip on the store button.
    markettaButton = makePush(*this, this, "Marketta Button", "marketta_on_png", "marketta_on_pushed_png",
                              table.twoChannel ? juce::String() : juce::String("Close 'La Marketta' store"), true);
}

// Builds the search and filter bar: search field, clear button, wait icon, labels, separator and
// the four filter toggles, all starting from the filter's stored settings.
void MarkettaPage::buildFilterBar()
{
    auto* field = new SearchField(FieldFrame::standard);
    // The field is kept under two pointers: searchField for the TextEditor calls and field for
    // setHint, which only SearchField has.
    searchField = field;
    addAndMakeVisible(searchField);
    searchField->setMultiLine(false);
    searchField->setReturnKeyStartsNewLine(false);
    searchField->setFont(pageRegularFont);
    // Passing false means no text-change message goes out, so listeners are not told about the
    // starting text.
    searchField->setText(filter.getSearchText(), false);
    // The hint names the platform's command key, such as "Search (Ctrl + F)".
    field->setHint("Search (" + commandKeyName() + " + F)", juce::Colour(0xff808080));
    searchField->addListener(this);

    searchLabel = makeLabel(*this, "Search Label", regularFont, 0xff000000, juce::Justification::centredLeft, true);
    filterSeparator = new juce::ImageComponent("filter separation image");
    addAndMakeVisible(filterSeparator);
    const auto separator = loadResourceImage("separator_simu_png");
    // The bottom 25 pixels of the separator picture are clipped off, and nothing is set if the
    // picture failed to load.
    if (separator.isValid())
        filterSeparator->setImage(separator.getClippedImage({ 0, 0, separator.getWidth(), separator.getHeight() - 25 }),
                                  juce::RectanglePlacement(12));
    typeLabel = makeLabel(*this, "filter type Label", regularFont, 0xff000000, juce::Justification::centredLeft, true);
    typeLabel->setText("Type", juce::dontSendNotification);
    locationLabel = makeLabel(*this, "filter location Label", regularFont, 0xff000000, juce::Justification::centredLeft, true);
    locationLabel->setText("Location", juce::dontSendNotification);

    clearButton = new CorvaneDrawableButton("clear Button");
    addAndMakeVisible(clearButton);
    clearButton->setToggleState(false, juce::dontSendNotification);
    // A loupe while the field is empty and a remove icon otherwise; resized sizes the button by
    // the same test.
    const auto clearPicture = loadResourceImage(searchField->isEmpty() ? "loupe_grey_png" : "remove_line4_2_png");
    clearButton->setImagePair(clearPicture, clearPicture);
    clearButton->addListener(this);

    filterWaitIcon = new CorvaneAnimImage("Wait Icon", false);
    addAndMakeVisible(filterWaitIcon);
    filterWaitIcon->setFilmStrip(loadResourceImage("loading_circlelist6_png"), 31);
    // Shown only while the filter's thread runs, but its animation timer starts at every build,
    // ticking every 100 ms.
    filterWaitIcon->setVisible(filter.isThreadRunning());
    filterWaitIcon->startTimer(100);

    const char* names[4] = { "Guitar", "Bass", "Corv/Comp", "Online" };
    for (int i = 0; i < 4; ++i)
    {
        auto* toggle = new juce::ToggleButton(names[i]);
        addAndMakeVisible(toggle);
        toggle->setName(names[i]);
        // Toggles 0 and 1 show type filters 0 and 1; toggles 2 and 3 show location filters 1 and
        // 2, as i - 1 gives.
        const bool on = i < 2 ? filter.getTypeFilter(i) : filter.getLocationFilter(i - 1);
        // The Online toggle shows on only when the stored filter is on and the account is online,
        // and it is disabled while offline. The stored filter value itself is not changed here.
        toggle->setToggleState(i == 3 ? on && session.isAccountOnline() : on, juce::dontSendNotification);
        if (i == 3)
            toggle->setEnabled(session.isAccountOnline());
        toggle->setColour(juce::TextButton::buttonColourId, juce::Colour(toggleGrey));
        toggle->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        toggle->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        toggle->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        toggle->addListener(this);
        filterToggles[(size_t) i] = toggle;
    }
}

// Builds the catalogue and cart side: download and cart buttons, preview texts, the three lists,
// the store badge, the page's wait display and the rating stars.
void MarkettaPage::buildCatalogueAndCart()
{
    downloadStrip = loadResourceImage("download_button_frames_png");
    // Hidden at the start, the button is given the address of the page's downloadProgress, so that
    // member must outlive it.
    downloadButton = new CorvaneAnimButton("Download", &downloadProgress, false);
    addChildComponent(downloadButton);
    downloadButton->setFilmStrip(downloadStrip, 31);
    downloadButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    downloadButton->setTooltip("Download and listen to this cabinet");
    downloadButton->addListener(this);

    // Add and Add Pack start hidden and Empty Cart starts shown; all three report to the page.
    addButton = makePush(*this, this, "Add", "add_to_cart_off_png", "add_to_cart_pushed_png", "Add this cabinet to cart", false);
    addPackButton = makePush(*this, this, "Add Pack", "add_to_cart_off_png", "add_to_cart_pushed_png",
                             "Add all these cabinets to cart", false);
    emptyCartButton = makePush(*this, this, "Empty Cart", "emptycart1_png", "emptycart2_png", "Empty the shopping cart list", true);
    discountHelpButton = new CorvaneDrawableButton("Discount Help Button");
    addAndMakeVisible(discountHelpButton);
    const auto help = loadResourceImage("help3_png");
    discountHelpButton->setImagePair(help, help);
    // No listener is added to the discount help button, and it takes no keyboard focus.
    discountHelpButton->setWantsKeyboardFocus(false);

    backToListButton = makePush(*this, this, "Back To List", nullptr, nullptr, "Go back to the cabinet list", false);
    previousCabButton = makePush(*this, this, "Previous Cab", nullptr, nullptr, "See previous cabinet description", false);
    nextCabButton = makePush(*this, this, "Next Cab", nullptr, nullptr, "See next cabinet description", false);

    previewTitle = makeLabel(*this, "Preview Title", boldFont, 0xffffffff, juce::Justification::centred, true);
    studioName = makeLabel(*this, "Studio Name", regularFont, 0xffffffff, juce::Justification::centred, true);
    previewDescription = makeLabel(*this, "Preview Description", boldFont, 0xff909090, juce::Justification::centredTop, true);
    previewDescription->setMinimumHorizontalScale(1.0f);
    cabDescription = new CorvaneTextLabel("Cab Description");
    addAndMakeVisible(cabDescription);
    cabDescription->setFont(boldFont);
    cabDescription->setColour(juce::TextEditor::textColourId, juce::Colour(0xff909090));
    cabDescription->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00ffffff));
    // The price label starts visible only for two-channel tables.
    cabPrice = makeLabel(*this, "Cab Price", boldFont, 0xffffffff, juce::Justification::centred, table.twoChannel);
    cabPrice->setMinimumHorizontalScale(0.5f); // a price of four figures still fits its plate
    cartDiscount = makeLabel(*this, "Cart Discount", boldFont, 0xffffffff, table.cartDiscountJustification, true);
    cartTotal = makeLabel(*this, "Cart Total", boldFont, 0xffffffff, juce::Justification::centredRight, true);

    // Each list's model comes from makeListModel by the list's name and is owned by the given
    // unique_ptr member. The list holds only a raw pointer, so that member must outlive the list.
    auto makeList = [this](const juce::String& name, std::unique_ptr<juce::ListBoxModel>& model) {
        auto* list = new juce::ListBox(name);
        // A click on a row leaves the keyboard focus with the page: a focused list would keep
        // Page Up and Page Down (the program's keys for the previous and next unit) for
        // scrolling, and the arrow keys for its selection.
        list->setWantsKeyboardFocus(false);
        list->setColour(juce::ListBox::backgroundColourId, juce::Colour(0x00ffffff));
        list->setColour(juce::ListBox::textColourId, juce::Colours::white);
        model.reset(makeListModel(name));
        list->setModel(model.get());
        addAndMakeVisible(list);
        // Only a vertical scroll bar, which hides itself when every row fits.
        list->getViewport()->setScrollBarsShown(true, false, false, false);
        auto& bar = list->getVerticalScrollBar();
        bar.setAutoHide(true);
        bar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff262626));
        bar.setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff808080));
        return list;
    };
    cartListBox = makeList("Cart List Box", cartModel);
    categoryListBox = makeList("Category List Box", categoryModel);
    cabListBox = makeList("Cab List Box", cabModel);

    // The page owns both glows, and components get raw pointers to them through
    // setComponentEffect.
    whiteGlow = std::make_unique<juce::GlowEffect>();
    whiteGlow->setGlowProperties(5.0f, juce::Colours::white);
    blackGlow = std::make_unique<juce::GlowEffect>();
    blackGlow->setGlowProperties(3.0f, juce::Colours::black);

    const auto offUp = loadResourceImage("marketta_off_up_png");
    const auto onUp = loadResourceImage("marketta_on_up_png");
    // Rescales to 65% with high-quality resampling, so 200 by 100 becomes 130 by 65. An invalid
    // picture is passed back as it is.
    auto at65 = [](const juce::Image& picture) {
        return picture.isValid() ? picture.rescaled(juce::roundToInt(picture.getWidth() * 0.65f),
                                                    juce::roundToInt(picture.getHeight() * 0.65f), juce::Graphics::highResamplingQuality)
                                 : picture;
    };
    // Both sizes are stored; the badge starts with the on picture.
    markettaOff = at65(offUp);
    markettaOn = at65(onUp);
    markettaCab = new juce::ImageComponent("Halvo Marketta Cab");
    addAndMakeVisible(markettaCab);
    markettaCab->setImage(markettaOn);
    markettaHelp = new CorvaneDrawableButton("Halvo Marketta Help");
    addAndMakeVisible(markettaHelp);
    // Reuses the help picture loaded for the discount help button.
    markettaHelp->setImagePair(help, help);
    markettaHelp->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    markettaHelp->setTooltip("You can browse the whole Quorle cabinet collection and try it in real time.");

    pageWaitIcon = new CorvaneAnimImage("Wait Icon", false);
    // Starts hidden; resized centres it on the page.
    addChildComponent(pageWaitIcon);
    pageWaitIcon->setFilmStrip(loadResourceImage("loading_circlelist6_png"), 31);
    pageWaitIcon->setComponentEffect(whiteGlow.get());
    waitLabel = makeLabel(*this, "Wait label", pageBoldFont, 0xfff5f5f5, juce::Justification::centred, false);
    waitLabel->setComponentEffect(blackGlow.get());

    storyPicture = loadResourceImage("story_png");
    starPlain = loadResourceImage("rate_it_png");
    starMarked = loadResourceImage("rate_it_v_png");
    // Five stars start hidden and disabled, each with the marked picture and a "Rate this cabinet
    // n/5" tooltip. The page takes their mouse events, and resized places them at starX[i], starY.
    for (int i = 0; i < 5; ++i)
    {
        auto* star = new juce::ImageComponent();
        addChildComponent(star);
        star->setImage(starMarked);
        star->setEnabled(false);
        star->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        star->setTooltip("Rate this cabinet " + juce::String(i + 1) + "/5");
        star->addMouseListener(this, false);
        stars[(size_t) i] = star;
    }
}

// Puts the unit's name for the current preset number in the combo. When that name is empty and the
// session's current preset file exists, the file name without extension is used instead; otherwise
// the text stays empty. A page without the combo does nothing.
void MarkettaPage::showPresetName()
{
    if (presetComboBox == nullptr)
        return;
    const int preset = unit.getParameterEntry(table.presetNumber, 0).value;
    juce::String text = unit.getUnitPresetName(preset);
    if (text.isEmpty() && session.getCurrentPresetFile().existsAsFile())
        text = session.getCurrentPresetFile().getFileNameWithoutExtension();
    presetComboBox->setText(text, juce::dontSendNotification);
}

//==================================================================================================
// Layout.

void MarkettaPage::resized()
{
    // Scale-dependent fonts are recomputed first: at scale 0.5, the page fonts are 9 and 20 high.
    // setSize re-enters resized when the scaled background size differs from the current size, and
    // that second pass finds the size already matching.
    scale = WidgetEnvironment::current().getGuiScale();
    pageRegularFont.setHeight(18.0f * scale);
    pageBoldFont.setHeight(40.0f * scale);
    waitLabel->setFont(pageBoldFont);
    if (backgroundPicture.isValid())
        setSize(scaled(backgroundPicture.getWidth()), scaled(backgroundPicture.getHeight()));
    pageWaitIcon->setCentreRelative(0.5f, 0.5f);

    // Only the children that the table may leave out are tested for null here.
    if (deviceNameImage != nullptr)
        setScaledBounds(deviceNameImage, 82, 12, 234, 61);
    if (presetComboBox != nullptr)
        setScaledBounds(presetComboBox, 104, 208, 136, 20);
    if (saveButton != nullptr)
        setScaledBoundsForDrawableButton(saveButton, 120, 261, 1.0f);
    setScaledBoundsForImageComponent(onlineComponent, 1688, 3);
    // Each meter's rectangle comes from table.meters at the same index.
    for (size_t i = 0; i < meters.size(); ++i)
    {
        const auto& m = table.meters[i];
        setScaledBoundsForVUMeter(meters[i], m.getX(), m.getY(), m.getWidth(), m.getHeight());
    }
    parameterControls.layoutKnobs(*this);

    // powerAmpOnOff and mikingOnOff may be either a state button or a drawable switch, depending
    // on table.stateButtons, so the dynamic_cast picks the matching placement.
    auto placeButton = [this](juce::Button* button, int x, int y) {
        if (auto* states = dynamic_cast<CorvaneImagesButton*>(button))
            setScaledBoundsForImagesButton(states, x, y);
        else
            setScaledBoundsForDrawableButton(dynamic_cast<juce::DrawableButton*>(button), x, y, 1.0f);
    };
    placeButton(pentodeSwitch, 333, 605);
    setScaledBounds(powerAmpModels, 291, 244, 110, 22);
    // The picture's box is always 72% of model 0's picture, whatever model is selected: 100 by 50
    // becomes 72 by 36.
    const auto firstModel = storePowerAmpPicture(0);
    setScaledBounds(powerAmpPicture, 295, 144, juce::roundToInt(firstModel.getWidth() * 0.72f),
                    juce::roundToInt(firstModel.getHeight() * 0.72f));
    setScaledBounds(powerAmpCover, 267, 84, 151, 612);
    setScaledBounds(presenceCover, 297, 378, 96, 96);
    placeButton(powerAmpOnOff, 322, 110);
    setScaledBoundsForMicPositioner(micPad, table.micPad.getX(), table.micPad.getY(), table.micPad.getWidth(),
                                    table.micPad.getHeight());
    setScaledBounds(cabPicture, 462, 340, 142, 124);
    setScaledBoundsWithFont(cabPreviewLabel, 450, 466, 160, 22, 22);
    setScaledBoundsRect(micPicture, table.micPicture);
    setScaledBounds(micBox, 450, 648, 160, 22);
    // Entries match the arrows by index: left and right of the model box, then left and right of
    // the cab area.
    const juce::Point<int> arrowAt[4] = { { 274, 184 }, { 400, 184 }, { 448, 574 }, { 602, 574 } };
    for (size_t i = 0; i < arrows.size(); ++i)
        setScaledBoundsForDrawableButton(arrows[i], arrowAt[i].x, arrowAt[i].y, 1.0f);
    placeButton(frontBackSwitch, table.frontBackSwitch.x, table.frontBackSwitch.y);
    placeButton(mikingOnOff, 512, 110);
    if (mikingCover != nullptr)
    {
        setScaledBounds(mikingCover, 1094, 584, 586, 110);
        setScaledBounds(overloadCover, 1488, 584, 100, 110);
    }
    if (muteButton != nullptr)
        setScaledBoundsForDrawableButton(muteButton, 1822, 362, 1.0f);
    setScaledBoundsForDrawableButton(markettaButton, 1700, 92, 1.0f);

    // The hint "Search (Ctrl + F)" fits the drawn field at 15, as on the editor page.
    setScaledBoundsForTextEditor(searchField, 450, 175, 160, 22, 15);
    setScaledBoundsWithFont(searchLabel, 480, 210, 168, 22, 18);
    setScaledBoundsForImageComponent(filterSeparator, 444, 234);
    setScaledBoundsWithFont(typeLabel, 468, 235, 168, 22, 18);
    setScaledBoundsWithFont(locationLabel, 546, 235, 168, 22, 18);
    // Both sizes share one centre: 589 + 19 / 2 and 591 + 15 / 2 both give 598.5 across, and 177 +
    // 9.5 and 179 + 7.5 give 186.5 down.
    if (searchField->isEmpty())
        setScaledBounds(clearButton, 589, 177, 19, 19);
    else
        setScaledBounds(clearButton, 591, 179, 15, 15);
    setScaledBounds(filterWaitIcon, 460, 210, 19, 19);
    // The toggles' type follows their height: at 18 "Guitar" ends before the groove of the filter
    // panel and "Corv/Comp" before the panel's right edge.
    const juce::Point<int> toggleAt[4] = { { 450, 267 }, { 450, 287 }, { 528, 267 }, { 528, 287 } };
    for (size_t i = 0; i < filterToggles.size(); ++i)
    {
        setScaledBounds(filterToggles[i], toggleAt[i].x, toggleAt[i].y, 168, 18);
        // Each toggle is first given a width of 168 and then narrowed to its text, keeping its
        // height.
        filterToggles[i]->changeWidthToFitText();
    }

    // The scale is passed to the button before its bounds are computed.
    downloadButton->setScale(scale);
    setScaledBoundsForAnimButton(downloadButton, 813, 404, 1.0f);
    setScaledBoundsForDrawableButton(addButton, 668, 473, 1.0f);
    setScaledBoundsForDrawableButton(addPackButton, 808, 348, 1.0f);
    setScaledBoundsForDrawableButton(emptyCartButton, 1752, 790, 1.0f);
    setScaledBoundsForDrawableButton(discountHelpButton, 1702, 746, 1.0f);
    setScaledBounds(backToListButton, 657, 96, 66, 40);
    setScaledBounds(previousCabButton, 660, 262, 41, 93);
    setScaledBounds(nextCabButton, 1031, 262, 41, 93);
    setScaledBoundsWithFont(previewTitle, 724, 100, 281, 53, 45);
    setScaledBoundsWithFont(studioName, 724, 143, 281, 53, 25);
    setScaledBoundsWithFont(previewDescription, 701, 150, 324, 188, 27);
    setScaledBoundsForTextEditor(cabDescription, 673, 560, 401, 304, 27);
    // Tall enough for its type at every size, centred where the price line stands (472 to 492).
    setScaledBoundsWithFont(cabPrice, 999, 466, 76, 32, 27);
    setScaledBoundsWithFont(cartDiscount, 1544, 777, 193, 51, 27);
    setScaledBoundsWithFont(cartTotal, 1540, 858, 193, 100, 27);

    // All three lists get a scroll bar 24 design units thick, scaled.
    const int thickness = scaled(30 - 6);
    auto placeList = [this, thickness](juce::ListBox* list, const StoreListBounds& where, int designStep) {
        setScaledBoundsRect(list, where.bounds);
        // Rows split the scaled height evenly: a list 300 high at scale 0.5 showing 6 rows gets
        // rows 25 high.
        const int rowHeight = juce::roundToInt((float) where.bounds.getHeight() * scale / (float) where.rowsShown);
        list->setRowHeight(juce::jmax(1, rowHeight));
        // A positive design step is scaled and truncated, while zero or less makes one scroll step
        // equal to a row. jmax keeps every size at 1 or more.
        const int step = designStep > 0 ? (int) ((float) designStep * scale) : rowHeight;
        list->getViewport()->setSingleStepSizes(0, juce::jmax(1, step));
        list->getViewport()->setScrollBarThickness(juce::jmax(1, thickness));
        // Refreshes the rows after the height and steps change.
        list->updateContent();
    };
    placeList(cartListBox, cartListBoxBounds, table.listScrollSteps[0]);
    placeList(categoryListBox, categoryListBoxBounds, table.listScrollSteps[1]);
    placeList(cabListBox, cabListBoxBounds, table.listScrollSteps[2]);

    // These last positions come from the device table rather than fixed numbers.
    setScaledBoundsForImageComponent(markettaCab, table.markettaCab.x, table.markettaCab.y);
    setScaledBoundsForDrawableButton(markettaHelp, table.markettaHelp.x, table.markettaHelp.y, 1.0f);
    setScaledBoundsRect(waitLabel, table.waitLabel);
    for (size_t i = 0; i < stars.size(); ++i)
        setScaledBoundsForImageComponent(stars[i], starX[i], starY);
}

} // namespace zavori
