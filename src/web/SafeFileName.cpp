/*
 * Checks outside text as one file name, and joins such a name to a folder by plain text
 * concatenation.
 */
#include "web/SafeFileName.h"

namespace zavori
{
bool isSingleFileName(const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    // The limit counts UTF-8 bytes, not characters: 100 three-byte characters make 300 bytes and
    // fail.
    if (name.getNumBytesAsUTF8() > 255)
        return false;

    for (auto c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;

    return true;
}

juce::File childFileNamed(const juce::File& folder, const juce::String& name)
{
    return juce::File(juce::File::addTrailingSeparator(folder.getFullPathName()) + name);
}
} // namespace zavori
