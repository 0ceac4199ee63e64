#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The program's version as numbers and as the text the update check and the about window show. */
struct ProgramVersion
{
    int major = 4;
    int minor = 0;
    int patch = 3;
    int build = 0;
    juce::String text { "4.0.3" };

    /** Reads the version from a property list of the bundle kind: "CFBundleVersion" with three or
        four numbers, completed by "CWBuildNumber". A version is only taken when its major and its
        build number are both non-zero; anything else (no list, not XML, no "dict", no such keys)
        gives the fallback 4.0.3 with build 0. */
    static ProgramVersion fromInfoPlist(const juce::String& plistText);

    /** The version this program was built as: the build writes the property list from the VERSION
        file and the build number, and it is read with fromInfoPlist. */
    static ProgramVersion ofThisBuild();

    /** The property list the build generated. */
    static juce::String infoPlistOfThisBuild();

    bool operator==(const ProgramVersion& other) const
    {
        return major == other.major && minor == other.minor && patch == other.patch
            && build == other.build && text == other.text;
    }
};
} // namespace zavori
