#include <gtest/gtest.h>

#include "platform/DialogService.h"
#include "support/FakePlatform.h"
#include "support/ScopedLogCapture.h"

#include <juce_events/juce_events.h>

using namespace zavori;

TEST(DialogService, WithoutAWindowChoosersCancelAndBoxesAreLoggedUnanswered)
{
    test::ScopedLogCapture log;
    auto& dialogs = getDialogService();

    EXPECT_FALSE(dialogs.chooseFile({ FileChooserRequest::Kind::folder, "Select the folder" }).has_value());

    MessageBoxRequest box;
    box.title = "Preset";
    box.message = "Cannot read file: /x.preset";
    EXPECT_EQ(dialogs.showMessageBox(box), DialogService::noAnswer);

    // The asynchronous answer still arrives, later, so that a caller waiting for it goes on.
    int answer = 7;
    dialogs.showMessageBoxAsync(box, [&answer](int pressed) { answer = pressed; });
    EXPECT_EQ(answer, 7);
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (answer == 7 && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    EXPECT_EQ(answer, DialogService::noAnswer);

    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.contains("Message not shown: Preset: Cannot read file: /x.preset"));
}

TEST(DialogService, AnInstalledServiceAnswersUntilRemoved)
{
    test::FakeDialogService fake;
    fake.chooserAnswers = { juce::File("/chosen") };
    {
        test::ScopedDialogService installed(fake);
        EXPECT_EQ(getDialogService().chooseFile({}), std::optional<juce::File>(juce::File("/chosen")));
    }
    EXPECT_EQ(fake.chooserRequests.size(), 1u);
    EXPECT_NE(dynamic_cast<HeadlessDialogService*>(&getDialogService()), nullptr);
}
