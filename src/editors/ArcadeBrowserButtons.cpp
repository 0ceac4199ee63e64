/*
 * Handles the arcade cabinet browser's clicks. Each handler changes the FilterThread's type,
 * location, favourite or search settings, or the session's cart. Every handler except the cart
 * then starts a FilterThread::filterPass, whose results reach the page through its filter
 * listener. The online toggle runs the connection check, whose message loops can delete the page,
 * so it checks whether the page still exists before going on.
 */
#include "editors/ArcadeBrowserButtons.h"

#include "editors/EditorFlows.h"

namespace zavori::arcadeBrowser
{
bool clickFilterToggle(juce::Component& page, EditorSession& session, FilterThread& filter, const FilterToggles& toggles,
                       juce::Button* button)
{
    if (button == nullptr)
        return false;
    const bool on = button->getToggleState();
    if (button == toggles.guitar || button == toggles.bass)
    {
        // Guitar and unit use index 0, bass and computer use index 1; the toggle's state after the
        // click turns that filter on or off.
        filter.setTypeFilter(button == toggles.guitar ? 0 : 1, on);
    }
    else if (button == toggles.unit || button == toggles.computer)
    {
        filter.setLocationFilter(button == toggles.unit ? 0 : 1, on);
    }
    else if (button == toggles.online)
    {
        juce::Component::SafePointer<juce::Component> self(&page);
        const bool reached = EditorFlows::checkInternetConnection(page, session);
        // The SafePointer reads null once the page has been deleted during the check.
        if (self == nullptr)
            return true;
        // After a failed check the following clicks do not toggle, until a check succeeds.
        const bool online = session.isAccountOnline();
        toggles.online->setClickingTogglesState(online);
        toggles.online->setColour(juce::ToggleButton::textColourId, online ? juce::Colours::white : juce::Colours::grey);
        // A failed check returns without touching the filters and without starting a pass.
        if (! reached)
            return true;
        filter.setLocationFilter(locationOnline, toggles.online->getToggleState());
    }
    else
    {
        return false;
    }
    filter.startFiltering(FilterThread::filterPass);
    return true;
}

void showFavourite(juce::Button& favourite, bool isFavourite)
{
    favourite.setToggleState(isFavourite, juce::dontSendNotification);
    favourite.setTooltip(isFavourite ? "Remove from favorites" : "Add to favorites");
}

void clickFavourite(juce::Button& favourite, int row, int position, const juce::Array<CabinetDescription>& list,
                    EditorSession& session, FilterThread& filter, int channel)
{
    favourite.setTooltip(favourite.getToggleState() ? "Remove from favorites" : "Add to favorites");
    if (row == 2)
    {
        // Row 2's cabinet comes from the session, so the session's copy is written back with the
        // favourite flag that follows toggleFavourite's result.
        auto cabinet = session.getCurrentCabinet(channel);
        const bool removed = filter.toggleFavourite(cabinet);
        cabinet.favourite = ! removed;
        session.setCurrentCabinet(cabinet, channel);
    }
    else
    {
        // A row at an end of the list shows the other end or nothing: the entry it shows counts.
        if (! juce::isPositiveAndBelow(position, list.size()))
            return;
        auto entry = list[position];
        filter.toggleFavourite(entry);
    }
    filter.startFiltering(FilterThread::filterPass);
}

void clickCart(juce::Button& cart, juce::Button& viewCart, EditorSession& session, int channel)
{
    // The click has already toggled the button, so "on" means add; the tooltip then describes what
    // the next click does.
    const bool add = cart.getToggleState();
    cart.setTooltip(add ? "Remove from cart" : "Add to cart");
    const int storeId = session.getCurrentCabinet(channel).storeId;
    // The view-cart button's visibility changes only when the session reports that the addition or
    // removal succeeded.
    if (add ? session.addToCart(storeId) : session.removeFromCart(storeId))
        viewCart.setVisible(session.getCartSize() > 0);
}

void clearSearch(juce::TextEditor& searchField, FilterThread& filter)
{
    searchField.clear();
    searchField.repaint();
    // The filter's search text is emptied too, so the following pass applies no search.
    filter.setSearchText({});
    filter.startFiltering(FilterThread::filterPass);
}
} // namespace zavori::arcadeBrowser
