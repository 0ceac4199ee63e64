#pragma once

#include "editors/CabinetMenuBuilder.h"
#include "resources/SimulationLayout.h"
#include "services/EditorSession.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneTextLabel.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/DrawnPicture.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace zavori
{
class FilterThread;
struct SimulationPageTable;

/** What the two simulation pages make and do alike, for the parts they share: their covers,
    labels, meters, menu boxes and browser toggles, and their cabinet browser's moves. Message
    thread only. */
namespace simulationPage
{
/** The page's background picture, held at the size it is drawn at; the page takes its size at
    the window's scale (its design size while the picture is missing). */
void sizeToBackground(juce::Component& page, DrawnPicture& background, const SimulationPageTable& table, float scale);

/** Draws the page's background at the window's scale. */
void drawBackground(juce::Graphics& g, const DrawnPicture& background, float scale);

/** A picture with every alpha multiplied by factor (a button's "over" picture). */
juce::Image withAlphaScaled(const juce::Image& source, float factor);

/** A menu box of a page: not editable, text centred-left, "(no choices)" when empty, the page
    listening, styled for the panel. */
void setUpMenuBox(juce::ComboBox& box, juce::ComboBox::Listener* listener);

/** A grey cover at half opacity, added hidden. */
CorvaneHideComponent* addCover(juce::Component& page);

/** A label with empty text in an embedded typeface. */
juce::Label* addLabel(juce::Component& page, const juce::String& name, const char* typeface, juce::Colour colour,
                      juce::Justification justification, bool visible);

/** A type or location toggle of the cabinet browser, the page listening. */
juce::ToggleButton* addFilterToggle(juce::Component& page, const juce::String& name, juce::Button::Listener* listener);

/** Places the type and location toggles on their rows of the drawn filter panel: their font
    follows their height (16 of the 22-pixel rows), and the location column takes the type
    column's spare room, which keeps "Computer" next to its tick at every size. */
void layoutFilterToggles(const ResizableEditor& page, const std::array<juce::ToggleButton*, 3>& typeToggles,
                         const std::array<juce::ToggleButton*, 3>& locationToggles, const layout::Box (&typeRows)[3],
                         const layout::Box (&locationRows)[3]);

/** The cabinet details panel's parts. */
struct CabinetDetails
{
    CorvaneDrawableButton* infoButton;
    juce::ImageComponent* background;
    juce::ImageComponent* picture;
    CorvaneDrawableButton* backButton;
    CorvaneTextLabel* description;
};

/** Adds the "More cab info..." button (shown) and the details panel that it opens (hidden): its
    background, the cabinet's picture, the way back to the list and the description, in that
    order. The listener hears both buttons; the page hears every mouse event on the panel's
    background. */
CabinetDetails addCabinetDetails(juce::Component& page, juce::Button::Listener* listener);

/** A level meter of 10 LEDs, 20 apart, from the top: red, four orange, green. */
CorvaneVUMeter* addLevelMeter(juce::Component& page);
juce::Image levelLedPicture(int led);

/** The cabinet menu's input: the filter's results and favourites, the current cabinet and the
    page's Guitar/Bass/User and Corvane/Computer toggles. */
CabinetMenuInput cabinetMenuInput(FilterThread& filter, const EditorSession& session, const CabinetDescription& current,
                                  const std::array<juce::ToggleButton*, 3>& typeToggles,
                                  const std::array<juce::ToggleButton*, 3>& locationToggles);

/** The browser list's entry at position (results, then the favourites), wrapping past either
    end; position takes the entry's place. Nothing when the list is empty. */
std::optional<CabinetDescription> listEntryAt(FilterThread& filter, int& position);

/** Adds the channel's current cabinet to the favourites or removes it, and filters again. */
void toggleFavourite(FilterThread& filter, EditorSession& session, int channel);
} // namespace simulationPage
} // namespace zavori
