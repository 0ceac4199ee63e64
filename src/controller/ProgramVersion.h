#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The running program's version: numbers for the update check, text for the requests and the
    log. A version that cannot be read falls back to 4.0.3. */
struct ProgramVersion
{
    int major = 4;
    int minor = 0;
    int patch = 3;
    int build = 0;
    juce::String text { "4.0.3" };

    /** Takes "major.minor.patch" or "major.minor.patch.build" made of plain decimal numbers;
        any other text gives the fallback version. */
    static ProgramVersion fromText(const juce::String& versionText);

    /** The version this build was made with (the project's VERSION file). */
    static ProgramVersion running();
};
} // namespace zavori
