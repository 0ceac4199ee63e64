#pragma once

#include "services/UnitPageLink.h"
#include "widgets/CorvaneComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The factory page that writes the serial number of a blank unit (serial "FFFFFFFF"). The
    operator types eight hexadecimal digits; the page shows the fields of the number (device
    type, day, month, year, index) in five lists, accepts the number only for the connected
    unit's type and a blank unit, and "Ecrire le numéro" sends it [4, 114, digits last first].
    The page then takes the number as the unit's serial and waits for the unit to confirm it.
    A service page: its captions and messages are French.

    Serial number fields: device type in bits 31 to 24, day 23 to 16, month 15 to 12, year minus
    2008 in 11 to 8, index 7 to 0. The number sent is always the typed text, never one built from
    the lists.

    Message thread only: timer 0 shows the send button while it can send, timer 1 follows a send
    (the wait before the serial is taken, then the unit's answer). */
class UpdateSerialComponent : public juce::ComboBox::Listener,
                              public juce::Component,
                              public juce::TextEditor::Listener,
                              public juce::MultiTimer,
                              public juce::Button::Listener
{
public:
    /** minimumIndex: the lowest index taken without a remark (the shell passes 0). Over the
        installed manager services' unit link (the running program's unit). */
    explicit UpdateSerialComponent(int minimumIndex);
    UpdateSerialComponent(int minimumIndex, UnitPageLink link);
    ~UpdateSerialComponent() override;

    void comboBoxChanged(juce::ComboBox*) override {}
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void timerCallback(int timerId) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    /** The form's size; the page is at least as large. */
    static constexpr int formWidth = 500;
    static constexpr int formHeight = 300;

    static constexpr int sendButtonTimer = 0;
    static constexpr int readBackTimer = 1;
    /** The unit needs this long after the write before it is opened by its new serial. */
    static constexpr juce::int64 writeSettleMs = 250;

    // For the tests.
    juce::TextEditor& getSerialEditor() { return *mSerialEditor; }
    juce::Button& getSendButton() { return *mSendButton; }
    juce::Button& getAutomaticButton() { return *mRdBAuto; }
    juce::Button& getManualButton() { return *mRdBManuel; }
    juce::ComboBox& getDeviceBox() { return *mCBDevice; }
    juce::ComboBox& getDayBox() { return *mCBDay; }
    juce::ComboBox& getMonthBox() { return *mCBMonth; }
    juce::ComboBox& getYearBox() { return *mCBYear; }
    juce::ComboBox& getIndexBox() { return *mCBIndex; }
    juce::String getInfoText() const { return mLblInfo->getText(); }

private:
    void showToday();
    void showSerialFields(const juce::String& text);
    void checkSerial();

    juce::LookAndFeel_V3 plainLook;
    UnitPageLink link;
    int mMinimumIndex = 0;
    juce::int64 sendTimeMs = 0;
    bool serialTaken = false; // the written serial is the unit's in the controller

    std::unique_ptr<juce::TextButton> mSendButton;
    std::unique_ptr<juce::TextEditor> mSerialEditor;
    std::unique_ptr<juce::ToggleButton> mRdBAuto;
    std::unique_ptr<juce::ToggleButton> mRdBWrite;
    std::unique_ptr<juce::ToggleButton> mRdBManuel;
    std::unique_ptr<juce::Label> mLblProduct;
    std::unique_ptr<juce::Label> mLblDay;
    std::unique_ptr<juce::Label> mLblSerial;
    std::unique_ptr<juce::Label> mLblProductValue;
    std::unique_ptr<juce::Label> mLblDayValue;
    std::unique_ptr<juce::Label> mLblIndex;
    std::unique_ptr<juce::Label> mLblIndexValue;
    std::unique_ptr<CorvaneComboBox> mCBDevice;
    std::unique_ptr<CorvaneComboBox> mCBMonth;
    std::unique_ptr<CorvaneComboBox> mCBYear;
    std::unique_ptr<CorvaneComboBox> mCBDay;
    std::unique_ptr<CorvaneComboBox> mCBIndex;
    std::unique_ptr<juce::Label> mLblInfo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateSerialComponent)
};
} // namespace zavori
