// The store page's three lists (categories with their counts, the catalogue of the selected
// category, the cart), the preview panel's two views and the cart's operations. Message thread
// only.

#include "store/MarkettaPage.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
constexpr juce::uint32 categorySelectedColour = 0xff5d7196;
constexpr juce::uint32 cabSelectedColour = 0xff3f4969;

/** How a catalogue row shows its cabinet. */
struct RowState
{
    juce::Colour name, size;
    const char* picture; // none: the add button
};

RowState rowStateOf(const StoreCabinet& cabinet, bool inCart, bool twoChannel)
{
    if (cabinet.bought)
        return { juce::Colour(0xff4ab2c5), juce::Colour(twoChannel ? 0xff2c94a7 : 0xff4ab2c5), "icone_stock_png" };
    if (inCart)
        return { juce::Colour(0xff8260b4), juce::Colour(0xff8260b4), "icone_buy_png" };
    return { juce::Colours::white, juce::Colour(0xff909090), nullptr };
}

juce::Rectangle<int> scaledRect(float x, float y, float w, float h, float s)
{
    return { juce::roundToInt(x * s), juce::roundToInt(y * s), juce::roundToInt(w * s), juce::roundToInt(h * s) };
}
} // namespace

//==================================================================================================
class MarkettaPage::CategoryListModel : public juce::ListBoxModel
{
public:
    explicit CategoryListModel(MarkettaPage& p) : page(p), font(makeResourceFont("corvane_sans_1", 18.0f)) {}

    int getNumRows() override { return page.lists.pageCatList.size(); }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (selected)
            g.fillAll(juce::Colour(categorySelectedColour));
        const auto category = page.lists.pageCatList[row];
        const float s = page.scale;
        g.setColour(juce::Colours::white);
        g.setFont(font.withHeight(0.7f * (float) height));
        g.drawText(category.catName, 4, 0, width - 4, height, juce::Justification::centredLeft, false);
        const int counts[3] = { category.cabinetCount, category.boughtCount, inCartCount(category, page.session.getCartIds()) };
        for (int i = 0; i < 3; ++i)
        {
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
        page.setCurrentCategory(lastRowSelected);
        page.showCabinet(-1, false);
    }

private:
    MarkettaPage& page;
    juce::Font font;
};

//==================================================================================================
class MarkettaPage::CabListModel : public juce::ListBoxModel
{
public:
    explicit CabListModel(MarkettaPage& p)
        : page(p),
          nameFont(makeResourceFont("corvane_sans_1", 27.0f)),
          sizeFont(makeResourceFont("corvane_sans_0", 20.0f)),
          loupe(loadResourceImage("loupe_png")),
          addShort(loadResourceImage("add_short_png"))
    {
    }

    int getNumRows() override { return page.lists.pageCabList.size(); }

    /** Where a row's download button, info button and add button answer a click. */
    struct Areas
    {
        juce::Rectangle<int> download, info, add;
    };

    Areas areas() const
    {
        const float s = page.scale;
        const auto& strip = page.downloadStrip;
        const float frameW = (float) strip.getWidth(), frameH = (float) (strip.getHeight() / 31);
        return { scaledRect(280.0f, 10.0f, frameW * 0.35f, frameH * 0.35f, s),
                 scaledRect(220.0f, 10.0f, (float) loupe.getWidth(), (float) loupe.getHeight(), s),
                 scaledRect(330.0f, 10.0f, (float) addShort.getWidth(), (float) addShort.getHeight(), s) };
    }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (selected)
            g.fillAll(juce::Colour(cabSelectedColour));
        const auto cabinet = page.lists.pageCabList[row];
        const float s = page.scale;
        const auto state = rowStateOf(cabinet, page.isInCart(cabinet), page.table.twoChannel);
        const auto where = areas();

        // The download button of the cabinet under preview follows its download.
        const auto& strip = page.downloadStrip;
        const int frameH = strip.getHeight() / 31;
        int frame = 0;
        if (auto* download = page.session.getPreviewDownloadThread(); download != nullptr && download->getItemName() == cabinet.name)
            frame = juce::jlimit(0, 30, juce::roundToInt(download->getProgress() * 30.0));
        g.drawImage(strip, where.download.getX(), where.download.getY(), where.download.getWidth(), where.download.getHeight(), 0,
                    frame * frameH, strip.getWidth(), frameH);
        g.drawImage(loupe, where.info.toFloat().translated(0.0f, 5.0f * s));

        g.setColour(state.name);
        g.setFont(nameFont.withHeight(27.0f * s));
        g.drawText(cabinet.name, 4, 0, width - 4, height, juce::Justification::topLeft, false);
        g.setColour(state.size);
        g.setFont(sizeFont.withHeight(20.0f * s));
        g.drawText(cabinet.cabSize, juce::roundToInt(4.0f * s), 0, width - juce::roundToInt(4.0f * s),
                   height - juce::roundToInt(10.0f * s), juce::Justification::bottomLeft, false);

        const auto picture = state.picture != nullptr ? loadResourceImage(state.picture) : addShort;
        g.drawImage(picture, scaledRect(state.picture != nullptr ? 340.0f : 330.0f, 10.0f, (float) picture.getWidth(),
                                        (float) picture.getHeight(), s)
                                 .toFloat());
    }

    void listBoxItemClicked(int row, const juce::MouseEvent& e) override
    {
        const auto at = e.getPosition();
        const auto where = areas();
        const auto cabinet = page.lists.pageCabList[row];
        if (where.add.contains(at))
            page.addToCart(cabinet);
        else if (where.download.contains(at))
        {
            page.currentCabinet = cabinet;
            page.previewCabinet(cabinet);
            page.cabListBox->repaint();
        }
        else if (where.info.contains(at))
            page.showCabinet(row, false);
    }

private:
    MarkettaPage& page;
    juce::Font nameFont, sizeFont;
    juce::Image loupe, addShort;
};

//==================================================================================================
class MarkettaPage::CartListModel : public juce::ListBoxModel
{
public:
    explicit CartListModel(MarkettaPage& p)
        : page(p), font(makeResourceFont("corvane_sans_1", 18.0f)), removePicture(loadResourceImage("remove_line3_png"))
    {
    }

    int getNumRows() override { return page.session.getCartSize(); }

    /** The remove button of a row: further left once the scroll bar shows. */
    juce::Rectangle<int> removeArea(int rowHeight)
    {
        const float s = page.scale;
        const int side = juce::roundToInt((float) rowHeight * 0.5f);
        return { juce::roundToInt((getNumRows() > 5 ? 355.0f : 380.0f) * s), juce::roundToInt((float) rowHeight * 0.25f), side, side };
    }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        juce::ignoreUnused(width);
        if (selected)
            g.fillAll(juce::Colour(categorySelectedColour));
        const auto cabinets = page.getCartCabinets();
        const float s = page.scale;
        g.setColour(juce::Colours::white);
        g.setFont(font.withHeight((float) height * 0.7f));
        g.drawText(cabinets[row].name, juce::roundToInt(6.0f * s), 0, juce::roundToInt(160.0f * s), height,
                   juce::Justification::centredLeft, true);
        g.drawImage(removePicture, removeArea(height).toFloat());
    }

    void listBoxItemClicked(int row, const juce::MouseEvent& e) override
    {
        if (removeArea(page.cartListBox->getRowHeight()).contains(e.getPosition()))
            page.removeCartRow(row);
    }

private:
    MarkettaPage& page;
    juce::Font font;
    juce::Image removePicture;
};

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
    if (auto* store = session.getStoreInformationThread())
        lists.takeServiceLists(store->getStoreCategories(), store->getStoreDiscounts());
    discountHelpButton->setTooltip(CartSum::discountText(lists.pageDiscountList));
    refreshCategoryList();
    updateCartTotal();
}

void MarkettaPage::refreshCategoryList()
{
    categoryListBox->updateContent();
    categoryListBox->selectRow(0);
    fillCabList(categoryListBox->getSelectedRow());
    cabListBox->updateContent();
    previewTitle->setText(currentCategory.catName, juce::dontSendNotification);
    auto description = currentCategory.catDescription;
    if (! description.endsWith("\n"))
        description << "\n";
    previewDescription->setText(description, juce::dontSendNotification);
}

void MarkettaPage::fillCabList(int categoryRow)
{
    if (categoryRow < 0 || filter.passState.load() == 1)
        return;
    lists.rebuildCabList(lists.pageCatList[categoryRow], session.getStoreCatalogue(), filter.getCabinetResults());
    showSearchCount();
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
    currentCategory = lists.pageCatList[categoryRow];
}

void MarkettaPage::resetFilters()
{
    for (size_t i = 0; i < filterToggles.size(); ++i)
        if (filterToggles[i]->isEnabled())
            filterToggles[i]->setToggleState(true, juce::dontSendNotification);
    filter.setTypeFilter(0, true);
    filter.setTypeFilter(1, true);
    filter.setLocationFilter(0, true);
    filter.setLocationFilter(1, true);
    filter.setLocationFilter(2, true);
    searchField->clear();
    searchField->repaint();
    const auto loupe = loadResourceImage("loupe_grey_png");
    clearButton->setImagePair(loupe, loupe);
    filter.setSearchText({});
    filterPass();
}

void MarkettaPage::filterPass()
{
    filter.startFiltering(1);
}

void MarkettaPage::showCabinet(int index, bool reselect)
{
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
        currentCabinet = lists.pageCabList[index];
        previewTitle->setText(currentCabinet.name, juce::dontSendNotification);
        cabDescription->setText(currentCabinet.description, false);
        studioName->setText(currentCabinet.madeBy.isNotEmpty() ? "by " + currentCabinet.madeBy : juce::String(),
                            juce::dontSendNotification);
        cabPrice->setText(CartSum::formatPrice(currentCabinet.price), juce::dontSendNotification);
        downloadProgress = session.getPreviewCabinetName() == currentCabinet.name ? 1.0 : 0.0;
        downloadButton->updateFrame();
    }

    for (auto* c : std::initializer_list<juce::Component*> { previewDescription, addPackButton, cabListBox })
        c->setVisible(overview);
    for (auto* c : std::initializer_list<juce::Component*> { cabDescription, studioName, cabPrice, downloadButton, backToListButton,
                                                             previousCabButton, nextCabButton })
        c->setVisible(! overview);
    addButton->setVisible(! overview && ! currentCabinet.bought);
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
    if (cabinet.id < 1 || cabinet.bought || isInCart(cabinet))
        return;
    session.addToCart(cabinet.id);
    updateCartTotal();
    refreshLists();
}

void MarkettaPage::removeCartRow(int row)
{
    const auto ids = session.getCartIds();
    if (! juce::isPositiveAndBelow(row, ids.size()))
        return;
    session.removeFromCart(ids[row]);
    updateCartTotal();
    refreshLists();
}

void MarkettaPage::addPack()
{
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

void MarkettaPage::refreshLists()
{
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
    const int chosen = CartSum::chooseDiscount(lists.pageDiscountList, prices.size());
    cartDiscount->setText(chosen >= 0 ? lists.pageDiscountList.getReference(chosen).discountName : juce::String(),
                          juce::dontSendNotification);
    cartTotal->setText(CartSum::formatTotal(CartSum::total(prices, lists.pageDiscountList)), juce::dontSendNotification);
}
} // namespace zavori
