#include <gtest/gtest.h>

#include "data/TopDocument.h"
#include "PresetTestSupport.h"

#include <sys/stat.h>

using namespace zavori;

TEST(TopDocument, BadTextGivesNoDocument)
{
    const juce::String nested = juce::String::repeatedString("<a>", 5000) + juce::String::repeatedString("</a>", 5000);
    const juce::String cases[] = {
        "",
        "not xml at all",
        "<TOP><INSTANCES><INSTANCE ID=\"0\">",                    // truncated
        "<?xml version=\"1.0\"?>\r\n\r\n<TOP",                           // truncated in the root tag
        "<TOP value=\"1\"",
        "<TOP><?pi?>text</TOP>",                                     // the parser would never return
        "<TOP><X value=\"&unknown;\"/></TOP>",                        // no entity is declared in a preset
        "<TOP><X value=\"1\" value2/></TOP>",
        juce::String::fromUTF8("\x01\x03\xff\xfe garbage \x00\x10", 14),
        nested,                                                     // deeper than any preset
        "<!DOCTYPE TOP [<!ENTITY a \"&a;&a;\">]><TOP><X value=\"&a;\"/></TOP>",
        "<?xml version=\"1.0\"?><!doctype TOP SYSTEM \"/etc/passwd\"><TOP/>",
        "<TOP>" + juce::String::repeatedString("<X value=\"1\"/>", 80000) + "</TOP>", // over 1 MB
    };
    for (const auto& text : cases)
        EXPECT_EQ(parseTopDocument(text), nullptr) << text.substring(0, 60);

    // What a preset holds still parses: comments, a few levels, quotes containing '<'.
    const auto ok = parseTopDocument("<?xml version=\"1.0\"?>\n<!-- <<<< -->\n<TOP><INSTANCES><INSTANCE ID=\"0\">"
                                     "<TOP_NOM_MESURE value=\"a&lt;b\"/></INSTANCE></INSTANCES></TOP>");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getChildByName("INSTANCES")->getChildElement(0)->getChildElement(0)->getStringAttribute("value"), "a<b");
}

TEST(TopDocument, ParsesWhatTheFrameworksParserAccepts)
{
    const auto root = parseTopDocument(juce::String::fromUTF8("\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<?editor x?>\r\n"
                                                              "< TOP a='1' a=\"2\">text &amp; &#65;<![CDATA[<<]]>"
                                                              "<C n=\"&#x41;&#66;&QUOT;&lt;\"/></WRONG>trailing"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), "TOP");
    EXPECT_EQ(root->getStringAttribute("a"), "1");
    EXPECT_EQ(root->getNumChildElements(), 1); // text is dropped
    EXPECT_EQ(root->getChildElement(0)->getStringAttribute("n"), "AB\"<");
}

TEST(TopDocument, KeysIgnoreCaseButAttributesDoNot)
{
    const auto root = parseTopDocument("<TOP><top_version value=\"7\"/><TOP_VERSION value=\"8\"/>"
                                       "<TOP_ROUTING Value=\"3\"/><TOP_NB_INST/></TOP>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(readTopKey(*root, "TOP_VERSION"), 7); // the first of two counts
    EXPECT_EQ(readTopKey(*root, "TOP_ROUTING"), 0);
    EXPECT_EQ(readTopKey(*root, "TOP_NB_INST"), 0);
    EXPECT_FALSE(readTopKey(*root, "TOP_PRODUCT").has_value());
}

TEST(TopDocument, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    test::TemporaryFolder folder;
    const auto target = folder.file("kept.top");
    ASSERT_TRUE(target.replaceWithText("old"));

    juce::XmlElement root("TOP");
    const auto missingFolder = folder.file("no/such/folder/x.top");
    test::ScopedLogCapture log;
    EXPECT_FALSE(writeTopDocument(root, missingFolder));
    EXPECT_TRUE(log.contains("Cannot write preset file"));

    // A read-only file is replaced (the folder allows it) and left writable by its owner
    // alone: the new file takes the user's umask, never write access for everybody.
    target.setReadOnly(true);
    const auto previousMask = ::umask(022);
    EXPECT_TRUE(writeTopDocument(root, target));
    ::umask(previousMask);
    struct stat st {};
    ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(target.loadFileAsString().contains("<TOP/>"));
    EXPECT_EQ(folder.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ(folder.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1); // no temporary left behind
}
