#pragma once

#include "AssembledProgram.h"

#include "editors/ArcadePage.h"
#include "editors/SimulationPage.h"

namespace zavori::test
{
/** What the preset box of the editor or of the Arcade page shown reads ("S01 ...", "A01 ..."); empty
    on any other page. */
inline juce::String presetBoxText(AssembledProgram& program)
{
    if (auto* editor = program.page<SimulationPage>())
        return editor->presetComboBox->getText();
    if (auto* arcade = program.page<ArcadePage>())
        return arcade->presetComboBox->getText();
    return {};
}
} // namespace zavori::test
