#pragma once

#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori::test
{
/** Clicks the button through its own triggerClick, without the pointer: the click message the
    button posts, and everything posted before it, is delivered before this returns. A click as the
    desktop delivers it, at a point of a window on the screen, is WindowPointer's (WindowPointer.h).
    Message thread. */
inline void clickByTrigger(juce::Button& button)
{
    button.triggerClick();
    ASSERT_TRUE(deliverPostedMessages());
}
} // namespace zavori::test
