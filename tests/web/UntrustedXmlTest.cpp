#include "web/UntrustedText.h"
#include "web/UntrustedXml.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(UntrustedXml, RefusesWhatTheParserCannotBeTrustedWith)
{
    auto nested = [](int depth) {
        return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth);
    };

    struct Case { const char* name; juce::String text; bool parsed; };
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

TEST(UntrustedText, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    struct Case { const char* name; std::string bytes; juce::String text; };
    const juce::String r = juce::String::charToString((juce::juce_wchar) 0xfffd);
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
