// The store page's three lists (categories with their counts, the catalogue of the selected
// category, the cart), the preview panel's two views and the cart's operations. Message thread
// only.

#include "store/MarkettaPage.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// Fill for a selected row in the category list, also used for the cart list; catalogue rows use
// the next colour.
constexpr juce::uint32 categorySelectedColour = 0xff5d7196;
constexpr juce::uint32 cabSelectedColour = 0xff3f4969;

/** How a catalogue row shows its cabinet. */
struct RowState
{
    // Colours of the cabinet's name and of its size line.
    juce::Colour name, size;
    const char* picture; // none: the add button
};

// Bought is tested before in-cart, so a bought cabinet shows as bought even if its id is still in
// the cart. twoChannel changes only the size colour of bought rows. A null picture is the one case
// where the add button or add picture shows.
RowState rowStateOf(const StoreCabinet& cabinet, bool inCart, bool twoChannel)
{
    if (cabinet.bought)
        return { juce::Colour(0xff4ab2c5), juce::Colour(twoChannel ? 0xff2c94a7 : 0xff4ab2c5), "icone_stock_png" };
    if (inCart)
        return { juce::Colour(0xff8260b4), juce::Colour(0xff8260b4), "icone_buy_png" };
    return { juce::Colours::white, juce::Colour(0xff909090), nullptr };
}

// Rounds each scaled value on its own, e.g. x 4 and w 300 at scale 0.5 give 2 and 150, so edges
// can differ by a pixel from scaling a whole rectangle.
juce::Rectangle<int> scaledRect(float x, float y, float w, float h, float s)
{
    return { juce::roundToInt(x * s), juce::roundToInt(y * s), juce::roundToInt(w * s), juce::roundToInt(h * s) };
}
} // namespace

//==================================================================================================
class MarkettaPage::CategoryListModel : public juce::ListBoxModel
{
public:
    // The font is loaded once here; paintListBoxItem only changes its height to match the row.
    explicit CategoryListModel(MarkettaPage& p) : page(p), font(makeResourceFont("corvane_sans_1", 18.0f)) {}

    int getNumRows() override { return page.lists.pageCatList.size(); }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (selected)
            g.fillAll(juce::Colour(categorySelectedColour));
        const auto category = page.lists.pageCatList[row];
        const float s = page.scale;
        g.setColour(juce::Colours::white);
        // Text height follows the row, e.g. a 30 pixel row gives 21 pixel text.
        g.setFont(font.withHeight(0.7f * (float) height));
        g.drawText(category.catName, 4, 0, width - 4, height, juce::Justification::centredLeft, false);
        // Three count columns: all cabinets of the category, bought ones, and those whose ids are
        // in the cart, counted fresh on every paint.
        const int counts[3] = { category.cabinetCount, category.boughtCount, inCartCount(category, page.session.getCartIds()) };
        for (int i = 0; i < 3; ++i)
        {
            // Column lefts are 360, 400 and 440 at scale 1; each is 40 wide with a separating line
            // on its left edge.
            const float left = 360.0f * s + 40.0f * s * (float) i;
            g.drawVerticalLine(juce::roundToInt(left), 0.0f, (float) height);
            g.drawText(juce::String(counts[i]), juce::roundToInt(left), 0, juce::roundToInt(40.0f * s), height,
                       juce::Justification::centred, false);
        }
    }

    void selectedRowsChanged(int lastRowSelected) override
    {
        // The catalogue of the new category comes when the filter pass started here has ended.
        page.resetFilters();
        // Set before the overview below, since showCabinet(-1, ...) shows the name and description
        // of currentCategory.
        page.setCurrentCategory(lastRowSelected);
        page.showCabinet(-1, false);
    }

private:
    MarkettaPage& page;
    juce::Font font;
};

//==================================================================================================
namespace
{
/** A push button of a list row: the same picture plain and under the pointer, dimmed while held.
    Like its list, it leaves the keyboard focus with the page. */
void makeRowButton(CorvaneDrawableButton& button, const juce::Image& picture, const juce::String& tooltip,
                   juce::Button::Listener& listener)
{
    // Setting the tooltip and listener here means every row button reports to the row that owns
    // it.
    button.setWantsKeyboardFocus(false);
    // The dimmed picture is a separate copy, so the shared picture used by every row keeps its
    // full alpha.
    auto held = picture.createCopy();
    held.multiplyAllAlphas(0.6f);
    button.setClickingTogglesState(false);
    button.setThreeImages(picture, picture, held);
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button.setTooltip(tooltip);
    button.addListener(&listener);
}

/** The row component a list asks for: none for a row that is not wanted, else the one the list
    gives back (or a new one) showing the row. */
template <typename Element, typename Model>
juce::Component* rowComponent(bool wanted, int row, juce::Component* existing, Model& model)
{
    // A component is reused only when the list hands back one of the right type; otherwise the old
    // one is deleted. A null existing is never deleted, because then element equals existing.
    auto* element = wanted ? dynamic_cast<Element*>(existing) : nullptr;
    if (element != existing)
        delete existing;
    if (! wanted)
        return nullptr;
    if (element == nullptr)
        element = new Element(model);
    // Called for both reused and new components, so a recycled row always shows its current row.
    element->show(row);
    return element;
}

/** A row's label: text only, the row under it takes the clicks. */
void makeRowLabel(juce::Component& row, juce::Label& label, juce::Justification justification)
{
    row.addAndMakeVisible(label);
    // Without this the label would take the clicks meant for the row beneath it.
    label.setInterceptsMouseClicks(false, false);
    label.setBorderSize({});
    label.setJustificationType(justification);
}
} // namespace

class MarkettaPage::CabListModel : public juce::ListBoxModel
{
public:
    explicit CabListModel(MarkettaPage& p)
        : page(p),
          columns(p.table.catalogueRow),
          nameFont(makeResourceFont("corvane_sans_1", 27.0f)),
          sizeFont(makeResourceFont("corvane_sans_1", 20.0f)),
          loupe(loadResourceImage("loupe_png")),
          addShort(loadResourceImage("add_short_png"))
    {
    }

    // Counts the filtered catalogue of the current category, not the whole store.
    int getNumRows() override { return page.lists.pageCabList.size(); }

    /** An item of the row at its design place, with a picture's size. */
    juce::Rectangle<int> place(juce::Point<int> at, const juce::Image& picture, int shift = 0) const
    {
        // The shift moves the design x left before scaling, e.g. x 245 with shift 25 at scale 0.5
        // lands at 110.
        return scaledRect((float) (at.x - shift), (float) at.y, (float) picture.getWidth(), (float) picture.getHeight(), page.scale);
    }

    juce::Rectangle<int> placeDownload(juce::Point<int> at, int shift = 0) const
    {
        const auto& strip = page.downloadStrip;
        // Only one frame's height is used, so the placed rectangle fits a single frame of the
        // vertical strip.
        return scaledRect((float) (at.x - shift), (float) at.y, (float) strip.getWidth() * downloadScale,
                          (float) (strip.getHeight() / downloadFrames) * downloadScale, page.scale);
    }

    /** The row's items move left while the scroll bar shows. */
    int shift() const { return page.lists.pageCabList.size() > 5 ? columns.scrollBarShift : 0; }

    double progressOf(const StoreCabinet& cabinet) const { return page.previewProgressOf(cabinet.name); }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        // Row buttons or not, the selection fill is always painted here.
        if (selected)
            g.fillAll(juce::Colour(cabSelectedColour));
        // When rows carry real buttons, CabElement shows everything else, so painting here would
        // draw it twice.
        if (columns.rowButtons)
            return;
        const auto cabinet = page.lists.pageCabList[row];
        const float s = page.scale;
        const auto state = rowStateOf(cabinet, page.isInCart(cabinet), page.table.twoChannel);

        const auto& strip = page.downloadStrip;
        const int frameH = strip.getHeight() / downloadFrames;
        // Progress 0..1 picks one of 31 frames, e.g. 0.5 gives round(15.0), frame 15; values
        // outside the range are clamped to frames 0 and 30.
        const int frame = juce::jlimit(0, downloadFrames - 1, juce::roundToInt(progressOf(cabinet) * (downloadFrames - 1)));
        const auto download = placeDownload(columns.download);
        g.drawImage(strip, download.getX(), download.getY(), download.getWidth(), download.getHeight(), 0, frame * frameH,
                    strip.getWidth(), frameH);
        g.drawImage(loupe, place(columns.info, loupe).toFloat());

        g.setColour(state.name);
        g.setFont(nameFont.withHeight(27.0f * s));
        g.drawText(cabinet.name, 4, 0, width - 4, height, juce::Justification::topLeft, false);
        g.setColour(state.size);
        g.setFont(sizeFont.withHeight(20.0f * s));
        g.drawText(cabinet.cabSize, juce::roundToInt(4.0f * s), 0, width - juce::roundToInt(4.0f * s),
                   height - juce::roundToInt(10.0f * s), juce::Justification::bottomLeft, false);

        const auto picture = rightHandPicture(state);
        // The status picture and the add picture have separate design places.
        g.drawImage(picture, place(state.picture != nullptr ? columns.status : columns.add, picture).toFloat());
    }

    juce::Image rightHandPicture(const RowState& state) const
    {
        // The status picture is loaded on each call; only the add picture is kept.
        return state.picture != nullptr ? loadResourceImage(state.picture) : addShort;
    }

    /** Painted rows: the first click area that holds the point acts. */
    void listBoxItemClicked(int row, const juce::MouseEvent& e) override
    {
        if (columns.rowButtons)
            return;
        const auto at = e.getPosition();
        const auto cabinet = page.lists.pageCabList[row];
        const auto state = rowStateOf(cabinet, page.isInCart(cabinet), page.table.twoChannel);
        // The areas are tested in order (add, download, information), so where they overlap the
        // earlier one wins. A click on a bought or in-cart row's add area still calls addToCart,
        // which ignores it.
        if (place(columns.addArea, rightHandPicture(state)).contains(at))
            page.addToCart(cabinet);
        else if (placeDownload(columns.downloadArea).contains(at))
            download(row);
        else if (place(columns.infoArea, loupe).contains(at))
            page.showCabinet(row, false);
    }

    void download(int row)
    {
        // The row's cabinet becomes the current one before the preview starts. The rows are then
        // refreshed so the film-strip frames show the new progress.
        page.currentCabinet = page.lists.pageCabList[row];
        page.previewCabinet(page.currentCabinet);
        page.refreshCatalogueRows();
    }

    juce::Component* refreshComponentForRow(int row, bool, juce::Component* existing) override;

    // Frames are stacked vertically in the download strip; the row draws it at 0.35 of its size
    // before page scaling.
    static constexpr int downloadFrames = 31;
    static constexpr float downloadScale = 0.35f;

    MarkettaPage& page;
    const CatalogueRowColumns& columns;
    juce::Font nameFont, sizeFont;
    juce::Image loupe, addShort;

private:
    class CabElement;
};

/** A catalogue row with real buttons: more information, download and listen, add to the cart. */
class MarkettaPage::CabListModel::CabElement : public juce::Component, private juce::Button::Listener
{
public:
    // The download button gets a pointer to progress, so show() only has to update that value and
    // call updateFrame().
    explicit CabElement(CabListModel& m) : infoButton({}), addButton({}), downloadButton("Download", &progress, false), model(m)
    {
        // Children take the clicks, but the element itself does not, so a click on empty row space
        // reaches the list and selects the row.
        setInterceptsMouseClicks(false, true);
        makeRowLabel(*this, nameLabel, juce::Justification::topLeft);
        makeRowLabel(*this, sizeLabel, juce::Justification::bottomLeft);
        addAndMakeVisible(infoButton);
        makeRowButton(infoButton, model.loupe, "More cab info", *this);
        addAndMakeVisible(addButton);
        makeRowButton(addButton, model.addShort, "Add this cabinet to cart", *this);
        addAndMakeVisible(downloadButton);
        downloadButton.setFilmStrip(model.page.downloadStrip, downloadFrames);
        downloadButton.setWantsKeyboardFocus(false);
        downloadButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        downloadButton.setTooltip("Download and listen to this cabinet");
        downloadButton.addListener(this);
        // Hidden until show() finds the cabinet is bought or in the cart.
        addChildComponent(statusPicture);
        statusPicture.setInterceptsMouseClicks(false, false);
    }

    void show(int newRow)
    {
        row = newRow;
        auto& page = model.page;
        const float s = page.scale;
        const auto cabinet = page.lists.pageCabList[row];
        // The list shows its first rows while the page builds it, before it is known as the page's.
        const int rowHeight = page.cabListBox != nullptr ? page.cabListBox->getRowHeight() : 0;
        // The shift is read on each show, so rows already built move once the row count crosses 5.
        const int k = model.shift();

        nameLabel.setFont(model.nameFont.withHeight(27.0f * s));
        sizeLabel.setFont(model.sizeFont.withHeight(20.0f * s));
        nameLabel.setText(cabinet.name, juce::dontSendNotification);
        sizeLabel.setText(cabinet.cabSize, juce::dontSendNotification);
        nameLabel.setBounds(scaledRect(4.0f, 0.0f, 300.0f, 0.0f, s).withHeight(rowHeight));
        sizeLabel.setBounds(scaledRect(4.0f, 0.0f, 300.0f, 0.0f, s).withHeight(juce::roundToInt((float) rowHeight - 10.0f * s)));

        infoButton.setBounds(model.place(model.columns.info, model.loupe, k));
        downloadButton.setScale(downloadScale * s);
        downloadButton.setBounds(model.placeDownload(model.columns.download, k));
        // Must come before updateFrame(), which draws the frame for the value the button reads
        // through its pointer.
        progress = model.progressOf(cabinet);
        downloadButton.updateFrame();

        const auto state = rowStateOf(cabinet, page.isInCart(cabinet), page.table.twoChannel);
        nameLabel.setColour(juce::Label::textColourId, state.name);
        sizeLabel.setColour(juce::Label::textColourId, state.size);
        // Exactly one of the add button and the status picture is visible, chosen by the same rule
        // as the painted rows.
        const bool available = state.picture == nullptr;
        addButton.setVisible(available);
        statusPicture.setVisible(! available);
        if (available)
            addButton.setBounds(model.place(model.columns.add, model.addShort, k));
        else
        {
            const auto picture = loadResourceImage(state.picture);
            statusPicture.setImage(picture);
            statusPicture.setBounds(model.place(model.columns.status, picture, k));
        }
    }

    int row = -1;
    juce::Label nameLabel, sizeLabel;
    CorvaneDrawableButton infoButton, addButton;
    CorvaneAnimButton downloadButton;
    juce::ImageComponent statusPicture;

private:
    // The buttons are told apart by address; the row stored by the last show() picks the cabinet.
    void buttonClicked(juce::Button* button) override
    {
        auto& page = model.page;
        if (button == &infoButton)
            page.showCabinet(row, false);
        else if (button == &downloadButton)
            model.download(row);
        else if (button == &addButton)
            page.addToCart(page.lists.pageCabList[row]);
    }

    CabListModel& model;
    /** The download of this row's cabinet as the button shows it. */
    double progress = 0.0;
};

// Returns null for every row when rows have no buttons, or for a row past the end; any handed-back
// component is deleted, and paintListBoxItem draws the row instead.
juce::Component* MarkettaPage::CabListModel::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    return rowComponent<CabElement>(columns.rowButtons && row < getNumRows(), row, existing, *this);
}

//==================================================================================================
class MarkettaPage::CartListModel : public juce::ListBoxModel
{
public:
    explicit CartListModel(MarkettaPage& p)
        : page(p), font(makeResourceFont("corvane_sans_1", 18.0f)), removePicture(loadResourceImage("remove_line3_png"))
    {
    }

    // One row per cart entry, taken from the session each time the list asks.
    int getNumRows() override { return page.session.getCartSize(); }

    // Only the background; each row's name and remove button come from BasketElement.
    void paintListBoxItem(int, juce::Graphics& g, int, int, bool selected) override
    {
        if (selected)
            g.fillAll(juce::Colour(categorySelectedColour));
    }

    juce::Component* refreshComponentForRow(int row, bool, juce::Component* existing) override
    {
        return rowComponent<BasketElement>(row < getNumRows(), row, existing, *this);
    }

private:
    /** A cart row: the cabinet's name and its remove button. */
    class BasketElement : public juce::Component, private juce::Button::Listener
    {
    public:
        // Each cart row gets its own copy of the remove setup, all reporting to this element.
        explicit BasketElement(CartListModel& m) : model(m), removeButton({})
        {
            setInterceptsMouseClicks(false, true);
            makeRowLabel(*this, nameLabel, juce::Justification::centredLeft);
            nameLabel.setColour(juce::Label::textColourId, juce::Colours::white);
            addAndMakeVisible(removeButton);
            makeRowButton(removeButton, model.removePicture, "Remove from cart", *this);
        }

        void show(int newRow)
        {
            row = newRow;
            auto& page = model.page;
            const float s = page.scale;
            // Zero while the page is still building the list.
            const int rowHeight = page.cartListBox != nullptr ? page.cartListBox->getRowHeight() : 0;
            // Text height follows the row, e.g. a 40 pixel row gives 28 pixel text.
            nameLabel.setFont(model.font.withHeight((float) rowHeight * 0.7f));
            nameLabel.setText(page.getCartCabinets()[row].name, juce::dontSendNotification);
            nameLabel.setBounds(scaledRect(6.0f, 0.0f, 160.0f, 0.0f, s).withHeight(rowHeight));
            // Further left while the scroll bar shows.
            const int side = juce::roundToInt((float) rowHeight * 0.5f);
            // The button is a square half the row high and a quarter down, so it sits centred,
            // e.g. a 40 pixel row gives 20 by 20 at y 10. It sits at 355 rather than 380 at scale
            // 1 once there are more than 5 rows.
            removeButton.setBounds(juce::roundToInt((model.getNumRows() > 5 ? 355.0f : 380.0f) * s),
                                   juce::roundToInt((float) rowHeight * 0.25f), side, side);
        }

    private:
        // The row clicked goes, even when another cabinet in the cart has the same name.
        void buttonClicked(juce::Button*) override { model.page.removeCartRow(row); }

        CartListModel& model;
        juce::Label nameLabel;
        CorvaneDrawableButton removeButton;
        int row = -1;
    };

    MarkettaPage& page;
    juce::Font font;
    juce::Image removePicture;
};

// Chosen by the list's name; any name other than the first two gets the cart model.
juce::ListBoxModel* MarkettaPage::makeListModel(const juce::String& listName)
{
    if (listName == "Category List Box")
        return new CategoryListModel(*this);
    if (listName == "Cab List Box")
        return new CabListModel(*this);
    return new CartListModel(*this);
}

//==================================================================================================
// The catalogue and the preview panel.

void MarkettaPage::refreshStoreData()
{
    // With no store thread, the lists keep what they held, yet everything below still refreshes
    // from them.
    if (auto* store = session.getStoreInformationThread())
        lists.takeServiceLists(store->getStoreCategories(), store->getStoreDiscounts());
    // The tooltip follows the discount list just taken, or the one kept.
    discountHelpButton->setTooltip(CartSum::discountText(lists.pageDiscountList));
    refreshCategoryList();
    updateCartTotal();
}

void MarkettaPage::refreshCategoryList()
{
    categoryListBox->updateContent();
    // Selecting row 0 lets the category model reset the filters and start a filter pass;
    // fillCabList then returns without change if that pass is still running.
    categoryListBox->selectRow(0);
    // Gets -1 when there are no categories, which fillCabList ignores.
    fillCabList(categoryListBox->getSelectedRow());
    cabListBox->updateContent();
    previewTitle->setText(currentCategory.catName, juce::dontSendNotification);
    auto description = currentCategory.catDescription;
    // Adds a trailing newline only when missing, so the text always ends with exactly the one it
    // had or was given.
    if (! description.endsWith("\n"))
        description << "\n";
    previewDescription->setText(description, juce::dontSendNotification);
}

void MarkettaPage::fillCabList(int categoryRow)
{
    // The catalogue is left as it is while a filter pass runs; the call that fills it after the
    // pass must pass the category row again.
    if (categoryRow < 0 || filter.passState.load() == FilterThread::passStarted)
        return;
    // Filters the store catalogue for this category by the latest filter results.
    lists.rebuildCabList(lists.pageCatList[categoryRow], session.getStoreCatalogue(), filter.getCabinetResults());
    showSearchCount();
    // The first row becomes current; on an empty list this takes whatever pageCabList[0] returns
    // for a missing index.
    currentCabinet = lists.pageCabList[0];
    cabListBox->selectRow(0);
    cabListBox->updateContent();
    cabListBox->repaint();
}

void MarkettaPage::showSearchCount()
{
    searchLabel->setText(juce::String(lists.pageCabList.size()) + " available items", juce::dontSendNotification);
}

void MarkettaPage::setCurrentCategory(int categoryRow)
{
    // Takes a copy, so later changes to the list do not reach the shown category.
    currentCategory = lists.pageCatList[categoryRow];
}

void MarkettaPage::resetFilters()
{
    for (size_t i = 0; i < filterToggles.size(); ++i)
        if (filterToggles[i]->isEnabled())
            filterToggles[i]->setToggleState(true, juce::dontSendNotification);
    // Every type and location filter is switched on, whatever the toggles show.
    filter.setTypeFilter(cabinetTypeGuitar, true);
    filter.setTypeFilter(cabinetTypeBass, true);
    filter.setLocationFilter(locationUnit, true);
    filter.setLocationFilter(locationComputer, true);
    filter.setLocationFilter(locationOnline, true);
    searchField->clear();
    searchField->repaint();
    const auto loupe = loadResourceImage("loupe_grey_png");
    // The clear button goes back to its grey search picture once the field is empty.
    clearButton->setImagePair(loupe, loupe);
    filter.setSearchText({});
    // Started last, after every filter setting and the search text are reset, so the pass sees all
    // of them.
    filterPass();
}

void MarkettaPage::filterPass()
{
    filter.startFiltering(FilterThread::filterPass);
}

void MarkettaPage::showCabinet(int index, bool reselect)
{
    // -1 means the category overview; any other value is a row of the catalogue.
    shownCabinetIndex = index;
    const bool overview = index == -1;
    if (overview)
    {
        previewTitle->setText(currentCategory.catName, juce::dontSendNotification);
        auto description = currentCategory.catDescription;
        if (! description.endsWith("\n"))
            description << "\n";
        previewDescription->setText(description, juce::dontSendNotification);

        int row = 0;
        // Only a cabinet with an id above zero is looked for, by id, not by row. If it is not
        // found, the list's current selection is kept; without reselect, row 0 is chosen.
        if (reselect && currentCabinet.id > 0)
        {
            row = cabListBox->getSelectedRow();
            for (int i = 0; i < lists.pageCabList.size(); ++i)
                if (lists.pageCabList.getReference(i).id == currentCabinet.id)
                {
                    row = i;
                    break;
                }
        }
        cabListBox->selectRow(row);
        cabListBox->updateContent();
    }
    else
    {
        // The shown cabinet becomes the current one, so add and download act on it.
        currentCabinet = lists.pageCabList[index];
        previewTitle->setText(currentCabinet.name, juce::dontSendNotification);
        cabDescription->showText(currentCabinet.description);
        studioName->setText(currentCabinet.madeBy.isNotEmpty() ? "by " + currentCabinet.madeBy : juce::String(),
                            juce::dontSendNotification);
        cabPrice->setText(CartSum::formatPrice(currentCabinet.price), juce::dontSendNotification);
        // Set before updateFrame() so the preview's download button shows this cabinet's progress.
        downloadProgress = previewProgressOf(currentCabinet.name);
        downloadButton->updateFrame();
        shownCabinetPicture = currentCabinet.picture;
    }

    // The overview shows the description, add-pack button and list; the cabinet view shows the
    // other group. Each switch moves every member of both groups.
    for (auto* c : std::initializer_list<juce::Component*> { previewDescription, addPackButton, cabListBox })
        c->setVisible(overview);
    for (auto* c : std::initializer_list<juce::Component*> { cabDescription, studioName, cabPrice, downloadButton, backToListButton,
                                                             previousCabButton, nextCabButton })
        c->setVisible(! overview);
    // Also hidden for a bought cabinet, which cannot be added.
    addButton->setVisible(! overview && ! currentCabinet.bought);
    // Repaints only the preview panel's area, taken from design coordinates at the page scale.
    repaint(scaledRect(606.0f, 96.0f, 522.0f, 828.0f, scale));
}

bool MarkettaPage::isInCart(const StoreCabinet& cabinet) const
{
    return session.isInCart(cabinet.id);
}

//==================================================================================================
// The cart.

juce::Array<StoreCabinet> MarkettaPage::getCartCabinets() const
{
    // Cart order is kept. An id missing from the catalogue still gives an entry, holding only that
    // id and default fields.
    const auto catalogue = session.getStoreCatalogue();
    juce::Array<StoreCabinet> cabinets;
    for (const int id : session.getCartIds())
    {
        StoreCabinet entry;
        entry.id = id;
        for (const auto& c : catalogue)
            if (c.id == id)
            {
                entry = c;
                break;
            }
        cabinets.add(entry);
    }
    return cabinets;
}

void MarkettaPage::addToCart(const StoreCabinet& cabinet)
{
    // Ids below 1, bought cabinets and cabinets already in the cart are ignored, so no id is added
    // twice.
    if (cabinet.id < 1 || cabinet.bought || isInCart(cabinet))
        return;
    session.addToCart(cabinet.id);
    updateCartTotal();
    refreshLists();
}

void MarkettaPage::removeCartRow(int row)
{
    // Removing by row, then looking up that row's id, removes the entry the user clicked.
    const auto ids = session.getCartIds();
    if (! juce::isPositiveAndBelow(row, ids.size()))
        return;
    // An index outside the cart is ignored above.
    session.removeFromCart(ids[row]);
    updateCartTotal();
    refreshLists();
}

void MarkettaPage::addPack()
{
    // Adds each listed cabinet that passes the same tests as addToCart; the total and lists are
    // updated once, after the loop.
    for (const auto& cabinet : lists.pageCabList)
        if (! cabinet.bought && ! isInCart(cabinet) && cabinet.id > 0)
            session.addToCart(cabinet.id);
    updateCartTotal();
    refreshLists();
}

void MarkettaPage::emptyCart()
{
    for (const int id : session.getCartIds())
        session.removeFromCart(id);
    updateCartTotal();
    refreshLists();
}

void MarkettaPage::refreshCatalogueRows()
{
    cabListBox->updateContent();
    cabListBox->repaint();
}

void MarkettaPage::refreshLists()
{
    // All three lists are refreshed, because category counts, catalogue row colours and cart rows
    // all depend on the cart.
    for (auto* list : { cartListBox, cabListBox, categoryListBox })
    {
        list->updateContent();
        list->repaint();
    }
}

void MarkettaPage::updateCartTotal()
{
    juce::Array<float> prices;
    for (const auto& cabinet : getCartCabinets())
        prices.add(cabinet.price);
    // The discount is chosen from the number of cart items; -1 means none applies, and the label
    // is then left blank.
    const int chosen = CartSum::chooseDiscount(lists.pageDiscountList, prices.size());
    cartDiscount->setText(chosen >= 0 ? lists.pageDiscountList.getReference(chosen).discountName : juce::String(),
                          juce::dontSendNotification);
    // The total is computed from the same prices and discount list, and formatted for display.
    cartTotal->setText(CartSum::formatTotal(CartSum::total(prices, lists.pageDiscountList)), juce::dontSendNotification);
}
} // namespace zavori
