/*
 * Tests TopDocument by comparing it with the framework's XmlElement, read through parseXmlText
 * under presetRules, and tests TopTextWriter against XmlElement::toString. The two walk overloads
 * flatten both trees into lines of depth, tag, value and ID, so equal text means equal structure
 * and attribute text. Damaged copies of the fixtures extend the comparison to broken input. The
 * last test checks how writeTopDocument reports a failed write and what mode and leftovers a
 * replaced file has.
 */
#include <gtest/gtest.h>

#include "data/TopDocument.h"
#include "platform/XmlReading.h"
#include "PresetTestSupport.h"

#include <random>
#include <sys/stat.h>

using namespace zavori;

namespace
{
// The guarded reader with the rules the .top documents are read by.
constexpr XmlReadingRules presetRules { false, false };

/** Element by element: depth, name, and the "value" and "ID" attributes as the reader gives
    them ("-" without one). */
juce::StringArray walk(const juce::XmlElement& element, int depth = 0)
{
    juce::StringArray lines;
    // A missing attribute prints "-", so a missing attribute and an empty one stay apart.
    lines.add(juce::String(depth) + " " + element.getTagName() + " "
              + (element.hasAttribute("value") ? element.getStringAttribute("value") : "-") + " "
              + (element.hasAttribute("ID") ? element.getStringAttribute("ID") : "-"));
    for (auto* child : element.getChildIterator())
        lines.addArray(walk(*child, depth + 1));
    return lines;
}

// Mirrors the XmlElement walk. A null address in value or id marks that attribute as absent.
juce::StringArray walk(const TopDocument& document, const TopElement& element)
{
    juce::StringArray lines;
    // readText gives the decoded text of the quoted value.
    const juce::String value = element.value.getAddress() != nullptr ? document.readText(element) : juce::String("-");
    juce::String id = "-";
    if (element.id.getAddress() != nullptr)
    {
        // The ID's text, through a copy whose "value" is the ID's quoted text.
        TopElement asValue = element;
        asValue.value = element.id;
        id = document.readText(asValue);
    }
    // The name is the character range from name up to nameEnd in the document text.
    lines.add(juce::String(element.depth) + " " + juce::String(element.name, element.nameEnd) + " " + value + " " + id);
    for (const auto& child : document.children(element))
        lines.addArray(walk(document, child));
    return lines;
}

// First both parsers must agree on whether the text is a document at all, and only then are the
// trees compared. ASSERT_EQ returns from this helper, not from the caller, which is why the fuzz
// loop checks HasFailure.
void expectSameAsTheGuardedReader(const juce::String& text, const juce::String& what)
{
    const auto reader = parseXmlText(text, presetRules);
    const auto document = TopDocument::parse(text);
    ASSERT_EQ(document != nullptr, reader != nullptr) << what << "\n" << text.substring(0, 400);
    if (document != nullptr)
    {
        EXPECT_EQ(walk(*document, document->root()).joinIntoString("\n"), walk(*reader).joinIntoString("\n")) << what;
    }
}
} // namespace

TEST(TopDocument, BadTextGivesNoDocument)
{
    const juce::String nested = juce::String::repeatedString("<a>", 5000) + juce::String::repeatedString("</a>", 5000);
    const juce::String cases[] = {
        "",
        "not xml at all",
        "<TOP><INSTANCES><INSTANCE ID=\"0\">",                    // truncated
        "<?xml version=\"1.0\"?>\r\n\r\n<TOP",                           // truncated in the root tag
        "<TOP value=\"1\"",
        "<TOP><?pi?>text</TOP>",                                     // the framework's parser would never return
        "<TOP><X value=\"&unknown;\"/></TOP>",                        // no entity is declared in a preset
        "<TOP><X value=\"1\" value2/></TOP>",
        juce::String::fromUTF8("\x01\x03\xff\xfe garbage \x00\x10", 14),
        nested,                                                     // deeper than any preset
        "<!DOCTYPE TOP [<!ENTITY a \"&a;&a;\">]><TOP><X value=\"&a;\"/></TOP>",
        "<?xml version=\"1.0\"?><!doctype TOP SYSTEM \"/etc/passwd\"><TOP/>",
        "<TOP>" + juce::String::repeatedString("<X value=\"1\"/>", 80000) + "</TOP>", // over 1 MB
    };
    // Each case must give nullptr, not a partial tree, including declared entities, a DOCTYPE
    // naming an outside file, and text over 1 MB.
    for (const auto& text : cases)
        EXPECT_EQ(TopDocument::parse(text), nullptr) << text.substring(0, 60);

    // What a preset holds still parses: comments, a few levels, quotes containing '<'.
    const auto ok = TopDocument::parse("<?xml version=\"1.0\"?>\n<!-- <<<< -->\n<TOP><INSTANCES><INSTANCE ID=\"0\">"
                                       "<TOP_NOM_MESURE value=\"a&lt;b\"/></INSTANCE></INSTANCES></TOP>");
    ASSERT_NE(ok, nullptr);
    // findChild, children and TopElementIndex::find walk the parsed tree, and the &lt; in the
    // value comes back as '<'.
    const auto* instances = ok->findChild(ok->root(), "INSTANCES");
    ASSERT_NE(instances, nullptr);
    for (const auto& instance : ok->children(*instances))
        EXPECT_EQ(ok->readText(*TopElementIndex(*ok, instance).find("TOP_NOM_MESURE")), "a<b");
}

// The parser must accept a byte-order mark, processing instructions, a space after '<', single
// quotes, a mismatched end tag and trailing text. Character references, the upper-case &QUOT; and
// CDATA are handled the way the framework's parser handles them.
TEST(TopDocument, ParsesWhatTheFrameworksParserAccepts)
{
    const auto document = TopDocument::parse(juce::String::fromUTF8("\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<?editor x?>\r\n"
                                                                    "< TOP value='1' value=\"2\">text &amp; &#65;<![CDATA[<<]]>"
                                                                    "<C value=\"&#x41;&#66;&QUOT;&lt;\"/></WRONG>trailing"));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->rootIs("TOP"));
    EXPECT_EQ(document->readInteger(document->root()), 1); // the first of two attributes counts
    int children = 0;
    for (const auto& child : document->children(document->root()))
    {
        ++children; // text is dropped
        EXPECT_EQ(document->readText(child), "AB\"<");
    }
    EXPECT_EQ(children, 1);
}

// readHeaderKey and readKey ignore the case of element names, but "Value" is not "value", so it
// reads as 0, as a missing attribute does. A key that is not present at all gives an empty
// optional.
TEST(TopDocument, KeysIgnoreCaseButAttributesDoNot)
{
    const auto document = TopDocument::parse("<TOP><top_version value=\"7\"/><TOP_VERSION value=\"8\"/>"
                                             "<TOP_ROUTING Value=\"3\"/><TOP_NB_INST/><TOP_VER_SOFT_MAJ value=\" +1&#50;x\"/></TOP>");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->readHeaderKey("TOP_VERSION"), 7); // the first of two counts
    EXPECT_EQ(document->readHeaderKey("TOP_ROUTING"), 0);
    EXPECT_EQ(document->readHeaderKey("TOP_NB_INST"), 0);
    // " +1&#50;x" decodes to " +12x", and leading space, sign and digits give 12.
    EXPECT_EQ(document->readHeaderKey("TOP_VER_SOFT_MAJ"), 12); // a reference is read as its text says
    EXPECT_FALSE(document->readHeaderKey("TOP_PRODUCT").has_value());

    const TopElementIndex index(*document, document->root());
    EXPECT_EQ(index.readKey("Top_Version"), 7);
    EXPECT_EQ(index.find("TOP_LINK_PAMP"), nullptr);
}

TEST(TopDocument, TakesAndRefusesWhatTheGuardedReaderDoes)
{
    // Nesting at 32 and 33 levels: whatever one parser decides at each depth, the other must
    // decide too.
    const auto nested = [](int depth) { return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth); };
    expectSameAsTheGuardedReader(nested(32), "32 deep");
    expectSameAsTheGuardedReader(nested(33), "33 deep");
    // Each string probes one corner: out-of-range and surrogate references, unknown or long entity
    // names, repeated and differently cased attributes, CDATA and comment edges, malformed names
    // and attributes, and unclosed or mismatched tags.
    const char* const cases[] = {
        "<a/>", "<a></a>", "<a>&#0;</a>", "<a>&#x110000;</a>", "<a>&#xD800;</a>",
        "<a b=\"&#1114111;\"/>", "<a b='&amp;&AMP;&Lt;&gt;&quot;&apos;'/>", "<a b=\"&;\"/>", "<a b=\"&abcdefghijklm;\"/>",
        "<a value=\"1\" ID=\"2\" value=\"3\" ID=\"4\" id=\"5\" Value=\"6\"/>", "<a><b>]]></b><![CDATA[</a>]]></a>",
        "<a><!-- -- --></a>", "<a><!-- unclosed</a>", "<a><![CDATA[unclosed</a>", "<a><!x></a>", "<a></></a>",
        "<a\t\r\nb = \"1\"\n/>", "<a b=1/>", "<a b=\"1\"c=\"2\"/>", "< >", "<1a/>", "<-a.b:c_d/>",
        "<?pi unclosed <a/>", "<!-- x --><!-- y --><?z?><a/>trailing <b", "<!-- x -->", "\xef\xbb\xbf<a/>",
        "<a>text\rmore\r\n&#13;</a>", "<a></b>", "<a><b></a>", "<a><b/>",
    };
    for (const auto* text : cases)
        expectSameAsTheGuardedReader(juce::String::fromUTF8(text), text);

    // Names and values outside ASCII, and letters the framework folds into ASCII ones.
    expectSameAsTheGuardedReader(juce::String::fromUTF8("<TOP\xc3\xa9 value=\"\xe2\x82\xac\"><\xc3\xa9t\xc3\xa9/>"
                                                        "<TOP_VERSIO\xe2\x84\xaa value=\"9\"/></TOP\xc3\xa9>"), "non-ASCII");

    // Every fixture, and many damaged copies of them.
    std::mt19937 random(2024);
    // Edits draw only from characters that matter to the syntax or appear in the fixtures, so most
    // damaged copies land on a tag, a quote or a reference.
    const char alphabet[] = "<>/!?-[]&;#x\"'= \r\nTOPAEZ0123456789";
    for (const auto* fixture : { "single_pelka.top", "dual_halvo_current.top", "dual_zt515_fw3.top" })
    {
        const auto original = test::presetFixtureText(fixture);
        expectSameAsTheGuardedReader(original, fixture);
        // Each fixture gets 1500 copies with one to three edits each. The fixed seed makes every
        // run test the same copies.
        for (int n = 0; n < 1500; ++n)
        {
            auto text = original;
            for (int edits = 1 + (int) (random() % 3); edits > 0; --edits)
            {
                // Picks a position in the current text, then deletes, inserts or replaces one
                // character there.
                const int at = (int) (random() % (unsigned) text.length());
                const juce::String c = juce::String::charToString((juce::juce_wchar) alphabet[random() % (sizeof(alphabet) - 1)]);
                switch (random() % 3)
                {
                    case 0: text = text.substring(0, at) + text.substring(at + 1); break;
                    case 1: text = text.substring(0, at) + c + text.substring(at); break;
                    default: text = text.substring(0, at) + c + text.substring(at + 1); break;
                }
            }
            expectSameAsTheGuardedReader(text, juce::String(fixture) + " damaged #" + juce::String(n));
            // Stops at the first differing copy, so one parser difference does not flood the
            // output with up to 4500 reports.
            if (HasFailure())
                return;
        }
    }
}

// The writer must match XmlElement::toString for the same tree with UTF-8 declared, 60-column
// wrapping and CRLF line ends. The values cover escaping, non-ASCII text, control characters and
// integers from -2500 upward in steps of 1000.
TEST(TopDocument, WritesWhatTheFrameworksWriterWrites)
{
    const juce::String values[] = { "", "2x12 Blue", "a&b \"c\" <d> 'e'", juce::String::fromUTF8("K\xc3\xb6ln \xe2\x82\xac"),
                                    "tab\tline\nreturn\r", "-95", "{x}|[y]~%\\" };
    juce::XmlElement root("TOP");
    TopTextWriter out;
    out.open("TOP");
    for (int i = 0; i < (int) std::size(values); ++i)
    {
        root.createNewChildElement("TOP_KEY")->setAttribute("value", values[i]);
        out.add("TOP_KEY", values[i]);
        root.createNewChildElement("TOP_NUMBER")->setAttribute("value", i * 1000 - 2500);
        out.add("TOP_NUMBER", i * 1000 - 2500);
    }
    auto* instances = root.createNewChildElement("INSTANCES");
    out.open("INSTANCES");
    instances->createNewChildElement("INSTANCE")->setAttribute("ID", 0);
    // Opening with an attribute name and an int must equal setAttribute("ID", 0).
    out.open("INSTANCE", "ID", 0);
    out.close();
    instances->createNewChildElement("EMPTY");
    // EMPTY is never closed, so finish must close it and every element still open for the texts to
    // match.
    out.open("EMPTY");

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    EXPECT_EQ(out.finish(), root.toString(format));
}

TEST(TopDocument, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    test::TemporaryFolder folder;
    const auto target = folder.file("kept.top");
    ASSERT_TRUE(target.replaceWithText("old"));

    const auto missingFolder = folder.file("no/such/folder/x.top");
    test::PresetLogCapture log;
    EXPECT_FALSE(writeTopDocument("<TOP/>", missingFolder));
    EXPECT_TRUE(log.contains("Cannot write preset file"));

    // A read-only file is replaced (the folder allows it) and left writable by its owner
    // alone: the new file takes the user's umask, never write access for everybody.
    target.setReadOnly(true);
    // umask 022 is set for the write so the expected mode does not depend on the environment's
    // mask, and it is restored right after.
    const auto previousMask = ::umask(022);
    EXPECT_TRUE(writeTopDocument("<TOP/>", target));
    ::umask(previousMask);
    struct stat st {};
    ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &st), 0);
    // 0644 means owner read and write and read only for others, although the file was read-only
    // before the write.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(target.loadFileAsString().contains("<TOP/>"));
    // A hidden temporary file would show only in the second count, which leaves out
    // ignoreHiddenFiles.
    EXPECT_EQ(folder.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ(folder.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1); // no temporary left behind
}
