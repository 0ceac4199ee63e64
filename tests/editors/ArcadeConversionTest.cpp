/*
 * Tests ArcadeConversion with a fake host that logs each call as one line and a scripted dialog
 * service that gives the player's answers. Each case sets the warning, one answer and a flow
 * table, runs convertToArcade once, and checks the joined log and how many dialogs were asked for.
 * A second test checks the save refusal's title, its single button and that the message names the
 * model twice.
 */
#include "editors/ArcadeConversion.h"

#include "editors/FlowTestSupport.h"

namespace zavori::test
{
namespace
{
// Because calls are logged in order, one joined string checks both what was sent and in what
// order.
struct FakeConversionHost : ArcadeConversion::Host
{
    bool getShowConvertWarning() override { return showWarning; }
    void setShowConvertWarning(bool show) override
    {
        showWarning = show;
        log.add("setting " + juce::String((int) show));
    }
    void setParameter(int number, int value, int channel) override
    {
        log.add("parameter " + juce::String(number) + "=" + juce::String(value) + " on " + juce::String(channel));
    }
    void setArcadeMode(bool arcade) override { log.add("arcade " + juce::String((int) arcade)); }
    void setEditedPresetArcadeFlag(bool arcade) override { log.add("flag 128 " + juce::String((int) arcade)); }
    void showWaitOverlay() override { log.add("overlay"); }

    // Starts true, so the warning shows unless a case turns it off.
    bool showWarning = true;
    juce::StringArray log;
};
} // namespace

TEST(ArcadeConversion, TheWarningDecidesAndItsToggleCountsWhateverTheAnswer)
{
    struct Case
    {
        const char* what;
        bool warning;
        DialogAnswer answer;
        const CabinetFlowTable& table;
        const char* expected;
    };
    // The answer's first field picks Continue (1) or Cancel (0) and its last ticks "never again":
    // the toggle is written even on Cancel. The two-channel table sends row 66 and no preset flag.
    const std::vector<Case> cases {
        { "warning off", false, {}, pelkaFlowTable(), "parameter 34=1 on 0|arcade 1|flag 128 1|overlay" },
        { "continue", true, { 1, 0, false }, pelkaFlowTable(), "parameter 34=1 on 0|arcade 1|flag 128 1|overlay" },
        { "cancel, never again", true, { 0, 0, true }, pelkaFlowTable(), "setting 0" },
        { "continue, never again", true, { 1, 0, true }, pelkaFlowTable(),
          "setting 0|parameter 34=1 on 0|arcade 1|flag 128 1|overlay" },
        { "two-channel unit", false, {}, ztFlowTable(), "parameter 66=1 on 0|arcade 1|overlay" },
    };
    for (const auto& c : cases)
    {
        FakeConversionHost host;
        host.showWarning = c.warning;
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(c.answer);
        ArcadeConversion(host, dialogs, c.table).convertToArcade();
        EXPECT_EQ(host.log.joinIntoString("|"), juce::String(c.expected)) << c.what;
        // One dialog is asked for exactly when the warning is on, whatever the answer.
        EXPECT_EQ(dialogs.requests.size(), c.warning ? 1u : 0u) << c.what;
    }
}

TEST(ArcadeConversion, TheSaveRefusalNamesTheModelTwice)
{
    const auto request = savePresetRefusal("D.R.X.");
    EXPECT_EQ(request.title, " You can't save this preset");
    const auto first = request.message.indexOf("your Corvane D.R.X.");
    EXPECT_GE(first, 0);
    // A last index past the first index shows that the name appears a second time.
    EXPECT_GT(request.message.lastIndexOf("your Corvane D.R.X."), first);
    EXPECT_EQ(request.buttons, juce::StringArray { "OK" });
}
} // namespace zavori::test
