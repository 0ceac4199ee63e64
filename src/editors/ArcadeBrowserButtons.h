#pragma once

#include "services/EditorSession.h"
#include "web/CabinetDescription.h"
#include "web/FilterThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The cabinet browser's buttons as both arcade pages have them: the header's filter toggles and
    clear button, the favourite toggles of the fly case's cabinet rows, and the cart button of a
    store cabinet. Each starts a filter-only pass whose results come back to the page through its
    filter listener. Message thread only. */
namespace arcadeBrowser
{
struct FilterToggles
{
    juce::ToggleButton* guitar = nullptr;
    juce::ToggleButton* bass = nullptr;
    juce::ToggleButton* unit = nullptr;
    juce::ToggleButton* computer = nullptr;
    juce::ToggleButton* online = nullptr;
};

/** A click on one of the toggles sets its filter, then a filter-only pass. The online toggle
    first checks that the store server answers: while it does not, the filters stay and the
    toggle stops toggling on clicks. The check's messages run loops in which the page may be
    deleted; nothing of it is touched then. False when button is none of the toggles. */
bool clickFilterToggle(juce::Component& page, EditorSession& session, FilterThread& filter, const FilterToggles& toggles,
                       juce::Button* button);

/** The favourite toggle of cabinet row 1, 2 or 3 (already toggled by the click) of the channel's
    fly case: row 2 names the channel's current cabinet, rows 1 and 3 the entry of list they show
    at position (nothing when they show none). */
void clickFavourite(juce::Button& favourite, int row, int position, const juce::Array<CabinetDescription>& list,
                    EditorSession& session, FilterThread& filter, int channel);

/** The cart button (already toggled) adds the channel's store cabinet to the cart or takes it
    out; the view-cart button shows while the cart holds any. */
void clickCart(juce::Button& cart, juce::Button& viewCart, EditorSession& session, int channel);

/** A favourite toggle showing whether its cabinet is a favourite, without notification. */
void showFavourite(juce::Button& favourite, bool isFavourite);

/** Empties the search and filters again. */
void clearSearch(juce::TextEditor& searchField, FilterThread& filter);
} // namespace arcadeBrowser
} // namespace zavori
