/*
 * Builds each of nine dialog windows at three window scales and checks that none changes with the
 * scale: each is 612 by 455 pixels, with its body 95 pixels down and 610 by 310. Each scale is set
 * both in a fixed widget environment scoped to one loop pass and on the shared look-and-feel,
 * which the DialogTest fixture resets on tear-down.
 */
#include "app/BackupAndMigrateStep1Window.h"
#include "app/DownloadMissingCabWindow.h"
#include "app/UpdateWindow.h"
#include "dialogs/CheckInternetWindow.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/MarkettaWaitWindow.h"
#include "dialogs/QuorleMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindowLongButtons.h"

#include "DialogTestSupport.h"
#include "FakeDialogHost.h"
#include "widgets/WidgetEnvironment.h"

using namespace zavori;
using namespace zavori::test;

// The dialogs keep their pixel sizes whatever window size the user chose.
TEST_F(DialogTest, EveryDialogIs612By455AtEveryWindowScale)
{
    // One host serves the five dialogs that need it; the lambdas capture it by reference, and
    // every dialog is made and dropped inside this test.
    FakeDialogHost host;
    using Make = std::function<std::unique_ptr<QuorleDialogWindow>()>;
    const std::vector<std::pair<const char*, Make>> dialogs = {
        { "message", [] { return std::make_unique<QuorleMessageWindow>("n", "t", "m", juce::Justification::centred); } },
        { "yes/no", [] { return std::make_unique<QuorleYesNoMessageWindow>("n", "t", "m", "No", "Yes"); } },
        { "yes/no long", [] { return std::make_unique<QuorleYesNoMessageWindowLongButtons>("n", "t", "m", "No", "Yes"); } },
        { "check internet", [] { return std::make_unique<CheckInternetWindow>(1); } },
        { "sign-in", [&] { return std::make_unique<MarkettaLoginWindow>(host); } },
        { "store wait", [&] { return std::make_unique<MarkettaWaitWindow>(host); } },
        { "missing cabinets", [&] { return std::make_unique<DownloadMissingCabWindow>(host); } },
        { "update", [&] { return std::make_unique<UpdateWindow>(0, true, host); } },
        { "migrate", [&] { return std::make_unique<BackupAndMigrateStep1Window>(host); } },
    };

    for (float scale : { 0.5f, 0.75f, 1.0f })
    {
        FixedWidgetEnvironment env;
        env.guiScale = scale;
        ScopedWidgetEnvironment scoped(env);
        // The look-and-feel is a singleton outside the scoped environment, so its scale is set on
        // each pass and ends at 1.0.
        CorvaneLookAndFeel::getInstance().scale = scale;
        for (const auto& [name, make] : dialogs)
        {
            // Each dialog is built fresh, so its size is what its constructor lays out under the
            // current scale.
            const auto dialog = make();
            // withZeroOrigin drops the dialog's position, so only the 612 by 455 size is compared.
            EXPECT_EQ(dialog->getBounds().withZeroOrigin(), juce::Rectangle<int>(612, 455)) << name << " at " << scale;
            EXPECT_EQ(dialog->getBody().getBounds(), juce::Rectangle<int>(0, 95, 610, 310)) << name;
        }
    }
}
