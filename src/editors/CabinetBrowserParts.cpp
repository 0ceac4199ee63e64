/*
 * Builds, lays out and drives the cabinet browser on a simulation page: the search field and
 * filter toggles, the cabinet and microphone menus, the header and names, the store and favourite
 * buttons, the details panel and the wait label, each made with new and added to the page. The add
 * methods create the parts and layoutBrowser places them, so they must run first; startListening
 * and stopListening subscribe to the filter and the store information thread in pairs. Their
 * callbacks only set flags and wake PollPace, and isBrowserWorkUnderWay reads those flags. The
 * cabinet menu is built lazily: postFirstCabinetMenu marks it pending, the box's popup or wheel
 * builds it on demand, and refreshCabinetMenuIfChanged rebuilds only when the snapshot of its
 * inputs changes.
 */
#include "editors/CabinetBrowserParts.h"

#include "editors/CabinetFlowTable.h"
#include "editors/CabinetRecords.h"
#include "editors/CabinetSearch.h"
#include "editors/SimulationPageParts.h"
#include "widgets/CommandKeyName.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/SearchField.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace C = layout::cabinetColumn;

// The banner is loaded once here; paint stretches it over whatever bounds layoutBrowser gives the
// header.
CabinetBrowserParts::HeaderComponent::HeaderComponent(const juce::String& name)
    : juce::Component(name), image(loadResourceImage("bandeau_screen_png"))
{
}

void CabinetBrowserParts::HeaderComponent::paint(juce::Graphics& g)
{
    // An image that failed to load leaves the header unpainted.
    if (image.isValid())
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

CabinetBrowserParts::CabMenuComboBox::CabMenuComboBox(const juce::String& name, CabinetBrowserParts& b)
    : SubMenuComboBox(name), browser(b)
{
}

// Looks the box's current file up in the filter's current results.
int CabinetBrowserParts::CabMenuComboBox::findItemIdForFile()
{
    return CabinetMenuBuilder::findItemIdForFile(browser.filter.getResults(), currentFile);
}

// Opening the popup first builds a menu still pending from postFirstCabinetMenu, so the items
// exist before they show.
void CabinetBrowserParts::CabMenuComboBox::showPopup()
{
    browser.buildPendingCabinetMenu();
    SubMenuComboBox::showPopup();
}

// Wheel steps need the items too, so they also build a pending menu first.
void CabinetBrowserParts::CabMenuComboBox::mouseWheelMove(const juce::MouseEvent& e,
                                                          const juce::MouseWheelDetails& wheel)
{
    browser.buildPendingCabinetMenu();
    SubMenuComboBox::mouseWheelMove(e, wheel);
}

//==================================================================================================
CabinetBrowserParts::CabinetBrowserParts(juce::Component& p, ResizableEditor& e, EditorSession& s,
                                         const CabinetFlowTable& flowTable)
    : page(p), editor(e), session(s), filter(s.getFilter()), cabinetMenuBuilder(flowTable)
{
}

// Readies the page for keys and subscribes to the store information thread, if the session has
// one, and to the filter. The ready flags are cleared so that a report from before this does not
// keep isBrowserWorkUnderWay true.
void CabinetBrowserParts::startListening(juce::KeyListener* keys)
{
    page.setWantsKeyboardFocus(true);
    page.addKeyListener(keys);
    if (auto* store = session.getStoreInformationThread())
        store->addListener(this);
    filter.addListener(this);
    filterResultsReady = false;
    storeInfoReady = false;
}

// Undoes startListening. The pending first-menu message is cancelled first, so no first build runs
// from the message queue afterwards.
void CabinetBrowserParts::stopListening(juce::KeyListener* keys)
{
    firstMenuMessage.cancelPendingUpdate();
    firstMenuPending = false;
    if (auto* store = session.getStoreInformationThread())
        store->removeListener(this);
    filter.removeListener(this);
    page.removeKeyListener(keys);
}

// Only sets a flag and wakes PollPace; while the flag is set, isBrowserWorkUnderWay reports work
// under way.
void CabinetBrowserParts::filterFinished(FilterThread*)
{
    filterResultsReady = true;
    PollPace::wakeAll();
}

// The same as filterFinished, for the store information.
void CabinetBrowserParts::internetInfosFinished()
{
    storeInfoReady = true;
    PollPace::wakeAll();
}

// True while a flow runs, a filter pass runs, a finished pass or store report is still flagged, or
// the wait icon or label shows. flows, waitIcon and waitLabel are read without null checks, so the
// parts must be built and flows set.
bool CabinetBrowserParts::isBrowserWorkUnderWay()
{
    return flows->isWorkUnderWay() || filter.isThreadRunning() || filterResultsReady.load() || storeInfoReady.load()
           || waitIcon->isVisible() || waitLabel->isVisible();
}

//==================================================================================================
void CabinetBrowserParts::addSearchAndFilters(juce::Button::Listener* buttons, const juce::Font& font)
{
    // Each filter toggle takes its starting state from the filter, and the search field takes the
    // filter's search text.
    filterSeparatorImage = new juce::ImageComponent("filter separation image");
    page.addAndMakeVisible(filterSeparatorImage);
    filterSeparatorImage->setImage(loadResourceImage("separator_simu_png"));
    filterTypeLabel = simulationPage::addLabel(page, "filter type Label", "corvane_sans_0", juce::Colours::black,
                                               juce::Justification::centredLeft, true);
    filterTypeLabel->setText("Type", juce::dontSendNotification);
    filterLocationLabel = simulationPage::addLabel(page, "filter location Label", "corvane_sans_0", juce::Colours::black,
                                                   juce::Justification::centredLeft, true);
    filterLocationLabel->setText("Location", juce::dontSendNotification);

    auto* field = new SearchField(FieldFrame::standard);
    searchField = field;
    page.addAndMakeVisible(searchField);
    cabinetSearch::setUpField(*searchField);
    searchField->setFont(font);
    // Set before the page listens, so that no text change follows.
    searchField->setText(filter.getSearchText(), false);
    searchField->addListener(this);
    // The hint names the platform's command key, the same key focusSearchOnCommandF answers.
    field->setHint("Search (" + commandKeyName() + " + F)", juce::Colours::grey);

    searchLabel = simulationPage::addLabel(page, "Search Label", "corvane_sans_0", juce::Colours::black,
                                           juce::Justification::centredLeft, true);

    clearSearchButton = new CorvaneDrawableButton("clear Button");
    page.addAndMakeVisible(clearSearchButton);
    clearSearchButton->setToggleState(false, juce::dontSendNotification);
    clearSearchButton->addListener(buttons);
    // The clear button starts with the remove picture when the field holds text, else with the
    // grey loupe; textEditorTextChanged and the clear click keep it in step afterwards.
    const auto picture = loadResourceImage(searchField->getText().isNotEmpty() ? "remove_line4_2_png" : "loupe_grey_png");
    clearSearchButton->setImagePair(picture, picture);

    waitIcon = new CorvaneAnimImage("Wait Icon", false);
    page.addChildComponent(waitIcon);
    waitIcon->setFilmStrip(loadResourceImage("loading_circlelist6_png"), 31);
    // The wait icon shows at once only if a filter pass is already running.
    waitIcon->setVisible(filter.isThreadRunning());
    waitIcon->startTimer(100);

    // Toggle i maps to the filter's type index i: 0 Guitar, 1 Bass, 2 User; currentMenuSource
    // reads them in the same order.
    const char* typeNames[3] = { "Guitar", "Bass", "User" };
    for (int i = 0; i < 3; ++i)
    {
        typeFilterButtons[(size_t) i] = simulationPage::addFilterToggle(page, typeNames[i], buttons);
        typeFilterButtons[(size_t) i]->setToggleState(filter.getTypeFilter(i), juce::dontSendNotification);
    }
    // Location toggles 0 and 1 mirror the filter's unit and computer locations; the Online toggle
    // (2) gets no state here, and updateOnlineLocationButton sets it instead.
    locationFilterButtons[0] = simulationPage::addFilterToggle(page, "Corvane", buttons);
    locationFilterButtons[0]->setToggleState(filter.getLocationFilter(locationUnit), juce::dontSendNotification);
    locationFilterButtons[1] = simulationPage::addFilterToggle(page, "Computer", buttons);
    locationFilterButtons[1]->setToggleState(filter.getLocationFilter(locationComputer), juce::dontSendNotification);
    // Only the Computer toggle is set here to toggle on click and to draw black text.
    locationFilterButtons[1]->setClickingTogglesState(true);
    locationFilterButtons[1]->setColour(juce::ToggleButton::textColourId, juce::Colours::black);
    locationFilterButtons[2] = simulationPage::addFilterToggle(page, "Online", buttons);
}

// Each menu picture passes its mouse events to the page, so that a wheel over a picture reaches
// the page and stepMenuByWheel can map the picture back to its box.
void CabinetBrowserParts::addCabinetMenus(juce::ComboBox::Listener* menus)
{
    const auto hand = juce::MouseCursor::PointingHandCursor;

    cabMenuImage = new juce::ImageComponent("cabMenuComponent");
    page.addAndMakeVisible(cabMenuImage);
    cabMenuImage->setImagePlacement(juce::RectanglePlacement::centred);
    cabMenuImage->addMouseListener(&page, false);

    // The cabinet box holds this browser so that its popup and wheel can build a pending menu
    // first.
    cabComboBox = new CabMenuComboBox("Cab Box", *this);
    page.addAndMakeVisible(cabComboBox);
    simulationPage::setUpMenuBox(*cabComboBox, menus);
    cabComboBox->setMouseCursor(hand);

    micMenuImage = new juce::ImageComponent("micMenuComponent");
    page.addAndMakeVisible(micMenuImage);
    micMenuImage->setImagePlacement(juce::RectanglePlacement::centred);
    micMenuImage->addMouseListener(&page, false);

    micComboBox = new CorvaneComboBox("Mic Box", false, nullptr, false);
    page.addAndMakeVisible(micComboBox);
    simulationPage::setUpMenuBox(*micComboBox, menus);
    micComboBox->setMouseCursor(hand);
}

// The room image starts hidden and shares the positioner's bounds in layoutBrowser.
void CabinetBrowserParts::addImpulseView()
{
    roomImage = new juce::ImageComponent("Room Image");
    page.addChildComponent(roomImage);
    roomImage->setImage(loadResourceImage("room_fume4_png"));

    userNameLabel = simulationPage::addLabel(page, "UserName", "corvane_sans_1", juce::Colours::white,
                                             juce::Justification::centred, false);
    userNameLabel->setMinimumHorizontalScale(0.85f);
}

// The banner with the cabinet's name and type labels over it; showCabinetNames fills the labels.
void CabinetBrowserParts::addCabinetHeader()
{
    headerComponent = new HeaderComponent("Header Component");
    page.addAndMakeVisible(headerComponent);
    cabNameLabel = simulationPage::addLabel(page, "Cab Name Label", "corvane_sans_1", juce::Colours::white,
                                            juce::Justification::topLeft, true);
    cabNameLabel->setMinimumHorizontalScale(1.0f);
    cabTypeAndSizeLabel = simulationPage::addLabel(page, "Cab Type and Size Label", "corvane_sans_1",
                                                   juce::Colours::white, juce::Justification::topLeft, true);
    cabTypeAndSizeLabel->setMinimumHorizontalScale(1.0f);
}

// Load and View cart are push buttons. Cart and Favourite toggle, with one set of three pictures
// for off and one for on; browserButtonClicked reads the state the click left.
void CabinetBrowserParts::addStoreButtons(juce::Button::Listener* buttons)
{
    const auto hand = juce::MouseCursor::PointingHandCursor;

    loadButton = new CorvaneDrawableButton("Load");
    page.addAndMakeVisible(loadButton);
    loadButton->setClickingTogglesState(false);
    loadButton->setThreeImages(loadResourceImage("load_up_png"), loadResourceImage("load_up_survol_png"),
                               loadResourceImage("load_down_png"));
    loadButton->addListener(buttons);
    loadButton->setMouseCursor(hand);
    loadButton->setTooltip("Transfer to your Corvane device");

    cartButton = new CorvaneDrawableButton("Add Remove cart Button");
    page.addAndMakeVisible(cartButton);
    cartButton->setToggleState(false, juce::dontSendNotification);
    cartButton->setTooltip("Add to cart");
    cartButton->setToggleImages(loadResourceImage("cart_add_up_png"), loadResourceImage("cart_add_survol_png"),
                                loadResourceImage("cart_add_down_png"), loadResourceImage("cart_min_up_png"),
                                loadResourceImage("cart_min_survol_png"), loadResourceImage("cart_min_down_png"));
    cartButton->addListener(buttons);
    cartButton->setMouseCursor(hand);

    viewCartButton = new CorvaneDrawableButton("View cart Button");
    page.addChildComponent(viewCartButton);
    viewCartButton->setClickingTogglesState(false);
    viewCartButton->setThreeImages(loadResourceImage("cart_view_up_png"), loadResourceImage("cart_view_survol_png"),
                                   loadResourceImage("cart_view_down_png"));
    viewCartButton->setTooltip("View cart");
    viewCartButton->addListener(buttons);
    viewCartButton->setMouseCursor(hand);
    // View cart shows only while the cart holds something; the cart click updates it after a
    // change.
    viewCartButton->setVisible(session.getCartSize() > 0);

    favouriteButton = new CorvaneDrawableButton("Add Remove Fav Button");
    page.addAndMakeVisible(favouriteButton);
    favouriteButton->setTooltip("Add to favorites");
    favouriteButton->setToggleImages(loadResourceImage("fav_off_up_png"), loadResourceImage("fav_off_up_survol_png"),
                                     loadResourceImage("fav_off_down_png"), loadResourceImage("fav_up_png"),
                                     loadResourceImage("fav_up_survol_png"), loadResourceImage("fav_down_png"));
    favouriteButton->setMouseCursor(hand);
    favouriteButton->addListener(buttons);
}

// The details parts come from simulationPage::addCabinetDetails, and setCabinetDetailsVisible
// shows and hides them together.
void CabinetBrowserParts::addCabinetDetailsAndWaitLabel(juce::Button::Listener* buttons, const juce::Font& waitFont)
{
    const auto details = simulationPage::addCabinetDetails(page, buttons);
    infoButton = details.infoButton;
    cabDetailsBackground = details.background;
    cabDetailsImage = details.picture;
    infoBackButton = details.backButton;
    cabDescription = details.description;

    previewTitleLabel = simulationPage::addLabel(page, "Preview Title", "corvane_sans_1", juce::Colours::white,
                                                 juce::Justification::centred, false);
    previewTitleLabel->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    studioNameLabel = simulationPage::addLabel(page, "Studio Name", "corvane_sans_0", juce::Colours::white,
                                               juce::Justification::centred, false);
    studioNameLabel->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);

    // A JUCE component does not own its effect, so the browser keeps the glow alive for as long as
    // the label uses it.
    waitGlow = std::make_unique<juce::GlowEffect>();
    waitGlow->setGlowProperties(3.0f, juce::Colours::black);
    // The wait label starts hidden; showWaitLabel and hideWaitLabel drive it.
    waitLabel = new juce::Label("Wait label", {});
    page.addChildComponent(waitLabel);
    waitLabel->setFont(waitFont);
    waitLabel->setComponentEffect(waitGlow.get());
    waitLabel->setJustificationType(juce::Justification::centred);
    waitLabel->setColour(juce::Label::textColourId, juce::Colours::whitesmoke);
}

//==================================================================================================
void CabinetBrowserParts::layoutBrowser(const layout::CabinetView& view, int searchLabelFontHeight,
                                        const juce::Font& waitFont)
{
    // Places each part in design pixels through the editor's scaling: the cabinet column from the
    // layout::cabinetColumn constants, the cabinet view from view. The button setter uses only the
    // box's position, at scale 1, since drawable buttons take their size from their pictures.
    const auto& e = editor;
    auto box = [&e](juce::Component* c, const layout::Box& b) { e.setScaledBounds(c, b.x, b.y, b.w, b.h); };
    auto button = [&e](juce::DrawableButton* c, const layout::Box& b) {
        e.setScaledBoundsForDrawableButton(c, b.x, b.y, 1.0f);
    };
    auto label = [&e](juce::Label* c, const layout::Box& b, int fontHeight) {
        e.setScaledBoundsWithFont(c, b.x, b.y, b.w, b.h, fontHeight);
    };

    // The cabinet column: search, filters, menus.
    // The hint "Search (Ctrl + F)" fits the drawn field at 15 (the field's font is 18 high).
    e.setScaledBoundsForTextEditor(searchField, C::searchField.x, C::searchField.y, C::searchField.w,
                                   C::searchField.h, 15);
    // The clear button gets no bounds elsewhere in this layout; showSearchHasText places it for
    // the current text.
    showSearchHasText(searchField != nullptr && searchField->getText().isNotEmpty());
    label(searchLabel, C::searchLabel, searchLabelFontHeight);
    // The wait icon is drawn at 30% of one frame, rounded: for example, a frame 100 wide gives 30.
    if (waitIcon != nullptr)
        e.setScaledBounds(waitIcon, C::waitIcon.x, C::waitIcon.y, juce::roundToInt(waitIcon->frameWidth * 0.3f),
                          juce::roundToInt(waitIcon->frameHeight * 0.3f));
    box(filterSeparatorImage, C::filterSeparator);
    label(filterTypeLabel, C::filterTypeLabel, 14);
    label(filterLocationLabel, C::filterLocationLabel, 14);
    simulationPage::layoutFilterToggles(e, typeFilterButtons, locationFilterButtons, C::typeToggles,
                                        C::locationToggles);
    box(cabMenuImage, C::cabinetPicture);
    // Arrows 2 and 3 belong to the cabinet box and 4 and 5 to the microphone box; stepMenuByWheel
    // and setMicrophoneControlsVisible use the same indices.
    button(arrowButtons[2], C::cabinetArrows[0]);
    button(arrowButtons[3], C::cabinetArrows[1]);
    box(cabComboBox, C::cabinetBox);
    box(micMenuImage, C::micPicture);
    button(arrowButtons[4], C::micArrows[0]);
    button(arrowButtons[5], C::micArrows[1]);
    box(micComboBox, C::micBox);

    // The cabinet view: buttons, header, positioner or details.
    button(favouriteButton, view.favouriteButton);
    button(infoButton, view.infoButton);
    button(viewCartButton, view.viewCartButton);
    button(loadButton, view.loadButton);
    // Cart takes Load's place: both sit at view.loadButton.
    button(cartButton, view.loadButton);
    if (headerComponent != nullptr)
    {
        // The header is as wide as the banner and 70% as tall, truncated: a banner 100 high gives
        // a header 70 high. Without a valid banner the view's own box is used.
        const auto banner = loadResourceImage("bandeau_screen_png");
        e.setScaledBounds(headerComponent, view.header.x, view.header.y,
                          banner.isValid() ? banner.getWidth() : view.header.w,
                          banner.isValid() ? (int) ((float) banner.getHeight() * 0.7f) : view.header.h);
    }
    label(cabNameLabel, view.cabinetName, 20);
    label(cabTypeAndSizeLabel, view.cabinetTypeAndSize, 16);
    e.setScaledBoundsForMicPositioner(micPositioner, view.positioner.x, view.positioner.y, view.positioner.w,
                                      view.positioner.h);
    box(roomImage, view.positioner);
    e.setScaledBoundsWithFont(userNameLabel, view.positioner.x, view.positioner.y + 150, view.positioner.w, 60, 32);
    // The details background takes its size from its image; only its position comes from the view.
    if (cabDetailsBackground != nullptr)
        e.setScaledBoundsForImageComponent(cabDetailsBackground, view.details.x, view.details.y);
    box(infoBackButton, view.detailsBack);
    label(previewTitleLabel, view.detailsTitle, 24);
    label(studioNameLabel, view.detailsStudio, 16);
    box(cabDetailsImage, view.detailsPicture);
    e.setScaledBoundsForTextEditor(cabDescription, view.detailsDescription.x, view.detailsDescription.y,
                                   view.detailsDescription.w, view.detailsDescription.h, 16);
    // The wait label keeps clear of the cabinet's picture while the details show.
    const auto wait = infoButton != nullptr && infoButton->getToggleState()
                          ? layout::Box { view.waitLabel.x + 200, view.waitLabel.y, view.waitLabel.w - 200, view.waitLabel.h }
                          : view.waitLabel;
    box(waitLabel, wait);
    if (waitLabel != nullptr)
        waitLabel->setFont(waitFont);
}

//==================================================================================================
void CabinetBrowserParts::showSearchHasText(bool hasText)
{
    // With text, the button shrinks to 15×15 and moves 2 pixels right and down, to sit with the
    // remove picture; without text, it fills the whole clear-button box for the loupe.
    if (hasText)
        editor.setScaledBounds(clearSearchButton, C::clearButton.x + 2, C::clearButton.y + 2, 15, 15);
    else
        editor.setScaledBounds(clearSearchButton, C::clearButton.x, C::clearButton.y, C::clearButton.w,
                               C::clearButton.h);
}

// Only the search field's changes count. The result of searchFor, whether the field holds text,
// sets the clear button's place and picture.
void CabinetBrowserParts::textEditorTextChanged(juce::TextEditor& field)
{
    if (&field != searchField)
        return;
    const bool hasText = cabinetSearch::searchFor(filter, field);
    showSearchHasText(hasText);
    const auto picture = loadResourceImage(hasText ? "remove_line4_2_png" : "loupe_grey_png");
    clearSearchButton->setImagePair(picture, picture);
}

// Returns whether the button is one of the browser's, so the page can handle the rest.
bool CabinetBrowserParts::browserButtonClicked(juce::Button* button)
{
    if (button == favouriteButton)
    {
        // The toggle state read here is the one the click left, so on means the cabinet is now a
        // favourite and the tooltip offers removal.
        favouriteButton->setTooltip(button->getToggleState() ? "Remove from favorites" : "Add to favorites");
        simulationPage::toggleFavourite(filter, session, -1);
    }
    else if (button == infoButton || button == infoBackButton)
    {
        // Info opens the details, and the back button closes them.
        setCabinetDetailsVisible(button == infoButton);
    }
    else if (button == clearSearchButton)
    {
        // Restarts the filter with an empty search and puts the clear button back to the loupe at
        // full size.
        const auto picture = loadResourceImage("loupe_grey_png");
        clearSearchButton->setImagePair(picture, picture);
        showSearchHasText(false);
        searchField->clear();
        searchField->repaint();
        filter.setSearchText({});
        filter.startFiltering(FilterThread::filterPass);
    }
    else if (button == saveButton || button == convertButton || button == loadButton || button == storeButton
             || button == viewCartButton)
    {
        // The flows run their dialogs in nested loops, during which the page may be deleted: the
        // click ends here, with nothing of the page touched after them.
        if (button == saveButton)
            savePreset();
        else if (button == convertButton)
            convertToArcade();
        else if (button == loadButton)
            transferCurrentCabinet();
        else
            openStore();
    }
    else if (button == cartButton)
    {
        // The new toggle state says whether to add. View cart's visibility is refreshed only when
        // the session reports that the cart changed.
        const bool add = button->getToggleState();
        cartButton->setTooltip(add ? "Remove from cart" : "Add to cart");
        const int storeId = session.getCurrentCabinet(-1).storeId;
        if (add ? session.addToCart(storeId) : session.removeFromCart(storeId))
            viewCartButton->setVisible(session.getCartSize() > 0);
    }
    else
    {
        return false;
    }
    return true;
}

// Command+F selects the whole line of search text and focuses the field; other keys return false
// for the page to handle.
bool CabinetBrowserParts::focusSearchOnCommandF(const juce::KeyPress& key)
{
    if (key != juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0))
        return false;
    searchField->moveCaretToStartOfLine(false);
    searchField->moveCaretToEndOfLine(true);
    searchField->grabKeyboardFocus();
    return true;
}

// Maps the picture under the wheel to its box; an unmatched, hidden or disabled box is left alone.
void CabinetBrowserParts::stepMenuByWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel,
                                          juce::ImageComponent* powerAmpImage, juce::ComboBox* powerAmpModelBox)
{
    juce::ComboBox* target = nullptr;
    if (e.eventComponent == powerAmpImage)
        target = powerAmpModelBox;
    else if (e.eventComponent == cabMenuImage)
        target = cabComboBox;
    else if (e.eventComponent == micMenuImage)
        target = micComboBox;
    if (target == nullptr || ! target->isVisible() || ! target->isEnabled())
        return;

    // The cabinet box steps through its arrow buttons: wheel down (negative deltaY) clicks arrow
    // 3, up clicks arrow 2. The other boxes step their own selection by the wheel's delta.
    if (target == cabComboBox)
        arrowButtons[wheel.deltaY < 0.0f ? 3 : 2]->triggerClick();
    else
        static_cast<CorvaneComboBox*>(target)->stepSelection(wheel.deltaY);
}

//==================================================================================================
void CabinetBrowserParts::selectListCabinet(int position)
{
    // A position with no entry changes nothing; otherwise the index, the session's current cabinet
    // and the load all follow it.
    const auto entry = simulationPage::listEntryAt(filter, position);
    if (! entry)
        return;
    selectedCabinetIndex = position;
    session.setCurrentCabinet(*entry, -1);
    loadSelectedCabinet(*entry);
}

// Shows or hides the six details parts together, then has the page lay itself out again;
// layoutBrowser moves the wait label aside while the info button is on.
void CabinetBrowserParts::setCabinetDetailsVisible(bool visible)
{
    for (juce::Component* c :
         std::initializer_list<juce::Component*> { cabDetailsBackground, previewTitleLabel, studioNameLabel,
                                                   cabDescription, cabDetailsImage, infoBackButton })
        c->setVisible(visible);
    page.resized();
}

// Builds the cabinet menu now, taking over a pending first build, whose message is cancelled.
void CabinetBrowserParts::refreshCabinetMenu()
{
    if (cabComboBox == nullptr)
        return;
    // Only on the first build is selectedCabinetIndex taken from the item the box ticks.
    const bool first = firstMenuPending;
    firstMenuPending = false;
    firstMenuMessage.cancelPendingUpdate();

    // Read before the results: results newer than it only make the next comparison miss.
    const auto version = filter.getResultsVersion();
    const auto current = session.getCurrentCabinet(-1);
    // A pass being stopped leaves the box with its previous menu.
    const bool built = cabinetMenuBuilder.refresh(*cabComboBox,
                                                  simulationPage::cabinetMenuInput(filter, session, current,
                                                                                   typeFilterButtons, locationFilterButtons),
                                                  [this] { return filter.threadShouldExit(); });
    // A stopped build records no source, so the next refreshCabinetMenuIfChanged rebuilds.
    if (built)
        builtMenuSource = currentMenuSource(version);
    else
        builtMenuSource.reset();
    // Item ids start at 1: id 3 gives index 2, and an id of 0 (nothing ticked) gives -1.
    if (first && current.name.isNotEmpty())
        selectedCabinetIndex = cabComboBox->getSelectedId() - 1;
}

// Runs before the box's popup or wheel needs items; it does nothing when no first build is
// pending.
void CabinetBrowserParts::buildPendingCabinetMenu()
{
    if (firstMenuPending)
        refreshCabinetMenu();
}

// Posts a message for the first menu build instead of building now; the popup or wheel builds it
// sooner if they reach the box first.
void CabinetBrowserParts::postFirstCabinetMenu()
{
    if (cabComboBox == nullptr)
        return;
    // The box as the build leaves it, but for its items; a build before any pass leaves it alone.
    if (! filter.getSpeakerConfigs().isEmpty())
        cabComboBox->setText(CabinetMenuBuilder::closedBoxText(session.getCurrentCabinet(-1).name),
                             juce::dontSendNotification);
    firstMenuPending = true;
    firstMenuMessage.triggerAsyncUpdate();
}

// Rebuilds when no build has been recorded or when the recorded inputs differ from the current
// ones; returns whether it rebuilt.
bool CabinetBrowserParts::refreshCabinetMenuIfChanged()
{
    if (cabComboBox == nullptr
        || (builtMenuSource && *builtMenuSource == currentMenuSource(filter.getResultsVersion())))
        return false;
    refreshCabinetMenu();
    return true;
}

// Any change in these inputs makes refreshCabinetMenuIfChanged rebuild: the results version, the
// current cabinet's fields, the user impulse folder, the three type toggles and location toggles 0
// and 1, held at toggles 3 and 4. The Online toggle is not among them.
CabinetBrowserParts::CabinetMenuSource CabinetBrowserParts::currentMenuSource(juce::uint64 resultsVersion) const
{
    const auto current = session.getCurrentCabinet(-1);
    CabinetMenuSource source;
    source.resultsVersion = resultsVersion;
    source.name = current.name;
    source.type = current.type;
    source.location = current.location;
    source.userBank = current.userBank;
    source.sizeIndex = current.sizeIndex;
    source.favourite = current.favourite;
    source.userPath = current.userPath;
    source.userImpulseFolder = session.getUserImpulseFolder();
    for (size_t i = 0; i < 3; ++i)
        source.toggles[i] = typeFilterButtons[i]->getToggleState();
    for (size_t i = 0; i < 2; ++i)
        source.toggles[3 + i] = locationFilterButtons[i]->getToggleState();
    return source;
}

// Shows or hides the microphone positioner, its picture, arrows 4 and 5 and its box together.
void CabinetBrowserParts::setMicrophoneControlsVisible(bool visible)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> { micPositioner, micMenuImage, arrowButtons[4],
                                                                        arrowButtons[5], micComboBox })
        c->setVisible(visible);
}

void CabinetBrowserParts::refreshCabinetPictures()
{
    // Nothing while the preview holds another store cabinet: the pad keeps what it shows.
    const auto record = cabinetRecords::currentPictureRecord(session);
    if (! record)
        return;
    micPositioner->setCabinet(*record);
    cabMenuImage->setImage(record->topImage);
}

// The favourite state and tooltip follow the cabinet; the box text is filled only when empty, so a
// text the menu set stays.
void CabinetBrowserParts::showCabinetNames(const CabinetDescription& cabinet)
{
    favouriteButton->setToggleState(cabinet.favourite, juce::dontSendNotification);
    favouriteButton->setTooltip(cabinet.favourite ? "Remove from favorites" : "Add to favorites");
    cabNameLabel->setText(cabinet.name, juce::dontSendNotification);
    if (cabComboBox->getText().isEmpty())
        cabComboBox->setText(cabinet.name, juce::dontSendNotification);

    juce::String typeAndSize;
    // Any other cabinet type leaves the type label empty.
    if (cabinet.type == cabinetTypeUserImpulse)
        typeAndSize = "User ";
    else if (cabinet.type == cabinetTypeBass)
        typeAndSize = "Bass " + cabinet.sizeName;
    else if (cabinet.type == cabinetTypeGuitar)
        typeAndSize = "Guitar " + cabinet.sizeName;
    cabTypeAndSizeLabel->setText(typeAndSize, juce::dontSendNotification);
}

// The info button hides while its toggle is on, that is, while the details show. The cart state is
// set only for online cabinets; for others the cart button keeps what it had.
void CabinetBrowserParts::showCabinetDetails(const CabinetDescription& cabinet)
{
    infoButton->setVisible(! infoButton->getToggleState());
    cabDescription->showText(cabinet.description);
    previewTitleLabel->setText(cabinet.name, juce::dontSendNotification);
    cabDetailsImage->setImage(cabinet.picture);
    studioNameLabel->setText(cabinet.studio.isNotEmpty() ? "by " + cabinet.studio : juce::String(),
                             juce::dontSendNotification);
    if (cabinet.location == locationOnline)
    {
        const bool inCart = session.isInCart(cabinet.storeId);
        cartButton->setTooltip(inCart ? "Remove from cart" : "Add to cart");
        cartButton->setToggleState(inCart, juce::dontSendNotification);
    }
}

// The entries are taken first and the pass state checked after; unless the state then reads ended,
// nothing is returned.
juce::Array<CabinetDescription> CabinetBrowserParts::mergedEntries() const
{
    auto entries = filter.getAllEntries();
    if (filter.passState.load() != FilterThread::passEnded)
        return {};
    return entries;
}

// The pointer points into entries, so it is valid only while that array lives unchanged; it is
// null when nothing matches.
const CabinetDescription* CabinetBrowserParts::findEntry(const juce::Array<CabinetDescription>& entries,
                                                         const std::function<bool(const CabinetDescription&)>& matches)
{
    for (const auto& entry : entries)
        if (matches(entry))
            return &entry;
    return nullptr;
}

// Sets selectedCabinetIndex to the position, by name, of the channel's cabinet in the results; a
// name not found leaves the index as it was.
void CabinetBrowserParts::selectCurrentCabinetInList(int channel)
{
    const auto name = session.getCurrentCabinet(channel).name;
    // A favourite stands in the list twice, in the results and under the favourites, and the
    // arrows step from the entry the menu ticked: every report of the unit's cabinet (a poll
    // after a dump) would otherwise move the position back to the results' entry.
    if (int position = selectedCabinetIndex; position >= 0)
        if (const auto selected = simulationPage::listEntryAt(filter, position);
            selected && position == selectedCabinetIndex && selected->name == name)
            return;
    if (const int k = cabinetRecords::positionByName(filter.getResults(), name); k >= 0)
        selectedCabinetIndex = k;
}

// Takes a new GUI scale into the editor and the shared look-and-feel and lays the page out again;
// an equal scale does nothing.
void CabinetBrowserParts::followGuiScale()
{
    const float guiScale = WidgetEnvironment::current().getGuiScale();
    if (guiScale == editor.scale)
        return;
    editor.scale = guiScale;
    CorvaneLookAndFeel::getInstance().scale = guiScale;
    page.resized();
}

// Refreshes the Online toggle only when onlineFilterAccount.takeChange reports a change for the
// session.
void CabinetBrowserParts::followAccountInOnlineFilter()
{
    if (locationFilterButtons[2] != nullptr && onlineFilterAccount.takeChange(session))
        updateOnlineLocationButton();
}

// Unit cabinets take their microphones from the unit, computer cabinets from their list record;
// online cabinets, a listIndex of -1 or a failed record read give none.
std::optional<MicrophoneTable> CabinetBrowserParts::cabinetMicrophones(const CabinetDescription& cabinet,
                                                                       const EditorUnit& unit) const
{
    if (cabinet.location == locationUnit)
        return cabinetRecords::unitCabinetMicrophones(unit, cabinet.index);
    if (cabinet.location == locationComputer)
    {
        CabinetListEntry record;
        if (cabinet.listIndex != -1 && session.getCabinetRecord(cabinet.listIndex, record))
            return cabinetRecords::fileCabinetMicrophones(record);
    }
    return std::nullopt;
}

//==================================================================================================
void CabinetBrowserParts::convertToArcade()
{
    // Each flow method passes the work to the matching part of flows, which must be set before a
    // click reaches it.
    flows->getConversion().convertToArcade();
}

void CabinetBrowserParts::transferCurrentCabinet()
{
    flows->getTransfer().transferCurrentCabinet();
}

void CabinetBrowserParts::openStore()
{
    flows->getStoreEntry().openStore();
}

// While the label shows, isBrowserWorkUnderWay reports work under way.
void CabinetBrowserParts::showWaitLabel(const juce::String& text)
{
    waitLabel->setText(text, juce::dontSendNotification);
    waitLabel->setVisible(true);
}

void CabinetBrowserParts::hideWaitLabel()
{
    waitLabel->setVisible(false);
}

// triggerClick posts the click, so the load runs from a later message, through the button's
// listeners, not inside this call.
void CabinetBrowserParts::clickLoadAgain()
{
    loadButton->triggerClick();
}

// Turns the store button off without telling its listeners.
void CabinetBrowserParts::turnStoreButtonOff()
{
    storeButton->setToggleState(false, juce::dontSendNotification);
}

void CabinetBrowserParts::showSignedIn()
{
    onlineIndicator->setImage(loggedInImage);
}
} // namespace zavori
