#pragma once

#include "managers/FolderBrowser.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zavori
{
class CorvaneListBox;

/** The children and painting the memory and preset managers share: their black captions, the
    pictures of the middle strip, the "Action" display, the computer side's folder browser and the
    wide rack front with the page's own panels. Message thread only. */
namespace ManagerPageParts
{
/** A caption in the labels' typeface, black, centred, not editable. */
std::unique_ptr<juce::Label> makeLabel(const juce::String& name, const juce::String& text);
/** makeLabel, kept in member and shown on the page. */
juce::Label* addLabel(juce::Component& page, std::unique_ptr<juce::Label>& member, const juce::String& name,
                      const juce::String& text);

/** An embedded picture stretched over its component (a stand-in of w x h while it is missing);
    it takes no clicks, so drags over it reach the page. */
std::unique_ptr<juce::ImageComponent> makePicture(const juce::String& name, const char* resource, int w, int h);
/** makePicture, kept in member and shown on the page. */
void addPicture(juce::Component& page, std::unique_ptr<juce::ImageComponent>& member, const juce::String& name,
                const char* resource, int w, int h);

/** The page and the desktop default take the program's look-and-feel at the page's scale, with
    the folder trees' light-blue selection. */
void useManagerLookAndFeel(juce::Component& page, float scale);

/** Makes a label the "Action" display: white capitals in the display typeface over the LCD
    picture, squeezed rather than cut, taking no clicks. */
void styleActionDisplay(juce::Label& label);

/** A folder tree over root with the filter, files and folders selectable, several at once; the
    path box shows the root's full path as its tooltip. */
std::unique_ptr<FolderBrowser> makeFolderBrowser(const juce::File& root, const juce::FileFilter* filter);
void setPathTooltip(FolderBrowser& browser, const juce::File& folder);

/** The files a folder-tree selection stands for, in its order: each selected file that accept
    takes, and the files directly inside each selected folder that it takes (sorted, sub-folders
    left out). The root folder itself is never taken in whole: the walk ends at it, and
    endedAtRoot (when given) tells so. */
juce::Array<juce::File> filesOfSelection(const FolderBrowser& browser, const juce::File& root,
                                         const std::function<bool(const juce::File&)>& accept,
                                         bool* endedAtRoot = nullptr);
/** The tree's drag description for n files: "0 1 ... n-1 ", which the unit list counts. */
juce::String dragDescription(int n);

/** The list's drop is dealt with: no drop, no insertion, no rows selected or highlighted. */
void resetDropState(CorvaneListBox& list);

/** The list's rows were built again: the rows a drag marked are marked no more, unless its drop
    waits for the page's tick to take it up (MarkedDropRows clears them then). */
void rowsBuiltAgain(CorvaneListBox& list);

/** Held while a page takes up a drop on its unit list: the rows the drop acts on stay marked as
    the drag left them while the page asks about them or refuses them, and whichever way the
    handling ends (an answer, a refusal, a batch queued) they are no longer marked, and the list
    is painted so. A list gone meanwhile is left alone. */
class MarkedDropRows
{
public:
    explicit MarkedDropRows(CorvaneListBox& list);
    ~MarkedDropRows();

private:
    juce::Component::SafePointer<CorvaneListBox> list;

    JUCE_DECLARE_NON_COPYABLE(MarkedDropRows)
};

/** The log line of a batch on the unit's memory that stopped before its end: how many of its
    requests the unit answered and, when the next had gone out without an answer (the unit may
    have taken it, or lost it as it went), that one, then why it stopped. */
juce::String stoppedBatchLine(const juce::String& manager, int requests, int answered, bool nextSent, const juce::String& why);

/** Runs a dialog from the page's tick with the tick stopped (tick(false)) and starts it again
    (tick(true)) afterwards; false, with nothing touched, when the page went while the dialog
    ran. */
bool runWithTickStopped(juce::Component& page, const std::function<void(bool run)>& tick,
                        const std::function<void()>& dialog);

/** The wide rack front and the page's panels over it, at the page's scale. */
void paintBackground(juce::Graphics& g, float scale, const char* panels);

/** Takes the window scale the user chose; true when it changed (the page then lays itself out
    again). */
bool followGuiScale(ResizableEditor& page);
} // namespace ManagerPageParts
} // namespace zavori
