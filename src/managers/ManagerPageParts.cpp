/*
 * Builds and styles the children the manager pages share, and holds the small steps of their drop
 * handling. The label, picture and folder-browser makers return owned components, and the add
 * variants store them in a page member and show them. filesOfSelection turns a tree selection into
 * a flat file list; resetDropState, rowsBuiltAgain and MarkedDropRows clear the unit list's drop
 * flags and marked range at the right moment. useManagerLookAndFeel and followGuiScale both write
 * the scale of the one shared look-and-feel instance, so every page using it follows the last
 * value set.
 */
#include "managers/ManagerPageParts.h"

#include "widgets/CorvaneListBox.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori::ManagerPageParts
{
std::unique_ptr<juce::Label> makeLabel(const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label>(name, text);
    label->setFont(makeResourceFont("corvane_sans_0", 18.0f));
    // Neither a single nor a double click opens an editor on the caption.
    label->setEditable(false, false, false);
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, juce::Colours::black);
    label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

juce::Label* addLabel(juce::Component& page, std::unique_ptr<juce::Label>& member, const juce::String& name,
                      const juce::String& text)
{
    member = makeLabel(name, text);
    page.addAndMakeVisible(*member);
    return member.get();
}

std::unique_ptr<juce::ImageComponent> makePicture(const juce::String& name, const char* resource, int w, int h)
{
    auto picture = std::make_unique<juce::ImageComponent>(name);
    picture->setImage(loadResourceImageOrStandIn(resource, w, h), juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks(false, false);
    return picture;
}

void addPicture(juce::Component& page, std::unique_ptr<juce::ImageComponent>& member, const juce::String& name,
                const char* resource, int w, int h)
{
    member = makePicture(name, resource, w, h);
    page.addAndMakeVisible(*member);
}

void useManagerLookAndFeel(juce::Component& page, float scale)
{
    auto& lookAndFeel = CorvaneLookAndFeel::getInstance();
    // The look-and-feel is a single shared instance, so this scale applies to every component
    // using it, not only this page.
    lookAndFeel.scale = scale;
    lookAndFeel.setColour(juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour(0xFFADD8E6));
    page.setLookAndFeel(&lookAndFeel);
    // As the desktop default it also styles components and windows that have no look-and-feel of
    // their own.
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
}

void styleActionDisplay(juce::Label& label)
{
    label.setFont(makeResourceFont("displaytf", 20.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setMinimumHorizontalScale(0.85f);
    label.setInterceptsMouseClicks(false, false);
}

std::unique_ptr<FolderBrowser> makeFolderBrowser(const juce::File& root, const juce::FileFilter* filter)
{
    auto browser = std::make_unique<FolderBrowser>(root, filter);
    setPathTooltip(*browser, root);
    return browser;
}

void setPathTooltip(FolderBrowser& browser, const juce::File& folder)
{
    browser.getPathBox().setTooltip(folder.getFullPathName());
}

juce::Array<juce::File> filesOfSelection(const FolderBrowser& browser, const juce::File& root,
                                         const std::function<bool(const juce::File&)>& accept, bool* endedAtRoot)
{
    juce::Array<juce::File> files;
    // Cleared first so that a walk which never meets the root reports false.
    if (endedAtRoot != nullptr)
        *endedAtRoot = false;
    for (const auto& item : browser.getSelectedFiles())
    {
        // The root test comes before the file and folder tests and stops the whole walk: with the
        // selection [a.top, root, b.top] the result is [a.top], and endedAtRoot is true.
        if (item == root)
        {
            if (endedAtRoot != nullptr)
                *endedAtRoot = true;
            break;
        }
        // An item that is neither a file nor a folder (for example one deleted since it was
        // selected) adds nothing.
        if (item.existsAsFile())
        {
            if (accept(item))
                files.add(item);
        }
        else if (item.isDirectory())
        {
            // Only files, one level deep; sorting makes their order independent of the order the
            // file system lists them in.
            auto inside = item.findChildFiles(juce::File::findFiles, false);
            inside.sort();
            for (const auto& file : inside)
                if (accept(file))
                    files.add(file);
        }
    }
    return files;
}

juce::String dragDescription(int n)
{
    juce::String description;
    // For n = 3 this gives "0 1 2 "; for n of 0 or less it gives an empty string.
    for (int i = 0; i < n; ++i)
        description << i << ' ';
    return description;
}

void resetDropState(CorvaneListBox& list)
{
    list.insertMode = false;
    list.dropped = false;
    list.internalMove = false;
    list.deselectAllRows();
    // The marked range is cleared as well as the selection, and the repaint shows both gone.
    list.dropRange.clear();
    list.repaint();
}

juce::String stoppedBatchLine(const juce::String& manager, int requests, int answered, bool nextSent, const juce::String& why)
{
    // With manager "Presets", 10 requests, 4 answered, nextSent true and why "timeout", the line
    // reads "Presets: batch of 10 requests stopped at 4, request 5 sent and not answered:
    // timeout".
    auto line = manager + ": batch of " + juce::String(requests) + " requests stopped at " + juce::String(answered);
    if (nextSent)
        line << ", request " << (answered + 1) << " sent and not answered";
    // Newlines in the reason become spaces, so the entry stays on one log line.
    return line + ": " + why.replaceCharacter('\n', ' ');
}

void rowsBuiltAgain(CorvaneListBox& list)
{
    // A drop still waiting keeps its range; MarkedDropRows clears it once the drop has been
    // handled.
    if (! list.dropped)
        list.dropRange.clear();
}

MarkedDropRows::MarkedDropRows(CorvaneListBox& l) : list(&l) {}

MarkedDropRows::~MarkedDropRows()
{
    // The SafePointer is null when the list was deleted while the drop was being handled.
    if (list == nullptr)
        return;
    list->dropRange.clear();
    list->repaint();
}

bool runWithTickStopped(juce::Component& page, const std::function<void(bool)>& tick, const std::function<void()>& dialog)
{
    // Taken before the dialog runs, because the dialog's loop may end with the page deleted.
    juce::Component::SafePointer<juce::Component> self(&page);
    tick(false);
    dialog();
    // A page gone during the dialog must not be restarted: tick(true) would touch its members.
    if (self == nullptr)
        return false;
    tick(true);
    return true;
}

void paintBackground(juce::Graphics& g, float s, const char* panels)
{
    g.fillAll(juce::Colours::white);
    // The rack front is drawn first and the page's panels over it; an image that does not load is
    // skipped.
    for (const char* name : { "background_empty_wide_png", panels })
    {
        const auto picture = loadResourceImage(name);
        if (picture.isValid())
            g.drawImage(picture, 0, 0, (int) ((float) picture.getWidth() * s), (int) ((float) picture.getHeight() * s),
                        0, 0, picture.getWidth(), picture.getHeight());
    }
}

bool followGuiScale(ResizableEditor& page)
{
    const float wanted = WidgetEnvironment::current().getGuiScale();
    // An exact comparison: only a changed value makes the page lay itself out again.
    if (page.scale == wanted)
        return false;
    page.scale = wanted;
    // The shared look-and-feel is kept at the same scale as the page.
    CorvaneLookAndFeel::getInstance().scale = wanted;
    return true;
}
} // namespace zavori::ManagerPageParts
