#pragma once

#include "controller/WriterPresetSender.h"
#include "widgets/ComboBoxSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori::test
{
/** A simulation page fixture whose page reads preset files from its folder and sends them
    through the program's preset sender. */
template <typename PageFixture>
struct PresetFilePageFixture : PageFixture
{
    PresetFilePageFixture()
    {
        this->session.presetFolder = this->folder.folder();
        this->session.setPresetSender(&sender);
    }

    /** The user picks a file of the preset menu's "Computer" folder. */
    void choose(const juce::File& file)
    {
        auto& box = *this->page->presetComboBox;
        box.fileChosen = true;
        box.currentFile = file;
        selectIdWithChangeMessage(box, 1, juce::sendNotificationSync);
    }

    /** The user picks a preset file that breaks off inside its first elements. */
    void chooseUnreadableFile()
    {
        const auto broken = this->folder.file("Broken.top");
        broken.replaceWithText("<TOP><INSTANCES>");
        choose(broken);
    }

    WriterPresetSender sender { [this] { return this->presence.getUSBThread(false); } };
};
} // namespace zavori::test
