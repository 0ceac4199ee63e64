/*
 * Shared engine of the arcade pages. It builds the children both pages show through the add
 * helpers, lays them out at the window scale, and routes their clicks and text changes.
 * registerWithThreads and unregisterFromThreads are a pair around the page's life: they hook the
 * page to the filter, the store thread, its keys and its animator, and switch the filter to
 * cabinets only and back. Worker threads only raise atomic flags and wake the poll. The family's
 * timer, through pace, runs followUnit, which calls followPresetList and takeStoreResults to
 * consume those flags on the message thread.
 */
#include "editors/ArcadePage.h"

#include "widgets/PollPace.h"

#include "editors/ArcadeBrowserButtons.h"
#include "editors/CabinetRecords.h"
#include "editors/CabinetSearch.h"
#include "widgets/SearchField.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// Grey of the filter toggles and of the menu boxes' buttons.
constexpr juce::uint32 toggleGrey = 0xFFD3D3D3;
// Grey of the search hint and of the greyed "Online" toggle.
constexpr juce::uint32 hintGrey = 0xFF808080;

// Adds a child shown or hidden and returns it so creation can chain. The parent holds it as a
// child but does not delete it.
template <typename Child>
Child* addChild(juce::Component& parent, Child* child, bool visible)
{
    if (visible)
        parent.addAndMakeVisible(child);
    else
        parent.addChildComponent(child);
    return child;
}
} // namespace

// Fonts start at their build sizes; resized sets their heights from the window scale before each
// layout.
ArcadePage::ArcadePage(EditorServices& s, const ArcadePageTable& t, const SimulationPageTable& presetTable)
    : table(t),
      services(s),
      unit(s.unit),
      session(s.session),
      filter(s.session.getFilter()),
      titleFont(makeResourceFont("corvane_sans_1", 23.0f)),
      textFont(makeResourceFont("corvane_sans_0", 18.0f)),
      smallFont(makeResourceFont("corvane_sans_0", 15.0f)),
      labelFont(makeResourceFont("corvane_sans_2", 18.0f)),
      presetMenu(presetTable, s.unit, s.session)
{
    // The page's menus are drawn darker than the other pages': a look of its own, which the other
    // windows do not share.
    setLookAndFeel(&ownLookAndFeel);
    // The scale is taken here as well as in resized, so the look has it before the first layout.
    scale = WidgetEnvironment::current().getGuiScale();
    ownLookAndFeel.scale = scale;
}

ArcadePage::~ArcadePage() = default;

void ArcadePage::resized()
{
    // Re-read at each resize because the window scale can change. At scale 1.5, text and label
    // fonts become 27, small 22.5, and title 60.
    scale = WidgetEnvironment::current().getGuiScale();
    ownLookAndFeel.scale = scale;
    textFont.setHeight(18.0f * scale);
    titleFont.setHeight(40.0f * scale);
    smallFont.setHeight(15.0f * scale);
    labelFont.setHeight(18.0f * scale);
    layoutPage();
}

//==================================================================================================
void ArcadePage::registerWithThreads()
{
    // The store thread may not exist; the page then hears only the filter.
    if (auto* store = session.getStoreInformationThread())
        store->addListener(this);
    filter.addListener(this);
    // The page starts with no filter result pending.
    filterResultsPending = false;
    // The page takes keyboard focus and hears its own keys as a KeyListener.
    setWantsKeyboardFocus(true);
    addKeyListener(this);
    // The animator's changes reach changeListenerCallback, which updates the hints.
    animator.addChangeListener(this);
    storeInfoPending = false;

    // A store run that already ended sends no further callback, so its result is shown at once.
    if (auto* store = session.getStoreInformationThread(); store != nullptr && store->isLastRunComplete())
        showSignInResult();

    // The arcade pages browse cabinets only: user impulses leave the filter's results, while the
    // "User" toggle the other pages show and the settings keep stays as the player left it. A
    // pass under way is not waited for here: startFiltering stops it and starts the new one.
    if (filter.passState.load() == FilterThread::passIdle || ! filter.isCabinetsOnly())
    {
        // Filtering restarts only when the filter is idle or not yet cabinets-only. A pass already
        // running with cabinets only is left to finish.
        filter.setCabinetsOnly(true);
        filter.startFiltering(FilterThread::rebuildPass);
    }
}

void ArcadePage::unregisterFromThreads()
{
    // Undoes registerWithThreads so no callback reaches the page after this.
    if (auto* store = session.getStoreInformationThread())
        store->removeListener(this);
    filter.removeListener(this);
    removeKeyListener(this);
    animator.removeChangeListener(this);
    // false: the running animations stop where they are rather than jumping to their end.
    animator.cancelAllAnimations(false);
    // Messages the page showed are dismissed with it.
    services.messages.dismissAll();

    // The next page of the same unit lists the user impulses again as its "User" toggle says. A
    // filter that forgot the unit (another is chosen) filters again once that unit's lists are
    // in, and a pass under way filters once more before it ends.
    filter.setCabinetsOnly(false);
    // Only a pass under way is restarted, and not while the unit is quitting. An idle filter keeps
    // its results until it next filters.
    if (filter.passState.load() != FilterThread::passIdle && ! unit.isQuitting())
        filter.startFiltering(FilterThread::filterPass);
}

void ArcadePage::filterFinished(FilterThread*)
{
    // Runs on the filter's thread, so it only raises the flag and wakes the poll; the timer reads
    // the results.
    filterResultsPending = true;
    PollPace::wakeAll();
}

void ArcadePage::internetInfosFinished()
{
    // Runs on the store's thread, so it only raises the flag and wakes the poll.
    storeInfoPending = true;
    PollPace::wakeAll();
}

void ArcadePage::timerCallback()
{
    // pace is set by the family before the timer starts, and stopPolling clears it after stopping
    // the timer.
    pace->runTick(*this, [this] { followUnit(); });
}

void ArcadePage::stopPolling()
{
    // The timer is stopped before pace is released, so no tick can run without it.
    stopTimer();
    pace.reset();
}

void ArcadePage::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Each hint learns from the animator whether its fade has ended.
    for (auto& hint : cabinetHints)
        hint.animationChanged();
    for (auto& hint : micHints)
        hint.animationChanged();
}

void ArcadePage::followPresetList()
{
    // The three checks are independent, and any of them may rebuild the menu.
    // takePresetListChanged is called first, so it runs on every tick even when no unit preset is
    // selected.
    if (unit.takePresetListChanged() && unit.isUnitPresetSelected())
        rebuildPresetMenu();
    if (presetMenu.needsRefresh())
        rebuildPresetMenu();
    if (session.takePresetSaved())
        rebuildPresetMenu();
}

void ArcadePage::takeStoreResults()
{
    // exchange reads and clears in one step, so a flag raised by the store thread between a test
    // and a reset is not lost.
    if (storeInfoPending.exchange(false))
        showSignInResult();

    // Also while the store's cabinets are on their way to the filter.
    auto* store = session.getStoreInformationThread();
    // The wait icon shows while the filter runs, or while the store thread runs and its online
    // cabinets have not yet reached the filter.
    waitIcon->setVisible(filter.isThreadRunning()
                         || (store != nullptr && store->isThreadRunning() && ! filter.onlineCabinetsReceived.load()));
}

void ArcadePage::rebuildPresetMenu()
{
    presetMenu.refresh(*presetComboBox);
}

void ArcadePage::updateStoreButtonPictures()
{
    // The prefix picks the logged-in or logged-out picture set; each set has up, hover ("survol")
    // and down pictures.
    const juce::String state = session.isAccountLoggedIn() ? "marketta_on_" : "marketta_off_";
    storeButton->setThreeImages(loadResourceImage((state + "up_png").toRawUTF8()),
                                loadResourceImage((state + "survol_png").toRawUTF8()),
                                loadResourceImage((state + "down_png").toRawUTF8()));
}

juce::Array<CabinetDescription> ArcadePage::combinedCabinetList() const
{
    // Favourites come after the results, so the favourite at i has index results.size() + i in
    // this list.
    auto list = filter.getResults();
    list.addArray(filter.getFavouriteResults());
    return list;
}

CabinetMenuInput ArcadePage::cabinetMenuInput(const CabinetDescription& current) const
{
    CabinetMenuInput input;
    input.current = current;
    input.results = filter.getResults();
    input.favouriteResults = filter.getFavouriteResults();
    input.categories = filter.getResultsSpeakerConfigs();
    // Cabinets only: the page offers no user impulses.
    input.typeFilters = { guitarToggle->getToggleState(), bassToggle->getToggleState(), false };
    input.locationFilters = { unitToggle->getToggleState(), computerToggle->getToggleState() };
    // The menu's pictures are drawn for the page's dark background.
    input.resultPicturesNegative = true;
    return input;
}

std::optional<CabinetDescription> ArcadePage::firstUnitCabinet(const juce::Array<CabinetDescription>& entries,
                                                               const std::function<bool(const CabinetDescription&)>& matches)
{
    // Returns the first unit cabinet that matches, in list order, or nothing when none matches or
    // the list is empty.
    for (const auto& e : entries)
        if (e.location == locationUnit && e.isCabinet && matches(e))
            return e;
    return std::nullopt;
}

std::optional<CabinetDescription> ArcadePage::listedEntryOf(const juce::Array<CabinetDescription>& entries,
                                                            const CabinetDescription& record)
{
    // Matches by name, skipping a unit entry when the record is a computer cabinet. For a computer
    // record "X" with entries [unit "X", computer "X"], the computer entry is returned; with only
    // the unit "X", nothing is.
    for (const auto& e : entries)
        if (e.name == record.name && ! (record.location == locationComputer && e.location == locationUnit))
            return e;
    return std::nullopt;
}

bool ArcadePage::storeMicrophoneTable(const CabinetDescription& cabinet, int channel)
{
    // A non-cabinet or a nameless entry leaves the session's table untouched.
    if (! cabinet.isCabinet || cabinet.name.isEmpty())
        return false;
    std::optional<MicrophoneTable> microphones;
    if (cabinet.location == locationUnit)
    {
        // A unit cabinet without an index cannot be looked up.
        if (cabinet.index == -1)
            return false;
        microphones = cabinetRecords::unitCabinetMicrophones(unit, cabinet.index);
    }
    else if (cabinet.location == locationComputer)
    {
        CabinetListEntry record;
        // A computer cabinet needs a list index whose record the session can find.
        if (cabinet.listIndex == -1 || ! session.getCabinetRecord(cabinet.listIndex, record))
            return false;
        microphones = cabinetRecords::fileCabinetMicrophones(record);
    }
    // A cabinet of any other location, or a lookup that yields nothing, still returns true without
    // touching the session's table.
    if (microphones)
        session.setMicrophoneTable(channel, *microphones);
    return true;
}

//==================================================================================================
juce::Label* ArcadePage::addLabel(juce::Component& parent, const juce::String& name, const juce::Font& font,
                                  juce::Colour colour, juce::Justification justification, bool visible)
{
    // Created with new. The page's tree holds it, and the header leaves its deletion to the
    // family's destructor.
    auto* label = new juce::Label(name, {});
    label->setFont(font);
    label->setColour(juce::Label::textColourId, colour);
    label->setJustificationType(justification);
    return addChild(parent, label, visible);
}

CorvaneDrawableButton* ArcadePage::addButton(const juce::String& name, bool visible, bool togglesOnClick)
{
    // Each button is a child of the page, and the page listens to each one, so clicks arrive in
    // buttonClicked.
    auto* button = new CorvaneDrawableButton(name);
    button->setButtonText({});
    button->setClickingTogglesState(togglesOnClick);
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button->addListener(this);
    return addChild(*this, button, visible);
}

juce::ImageComponent* ArcadePage::addPicture(juce::Component& parent, const juce::String& name, const char* resource,
                                             bool visible)
{
    auto* picture = new juce::ImageComponent(name);
    // A null resource leaves the picture empty, to be set later.
    if (resource != nullptr)
        picture->setImage(loadResourceImage(resource));
    return addChild(parent, picture, visible);
}

DrawnPictureComponent* ArcadePage::addDrawnPicture(juce::Component& parent, const juce::String& name, const char* resource,
                                                   bool visible)
{
    auto* picture = new DrawnPictureComponent(name);
    picture->setPicture(resource);
    return addChild(parent, picture, visible);
}

void ArcadePage::makeMenuBox(juce::ComboBox& box, juce::ComboBox::Listener* listener)
{
    // The background is transparent so the page's pictures show through; text, outline and arrow
    // are white.
    box.setEditableText(false);
    box.setJustificationType(juce::Justification::centredLeft);
    box.setTextWhenNothingSelected({});
    box.setTextWhenNoChoicesAvailable("(no choices)");
    box.setColour(juce::ComboBox::backgroundColourId, juce::Colours::transparentWhite);
    box.setColour(juce::ComboBox::buttonColourId, juce::Colour(toggleGrey));
    box.setColour(juce::ComboBox::textColourId, juce::Colours::white);
    box.setColour(juce::ComboBox::outlineColourId, juce::Colours::white);
    box.setColour(juce::ComboBox::arrowColourId, juce::Colours::white);
    box.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    box.addListener(listener);
}

void ArcadePage::buildStoreButton()
{
    // The store button does not toggle; its pictures follow the account state.
    storeButton = addButton("Marketta Button", true, false);
    storeButton->setTooltip("Open 'La Marketta' store");
    updateStoreButtonPictures();
}

void ArcadePage::buildPresetBlock(const juce::Font& font, const juce::String& convertName, const juce::String& saveName)
{
    presetBlockImage = addPicture(*this, "Preset block image", "block_preset_png", true);
    presetBlockLabel = addLabel(*this, "Preset block label", font, juce::Colours::white, juce::Justification::topLeft, true);
    presetBlockLabel->setText("PRESET", juce::dontSendNotification);
    // Added directly rather than through addChild, since it is always visible; it gets the page's
    // menu-box style and listener.
    presetComboBox = new SubMenuComboBox("Preset Combo Box");
    addAndMakeVisible(presetComboBox);
    makeMenuBox(*presetComboBox, this);

    // Each push button takes its hover picture from its up picture at 0.8 and keeps a separate
    // down picture.
    auto pushButton = [this](const juce::String& name, const char* up, const char* down, const char* tooltip) {
        auto* button = addButton(name, true, false);
        const auto normal = loadResourceImage(up);
        button->setThreeImages(normal, imageWithAlphaScaled(normal, 0.8f), loadResourceImage(down));
        button->setTooltip(tooltip);
        return button;
    };
    convertButton = pushButton(convertName, "simulation_haut_off_png", "simulation_bas_off_png", "Convert to simulation preset");
    saveButton = pushButton(saveName, "save_haut_off_png", "save_bas_off_png", "Save current preset");
}

void ArcadePage::buildViewCartButton()
{
    // Built hidden, then shown only while the session's cart holds at least one item.
    viewCartButton = addButton("View cart Button", false, false);
    viewCartButton->setThreeImages(loadResourceImage("cart_view_up_png"), loadResourceImage("cart_view_survol_png"),
                                   loadResourceImage("cart_view_down_png"));
    viewCartButton->setTooltip("View cart");
    viewCartButton->setVisible(session.getCartSize() > 0);
}

CorvaneDrawableButton* ArcadePage::addTransferButton(const juce::String& name)
{
    // Hidden until showWhereCabinetIsKept shows it for a computer cabinet.
    auto* button = addButton(name, false, false);
    button->setThreeImages(loadResourceImage("load_up_png"), loadResourceImage("load_up_survol_png"),
                           loadResourceImage("load_down_png"));
    button->setTooltip("Transfer to your Corvane device");
    return button;
}

CorvaneDrawableButton* ArcadePage::addCartButton()
{
    // Toggles on click. Off shows the add pictures; on shows the remove (cart_min) pictures of a
    // cabinet already in the cart.
    auto* cart = addButton("Add Remove cart Button", false, true);
    cart->setToggleState(false, juce::dontSendNotification);
    cart->setTooltip("Add to cart");
    cart->setToggleImages(loadResourceImage("cart_add_up_png"), loadResourceImage("cart_add_survol_png"),
                          loadResourceImage("cart_add_down_png"), loadResourceImage("cart_min_up_png"),
                          loadResourceImage("cart_min_survol_png"), loadResourceImage("cart_min_down_png"));
    return cart;
}

void ArcadePage::addArrowButtons(std::array<CorvaneDrawableButton*, 6>& arrows, const juce::String& name)
{
    // Six arrows in three pairs: even indices point left and odd ones right, so 0/1, 2/3 and 4/5
    // are each a previous/next pair. Only the off-state pictures are set.
    for (size_t i = 0; i < arrows.size(); ++i)
    {
        auto* arrow = addButton(name, true, false);
        const bool left = i % 2 == 0;
        arrow->setToggleImages(loadResourceImage(left ? "nav_left_png" : "nav_right_png"),
                               loadResourceImage(left ? "nav_survol_left_png" : "nav_survol_right_png"),
                               loadResourceImage(left ? "nav_clic_left_png" : "nav_clic_right_png"), {}, {}, {});
        arrows[i] = arrow;
    }
}

void ArcadePage::buildSearchBlock(const juce::Font& font)
{
    // When the search opens with the cabinet list, every part of the block is built hidden.
    const bool shown = ! table.searchOpensWithCabinetList;
    searchImage = addPicture(*this, "Search Image", table.searchPicture, shown);
    // Kept both as a SearchField, for setHint, and through the TextEditor member.
    auto* field = new SearchField(FieldFrame::none);
    searchField = field;
    addChildComponent(searchField);
    searchField->setVisible(shown);
    cabinetSearch::setUpField(*searchField);
    // The field starts with the filter's current search text.
    searchField->setText(filter.getSearchText(), true);
    searchField->addListener(this);
    searchField->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentWhite);
    searchField->setColour(juce::TextEditor::textColourId, juce::Colours::white);
    searchField->setColour(juce::CaretComponent::caretColourId, juce::Colours::white);
    searchField->setColour(juce::TextEditor::highlightColourId, juce::Colours::white.withAlpha(0.35f));
    searchField->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    // The field is drawn into the search block: no frame of its own.
    searchField->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentWhite);
    searchField->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentWhite);
    searchField->setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentWhite);
    searchField->setFont(textFont);
    field->setHint("Search (Ctrl + F)", juce::Colour(hintGrey));
    searchLabel = addLabel(*this, "Search Label", font, juce::Colours::white, juce::Justification::centredLeft, shown);
    waitIcon = new CorvaneAnimImage("Wait Icon", false);
    addChildComponent(waitIcon);
    waitIcon->setFilmStrip(loadResourceImage("loading_circlelist6_png"), 31);
    waitIcon->startTimer(100);
    // Visible at build only when the block shows and the filter is running; takeStoreResults keeps
    // it current afterwards.
    waitIcon->setVisible(shown && filter.isThreadRunning());
    filterTypeLabel = addLabel(*this, "filter type Label", font, juce::Colours::white, juce::Justification::centredLeft, shown);
    filterTypeLabel->setText("Type", juce::dontSendNotification);
    filterLocationLabel = addLabel(*this, "filter location Label", font, juce::Colours::white,
                                   juce::Justification::centredLeft, shown);
    filterLocationLabel->setText("Location", juce::dontSendNotification);
    filterSeparator = addPicture(*this, "filter separation image", "separator_arcade_png", shown);
    // The table decides whether the clear button toggles; it keeps the normal cursor, unlike the
    // other buttons.
    clearSearchButton = addButton("clear Button", shown, table.clearSearchToggles);
    clearSearchButton->setMouseCursor(juce::MouseCursor::NormalCursor);
    clearSearchButton->setToggleState(false, juce::dontSendNotification);
    // A cross when the field already holds text, otherwise the magnifier.
    setClearSearchPicture(searchField->getText().isNotEmpty());

    auto addFilterToggle = [this, shown](const juce::String& name, bool state) {
        auto* toggle = new juce::ToggleButton(name);
        toggle->setColour(juce::TextButton::buttonColourId, juce::Colour(toggleGrey));
        toggle->setColour(juce::ToggleButton::textColourId, juce::Colours::white);
        toggle->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::white);
        toggle->setToggleState(state, juce::dontSendNotification);
        toggle->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        toggle->addListener(this);
        addChildComponent(toggle);
        toggle->setVisible(shown);
        return toggle;
    };
    // Each toggle starts from the filter's own state for its type or location.
    guitarToggle = addFilterToggle("Guitar", filter.getTypeFilter(cabinetTypeGuitar));
    bassToggle = addFilterToggle("Bass", filter.getTypeFilter(cabinetTypeBass));
    unitToggle = addFilterToggle("Corvane", filter.getLocationFilter(locationUnit));
    computerToggle = addFilterToggle("Computer", filter.getLocationFilter(locationComputer));
    computerToggle->setClickingTogglesState(true);
    // Starts off; followAccountInOnlineFilter sets it from the account right after.
    onlineToggle = addFilterToggle("Online", false);
    followAccountInOnlineFilter();
}

void ArcadePage::showAccountState()
{
    updateStoreButtonPictures();
    followAccountInOnlineFilter();
}

void ArcadePage::followAccountInOnlineFilter()
{
    // Acts only once the toggle exists and the account's state has changed since it was last
    // shown. This keeps a click's connection check from resetting the click.
    if (onlineToggle == nullptr || ! onlineFilterAccount.takeChange(session))
        return;
    // Without the store server the online filter is off, does not toggle and is greyed.
    const bool online = session.isAccountOnline();
    // On only when the account is online and the filter's online location is on.
    onlineToggle->setToggleState(online && filter.getLocationFilter(locationOnline), juce::dontSendNotification);
    onlineToggle->setClickingTogglesState(online);
    onlineToggle->setColour(juce::ToggleButton::textColourId, online ? juce::Colours::white : juce::Colour(hintGrey));
}

bool ArcadePage::showWhereCabinetIsKept(const CabinetDescription& cabinet, juce::Button& transfer, juce::Button& cart)
{
    // The result count is updated even when the entry is not a cabinet.
    searchLabel->setText(juce::String(filter.getResults().size()) + " available items", juce::dontSendNotification);
    if (! cabinet.isCabinet)
        return false;
    quickPreviewLabel->setText(cabinet.name, juce::dontSendNotification);
    // For 0 and 1, the preview label and transfer button show only for a computer cabinet. For 2,
    // the cart button shows, pressed while the session's cart holds the cabinet. Any other value
    // returns false.
    switch (cabinet.location)
    {
        case 0:
        case 1:
            quickPreviewLabel->setVisible(cabinet.location == locationComputer);
            transfer.setVisible(cabinet.location == locationComputer);
            cart.setVisible(false);
            return true;
        case 2:
        {
            quickPreviewLabel->setVisible(true);
            transfer.setVisible(false);
            cart.setVisible(true);
            const bool inCart = session.isInCart(cabinet.storeId);
            // The tooltip names the action a click would take.
            cart.setTooltip(inCart ? "Remove from cart" : "Add to cart");
            cart.setToggleState(inCart, juce::dontSendNotification);
            return true;
        }
        default:
            return false;
    }
}

//==================================================================================================
void ArcadePage::layoutPresetBlock()
{
    // Coordinates are at scale 1; the setScaled helpers place the children at the page's scale.
    setScaledBoundsForImageComponent(presetBlockImage, 0, 111);
    // "PRESET" fits the block's caption place at 21.
    setScaledBoundsWithFont(presetBlockLabel, 8, 150, 84, 30, 21);
    setScaledBounds(presetComboBox, 103, 150, table.presetMenuWidth, 20);
    setScaledBoundsForDrawableButton(convertButton, 98, 193, 1.0f);
    setScaledBoundsForDrawableButton(saveButton, 98, 249, 1.0f);
    setScaledBoundsForDrawableButton(storeButton, 10, 38, 1.0f);
}

void ArcadePage::layoutSearchBlock()
{
    // The block's parts stand where the search field does; the block's picture frames them.
    const auto field = table.searchField;
    // Every part is offset from the field's corner. With the field at (20, 300), the count label
    // sits at (50, 332) and the Guitar toggle at (19, 388).
    const int x = field.getX(), y = field.getY();
    setScaledBoundsForImageComponent(searchImage, table.searchPictureAt.x, table.searchPictureAt.y);
    // The hint "Search (Ctrl + F)" fits the drawn field at 15.
    setScaledBoundsForTextEditor(searchField, x, y, field.getWidth(), field.getHeight(), 15);
    // The clear button's size and place depend on whether the field holds text.
    placeClearSearchButton(searchField->getText().isNotEmpty());
    setScaledBoundsWithFont(searchLabel, x + 30, y + 32, 168, 22, 15);
    // The wait icon is drawn at 30% of a film-strip frame, rounded: a 60-pixel frame gives 18.
    setScaledBounds(waitIcon, x + 10, y + 32, juce::roundToInt((float) waitIcon->frameWidth * 0.3f),
                    juce::roundToInt((float) waitIcon->frameHeight * 0.3f));
    setScaledBoundsWithFont(filterTypeLabel, x - 1, y + 63, 80, 22, 16);
    setScaledBoundsWithFont(filterLocationLabel, x + 82, y + 63, 110, 22, 16);
    setScaledBoundsForImageComponent(filterSeparator, x - 10, y + 59);
    // The toggles' words at 15 (three quarters of their height), a little under their columns'
    // titles: "Guitar" then stays clear of the groove between the columns and "Computer" of the
    // block's right edge.
    setScaledBounds(guitarToggle, x - 1, y + 88, 80, 20);
    setScaledBounds(bassToggle, x - 1, y + 112, 80, 20);
    setScaledBounds(unitToggle, x + 84, y + 88, 110, 20);
    setScaledBounds(computerToggle, x + 84, y + 112, 110, 20);
    setScaledBounds(onlineToggle, x + 84, y + 136, 110, 20);
}

void ArcadePage::setClearSearchPicture(bool hasText)
{
    // The same picture serves both of the button's states.
    const auto picture = loadResourceImage(hasText ? "remove_line4_2_png" : "loupe_grey_png");
    clearSearchButton->setImagePair(picture, picture);
}

void ArcadePage::placeClearSearchButton(bool hasText)
{
    // At the right end of the search field: a cross while it holds text, else the magnifier.
    const auto corner = table.searchField.getPosition();
    // The cross spans 149..164 and 4..19, and the magnifier 147..166 and 2..21; both are centred
    // on (156.5, 11.5) from the field's corner.
    if (hasText)
        setScaledBounds(clearSearchButton, corner.x + 149, corner.y + 4, 15, 15);
    else
        setScaledBounds(clearSearchButton, corner.x + 147, corner.y + 2, 19, 19);
}

bool ArcadePage::handleSearchButton(juce::Button* button)
{
    // A filter toggle's connection check runs message loops in which the page may be deleted:
    // nothing of it is touched once the click is handled.
    if (arcadeBrowser::clickFilterToggle(*this, session, filter,
                                         { guitarToggle, bassToggle, unitToggle, computerToggle, onlineToggle }, button))
        return true;
    // Any other button returns false, so the family handles it.
    if (button != clearSearchButton)
        return false;
    // The picture and place go back to the magnifier before the search is cleared.
    setClearSearchPicture(false);
    placeClearSearchButton(false);
    arcadeBrowser::clearSearch(*searchField, filter);
    return true;
}

void ArcadePage::textEditorTextChanged(juce::TextEditor& editor)
{
    // Only the search field drives the search.
    if (&editor != searchField)
        return;
    // searchFor restarts the search, and its result picks the cross or the magnifier.
    const bool hasText = cabinetSearch::searchFor(filter, editor);
    setClearSearchPicture(hasText);
    placeClearSearchButton(hasText);
}
} // namespace zavori
