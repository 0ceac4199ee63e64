#include "managers/ManagerPageParts.h"

#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori::ManagerPageParts
{
std::unique_ptr<juce::Label> makeLabel(const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label>(name, text);
    label->setFont(makeResourceFont("corvane_sans_0", 18.0f));
    label->setEditable(false, false, false);
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, juce::Colours::black);
    label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

std::unique_ptr<juce::ImageComponent> makePicture(const juce::String& name, const char* resource, int w, int h)
{
    auto picture = std::make_unique<juce::ImageComponent>(name);
    picture->setImage(loadResourceImageOrStandIn(resource, w, h), juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks(false, false);
    return picture;
}

void styleActionDisplay(juce::Label& label)
{
    label.setFont(makeResourceFont("displaytf", 20.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setMinimumHorizontalScale(0.85f);
    label.setInterceptsMouseClicks(false, false);
}

std::unique_ptr<juce::FileBrowserComponent> makeFolderBrowser(const juce::File& root, juce::FileFilter* filter)
{
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::canSelectDirectories
                      | juce::FileBrowserComponent::canSelectMultipleItems | juce::FileBrowserComponent::useTreeView;
    auto browser = std::make_unique<juce::FileBrowserComponent>(flags, root, filter, nullptr);
    browser->setFilenameBoxLabel({});
    setPathTooltip(*browser, root);
    return browser;
}

void setPathTooltip(juce::FileBrowserComponent& browser, const juce::File& folder)
{
    for (auto* child : browser.getChildren())
        if (auto* pathBox = dynamic_cast<juce::ComboBox*>(child))
            pathBox->setTooltip(folder.getFullPathName());
}

void paintBackground(juce::Graphics& g, float s, const char* panels)
{
    g.fillAll(juce::Colours::white);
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
    if (page.scale == wanted)
        return false;
    page.scale = wanted;
    CorvaneLookAndFeel::getInstance().scale = wanted;
    return true;
}
} // namespace zavori::ManagerPageParts
