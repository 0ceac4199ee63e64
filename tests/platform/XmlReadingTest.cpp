#include <gtest/gtest.h>

#include "platform/XmlReading.h"
#include "support/TestSupport.h"

using namespace zavori;

TEST(XmlReading, RefusesWhatHangsTheParserAndReadsTheRest)
{
    struct Case { const char* name; const char* text; const char* rootTag; };
    const Case cases[] = {
        // The framework's parser loops forever on these two.
        { "instruction followed by text", "<?xml version=\"1.0\"?>\n<Zavori>text<?pi x?>more</Zavori>", nullptr },
        { "second declaration inside", "<Zavori Version=\"2\">ses<?xml version=\"1.0\"?>\nh=\"x\"/></Zavori>", nullptr },
        { "declaration, comment and doctype before the root",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n"
          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n<plist><dict/></plist>", "plist" },
        { "doctype with an internal subset", "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>", "a" },
        { "plain document", "<TOP><INSTANCES/></TOP>", "TOP" },
        { "not XML", "garbage", nullptr },
        { "empty", "", nullptr },
    };
    for (const auto& c : cases)
    {
        const auto root = parseXmlText(juce::String::fromUTF8(c.text));
        const juce::String tag = root != nullptr ? root->getTagName() : juce::String("(none)");
        EXPECT_EQ(tag, c.rootTag != nullptr ? c.rootTag : "(none)") << c.name;
    }

    test::TemporaryFolder temp;
    EXPECT_EQ(parseXmlFile(temp.file("missing.xml")), nullptr);
    // A file saved with a byte-order mark, as some text editors do.
    const char withMark[] = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a b=\"1\"/>";
    ASSERT_TRUE(temp.file("a.xml").replaceWithData(withMark, sizeof(withMark) - 1));
    const auto root = parseXmlFile(temp.file("a.xml"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getIntAttribute("b"), 1);
}
