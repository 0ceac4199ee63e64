/*
 * Builds, lays out and drives the widgets that the single-channel and two-channel simulation pages
 * share. Each add function creates a component with new, attaches it to the page shown or hidden,
 * and returns the raw pointer. JUCE's addChildComponent gives the page no ownership, so the caller
 * keeps and deletes what it gets back. sizeToBackground must run before drawBackground, because it
 * loads the picture that the drawing reads. The browser helpers treat the FilterThread's results
 * and favourites as one list, results first. toggleFavourite writes the changed cabinet back to
 * the EditorSession before it starts a new filter pass.
 */
#include "editors/SimulationPageParts.h"

#include "editors/SimulationPageStyle.h"
#include "editors/SimulationPageTable.h"
#include "web/FilterThread.h"
#include "widgets/WidgetResources.h"

namespace zavori::simulationPage
{
namespace
{
constexpr juce::uint32 coverGrey = 0xFF808080;
constexpr juce::uint32 toggleGrey = 0xFFD3D3D3;
} // namespace

void sizeToBackground(juce::Component& page, DrawnPicture& background, const SimulationPageTable& table, float scale)
{
    background.setResource(table.backgroundPicture);
    // With no picture loaded the page falls back to the table's design size. Otherwise the
    // picture's frame size wins, so when the picture and the table disagree, the page follows the
    // picture.
    const int w = background.isEmpty() ? table.width : background.getFrameWidth();
    const int h = background.isEmpty() ? table.height : background.getFrameHeight();
    // Example: an 800 x 600 frame at scale 1.25 sizes the page 1000 x 750.
    page.setSize(juce::roundToInt((float) w * scale), juce::roundToInt((float) h * scale));
}

void drawBackground(juce::Graphics& g, const DrawnPicture& background, float scale)
{
    // Frame 0 is stretched to the frame size times scale, which matches the size sizeToBackground
    // gave the page.
    background.drawFrame(g, 0, { juce::roundToInt((float) background.getFrameWidth() * scale),
                                 juce::roundToInt((float) background.getFrameHeight() * scale) });
}

juce::Image withAlphaScaled(const juce::Image& source, float factor)
{
    // An invalid source gives back an empty, invalid image rather than a copy.
    if (! source.isValid())
        return {};
    // The copy leaves the caller's image untouched. The ARGB conversion gives an RGB source an
    // alpha channel to scale.
    auto copy = source.createCopy().convertedToFormat(juce::Image::ARGB);
    copy.multiplyAllAlphas(factor);
    return copy;
}

void setUpMenuBox(juce::ComboBox& box, juce::ComboBox::Listener* listener)
{
    box.setEditableText(false);
    box.setJustificationType(juce::Justification::centredLeft);
    box.setTextWhenNothingSelected({});
    box.setTextWhenNoChoicesAvailable("(no choices)");
    box.addListener(listener);
    // Styling comes last and also sets the box's look-and-feel, which takes the font from the box
    // height.
    styleSimulationMenuBox(box);
}

CorvaneHideComponent* addCover(juce::Component& page)
{
    auto* cover = new CorvaneHideComponent(juce::Colour(coverGrey), 0.5f);
    page.addChildComponent(cover);
    return cover;
}

juce::Label* addLabel(juce::Component& page, const juce::String& name, const char* typeface, juce::Colour colour,
                      juce::Justification justification, bool visible)
{
    auto* label = new juce::Label(name, {});
    label->setFont(makeResourceFont(typeface, 15.0f));
    label->setColour(juce::Label::textColourId, colour);
    label->setJustificationType(justification);
    // A hidden label is still a child of the page, so a later setVisible(true) is enough to show
    // it.
    if (visible)
        page.addAndMakeVisible(label);
    else
        page.addChildComponent(label);
    return label;
}

juce::ToggleButton* addFilterToggle(juce::Component& page, const juce::String& name, juce::Button::Listener* listener)
{
    auto* toggle = new juce::ToggleButton(name);
    toggle->setColour(juce::TextButton::buttonColourId, juce::Colour(toggleGrey));
    toggle->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    toggle->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    toggle->addListener(listener);
    toggle->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    page.addAndMakeVisible(toggle);
    return toggle;
}

juce::Image levelLedPicture(int led)
{
    // LED 0 is red, LEDs 1 to 4 are orange and LED 5 upward is green; a negative index also falls
    // on orange.
    return loadResourceImage(led == 0 ? "led_red_on_png" : led <= 4 ? "led_orange_on_png" : "led_green_on_png");
}

void layoutFilterToggles(const ResizableEditor& page, const std::array<juce::ToggleButton*, 3>& typeToggles,
                         const std::array<juce::ToggleButton*, 3>& locationToggles, const layout::Box (&typeRows)[3],
                         const layout::Box (&locationRows)[3])
{
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& type = typeRows[i];
        const auto& location = locationRows[i];
        // Type toggles sit 3 units inside their row at top and bottom and give up 6 units of
        // width. Location toggles start 4 units left of their row and grow 4 wider, so a 60-wide
        // row at x 100 becomes 64 wide at x 96.
        page.setScaledBounds(typeToggles[i], type.x, type.y + 3, type.w - 6, type.h - 6);
        page.setScaledBounds(locationToggles[i], location.x - 4, location.y + 3, location.w + 4, location.h - 6);
    }
}

CabinetDetails addCabinetDetails(juce::Component& page, juce::Button::Listener* listener)
{
    const auto hand = juce::MouseCursor::PointingHandCursor;
    CabinetDetails d {};

    // Only the info button is shown here; the other four parts are added hidden for the page to
    // show.
    d.infoButton = new CorvaneDrawableButton("info Button");
    page.addAndMakeVisible(d.infoButton);
    d.infoButton->setClickingTogglesState(false);
    d.infoButton->setThreeImages(loadResourceImage("infos_up_png"), loadResourceImage("infos_survol_png"),
                                 loadResourceImage("infos_down_png"));
    d.infoButton->addListener(listener);
    d.infoButton->setMouseCursor(hand);
    d.infoButton->setTooltip("More cab info...");

    d.background = new juce::ImageComponent("Cab details background image");
    page.addChildComponent(d.background);
    d.background->setImage(loadResourceImage("description_screen_v2_2_png"), juce::RectanglePlacement::centred);
    // With the nested flag set, the page hears mouse events on the background and on any of its
    // children.
    d.background->addMouseListener(&page, true);

    d.picture = new juce::ImageComponent("Cab details cab image");
    page.addChildComponent(d.picture);
    d.picture->setImagePlacement(juce::RectanglePlacement::xMid | juce::RectanglePlacement::yBottom);

    d.backButton = new CorvaneDrawableButton("info back Button");
    page.addChildComponent(d.backButton);
    d.backButton->setClickingTogglesState(false);
    d.backButton->addListener(listener);
    d.backButton->setMouseCursor(hand);
    d.backButton->setTooltip("Go back to the cabinet list");

    d.description = new CorvaneTextLabel("Cab Description");
    page.addChildComponent(d.description);
    d.description->setFont(makeResourceFont("corvane_sans_1", 16.0f));
    d.description->setColour(juce::TextEditor::textColourId, juce::Colour(0xFF909090));
    d.description->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return d;
}

CorvaneVUMeter* addLevelMeter(juce::Component& page)
{
    auto* meter = new CorvaneVUMeter(0, 10);
    page.addAndMakeVisible(meter);
    meter->setLedLayout(20, 0);
    for (int i = 0; i < 10; ++i)
        meter->setLedImage(i, levelLedPicture(i));
    return meter;
}

CabinetMenuInput cabinetMenuInput(FilterThread& filter, const EditorSession& session, const CabinetDescription& current,
                                  const std::array<juce::ToggleButton*, 3>& typeToggles,
                                  const std::array<juce::ToggleButton*, 3>& locationToggles)
{
    CabinetMenuInput input;
    // All lists are read from the filter once, at the time of the call.
    input.results = filter.getResults();
    input.favouriteResults = filter.getFavouriteResults();
    input.categories = filter.getResultsSpeakerConfigs();
    for (const auto& f : filter.getUserFileResults())
        input.userImpulsePaths.add(f.getFullPathName());
    input.userImpulseFolder = session.getUserImpulseFolder();
    input.current = current;
    // Each filter flag is the toggle's state at the moment of the call.
    for (size_t i = 0; i < 3; ++i)
        input.typeFilters[i] = typeToggles[i]->getToggleState();
    for (size_t i = 0; i < 2; ++i)
        input.locationFilters[i] = locationToggles[i]->getToggleState();
    return input;
}

std::optional<CabinetDescription> listEntryAt(FilterThread& filter, int& position)
{
    const auto results = filter.getResults();
    const auto favouriteResults = filter.getFavouriteResults();
    const int total = results.size() + favouriteResults.size();
    // An empty list leaves position unchanged.
    if (total == 0)
        return std::nullopt;
    // Wrapping moves one step only: past the end goes to 0, and below 0 goes to the last entry.
    // With 3 results and 2 favourites, 5 becomes 0 and -1 becomes 4, which is favourites[1]; 9
    // also becomes 0.
    if (position >= total)
        position = 0;
    else if (position < 0)
        position = total - 1;
    return position < results.size() ? results[position] : favouriteResults[position - results.size()];
}

void toggleFavourite(FilterThread& filter, EditorSession& session, int channel)
{
    auto cabinet = session.getCurrentCabinet(channel);
    // The filter's answer says whether the cabinet was removed, so the flag stored in the session
    // is its opposite.
    const bool removed = filter.toggleFavourite(cabinet);
    cabinet.favourite = ! removed;
    session.setCurrentCabinet(cabinet, channel);
    // The filter pass starts only after the session holds the updated cabinet.
    filter.startFiltering(FilterThread::filterPass);
}
} // namespace zavori::simulationPage
