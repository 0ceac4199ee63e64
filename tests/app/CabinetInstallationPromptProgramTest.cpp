#include "AssembledProgram.h"

#include "dialogs/QuorleYesNoMessageWindowLongButtons.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

// A unit without a single cabinet is offered the default ones when it is opened. The question
// reads as the player should read it, and "Load cabinets manually" leads to the memory manager.
TEST(CabinetInstallationPromptProgram, OffersTheDefaultCabinetsInPlainWords)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka"));
    program.unit().clearMemory();

    juce::String title, message;
    struct Answer : private juce::Timer
    {
        explicit Answer(std::function<void(QuorleYesNoMessageWindow&)> a) : act(std::move(a)) { startTimer(10); }
        void timerCallback() override
        {
            auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
            if (auto* window = dynamic_cast<QuorleYesNoMessageWindowLongButtons*>(modal); window != nullptr && window->isShowing())
            {
                stopTimer();
                act(*window);
            }
        }
        std::function<void(QuorleYesNoMessageWindow&)> act;
    };
    Answer manually([&](QuorleYesNoMessageWindow& window) {
        title = window.mTitleLabel->getText();
        message = window.mMessageLabel->getText();
        window.mRightButton->triggerClick();
    });

    ASSERT_TRUE(program.waitForPage("PelkaImpulseManager")) << program.pageClass() << ", " << title;
    EXPECT_EQ(title, "Quorle virtual cabinet installation");
    EXPECT_TRUE(message.endsWith("Choose this option if you want to install virtual cabinets other than the default "
                                 "ones, or if you want to do it later."))
        << message;
}
} // namespace zavori
