/*
 * Looks for the user manual in each absolute folder of $XDG_DATA_DIRS in order and returns the
 * first existing copy, else the first absolute candidate path.
 */
#include "app/UserManual.h"

namespace zavori
{
juce::File findUserManual()
{
    const auto relative = juce::String("Quorle Audio Engineering/Docs/EN_MANUAL_Corvane_Vadare.pdf");

    auto dirs = juce::SystemStats::getEnvironmentVariable("XDG_DATA_DIRS", {});
    // Unset and blank values both fall back to the default list.
    if (dirs.trim().isEmpty())
        dirs = "/usr/local/share:/usr/share";

    juce::File first;
    for (const auto& dir : juce::StringArray::fromTokens(dirs, ":", {}))
    {
        // The XDG rules ignore relative entries.
        if (! juce::File::isAbsolutePath(dir))
            continue;
        const auto candidate = juce::File(dir).getChildFile(relative);
        if (candidate.existsAsFile())
            return candidate;
        // Stays a default File when no entry is absolute.
        if (first == juce::File())
            first = candidate;
    }
    return first;
}
} // namespace zavori
