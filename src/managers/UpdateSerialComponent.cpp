/*
 * Writes a serial number to a unit whose serial is still the blank value, and waits for the unit
 * to take it. In Automatique mode the combo boxes show today's date and the unit's type and stay
 * disabled; in Manuel mode they and the hex editor are enabled, and typing a full number fills the
 * boxes from its packed fields. checkSerial decides after each edit whether sending is allowed and
 * what remark to show. One timer shows the send button while a blank unit is connected; after a
 * send a second timer waits, switches the link to the new serial and stops once the unit reports
 * that serial.
 */
#include "managers/UpdateSerialComponent.h"

#include "managers/ManagerServicesFallback.h"
#include "platform/LogWriter.h"
#include "widgets/CorvaneLookAndFeel.h"

namespace zavori
{
namespace
{
// The unit's serial is compared with this text before any write: only a unit holding it may be
// written.
const juce::String blankSerial = "FFFFFFFF";
// Year box ids count from here: 2008 is id 1. The serial's four-bit year field holds id - 1, so it
// reaches 2023 at most.
constexpr int firstYear = 2008;

// Wall-clock milliseconds, the unit of sendTimeMs and of the settle and report delays below.
juce::int64 nowMs()
{
    return juce::Time::currentTimeMillis();
}

std::unique_ptr<juce::Label> makeLabel(const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label>(name, text);
    label->setFont(juce::Font(15.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setEditable(false, false, false);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

// A box without a selection shows emptyText, as after showSerialFields clears every box.
std::unique_ptr<CorvaneComboBox> makeBox(const juce::String& name, const juce::String& emptyText)
{
    auto box = std::make_unique<CorvaneComboBox>(name, false, nullptr, false);
    box->setEditableText(false);
    box->setJustificationType(juce::Justification::centredLeft);
    box->setTextWhenNothingSelected(emptyText);
    box->setTextWhenNoChoicesAvailable("(no choices)");
    return box;
}

/** Selects the item of that id without notification, or nothing when the list has no such item. */
void selectIfPresent(juce::ComboBox& box, int id)
{
    // Id 0 clears the box, so a field with no matching item (month 0 or 13, say) leaves it empty
    // instead of keeping the old choice.
    box.setSelectedId(box.indexOfItemId(id) >= 0 ? id : 0, juce::dontSendNotification);
}
} // namespace

UpdateSerialComponent::UpdateSerialComponent(int minimumIndex)
    : UpdateSerialComponent(minimumIndex, installedManagerServices().manager.getUnitPageLink())
{
}

UpdateSerialComponent::UpdateSerialComponent(int minimumIndex, UnitPageLink unitLink) : link(std::move(unitLink))
{
    setName("UpdateSerialComponent");
    // A plain service page: the framework's own widgets, the program's look for the editor.
    setLookAndFeel(&plainLook);

    mSendButton = std::make_unique<juce::TextButton>("Send Button");
    mSendButton->setButtonText(juce::CharPointer_UTF8("Ecrire le num\xc3\xa9ro"));
    mSendButton->addListener(this);
    addAndMakeVisible(*mSendButton);

    mSerialEditor = std::make_unique<juce::TextEditor>("new text editor");
    mSerialEditor->setMultiLine(false);
    mSerialEditor->setReturnKeyStartsNewLine(false);
    mSerialEditor->setReadOnly(false);
    mSerialEditor->setScrollbarsShown(true);
    mSerialEditor->setCaretVisible(true);
    mSerialEditor->setPopupMenuEnabled(true);
    addAndMakeVisible(*mSerialEditor);

    mRdBAuto = std::make_unique<juce::ToggleButton>("Automatique");
    mRdBWrite = std::make_unique<juce::ToggleButton>("Ecriture");
    mRdBManuel = std::make_unique<juce::ToggleButton>("Manuel");
    mRdBAuto->setName("mRdBAuto");
    mRdBWrite->setName("mRdBWrite");
    mRdBManuel->setName("mRdBManuel");
    for (auto* radio : { mRdBAuto.get(), mRdBWrite.get(), mRdBManuel.get() })
    {
        // One radio group: turning one button on turns the other two off; the Ecriture button is
        // hidden just below.
        radio->setRadioGroupId(1);
        radio->addListener(this);
        addAndMakeVisible(*radio);
    }
    // Set without notification, so buttonClicked does not run; the disabling it would do is
    // repeated after the lists are filled.
    mRdBAuto->setToggleState(true, juce::dontSendNotification);
    mRdBWrite->setVisible(false);

    mLblProduct = makeLabel("mLblProduct", "Produit:");
    mLblDay = makeLabel("mLblDay", "Date:");
    mLblSerial = makeLabel("mLblSerial", juce::CharPointer_UTF8("N\xc2\xb0 de s\xc3\xa9rie:"));
    mLblProductValue = makeLabel("mLblProductValue", "Device Type");
    mLblDayValue = makeLabel("mLblDayValue", "Date");
    mLblIndex = makeLabel("mLblIndex", "Index:");
    mLblIndexValue = makeLabel("mLblIndexValue", "Index");
    for (auto* label : { mLblProduct.get(), mLblDay.get(), mLblSerial.get(), mLblProductValue.get(), mLblDayValue.get(),
                         mLblIndex.get(), mLblIndexValue.get() })
        addAndMakeVisible(*label);

    mCBDevice = makeBox("mCBDevice", "Device ?");
    mCBMonth = makeBox("mCBMonth", "Mois ?");
    mCBYear = makeBox("mCBYear", juce::CharPointer_UTF8("Ann\xc3\xa9" "e ?"));
    mCBDay = makeBox("mCBDay", "Jour ?");
    mCBIndex = makeBox("mCBIndex", "Index ?");
    // Ids 1 to 6 in this order are compared with deviceTypeNumber of the unit's type when showing
    // today and when enabling the send button.
    mCBDevice->addItemList({ "Corvane ZT-515", "Corvane KY-626", "Corvane Pelka", "Corvane D.R.X", "Corvane Tarvik",
                             "Corvane Halvo" }, 1);
    // Ids 1 to 12: showToday adds 1 to the framework's zero-based month.
    mCBMonth->addItemList({ "janvier", "fevrier", "mars", "avril", "mai", "juin", "juillet", "aout", "septembre",
                            "octobre", "novembre", "decembre" }, 1);
    for (auto* box : { mCBDevice.get(), mCBMonth.get(), mCBYear.get(), mCBDay.get(), mCBIndex.get() })
    {
        box->addListener(this);
        addAndMakeVisible(*box);
    }

    mLblInfo = makeLabel("mLblInfo", "\n");
    mLblInfo->setJustificationType(juce::Justification::centred);
    addAndMakeVisible(*mLblInfo);

    // At most eight uppercase hex digits, so a length of 8 means a complete number.
    mSerialEditor->setInputRestrictions(8, "0123456789ABCDEF");
    mSerialEditor->setLookAndFeel(&CorvaneLookAndFeel::getInstance());
    mSerialEditor->addListener(this);
    // Enabled only by checkSerial.
    mSendButton->setEnabled(false);
    mMinimumIndex = minimumIndex;

    // A day's id is the day itself; a day byte of 0 or above 31 selects nothing.
    for (int day = 1; day <= 31; ++day)
        mCBDay->addItem(juce::String(day), day);
    // Index ids 1 to 255, so an index byte of 0 selects nothing.
    for (int index = 1; index <= 255; ++index)
        mCBIndex->addItem(juce::String(index), index);
    // Years run through next year: in 2024 the list ends at 2025, id 18.
    const int lastYear = juce::Time::getCurrentTime().getYear() + 1;
    for (int year = firstYear; year <= lastYear; ++year)
        mCBYear->addItem(juce::String(year), year - firstYear + 1);

    for (auto* c : std::initializer_list<juce::Component*> { mCBDevice.get(), mCBMonth.get(), mCBYear.get(), mCBDay.get(),
                                                             mCBIndex.get(), mSerialEditor.get() })
        c->setEnabled(false);
    showToday();

    mLblInfo->setColour(juce::Label::textColourId, juce::Colours::red);
    setSize(formWidth, formHeight);
    mLblDayValue->setVisible(false);
    mLblIndexValue->setVisible(false);
    mLblProductValue->setVisible(false);

    // Polls the send button's visibility every 50 ms for the life of the page.
    startTimer(sendButtonTimer, 50);
}

// Both timers stop before the members go, and both look-and-feels are detached so no widget keeps
// pointing at them.
UpdateSerialComponent::~UpdateSerialComponent()
{
    stopTimer(sendButtonTimer);
    stopTimer(readBackTimer);
    mSerialEditor->setLookAndFeel(nullptr);
    setLookAndFeel(nullptr);
}

// The index box is left as it is; only type and date follow today.
void UpdateSerialComponent::showToday()
{
    const auto today = juce::Time::getCurrentTime();
    selectIfPresent(*mCBDevice, deviceTypeNumber(link.getDeviceType()));
    selectIfPresent(*mCBDay, today.getDayOfMonth());
    selectIfPresent(*mCBMonth, today.getMonth() + 1);
    // For example 2024 - 2007 gives id 17.
    selectIfPresent(*mCBYear, today.getYear() - (firstYear - 1));
}

// The 32-bit number packs bits 31-24 type, 23-16 day, 15-12 month, 11-8 year offset and 7-0 index.
// "03154A07" gives type 3, day 21, month 4, year id 11 (2018) and index 7. Any other length clears
// all five boxes.
void UpdateSerialComponent::showSerialFields(const juce::String& text)
{
    if (text.length() != 8)
    {
        for (auto* box : { mCBDevice.get(), mCBDay.get(), mCBMonth.get(), mCBYear.get(), mCBIndex.get() })
            box->setSelectedId(0, juce::dontSendNotification);
        return;
    }
    // Read as 64 bits, then cut to 32; with eight digits nothing is lost.
    const auto serial = static_cast<std::uint32_t>(text.getHexValue64());
    selectIfPresent(*mCBDevice, static_cast<int>((serial >> 24) & 0xFF));
    selectIfPresent(*mCBDay, static_cast<int>((serial >> 16) & 0xFF));
    selectIfPresent(*mCBMonth, static_cast<int>((serial >> 12) & 0xF));
    selectIfPresent(*mCBYear, static_cast<int>((serial >> 8) & 0xF) + 1);
    selectIfPresent(*mCBIndex, static_cast<int>(serial & 0xFF));
}

// Acceptable means eight digits, an index at least the minimum, and a blank unit. With minimum 5:
// index 7 is acceptable with the remark "Index non conforme"; index 3 is refused with "Numero déjà
// existant"; index 5 shows no remark.
void UpdateSerialComponent::checkSerial()
{
    const auto text = mSerialEditor->getText();
    const int index = mCBIndex->getSelectedId();
    const bool acceptable = text.length() == 8 && index >= mMinimumIndex && link.getSerialNumber() == blankSerial;

    juce::String info;
    if (acceptable && index > mMinimumIndex)
        info = "Index non conforme"; // a remark: the number may still be sent
    else if (! acceptable && index < mMinimumIndex)
        info = juce::CharPointer_UTF8("Numero d\xc3\xa9ja existant");
    mLblInfo->setText(info, juce::dontSendNotification);

    // The device box must also match the unit's own type for the button to be enabled.
    mSendButton->setEnabled(acceptable && mCBDevice->getSelectedId() == deviceTypeNumber(link.getDeviceType()));
}

// Only in Manuel mode do the boxes follow the text; the check runs in either mode.
void UpdateSerialComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != mSerialEditor.get())
        return;
    if (mRdBManuel->getToggleState())
        showSerialFields(editor.getText());
    checkSerial();
}

void UpdateSerialComponent::buttonClicked(juce::Button* button)
{
    // Checked again at the click: the unit may have taken a serial since the button was enabled.
    if (button == mSendButton.get())
    {
        const auto text = mSerialEditor->getText();
        if (text.length() != 8 || link.getSerialNumber() != blankSerial)
            return;
        // A write the writer would drop must not look written: the unit keeps its blank serial
        // and the page stays.
        link.clearOperationDone();
        // On failure the page stays as it was, and the button stays enabled for another try.
        if (! link.writeSerialNumber(text))
        {
            programLog.logPrintf("Serial %s not written: the unit is not connected", text);
            mLblInfo->setText(juce::CharPointer_UTF8("Appareil non connect\xc3\xa9 : num\xc3\xa9ro non \xc3\xa9" "crit"),
                              juce::dontSendNotification);
            return;
        }
        programLog.logPrintf("Serial %s written to the unit", text);
        mLblInfo->setText(juce::CharPointer_UTF8("Attente de red\xc3\xa9marrage..."), juce::dontSendNotification);
        mSendButton->setEnabled(false);
        // Starts the read-back: the send time anchors both the settle wait and the first-report
        // test.
        sendTimeMs = nowMs();
        serialTaken = false;
        startTimer(readBackTimer, 50);
    }
    else if (button == mRdBAuto.get())
    {
        // Returning to Automatique disables the fields again and shows today; the index is kept.
        for (auto* c : std::initializer_list<juce::Component*> { mCBDevice.get(), mCBMonth.get(), mCBYear.get(),
                                                                 mCBDay.get(), mCBIndex.get(), mSerialEditor.get() })
            c->setEnabled(false);
        showToday();
    }
    else if (button == mRdBManuel.get())
    {
        // The boxes are not refreshed here: they follow the editor's text only once it changes.
        for (auto* c : std::initializer_list<juce::Component*> { mCBDevice.get(), mCBMonth.get(), mCBYear.get(),
                                                                 mCBDay.get(), mCBIndex.get(), mSerialEditor.get() })
            c->setEnabled(true);
    }
}

void UpdateSerialComponent::timerCallback(int timerId)
{
    if (timerId == sendButtonTimer)
    {
        // Visibility only; whether the button is enabled is up to checkSerial.
        mSendButton->setVisible(link.getSerialNumber() == blankSerial && link.isReaderConnected());
        return;
    }
    if (timerId != readBackTimer)
        return;

    const auto text = mSerialEditor->getText();
    if (! serialTaken)
    {
        // Until writeSettleMs have passed since the send, the link keeps the old serial.
        if (nowMs() - sendTimeMs < writeSettleMs)
            return;
        // From now on the link opens the unit by its new serial.
        link.setSerialNumber(text);
        // The switch happens once per send.
        serialTaken = true;
    }

    // The unit confirmed the write, or restarted with it: a reader opened since reports.
    const auto firstReport = link.getFirstReportTime();
    // For example, sent at time t with a first report at t + 4000: the report counts as an answer,
    // and the check passes from the first tick after t + 5000.
    const bool answered = link.isOperationDone() || firstReport > sendTimeMs;
    if (! link.isUnitReporting() || firstReport == 0 || nowMs() - firstReport <= 1000 || ! answered)
        return;
    // Until the unit reports the typed serial, the timer keeps polling every 50 ms while the page
    // lives.
    if (link.getSerialNumber() == text)
    {
        stopTimer(readBackTimer);
        mLblInfo->setText(juce::CharPointer_UTF8("Num\xc3\xa9ro \xc3\xa9" "crit"), juce::dontSendNotification);
    }
}

void UpdateSerialComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffcdcdcd));
}

void UpdateSerialComponent::resized()
{
    // The shell may make the page wider than its form (to the menu bar's width): the form stays
    // in the middle.
    const int x = juce::jmax(0, (getWidth() - formWidth) / 2);
    // Wider than the form's first drawing where our typeface needs it: "Automatique", "decembre",
    // "Jour ?" and "Index ?" whole.
    mRdBAuto->setBounds(x + 8, 8, 112, 24);
    mRdBWrite->setBounds(x + 199, 8, 104, 24);
    mRdBManuel->setBounds(x + 350, 8, 72, 24);
    mLblProduct->setBounds(x + 24, 56, 75, 24);
    mLblProductValue->setBounds(x + 156, 56, 150, 24);
    mCBDevice->setBounds(x + 225, 56, 150, 24);
    mLblDay->setBounds(x + 24, 88, 75, 24);
    mLblDayValue->setBounds(x + 156, 88, 150, 24);
    // The date boxes sit 3 px below their caption's row (91 against 88).
    mCBDay->setBounds(x + 224, 91, 72, 24);
    mCBMonth->setBounds(x + 300, 91, 96, 24);
    mCBYear->setBounds(x + 401, 91, 86, 24);
    mLblIndex->setBounds(x + 24, 128, 75, 24);
    mLblIndexValue->setBounds(x + 156, 128, 150, 24);
    mCBIndex->setBounds(x + 224, 128, 80, 24);
    mLblSerial->setBounds(x + 56, 192, 88, 24);
    mSerialEditor->setBounds(x + 175, 192, 150, 24);
    // The remark line sits between the editor and the send button.
    mLblInfo->setBounds(x + 125, 224, 250, 24);
    mSendButton->setBounds(x + 175, 256, 150, 24);
}
} // namespace zavori
