#include "managers/UnitPageFixture.h"
#include "managers/UpdateSerialComponent.h"

#include <gtest/gtest.h>

namespace zavori::test
{
namespace
{
/** A blank Pelka on the real link and its serial page, switched to manual entry. */
struct SerialPage : UnitPageFixture
{
    explicit SerialPage(int minimumIndex = 0) : UnitPageFixture(UnitModel::pelka), minimum(minimumIndex)
    {
        emulated->setSerial("FFFFFFFF");
    }

    bool build()
    {
        if (! openUnit())
            return false;
        page = std::make_unique<UpdateSerialComponent>(minimum, link);
        page->getManualButton().triggerClick();
        return runMessageLoopUntil([this] { return page->getSerialEditor().isEnabled(); });
    }

    void type(const juce::String& text)
    {
        // As a user replaces what the editor holds.
        auto& editor = page->getSerialEditor();
        editor.selectAll();
        editor.insertTextAtCaret(text);
        flushMessages();
    }

    int minimum;
    std::unique_ptr<UpdateSerialComponent> page;
};

juce::String fields(UpdateSerialComponent& page)
{
    juce::StringArray texts;
    for (auto* box : { &page.getDeviceBox(), &page.getDayBox(), &page.getMonthBox(), &page.getYearBox(), &page.getIndexBox() })
        texts.add(box->getSelectedId() == 0 ? "-" : box->getText());
    return texts.joinIntoString(" ");
}
} // namespace

TEST(SerialPage, ShowsTheFieldsOfTheTypedNumber)
{
    SerialPage p;
    ASSERT_TRUE(p.build());
    auto& page = *p.page;

    const std::pair<const char*, const char*> cases[] = {
        // type 3, day 21, October, 2008 + 4, index 45
        { "0315A42D", "Corvane Pelka 21 octobre 2012 45" },
        { "0315A42", "- - - - -" }, // seven digits clear every field
        { "FFFFFFFF", "- - - 2023 255" },
        { "0315F000", "Corvane Pelka 21 - 2008 -" }, // month 15 and index 0 name nothing
    };
    for (auto [typed, expected] : cases)
    {
        p.type(typed);
        EXPECT_EQ(fields(page), expected) << typed;
    }

    // Lower-case digits and a ninth character are refused.
    p.type("0315a42d9");
    EXPECT_EQ(page.getSerialEditor().getText(), "0315429");
    p.type("0315A42D9");
    EXPECT_EQ(page.getSerialEditor().getText(), "0315A42D");

    // Back to automatic: the unit and today come back, the typed number stays.
    // Today is the day of the click, which may end meanwhile.
    const int dayBefore = juce::Time::getCurrentTime().getDayOfMonth();
    page.getAutomaticButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! page.getSerialEditor().isEnabled(); }));
    const int dayAfter = juce::Time::getCurrentTime().getDayOfMonth();
    EXPECT_TRUE(page.getDayBox().getSelectedId() == dayBefore || page.getDayBox().getSelectedId() == dayAfter)
        << page.getDayBox().getSelectedId();
    EXPECT_EQ(page.getSerialEditor().getText(), "0315A42D");
    EXPECT_TRUE(page.getSendButton().isEnabled());

    writePageSnapshot(page, "serial.png");
}

TEST(SerialPage, SendsOnlyWhenEveryCheckHolds)
{
    SerialPage p(50);
    ASSERT_TRUE(p.build());
    auto& page = *p.page;
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getSendButton().isVisible(); }));

    struct Case
    {
        const char* typed;
        bool sendable;
        const char* info;
    };
    const Case cases[] = {
        { "0A1B2C3D", false, "Index non conforme" },   // type 10 is no unit
        { "0415A43C", false, "Index non conforme" },   // a D.R.X. number on a Pelka
        { "0315A42D", false, "Numero d\xc3\xa9ja existant" }, // index 45, below 50
        { "0315A432", true, "" },                      // index 50
        { "0315A43C", true, "Index non conforme" },    // above 50: a remark only
    };
    for (const auto& c : cases)
    {
        p.type(c.typed);
        EXPECT_EQ(page.getSendButton().isEnabled(), c.sendable) << c.typed;
        EXPECT_EQ(page.getInfoText(), juce::String(juce::CharPointer_UTF8(c.info))) << c.typed;
    }

    page.getSendButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getSerial() == "0315A43C"; }));
    bool reversed = false;
    for (const auto& r : p.emulated->getReceivedReports())
        reversed = reversed || (r.bytes[0] == 4 && r.bytes[1] == 114 && juce::String((const char*) r.bytes.data() + 2, 8) == "C34A5130");
    EXPECT_TRUE(reversed) << "[4, 114, the digits last first]";
    EXPECT_EQ(page.getInfoText(), juce::String(juce::CharPointer_UTF8("Attente de red\xc3\xa9marrage...")));
    EXPECT_FALSE(page.getSendButton().isEnabled());

    // The link takes the number once the unit had its time; the unit confirmed it.
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.state.getUnitSerial() == "0315A43C"; }));
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getInfoText() == juce::String(juce::CharPointer_UTF8("Num\xc3\xa9ro \xc3\xa9" "crit")); }));
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! page.getSendButton().isVisible(); }));
}

TEST(SerialPage, AWriteTheLinkWouldDropIsRefused)
{
    // No USB thread serves this unit: the number is not taken as written.
    UnitState state;
    state.deviceType = DeviceType::pelka;
    state.setUnitSerial("FFFFFFFF");
    HidTransport transport;
    DeviceList devices;
    UnitPresence presence { state, transport, devices };
    ShellFlags flags;
    UpdateSerialComponent page(0, UnitPageLink { state, presence, flags, {} });
    page.getManualButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getSerialEditor().isEnabled(); }));
    page.getSerialEditor().insertTextAtCaret("0315A42D");
    flushMessages();
    ASSERT_TRUE(page.getSendButton().isEnabled());

    page.timerCallback(UpdateSerialComponent::sendButtonTimer);
    EXPECT_FALSE(page.getSendButton().isVisible()) << "no reader has the unit open";
    page.buttonClicked(&page.getSendButton());
    EXPECT_EQ(page.getInfoText(), juce::String(juce::CharPointer_UTF8("Appareil non connect\xc3\xa9 : num\xc3\xa9ro non \xc3\xa9" "crit")));
    EXPECT_FALSE(page.isTimerRunning(UpdateSerialComponent::readBackTimer)) << "nothing to wait for";
    EXPECT_EQ(state.getUnitSerial(), "FFFFFFFF");
}
} // namespace zavori::test
