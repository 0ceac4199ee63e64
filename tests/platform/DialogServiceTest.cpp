/*
 * Tests the dialog service reached through getDialogService. With nothing installed, a headless
 * service answers: it cancels choosers and logs message boxes as unanswered. ScopedDialogService
 * installs a FakeDialogService for its scope only, after which the headless service is back. The
 * fake's chooseFile is also called directly, to check what happens to a save chooser's answer. A
 * name lacking the first pattern's extension gets it appended. When warnAboutOverwriting is set
 * and the completed name exists, a message box asks whether to overwrite.
 */
#include <gtest/gtest.h>

#include "platform/DialogService.h"
#include "support/FakePlatform.h"
#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"

#include <juce_events/juce_events.h>

using namespace zavori;

TEST(DialogService, WithoutAWindowChoosersCancelAndBoxesAreLoggedUnanswered)
{
    // Collects the log lines written during the test; the two counted at the end come from the
    // synchronous box and the asynchronous one.
    test::ScopedLogCapture log;
    auto& dialogs = getDialogService();

    EXPECT_FALSE(dialogs.chooseFile({ FileChooserRequest::Kind::folder, "Select the folder" }).has_value());

    MessageBoxRequest box;
    box.title = "Preset";
    box.message = "Cannot read file: /x.preset";
    EXPECT_EQ(dialogs.showMessageBox(box), DialogService::noAnswer);

    // The asynchronous answer still arrives, later, so that a caller waiting for it goes on.
    int answer = 7;
    // The callback does not run inside showMessageBoxAsync itself: answer is still 7 right after
    // the call, so delivery is left to the message loop.
    dialogs.showMessageBoxAsync(box, [&answer](int pressed) { answer = pressed; });
    EXPECT_EQ(answer, 7);
    // Runs the dispatch loop in 5 ms slices for up to 5 s until the callback changes answer. If it
    // never arrives, answer stays 7 and the next check fails.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (answer == 7 && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    EXPECT_EQ(answer, DialogService::noAnswer);

    // One line for showMessageBox and one for showMessageBoxAsync, each in the form "Message not
    // shown: title: message".
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.contains("Message not shown: Preset: Cannot read file: /x.preset"));
}

TEST(DialogService, AnInstalledServiceAnswersUntilRemoved)
{
    test::FakeDialogService fake;
    fake.chooserAnswers = { juce::File("/chosen") };
    {
        // The fake answers only inside this block. chooserRequests shows the call reached the
        // fake, and the dynamic_cast after the block shows the headless service is back.
        test::ScopedDialogService installed(fake);
        EXPECT_EQ(getDialogService().chooseFile({}), std::optional<juce::File>(juce::File("/chosen")));
    }
    EXPECT_EQ(fake.chooserRequests.size(), 1u);
    EXPECT_NE(dynamic_cast<HeadlessDialogService*>(&getDialogService()), nullptr);
}

// A name typed without the extension of the save chooser's pattern gets it; the extension counts
// with its letter case, and other choosers keep what was chosen.
TEST(DialogService, AFileToSaveGetsTheExtensionOfItsPattern)
{
    test::TemporaryFolder folder;
    struct Case
    {
        FileChooserRequest::Kind kind;
        const char* patterns;
        juce::String typed;
        juce::String saved;
    };
    // Non-ASCII letters, an emoji and shell characters in a typed name must come through
    // unchanged, with only ".top" added.
    const auto accents = juce::String::fromUTF8("d\xc3\xa9j\xc3\xa0 \xf0\x9f\x8e\xb8 $(ls) & 'q'");
    // "v1.2" ends in ".2", not ".top", so it becomes "v1.2.top". "LOUD.TOP" differs from ".top" in
    // letter case, so it gets ".top" as well. "*.tfu;*.tfa" uses its first pattern, giving
    // "fw.tfu". "*" and an empty pattern carry no extension, so nothing is added.
    const Case cases[] = {
        { FileChooserRequest::Kind::fileToSave, "*.top", "my tone", "my tone.top" },
        { FileChooserRequest::Kind::fileToSave, "*.top", "my tone.top", "my tone.top" },
        { FileChooserRequest::Kind::fileToSave, "*.top", "v1.2", "v1.2.top" },
        { FileChooserRequest::Kind::fileToSave, "*.top", "LOUD.TOP", "LOUD.TOP.top" },
        { FileChooserRequest::Kind::fileToSave, "*.top", accents, accents + ".top" },
        { FileChooserRequest::Kind::fileToSave, "*.tfu;*.tfa", "fw", "fw.tfu" },
        { FileChooserRequest::Kind::fileToSave, "*", "anything", "anything" },
        { FileChooserRequest::Kind::fileToSave, "", "anything", "anything" },
        { FileChooserRequest::Kind::fileToOpen, "*.top", "my tone", "my tone" },
        { FileChooserRequest::Kind::folder, "*.top", "presets", "presets" },
    };
    for (const auto& c : cases)
    {
        // A fresh fake for each case, so each holds exactly one queued answer and starts with an
        // empty messageBoxes list.
        test::FakeDialogService fake;
        fake.chooserAnswers = { folder.file(c.typed) };
        FileChooserRequest request;
        request.kind = c.kind;
        request.patterns = c.patterns;
        // The warning is on, yet no file of the completed name exists in the folder, so the empty
        // messageBoxes check shows no question is asked.
        request.warnAboutOverwriting = true;
        EXPECT_EQ(fake.chooseFile(request), std::optional<juce::File>(folder.file(c.saved))) << c.typed;
        EXPECT_TRUE(fake.messageBoxes.empty()) << c.typed;
    }
}

// The chooser asked about the name as typed; a file of the completed name is only replaced once
// the user says so.
TEST(DialogService, AnExistingFileOfTheCompletedNameIsReplacedOnlyWhenTheUserSaysSo)
{
    test::TemporaryFolder folder;
    ASSERT_TRUE(folder.file("my tone.top").replaceWithText("kept"));
    // Button 0 is "Overwrite" and 1 is "Cancel". noAnswer, a box closed without a button, also
    // counts as cancel, so only 0 gives the completed file.
    for (const auto& [answer, chosen] : { std::pair(0, true), std::pair(1, false), std::pair(DialogService::noAnswer, false) })
    {
        test::FakeDialogService fake;
        fake.chooserAnswers = { folder.file("my tone") };
        fake.buttonAnswers = { answer };
        // Fields in the order used here: kind, title, a third left empty, patterns,
        // warnAboutOverwriting.
        FileChooserRequest request { FileChooserRequest::Kind::fileToSave, "save the preset as", {}, "*.top", true };
        const auto result = fake.chooseFile(request);
        EXPECT_EQ(result.has_value(), chosen) << answer;
        EXPECT_EQ(result.value_or(juce::File()), chosen ? folder.file("my tone.top") : juce::File()) << answer;
        // The question is asked once, about "my tone.top", even though the chooser's own answer
        // "my tone" does not exist.
        ASSERT_EQ(fake.messageBoxes.size(), 1u);
        EXPECT_EQ(fake.messageBoxes[0].title, "File already exists");
        EXPECT_EQ(fake.messageBoxes[0].buttons, juce::StringArray("Overwrite", "Cancel"));
    }

    // Without the warning the request asked for, nothing is asked.
    test::FakeDialogService fake;
    fake.chooserAnswers = { folder.file("my tone") };
    // With warnAboutOverwriting false, "my tone.top" is returned as completed although that file
    // exists, and no box appears.
    EXPECT_EQ(fake.chooseFile({ FileChooserRequest::Kind::fileToSave, {}, {}, "*.top", false }),
              std::optional<juce::File>(folder.file("my tone.top")));
    EXPECT_TRUE(fake.messageBoxes.empty());
}
