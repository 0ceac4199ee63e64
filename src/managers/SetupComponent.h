#pragma once

#include "data/DeviceType.h"
#include "managers/SetupPageTable.h"
#include "services/UnitPageLink.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/PollPace.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace zavori
{
/** The "SETUP MANAGER" page: the selected unit's identity and the settings it keeps outside its
    presets (MIDI, the digital interface, footswitches, input and output routing, clocking, fan
    and display brightness). The rows, their lists and parameter numbers and the layout depend on
    the device type at construction (SetupPageTable): one column on the single-channel units, the
    sections "System", "Audio" and "MIDI" on the two-channel units.

    A change goes to the unit at once as one parameter; a 50 ms timer brings the controls in line
    with the value table without notification, so what the unit reports never travels back.
    The quit button leaves the page through the main component's setup request.

    Message thread only; the value table is read through the UnitPageLink (atomics). */
class SetupComponent : public juce::Component,
                       public juce::Timer,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::Slider::Listener,
                       public ResizableEditor
{
public:
    /** Over the installed manager services' unit link (the running program's unit). */
    SetupComponent();
    explicit SetupComponent(UnitPageLink link);
    ~SetupComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    /** One tick of the page's poll. */
    void followUnit();
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void sliderValueChanged(juce::Slider* slider) override;

    // For the tests: the row's caption and control (a Label, a CorvaneComboBox or the Slider).
    juce::Label& getCaption(SetupItem item) { return *rows[index(item)].caption; }
    juce::Component& getControl(SetupItem item) { return *rows[index(item)].control; }
    CorvaneComboBox* getCombo(SetupItem item) { return dynamic_cast<CorvaneComboBox*>(rows[index(item)].control.get()); }
    juce::Slider& getBrightnessSlider() { return *brightnessSlider; }
    juce::Button& getQuitButton() { return *quitButton; }
    juce::Label& getSectionLabel(SetupSection section) { return *sectionLabels[static_cast<size_t>(section)]; }
    juce::Rectangle<float> getSectionPanel(SetupSection section) const
    {
        return section == SetupSection::system ? systemPanel : section == SetupSection::audio ? audioPanel : midiPanel;
    }

private:
    struct Row
    {
        std::unique_ptr<juce::Label> caption;
        std::unique_ptr<juce::Component> control;
        int parameter = -1;
    };

    static size_t index(SetupItem item) { return static_cast<size_t>(item); }
    void configureForDeviceType();
    void pollChoices();
    void setValueText(SetupItem item, const juce::String& text);
    int rowY(const SetupPlacement& placement) const;

    UnitPageLink link;
    DeviceType deviceType = DeviceType::none;
    juce::Image backgroundImage;
    juce::Image panelsImage;
    std::array<Row, setupItemCount> rows;
    juce::Slider* brightnessSlider = nullptr; // the brightness row's control
    std::array<std::unique_ptr<juce::Label>, static_cast<size_t>(SetupSection::count)> sectionLabels;
    juce::Rectangle<float> audioPanel, midiPanel, systemPanel;
    std::unique_ptr<juce::ImageButton> quitButton;

    // Nothing runs on this page by itself: only the unit and the user change what it shows.
    PollPace pace { *this, 50 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SetupComponent)
};
} // namespace zavori
