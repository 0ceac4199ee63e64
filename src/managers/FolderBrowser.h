#pragma once

#include "managers/FolderTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The computer side of a manager page: a folder tree (FolderTree) under a box with the root's
    path, which also offers the home and desktop folders and the folders shown before, and a
    button that goes one folder up. A double click on a folder
    makes it the root. Every file and folder can be selected, several at once. The listeners
    hear of selection changes, clicks and every change of the root.
    Message thread only. */
class FolderBrowser : public juce::Component, private juce::FileBrowserListener
{
public:
    FolderBrowser(const juce::File& root, const juce::FileFilter* filter);
    ~FolderBrowser() override;

    void setRoot(const juce::File& newRoot);
    const juce::File& getRoot() const noexcept { return tree.getRoot(); }
    void goUp();
    /** Reads the folder again, keeping the tree as it is shown. */
    void refresh() { tree.refresh(); }

    int getNumSelectedFiles() const { return tree.getNumSelectedFiles(); }
    juce::File getSelectedFile(int index) const { return tree.getSelectedFile(index); }
    juce::Array<juce::File> getSelectedFiles() const { return tree.getSelectedFiles(); }
    void deselectAllFiles() { tree.deselectAllFiles(); }

    void addListener(juce::FileBrowserListener* listener) { listeners.add(listener); }
    void removeListener(juce::FileBrowserListener* listener) { listeners.remove(listener); }

    FolderTree& getTree() noexcept { return tree; }
    const FolderTree& getTree() const noexcept { return tree; }
    juce::ComboBox& getPathBox() noexcept { return pathBox; }

    void resized() override;
    void lookAndFeelChanged() override;

private:
    void selectionChanged() override;
    void fileClicked(const juce::File&, const juce::MouseEvent&) override;
    void fileDoubleClicked(const juce::File&) override;
    void browserRootChanged(const juce::File&) override {}

    void followPathBox();
    static void getRoots(juce::StringArray& names, juce::StringArray& paths);

    FolderTree tree;
    juce::ComboBox pathBox { "path" };
    std::unique_ptr<juce::Button> goUpButton;
    juce::ListenerList<juce::FileBrowserListener> listeners;
};
} // namespace zavori
