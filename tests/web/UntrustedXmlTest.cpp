/*
 * Checks the two guards for text from outside. parseUntrustedXml refuses documents that are too
 * deep, carry a DTD, are malformed, or would build too large a tree. textFromUntrustedBytes turns
 * bytes into text, with replacement characters wherever the bytes are not UTF-8. The trusted
 * parseXmlText serves as a contrast: it reads the large documents the untrusted parser refuses.
 */
#include "web/UntrustedText.h"
#include "web/UntrustedXml.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(UntrustedXml, RefusesWhatTheParserCannotBeTrustedWith)
{
    // nested(n) is n opening tags followed by n closing ones, so its depth is exactly n.
    auto nested = [](int depth) {
        return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth);
    };

    struct Case { const char* name; juce::String text; bool parsed; };
    // The plain case must pass with a declaration, both quote styles, character references, a
    // comment, CDATA and an escaped ampersand. One level past untrustedXmlMaxDepth is refused even
    // though that document is well formed.
    const Case cases[] = {
        { "plain",                 "<?xml version=\"1.0\"?>\n<s a=\"1\" b='&lt;x&#62;&#x3c;'><p/><!-- c --><![CDATA[<z]]>t&amp;</s>", true },
        { "deep as allowed",       nested(untrustedXmlMaxDepth), true },
        { "deeper",                nested(untrustedXmlMaxDepth + 1), false },
        { "DTD with entities",     "<!DOCTYPE s [<!ENTITY a \"&a;\">]><s>&a;</s>", false },
        { "instruction inside",    "<C><?" "?>/", false },    // the parser never returns from this
        { "broken attribute",      "<s><m\"<?" "?>0", false },
        { "ampersand without end", "<s>a & b</s>", false },
        { "value without quotes",  "<s a=1/>", false },
        { "not XML",               "hello", false },
        { "empty",                 "", false },
    };

    for (auto& c : cases)
        EXPECT_EQ(parseUntrustedXml(c.text) != nullptr, c.parsed) << c.name;
}

// 4 MB of tiny elements, attributes or texts would take 50 to 90 MB as the framework's
// elements; a document from outside is refused once its tree passes what a reply of ours can
// take. An update list that fills the 4 MB with cabinets is still read, and so is a document
// the program trusts, whatever its tree.
TEST(UntrustedXml, ADocumentWhoseTreeWouldPassItsBudgetIsRefused)
{
    constexpr size_t replyBytes = 4 * 1024 * 1024;
    // After head, item is repeated while one more item plus the tail stays under 4 MB, so each
    // document ends just below the size of a reply.
    const auto filled = [](const juce::String& head, const juce::String& item, const juce::String& tail) {
        juce::MemoryOutputStream text;
        text << head;
        while (text.getDataSize() + (size_t) (item.length() + tail.length()) < replyBytes)
            text << item;
        text << tail;
        return text.toUTF8();
    };

    juce::MemoryOutputStream list;
    list << "<quorle>";
    // With five-digit names each entry is 153 bytes, so about 27,400 entries fill the list, above
    // the 26,000 checked below. Stopping 200 bytes short leaves room for the closing tag.
    for (int i = 1; list.getDataSize() < replyBytes - 200; ++i)
    {
        const auto name = "Cabinet " + juce::String(i).paddedLeft('0', 5);
        list << "<impulse><name>" << name << "</name><fileurl>cabinets/" << name.replace(" ", "%20")
             << ".qlcab</fileurl><filesize>1000</filesize><filechecksum>1a;2b</filechecksum></impulse>";
    }
    list << "</quorle>";
    const auto updateList = parseUntrustedXml(list.toUTF8());
    ASSERT_NE(updateList, nullptr);
    EXPECT_GT(updateList->getNumChildElements(), 26000);

    struct Case { const char* name; juce::String text; };
    for (const auto& c : { Case { "elements", filled("<q>", "<a/>", "</q>") },
                           Case { "attributes", filled("<q>", "<a b=\"1\"/>", "</q>") },
                           Case { "texts", filled("<q>", "<a>x</a>", "</q>") } })
    {
        SCOPED_TRACE(c.name);
        // These are the same size as the update list but hold far more, smaller nodes, and the
        // untrusted parser refuses them.
        EXPECT_EQ(parseUntrustedXml(c.text), nullptr);
        // The trusted parser has no budget and reads the same text.
        EXPECT_NE(parseXmlText(c.text), nullptr);
    }
}

TEST(UntrustedText, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    struct Case { const char* name; std::string bytes; juce::String text; };
    const juce::String r = juce::String::charToString((juce::juce_wchar) 0xfffd);
    // Each byte of a sequence that cannot be decoded gets its own replacement character, as the
    // cut, overlong and surrogate cases show; a leading byte-order mark is dropped.
    const Case cases[] = {
        { "ASCII",            "abc",                   "abc" },
        { "two-byte",         "\xc3\x89mile",          juce::String::fromUTF8("\xc3\x89mile") },
        { "stray bytes",      "a\xff\xfe" "b",         "a" + r + r + "b" },
        { "cut sequence",     "a\xe2\x82",             "a" + r + r },
        { "overlong",         "\xc0\xaf",              r + r },
        { "surrogate",        "\xed\xa0\x80",          r + r + r },
        { "NUL inside",       std::string("a\0b", 3),  "a" + r + "b" },
        { "byte-order mark",  "\xef\xbb\xbfx",         "x" },
    };

    for (auto& c : cases)
        EXPECT_EQ(textFromUntrustedBytes(c.bytes.data(), c.bytes.size()), c.text) << c.name;
}
} // namespace zavori
