#include <gtest/gtest.h>

#include "platform/XmlReading.h"
#include "support/TestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace zavori;

TEST(XmlReading, RefusesWhatHangsTheParserAndReadsTheRest)
{
    const auto nested = [](int depth) { return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth); };
    const auto deepest = nested(32), tooDeep = nested(33);
    const auto withAttributes = [](int count) {
        juce::String text = "<a";
        for (int i = 0; i < count; ++i)
            text << " x" << i << "=\"\"";
        return text + "/>";
    };
    const auto most = withAttributes(256), tooMany = withAttributes(257);
    struct Case { const char* name; const char* text; const char* rootTag; };
    const Case cases[] = {
        // The framework's parser loops forever on these two.
        { "instruction followed by text", "<?xml version=\"1.0\"?>\n<Zavori>text<?pi x?>more</Zavori>", nullptr },
        { "second declaration inside", "<Zavori Version=\"2\">ses<?xml version=\"1.0\"?>\nh=\"x\"/></Zavori>", nullptr },
        { "declaration, comment and doctype before the root",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n"
          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n<plist><dict/></plist>", "plist" },
        { "doctype with an internal subset", "<!DOCTYPE a [<!-- ] --><!ENTITY e \"v>]\">]><a/>", "a" },
        // Nothing a document type declares is used, so its entities stay unknown.
        { "entity the doctype declares", "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>", nullptr },
        { "unknown entity", "<a b=\"&e;\"/>", nullptr },
        { "root cut short", "<a><b/>", nullptr },
        { "32 deep", deepest.toRawUTF8(), "a" },
        { "deeper than 32", tooDeep.toRawUTF8(), nullptr },
        // The default cap; a reader whose documents list more allows them (below).
        { "256 attributes", most.toRawUTF8(), "a" },
        { "257 attributes", tooMany.toRawUTF8(), nullptr },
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

// An element with thousands of attributes (a store category lists each of its cabinets in one)
// is read whole where its reader allows it: in order, the first of a name kept, every value as
// written, whatever characters it holds.
TEST(XmlReading, ManyAttributesKeepTheirOrderTheFirstOfANameAndTheirValues)
{
    constexpr int count = 5000;
    juce::String text = "<a>text<list";
    for (int i = 0; i < count; ++i)
        text << " x" << i << "=\"" << i << (i % 1000 == 7 ? "&amp;&lt;&gt;&quot;'&#9;&#10;&#233;" : "") << "\"";
    text << " x3=\"again\"/><b c=\"1\"/></a>";
    XmlReadingRules rules;
    rules.maxAttributes = count + 1;
    const auto root = parseXmlText(text, rules);
    ASSERT_NE(root, nullptr);
    const auto* list = root->getChildByName("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getNumAttributes(), count);
    for (int i : { 0, 3, 7, 1007, count - 1 })
    {
        EXPECT_EQ(list->getAttributeName(i), "x" + juce::String(i));
        EXPECT_EQ(list->getAttributeValue(i), juce::String(i) + (i % 1000 == 7 ? juce::String(juce::CharPointer_UTF8("&<>\"'\t\n\xc3\xa9")) : juce::String()));
    }
    ASSERT_EQ(root->getNumChildElements(), 3);
    EXPECT_EQ(root->getChildElement(2)->getIntAttribute("c"), 1);
    EXPECT_EQ(parseXmlText(text), nullptr) << "over the default cap";
}

// A reader that knows its attributes are short bounds them: a name or value past the bound
// (counted as read, references resolved) refuses the document.
TEST(XmlReading, AnAttributePastItsBoundRefusesTheDocument)
{
    XmlReadingRules rules;
    rules.maxAttributeBytes = 8;
    EXPECT_NE(parseXmlText("<a abcdefgh=\"12345678\"/>", rules), nullptr);
    EXPECT_NE(parseXmlText("<a b=\"&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;\"/>", rules), nullptr);
    EXPECT_EQ(parseXmlText("<a><b c=\"123456789\"/></a>", rules), nullptr);
    EXPECT_EQ(parseXmlText("<a abcdefghi=\"1\"/>", rules), nullptr);
    EXPECT_NE(parseXmlText("<a><b c=\"123456789\"/></a>"), nullptr) << "unbounded unless asked";
}

TEST(XmlReading, GivesTheFrameworksTreeForWhatBothRead)
{
    const char* const documents[] = {
        "<?xml version=\"1.0\"?>\r\n<Zavori Version=\"2\"><UpdateAlert value=\"1\"/>\r\n  <Future a='x'>some\r\ntext &amp; &#65;&lt;</Future></Zavori>",
        "<quorle><products><VavoroR3><id> VavoroR3 </id><vermaj>4</vermaj></VavoroR3></products></quorle>",
        "<a>one<!-- split -->two<![CDATA[<raw> ]]>  <b/>   <!-- only space -->  </a>",
        "<plist version=\"1.0\"><dict><key>CFBundleVersion</key><string>4.1.2.7</string></dict></plist>",
        "<a>&#32;&#10;<b/>x\ry</a>",
        // Children of every kind keep their order at every level.
        "<a>x<b/>y<c>1<d/>2<e><f/>3</e></c><![CDATA[z]]><g/>w</a>",
    };
    for (const auto* text : documents)
    {
        const auto ours = parseXmlText(text);
        const auto framework = juce::parseXML(text);
        ASSERT_NE(ours, nullptr) << text;
        ASSERT_NE(framework, nullptr) << text;
        EXPECT_TRUE(ours->isEquivalentTo(framework.get(), false)) << text << "\n" << ours->toString() << framework->toString();
    }
}

TEST(XmlReading, RulesDropTextAndRefuseADocumentType)
{
    const XmlReadingRules elementsOnly { false, false };
    const auto root = parseXmlText("<a>text<![CDATA[x]]><b>more</b></a>", elementsOnly);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNumChildElements(), 1);
    EXPECT_EQ(root->getChildElement(0)->getNumChildElements(), 0);

    EXPECT_EQ(parseXmlText("<!DOCTYPE a><a/>", elementsOnly), nullptr);
    EXPECT_NE(parseXmlText("<!DOCTYPE a><a/>"), nullptr);
}

// A text past maxTextBytes keeps its start up to the bound, ending on a whole character, whether
// it is a run of text, references or a CDATA section; the document reads on after it.
TEST(XmlReading, ATextPastItsBoundKeepsItsStart)
{
    XmlReadingRules rules;
    rules.maxTextBytes = 6;
    struct Case
    {
        const char* document;
        const char* kept;
    };
    const Case cases[] = {
        { "<a>short</a>", "short" },
        { "<a>sixsix</a>", "sixsix" },
        { "<a>seventh and more</a>", "sevent" },
        { "<a>abcd\xc3\xa9\xc3\xa9</a>", "abcd\xc3\xa9" },
        { "<a>abcde\xc3\xa9</a>", "abcde" },                          // the e acute would end at byte 7
        { "<a>ab\r\ncd&amp;&#233;&#233;</a>", "ab\ncd&" },            // CR LF reads as LF
        { "<a><![CDATA[abcde\xe2\x82\xac]]></a>", "abcde" },           // the euro sign, 3 bytes
        { "<a>abcdefgh<b/>ijklmnop</a>", "abcdefijklmn" },              // two texts, each bounded
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.document);
        const auto root = parseXmlText(juce::String::fromUTF8(c.document), rules);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getAllSubText(), juce::String::fromUTF8(c.kept));
    }
}

// Documents read on several threads at once read as each does alone, also past the names a
// thread keeps at hand: each element of these has 30 names of its own, 600 a document.
TEST(XmlReading, DocumentsReadOnSeveralThreadsAtOnceKeepEveryAttribute)
{
    juce::String text = "<list>";
    for (int e = 0; e < 20; ++e)
    {
        text << "<item";
        for (int a = 0; a < 30; ++a)
            text << " n" << e << "_" << a << "=\"" << (e * 100 + a) << "\"";
        text << "/>";
    }
    text << "</list>";

    auto readsWhole = [&text] {
        const auto root = parseXmlText(text);
        if (root == nullptr || root->getNumChildElements() != 20)
            return false;
        for (int e = 0; e < 20; ++e)
        {
            const auto* item = root->getChildElement(e);
            for (int a = 0; a < 30; ++a)
                if (item->getIntAttribute("n" + juce::String(e) + "_" + juce::String(a), -1) != e * 100 + a)
                    return false;
        }
        return true;
    };
    std::atomic<int> whole { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 20; ++i)
                whole += readsWhole() ? 1 : 0;
        });
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(whole.load(), 80);
}
