/*
 * Builds the computer side of a manager page: a path box, a go-up button and a FolderTree below
 * them. Every change of root ends in setRoot, whether it comes from the path box, the go-up button
 * or a double click on a folder. setRoot adds the path to the box once, hands it to the tree,
 * updates the box text and the button, and only then tells the listeners. The tree's selection and
 * click messages are passed on to this browser's own listeners unchanged.
 */
#include "managers/FolderBrowser.h"

#include "widgets/CorvaneLookAndFeel.h"

namespace zavori
{
FolderBrowser::FolderBrowser(const juce::File& root, const juce::FileFilter* filter) : tree(filter)
{
    addAndMakeVisible(pathBox);
    pathBox.setEditableText(true);
    juce::StringArray names, paths;
    // Each fixed root gets its index plus one as its id, because a ComboBox id of 0 means no
    // selection; followPathBox turns the id back into an index into the same list.
    getRoots(names, paths);
    for (int i = 0; i < names.size(); ++i)
        pathBox.addItem(names[i], i + 1);
    pathBox.addSeparator();
    pathBox.onChange = [this] { followPathBox(); };

    addAndMakeVisible(tree);
    tree.addListener(this);
    // This must come before setRoot, because it creates goUpButton and setRoot then enables or
    // disables it.
    lookAndFeelChanged();
    setRoot(root);
}

FolderBrowser::~FolderBrowser()
{
    tree.removeListener(this);
}

void FolderBrowser::getRoots(juce::StringArray& names, juce::StringArray& paths)
{
    paths.add("/");
    names.add("/");
    paths.add(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName());
    names.add("Home folder");
    paths.add(juce::File::getSpecialLocation(juce::File::userDesktopDirectory).getFullPathName());
    names.add("Desktop");
}

void FolderBrowser::setRoot(const juce::File& newRoot)
{
    const bool changed = newRoot != tree.getRoot();
    if (changed)
    {
        juce::StringArray names, paths;
        getRoots(names, paths);
        auto path = newRoot.getFullPathName();
        if (path.isEmpty())
            path = juce::File::getSeparatorString();
        // The paths of the fixed roots differ from their names, so they are checked on their own;
        // every item of the box is then compared ignoring case, so a folder is added only once.
        bool listed = paths.contains(path);
        for (int i = 0; i < pathBox.getNumItems() && ! listed; ++i)
            listed = pathBox.getItemText(i).equalsIgnoreCase(path);
        if (! listed)
            pathBox.addItem(path, pathBox.getNumItems() + 2);
    }
    tree.setRoot(newRoot);
    const auto shown = newRoot.getFullPathName();
    // An empty full path is shown as the separator, matching the "/" root entry. Without
    // notification, setting the text does not call followPathBox back.
    pathBox.setText(shown.isEmpty() ? juce::String(juce::File::getSeparatorString()) : shown, juce::dontSendNotification);
    const auto parent = newRoot.getParentDirectory();
    // The top folder is its own parent, so the button is disabled there. It is also disabled when
    // the parent is no folder.
    goUpButton->setEnabled(parent.isDirectory() && parent != newRoot);
    if (changed)
    {
        // The listeners hear only of real changes, after the tree and the box already show the new
        // root. The checker stops the calls if a listener deletes this browser.
        juce::Component::BailOutChecker checker(this);
        listeners.callChecked(checker, [&](juce::FileBrowserListener& l) { l.browserRootChanged(newRoot); });
    }
}

void FolderBrowser::goUp()
{
    setRoot(getRoot().getParentDirectory());
}

void FolderBrowser::followPathBox()
{
    // The text is what was typed or the chosen item's text; spaces and quotes around it are
    // dropped.
    const auto text = pathBox.getText().trim().unquoted();
    if (text.isEmpty())
        return;
    juce::StringArray names, paths;
    getRoots(names, paths);
    // A chosen fixed root maps back by its id. Typed text (id 0) and added folders (id 5 and up)
    // fall outside the roots, so their text is read as a path.
    const int index = pathBox.getSelectedId() - 1;
    if (juce::isPositiveAndBelow(index, paths.size()))
    {
        setRoot(juce::File(paths[index]));
        return;
    }
    // Relative text is ignored, and the root stays as it is.
    if (! juce::File::isAbsolutePath(text))
        return;
    // A path typed that does not exist leads to the nearest folder above it that does.
    for (juce::File folder(text);; folder = folder.getParentDirectory())
    {
        if (folder.isDirectory())
        {
            setRoot(folder);
            return;
        }
        // The top of the file system is its own parent, so the climb stops there without changing
        // the root.
        if (folder.getParentDirectory() == folder)
            return;
    }
}

void FolderBrowser::selectionChanged()
{
    // The tree's messages reach this browser privately and are passed on to its own listeners.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](juce::FileBrowserListener& l) { l.selectionChanged(); });
}

void FolderBrowser::fileClicked(const juce::File& file, const juce::MouseEvent& e)
{
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [&](juce::FileBrowserListener& l) { l.fileClicked(file, e); });
}

void FolderBrowser::fileDoubleClicked(const juce::File& file)
{
    // A double click on a folder goes into it instead of reaching the listeners.
    if (file.isDirectory())
    {
        setRoot(file);
        return;
    }
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [&](juce::FileBrowserListener& l) { l.fileDoubleClicked(file); });
}

void FolderBrowser::resized()
{
    // The program's file browsers' layout, at the look-and-feel's scale; no file-name box.
    auto* corvane = dynamic_cast<CorvaneLookAndFeel*>(&getLookAndFeel());
    // Only CorvaneLookAndFeel scales the layout; any other look-and-feel keeps the sizes
    // unchanged. For example, a scale of 1.5 gives a 12 px margin and 33 px controls.
    const auto scaled = [corvane](int value) {
        return corvane != nullptr ? juce::roundToInt((float) value * corvane->scale) : value;
    };
    const int margin = scaled(8), controlHeight = scaled(22), upButtonWidth = scaled(50);
    const int w = getWidth() - 2 * margin;
    const int y = scaled(4);
    pathBox.setBounds(margin, y, w - upButtonWidth - scaled(6), controlHeight);
    // resized can run before lookAndFeelChanged has made the button.
    if (goUpButton != nullptr)
        goUpButton->setBounds(margin + w - upButtonWidth, y, upButtonWidth, controlHeight);
    const int treeY = y + controlHeight + scaled(4);
    tree.setBounds(margin, treeY, w, getHeight() - treeY);
}

void FolderBrowser::lookAndFeelChanged()
{
    // The enabled state is kept across the rebuild. Before the first button exists, it starts
    // enabled until setRoot decides.
    const bool enabled = goUpButton == nullptr || goUpButton->isEnabled();
    // Deleting the old button also removes it from this component.
    goUpButton.reset(getLookAndFeel().createFileBrowserGoUpButton());
    addAndMakeVisible(*goUpButton);
    goUpButton->onClick = [this] { goUp(); };
    goUpButton->setTooltip(TRANS("Go up to parent directory"));
    goUpButton->setEnabled(enabled);
    goUpButton->setColour(juce::TextButton::buttonColourId, juce::Colour(0xffd3d3d3));
    goUpButton->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffd3d3d3));
    using Ids = juce::FileBrowserComponent::ColourIds;
    pathBox.setColour(juce::ComboBox::backgroundColourId, findColour(Ids::currentPathBoxBackgroundColourId));
    pathBox.setColour(juce::ComboBox::textColourId, findColour(Ids::currentPathBoxTextColourId));
    pathBox.setColour(juce::ComboBox::arrowColourId, findColour(Ids::currentPathBoxArrowColourId));
    // The new button has no bounds yet, and the scale may have changed.
    resized();
}
} // namespace zavori
