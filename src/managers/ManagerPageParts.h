#pragma once

#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The children and painting the memory and preset managers share: their black captions, the
    pictures of the middle strip, the "Action" display, the computer side's folder browser and the
    wide rack front with the page's own panels. Message thread only. */
namespace ManagerPageParts
{
/** A caption in the labels' typeface, black, centred, not editable. */
std::unique_ptr<juce::Label> makeLabel(const juce::String& name, const juce::String& text);

/** An embedded picture stretched over its component (a stand-in of w x h while it is missing);
    it takes no clicks, so drags over it reach the page. */
std::unique_ptr<juce::ImageComponent> makePicture(const juce::String& name, const char* resource, int w, int h);

/** Makes a label the "Action" display: white capitals in the display typeface over the LCD
    picture, squeezed rather than cut, taking no clicks. */
void styleActionDisplay(juce::Label& label);

/** A folder tree over root with the filter, files and folders selectable, several at once; the
    path box shows the root's full path as its tooltip. */
std::unique_ptr<juce::FileBrowserComponent> makeFolderBrowser(const juce::File& root, juce::FileFilter* filter);
void setPathTooltip(juce::FileBrowserComponent& browser, const juce::File& folder);

/** The wide rack front and the page's panels over it, at the page's scale. */
void paintBackground(juce::Graphics& g, float scale, const char* panels);

/** Takes the window scale the user chose; true when it changed (the page then lays itself out
    again). */
bool followGuiScale(ResizableEditor& page);
} // namespace ManagerPageParts
} // namespace zavori
