/*
 * Checks ProgramVersion. fromInfoPlist reads a property list's CFBundleVersion string and takes
 * the build either as a fourth part or from a CWBuildNumber key that may come before or after it.
 * Any text that does not give a complete version falls back to 4.0.3 with build 0. The second test
 * ties the property list compiled into this build to the VERSION file in the source tree.
 */
#include <gtest/gtest.h>

#include "platform/ProgramVersion.h"

using zavori::ProgramVersion;

namespace
{
// Wraps the given key and value pairs in a property-list document whose dict already holds a
// bundle name, so the version key is never the first or only key.
juce::String plist(const juce::String& dictBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n"
           "<key>CFBundleName</key><string>Corvane Zavori</string>\n"
         + dictBody + "</dict></plist>\n";
}

juce::String bundleVersion(const char* v) { return juce::String("<key>CFBundleVersion</key><string>") + v + "</string>\n"; }
juce::String buildNumber(const char* b) { return juce::String("<key>CWBuildNumber</key><string>") + b + "</string>\n"; }

// Sets every field, so each case compares a whole version, text included.
ProgramVersion version(int major, int minor, int patch, int build, const char* text)
{
    ProgramVersion v;
    v.major = major; v.minor = minor; v.patch = patch; v.build = build; v.text = text;
    return v;
}
} // namespace

TEST(ProgramVersion, ReadsTheBundleVersionAndFallsBackTo403)
{
    // Three parts need a build number. Two or five parts fall back even with one. A major or a
    // build of 0 also gives the fallback, as does a key without a string, a document without a
    // dict, or text that is not XML.
    const ProgramVersion fallback = version(4, 0, 3, 0, "4.0.3");
    struct Case { const char* name; juce::String plistText; ProgramVersion expected; };
    const Case cases[] = {
        { "four parts", plist(bundleVersion("4.1.2.7")), version(4, 1, 2, 7, "4.1.2.7") },
        { "three parts and a build number", plist(bundleVersion("4.1.2") + buildNumber("57")), version(4, 1, 2, 57, "4.1.2.57") },
        { "build number before the version", plist(buildNumber("57") + bundleVersion("5.0.1")), version(5, 0, 1, 57, "5.0.1.57") },
        { "three parts without build number", plist(bundleVersion("4.1.2")), fallback },
        { "two parts", plist(bundleVersion("4.1") + buildNumber("57")), fallback },
        { "five parts", plist(bundleVersion("4.1.2.3.4")), fallback },
        { "major 0", plist(bundleVersion("0.9.1.5")), fallback },
        { "build 0", plist(bundleVersion("4.1.2.0")), fallback },
        { "key without a string after it", plist("<key>CFBundleVersion</key><integer>4</integer>"), fallback },
        { "no dict", "<plist version=\"1.0\"><array/></plist>", fallback },
        { "not XML", "CFBundleVersion 4.1.2.7", fallback },
        { "empty", "", fallback },
    };
    // On failure the message repeats the call to show the text it produced.
    for (const auto& c : cases)
        EXPECT_EQ(ProgramVersion::fromInfoPlist(c.plistText), c.expected) << c.name << " gave "
            << ProgramVersion::fromInfoPlist(c.plistText).text;
}

TEST(ProgramVersion, TheBuildsPropertyListCarriesTheVersionFile)
{
    // trim drops the line break at the end of the VERSION file before the comparison.
    const auto versionFile = juce::File(ZAVORI_SOURCE_DIR).getChildFile("VERSION").loadFileAsString().trim();
    const auto plistText = ProgramVersion::infoPlistOfThisBuild();
    // Whitespace is removed first, so the layout of the compiled property list does not matter.
    EXPECT_TRUE(plistText.removeCharacters(" \t\r\n")
                    .contains("<key>CFBundleVersion</key><string>" + versionFile + "</string>"))
        << plistText;

    // Whatever the build number, the program reports a version that starts with the file's.
    const auto current = ProgramVersion::ofThisBuild();
    // Three results pass: the file's version alone, the fallback, or the file's version followed
    // by a build number.
    EXPECT_TRUE(current.text == versionFile || current.text == "4.0.3" || current.text.startsWith(versionFile + "."))
        << current.text;
}
