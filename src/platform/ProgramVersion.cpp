/*
 * Parses the build's generated property list as XML and scans its dict for key and string pairs.
 * The numbers found replace the struct's defaults only when major and build both end non-zero, and
 * the shown text is then rebuilt from them.
 */
#include "platform/ProgramVersion.h"

#include "ZavoriInfoPlist.h"
#include "platform/NumberText.h"
#include "platform/XmlReading.h"

namespace zavori
{
ProgramVersion ProgramVersion::fromInfoPlist(const juce::String& plistText)
{
    const ProgramVersion fallback;

    const auto root = parseXmlText(plistText);
    if (root == nullptr)
        return fallback;
    const auto* dict = root->getChildByName("dict");
    if (dict == nullptr)
        return fallback;

    int major = 0, minor = 0, patch = 0, build = 0;
    bool found = false;

    for (const auto* child = dict->getFirstChildElement(); child != nullptr && !found;
         child = child->getNextElement())
    {
        // A value element is also visited as child in its turn, but it never passes the key test.
        const auto* value = child->getNextElement();
        const bool keyWithString = child->getTagName() == "key" && value != nullptr
                                && value->getTagName() == "string";
        if (keyWithString)
        {
            const auto key = child->getAllSubText();
            const auto text = value->getAllSubText();
            if (key == "CFBundleVersion")
            {
                juce::StringArray parts;
                parts.addTokens(text, ".", {});
                // Any other count of parts leaves the numbers as they were.
                if (parts.size() == 3 || parts.size() == 4)
                {
                    major = NumberText::readInt(parts[0], 0);
                    minor = NumberText::readInt(parts[1], 0);
                    patch = NumberText::readInt(parts[2], 0);
                    if (parts.size() == 4)
                        build = NumberText::readInt(parts[3], 0);
                }
            }
            else if (key == "CWBuildNumber")
            {
                build = NumberText::readInt(text, 0);
            }
        }
        found = build != 0 && major != 0;
    }

    if (!found)
        return fallback;

    ProgramVersion version;
    version.major = major;
    version.minor = minor;
    version.patch = patch;
    version.build = build;
    version.text = juce::String(major) + "." + juce::String(minor) + "." + juce::String(patch) + "."
                 + juce::String(build);
    return version;
}

juce::String ProgramVersion::infoPlistOfThisBuild()
{
    return juce::String::fromUTF8(zavoriInfoPlist);
}

ProgramVersion ProgramVersion::ofThisBuild()
{
    return fromInfoPlist(infoPlistOfThisBuild());
}
} // namespace zavori
