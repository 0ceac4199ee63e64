/*
 * Parses a dotted version text into its numbers; any malformed text yields the default-constructed
 * fallback, and running() applies this to the version text defined at build time.
 */
#include "controller/ProgramVersion.h"

#ifndef ZAVORI_VERSION_TEXT
 #define ZAVORI_VERSION_TEXT ""
#endif

namespace zavori
{
ProgramVersion ProgramVersion::fromText(const juce::String& versionText)
{
    const auto trimmed = versionText.trim();
    const auto parts = juce::StringArray::fromTokens(trimmed, ".", "");

    if (parts.size() != 3 && parts.size() != 4)
        return {};

    for (auto& part : parts)
        if (part.isEmpty() || part.length() > 9 || ! part.containsOnly("0123456789"))
            return {};

    ProgramVersion v;
    v.major = parts[0].getIntValue();
    v.minor = parts[1].getIntValue();
    v.patch = parts[2].getIntValue();
    v.build = parts.size() == 4 ? parts[3].getIntValue() : 0;
    v.text = trimmed;
    return v;
}

ProgramVersion ProgramVersion::running()
{
    return fromText(ZAVORI_VERSION_TEXT);
}
} // namespace zavori
