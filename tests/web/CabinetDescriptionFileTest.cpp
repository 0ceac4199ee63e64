#include "platform/PictureOnDemand.h"
#include "support/JucePrinters.h"
#include "support/TestSupport.h"
#include "web/CabinetDescriptionFile.h"
#include "web/CabinetFixtures.h"
#include "web/KeptDescription.h"
#include "web/ValueText.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
std::unique_ptr<juce::XmlElement> xml(const juce::String& text)
{
    return juce::parseXML(text);
}

// An entry as a listing leaves it before the description is read.
CabinetListEntry listedEntry()
{
    CabinetListEntry entry;
    entry.name = "Box";
    entry.size = 6;
    entry.open = true;
    entry.instrument = 1;
    entry.onSale = false;
    entry.madeBy = "before";
    entry.mics = { "old mic" };
    entry.categories = { "old category" };
    entry.infDate = juce::Time(2001, 0, 1, 0, 0);
    entry.description = "kept";
    return entry;
}
} // namespace

TEST(ValueText, ReadsNumbersFlagsAndDatesTheStoreWay)
{
    struct IntCase { const char* text; int value; };
    for (auto& c : { IntCase { "42", 42 }, { "  -7x", -7 }, { "+3", 3 }, { "x1", 0 }, { "", 0 },
                     IntCase { "99999999999", 2147483647 } })
        EXPECT_EQ(ValueText::integer(c.text), c.value) << c.text;

    struct DecimalCase { const char* text; double value; };
    for (auto& c : { DecimalCase { "20", 20.0 }, { "19.6 %", 19.6 }, { " 2.5e1", 25.0 }, { "abc", 0.0 }, { "", 0.0 } })
        EXPECT_DOUBLE_EQ(ValueText::decimal(c.text), c.value) << c.text;

    struct FlagCase { const char* text; bool value; };
    for (auto& c : { FlagCase { "1", true }, { "true", true }, { "T", true }, { " yes", true }, { "Y", true },
                     FlagCase { "0", false }, { "no", false }, { "false", false }, { "", false }, { "on", false } })
        EXPECT_EQ(ValueText::flag(c.text), c.value) << c.text;

    EXPECT_EQ(ValueText::date("2016-05-12"), juce::Time(2016, 4, 12, 0, 0, 0, 0, true));
    EXPECT_EQ(ValueText::date("0000-00-00"), juce::Time());
    EXPECT_EQ(ValueText::date(""), juce::Time());
    EXPECT_LT(ValueText::date("2015-05-31"), ValueText::date("2015-06-01"));
    EXPECT_EQ(ValueText::date("99999999-99-99").getYear(), 10000) << "bounded, rolls over like a calendar";
}

TEST(CabinetDescriptionFile, VersionOneReadsOnlyThePicturesGeometryAndText)
{
    test::TemporaryFolder folder;
    test::writeBytes(folder.file("BoxF"), test::pngBytes(5, 4, juce::Colours::red));
    test::writeBytes(folder.file("BoxC"), test::pngBytes(2, 2, juce::Colours::red));

    auto entry = listedEntry();
    const auto root = xml("<Cab Date=\"2016-05-12\" Hauteur=\"310\" HauteurCm=\"62\" OffsetY=\"-4\" CrdMicY=\"80\""
                          " CrdMicX=\"120\" CrdMicX_b=\"0\" CrdMicY_b=\"95\" Size=\"1\" Open=\"0\" Studio=\"X\">"
                          "<CabDsc>Old <b>British</b> box</CabDsc><mics><m name=\"A\"/></mics></Cab>");
    CabinetDescriptionFile::apply(*root, folder.folder(), "Box", entry);

    EXPECT_EQ(entry.date, juce::Time(2016, 4, 12, 0, 0, 0, 0, true));
    EXPECT_EQ(entry.hauteur, 310);
    EXPECT_EQ(entry.hauteurCm, 62);
    EXPECT_EQ(entry.offsetY, -4);
    EXPECT_EQ(entry.crdMicX, 120);
    EXPECT_EQ(entry.crdMicXBack, 120) << "a back coordinate of 0 takes the front one";
    EXPECT_EQ(entry.crdMicYBack, 95);
    EXPECT_EQ(entry.description, "Old British box");
    EXPECT_EQ(entry.frontImage.getWidth(), 5);

    // Everything of version 2 keeps what the listing put there.
    EXPECT_EQ(entry.size, 6);
    EXPECT_TRUE(entry.open);
    EXPECT_EQ(entry.instrument, 1);
    EXPECT_FALSE(entry.onSale);
    EXPECT_EQ(entry.madeBy, "before");
    EXPECT_EQ(entry.mics, juce::StringArray { "old mic" });
    EXPECT_EQ(entry.infDate, juce::Time(2001, 0, 1, 0, 0));
    EXPECT_FALSE(entry.cardImage.isValid());
}

TEST(CabinetDescriptionFile, VersionTwoDefaultsAndBounds)
{
    test::TemporaryFolder folder;
    struct Case
    {
        const char* attributes;
        bool onSale;
        int size;
        bool open;
        int instrument;
        juce::Time infDate;
    };
    const Case cases[] = {
        { "",                                             true,  0,  false, 0, {} },
        { "OnSale=\"0\" Size=\"21\" Open=\"2\" Instrument=\"1\" InfDate=\"2015-06-01\"",
                                                          false, 21, true,  1, juce::Time(2015, 5, 1, 0, 0, 0, 0, true) },
        { "Size=\"22\" Instrument=\"7\"",                 true,  22, false, 1, {} }, // unknown codes kept inside the tables
        { "Size=\"-3\"",                                  true,  22, false, 0, {} },
        { "Size=\"255\"",                                 true,  22, false, 0, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto entry = listedEntry();
        const auto root = xml("<Cab Version=\"2\" " + juce::String(c.attributes) + "/>");
        CabinetDescriptionFile::apply(*root, folder.folder(), "Box", entry);

        EXPECT_EQ(entry.onSale, c.onSale);
        EXPECT_EQ(entry.size, c.size);
        EXPECT_EQ(entry.open, c.open);
        EXPECT_EQ(entry.instrument, c.instrument);
        EXPECT_EQ(entry.infDate, c.infDate);
        EXPECT_TRUE(entry.madeBy.isEmpty());
        EXPECT_TRUE(entry.mics.isEmpty()) << "no \"mics\": no microphones";
        EXPECT_TRUE(entry.categories.isEmpty());
        EXPECT_EQ(entry.description, "kept") << "no \"CabDsc\": the text stays";
    }
}

TEST(CabinetDescriptionFile, ListsAndPictures)
{
    test::TemporaryFolder folder;
    test::writeBytes(folder.file("BoxF"), test::pngBytes(5, 4, juce::Colours::red));
    folder.file("BoxT").replaceWithText("not a picture");
    test::writeBytes(folder.file("BoxC"), test::pngBytes(3, 1, juce::Colours::red));

    // A picture whose header claims a huge size is not decoded.
    auto huge = test::pngBytes(1, 1, juce::Colours::red);
    static_cast<juce::uint8*>(huge.getData())[16] = 0x7f;
    test::writeBytes(folder.file("BoxB"), huge);

    auto entry = listedEntry();
    entry.backImage = juce::Image(juce::Image::RGB, 9, 9, true);
    const auto root = xml("<Cab Version=\"3\" Studio=\"Quorle\"><mics><m name=\"SM57\"/><x name=\"U87\"/></mics>"
                          "<catgs><c name=\"Vintage\"/></catgs></Cab>");
    CabinetDescriptionFile::apply(*root, folder.folder(), "Box", entry);
    CabinetDescriptionFile::apply(*root, folder.folder(), "Box", entry); // read again: no doubles

    EXPECT_EQ(entry.mics, (juce::StringArray { "SM57", "U87" }));
    EXPECT_EQ(entry.categories, juce::StringArray { "Vintage" });
    EXPECT_EQ(entry.madeBy, "Quorle");
    EXPECT_EQ(entry.frontImage.getWidth(), 5);
    EXPECT_FALSE(entry.topImage.isValid()) << "not a PNG: an empty picture";
    EXPECT_FALSE(entry.backImage.isValid()) << "too large: an empty picture";
    EXPECT_EQ(entry.cardImage.getWidth(), 3);
    // A store of a thousand cabinets holds four thousand of them: each is decoded when shown.
    EXPECT_TRUE(isPictureOnDemand(entry.frontImage));
    EXPECT_TRUE(isPictureOnDemand(entry.cardImage));
    EXPECT_EQ(entry.frontImage.getPixelAt(4, 3), juce::Colours::red);

    // A missing picture leaves the one the entry had.
    folder.file("BoxF").deleteFile();
    CabinetDescriptionFile::apply(*root, folder.folder(), "Box", entry);
    EXPECT_EQ(entry.frontImage.getWidth(), 5);
}

TEST(CabinetDescriptionFile, ReadTellsMissingFromBroken)
{
    test::TemporaryFolder folder;
    std::unique_ptr<juce::XmlElement> root;

    EXPECT_EQ(CabinetDescriptionFile::read(folder.file("none.qlcab"), root), CabinetDescriptionFile::ReadStatus::missing);

    folder.file("plain.qlcab").replaceWithText("<Cab Version=\"2\"/>");
    EXPECT_EQ(CabinetDescriptionFile::read(folder.file("plain.qlcab"), root), CabinetDescriptionFile::ReadStatus::notXml)
        << "an uncompressed document is not a description file";
    EXPECT_EQ(root, nullptr);

    test::writeZlibXml(folder.file("good.qlcab"), "<Cab Version=\"2\"/>");
    EXPECT_EQ(CabinetDescriptionFile::read(folder.file("good.qlcab"), root), CabinetDescriptionFile::ReadStatus::ok);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CabinetDescriptionFile::versionOf(*root), 2);

    // What the program writes, it reads back.
    const auto written = CabinetDescriptionFile::compress(*root);
    const auto again = CabinetDescriptionFile::parse(written.getData(), written.getSize());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isEquivalentTo(root.get(), false));
}

// A description is kept up to KeptDescription::maxBytes of UTF-8: a longer one is cut on a whole
// character, whatever its width (one to four bytes), and ends with an ellipsis within the limit.
TEST(KeptDescription, CutsOnAWholeCharacterWithinTheLimit)
{
    const juce::String ellipsis = juce::String::fromUTF8("\xe2\x80\xa6");
    const auto utf8 = [](const char* text) { return juce::String::fromUTF8(text); };
    struct Case
    {
        juce::String text;
        int limit;
        juce::String kept;
    };
    const Case cases[] = {
        { "", 8, "" },
        { "eight by", 8, "eight by" },                         // at the limit: whole
        { "nine bytes", 8, "nine " + ellipsis },               // 5 bytes and the ellipsis's 3
        { utf8("abcd\xc3\xa9" "fgh"), 8, utf8("abcd") + ellipsis },        // the e acute would end at byte 6
        { utf8("abc\xc3\xa9" "fghi"), 8, utf8("abc\xc3\xa9") + ellipsis },
        { utf8("abc\xe2\x82\xac" "xyz"), 8, utf8("abc") + ellipsis },       // the euro sign, 3 bytes
        { utf8("ab\xf0\x9f\x8e\xb8" "cdef"), 8, utf8("ab") + ellipsis },   // a guitar, 4 bytes
        { utf8("\xf0\x9f\x8e\xb8\xf0\x9f\x8e\xb8"), 7, utf8("\xf0\x9f\x8e\xb8") + ellipsis },
        { "abcdef", 2, ellipsis },                             // no room but for the ellipsis
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text + " at " + juce::String(c.limit));
        const auto kept = KeptDescription::cut(c.text, c.limit);
        EXPECT_EQ(kept, c.kept);
        EXPECT_LE((int) kept.getNumBytesAsUTF8(), juce::jmax(c.limit, 3));
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(kept.toRawUTF8(), 1 << 20));
    }
}

// The cut goes before a letter and every mark that follows it, never between them: "e" and its
// combining acute cut after the "e" would show a plain "e". The same for an emoji and its
// variation selector or the characters a zero-width joiner joins to it, and for a flag, two
// regional indicators paired from the start of their run: half a flag would show a letter of a
// country's code. Marks that fit stay, and so do whole flags.
TEST(KeptDescription, CutsBeforeALetterWithItsMarks)
{
    const juce::String ellipsis = juce::String::fromUTF8("\xe2\x80\xa6");
    const auto utf8 = [](const char* text) { return juce::String::fromUTF8(text); };
    const auto marks = [](const char* mark, int count) {
        return juce::String::repeatedString(juce::String::fromUTF8(mark), count);
    };
    const char* acute = "\xcc\x81";      // U+0301, 2 bytes
    const char* diaeresis = "\xcc\x88";  // U+0308
    // Regional indicators, 4 bytes each: France, Germany, and a Z without its pair.
    const auto france = utf8("\xf0\x9f\x87\xab\xf0\x9f\x87\xb7"), germany = utf8("\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa");
    const auto loneZ = utf8("\xf0\x9f\x87\xbf");
    // Z, the last regional indicator, in either half of a flag: Zimbabwe, New Zealand.
    const auto zimbabwe = utf8("\xf0\x9f\x87\xbf\xf0\x9f\x87\xbc"), newZealand = utf8("\xf0\x9f\x87\xb3\xf0\x9f\x87\xbf");
    struct Case
    {
        const char* what;
        juce::String text;
        int limit;
        juce::String kept;
    };
    const Case cases[] = {
        { "acute at the cut", "abcde" + utf8(acute) + "fgh", 8, "abcd" + ellipsis },
        { "acute and dot below across the cut", "abe" + utf8(acute) + utf8("\xcc\xa3") + "cdef", 9, "ab" + ellipsis },
        { "acute that fits", "abe" + utf8(acute) + "fghij", 8, "abe" + utf8(acute) + ellipsis },
        { "a tail of marks", "abo" + marks(diaeresis, 10), 8, "ab" + ellipsis },
        { "one letter and its marks", "o" + marks(diaeresis, 10), 8, ellipsis },
        { "marks without a letter", marks(acute, 10), 8, ellipsis },
        { "combining keycap, 3 bytes", utf8("ab1\xe2\x83\xa3" "cdef"), 8, "ab" + ellipsis },
        { "half marks", utf8("abc\xef\xb8\xa0" "defg"), 8, "ab" + ellipsis },
        { "heart and its emoji selector", utf8("ab\xe2\x9d\xa4\xef\xb8\x8f" "cdef"), 8, "ab" + ellipsis },
        { "man, joiner, woman", utf8("ab\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9" "cd"), 12, "ab" + ellipsis },
        { "at the limit with its marks", "abcde" + utf8(acute), 7, "abcde" + utf8(acute) },
        { "half a flag at the cut", "ab" + france + "cd", 9, "ab" + ellipsis },
        { "half a flag opening with Z", "ab" + zimbabwe + "cd", 9, "ab" + ellipsis },
        { "half a flag ending with Z", "ab" + newZealand + "cd", 9, "ab" + ellipsis },
        { "half the second flag of two", "a" + france + germany + "b", 16, "a" + france + ellipsis },
        { "a whole flag before the cut", "a" + france + germany + "b", 12, "a" + france + ellipsis },
        { "flags paired from the start of their run", loneZ + "x" + france + germany + "end", 20,
          loneZ + "x" + france + ellipsis },
        { "plain text", "nine bytes", 8, "nine " + ellipsis },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeptDescription::cut(c.text, c.limit), c.kept);
    }

    // At the program's own bound, where the element's text is looked at only just past it.
    const auto element = xml("<CabDsc>" + juce::String::repeatedString("a", KeptDescription::maxBytes - 4) + "e"
                             + utf8(acute) + " and more</CabDsc>");
    EXPECT_EQ(KeptDescription::of(*element), juce::String::repeatedString("a", KeptDescription::maxBytes - 4) + ellipsis);
    // 1009 bytes, then flags: the first flag and the first half of the second fit before the
    // ellipsis.
    const auto flags = xml("<CabDsc>" + juce::String::repeatedString("a", 1009) + france + germany + france
                           + " and more</CabDsc>");
    EXPECT_EQ(KeptDescription::of(*flags), juce::String::repeatedString("a", 1009) + france + ellipsis);
}

// A description file whose text is one unbroken word of 16 MB is read whole, as the budget allows,
// but the entry keeps a paragraph of it; the text of nested elements is joined as before.
TEST(KeptDescription, TheEntryKeepsAParagraphOfTheText)
{
    test::TemporaryFolder folder;
    const int sixteenMegabytes = 16 * 1024 * 1024 - 1024;
    test::writeZlibXml(folder.file("Huge.qlcab"), "<Cab Version=\"2\"><CabDsc>" + juce::String::repeatedString("w", sixteenMegabytes)
                                                      + "</CabDsc></Cab>");
    std::unique_ptr<juce::XmlElement> root;
    ASSERT_EQ(CabinetDescriptionFile::read(folder.file("Huge.qlcab"), root), CabinetDescriptionFile::ReadStatus::ok);
    auto entry = listedEntry();
    CabinetDescriptionFile::apply(*root, folder.folder(), "Huge", entry);
    EXPECT_EQ((int) entry.description.getNumBytesAsUTF8(), KeptDescription::maxBytes);
    EXPECT_TRUE(entry.description.startsWith("www"));
    EXPECT_TRUE(entry.description.endsWith(juce::String::fromUTF8("w\xe2\x80\xa6")));

    const auto nested = xml("<Cab><CabDsc>Old <b>British</b> box <i>of <u>pine</u></i>.</CabDsc></Cab>");
    EXPECT_EQ(KeptDescription::of(*nested->getChildByName("CabDsc")), "Old British box of pine.");
    const auto split = xml("<Cab><CabDsc>" + juce::String::repeatedString("a", KeptDescription::maxBytes - 2) + "<b>bcd</b>e</CabDsc></Cab>");
    EXPECT_EQ(KeptDescription::of(*split->getChildByName("CabDsc")),
              juce::String::repeatedString("a", KeptDescription::maxBytes - 3) + juce::String::fromUTF8("\xe2\x80\xa6"))
        << "cut in a nested element";
    const auto whole = xml("<Cab><CabDsc>" + juce::String::repeatedString("a", KeptDescription::maxBytes - 1) + "<b>b</b></CabDsc></Cab>");
    EXPECT_EQ(KeptDescription::of(*whole->getChildByName("CabDsc")).getNumBytesAsUTF8(), (size_t) KeptDescription::maxBytes)
        << "at the limit: whole";
}

// The reader keeps a few bytes past the paragraph, cut on a whole character, which may part a
// letter from its marks; the paragraph is then cut before the whole letter. Marks that run past
// the reader's bound still leave a text longer than the paragraph, which shows its ellipsis.
TEST(KeptDescription, ALetterWithItsMarksAcrossEitherCut)
{
    test::TemporaryFolder folder;
    const auto as = [](int count) { return juce::String::repeatedString("a", count); };
    const auto accented = "e" + juce::String::repeatedString(juce::String::fromUTF8("\xcc\x81"), 4);
    const juce::String ellipsis = juce::String::fromUTF8("\xe2\x80\xa6");
    const struct
    {
        int before;
        juce::String kept;
    } cases[] = {
        { KeptDescription::maxBytes - 4, as(KeptDescription::maxBytes - 4) + ellipsis }, // across the paragraph's cut
        { KeptDescription::maxBytes - 2, as(KeptDescription::maxBytes - 3) + ellipsis }, // across the reader's bound
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        const auto file = folder.file("Accents.qlcab");
        test::writeZlibXml(file, "<Cab Version=\"2\"><CabDsc>" + as(c.before) + accented + " and more</CabDsc></Cab>");
        std::unique_ptr<juce::XmlElement> root;
        ASSERT_EQ(CabinetDescriptionFile::read(file, root), CabinetDescriptionFile::ReadStatus::ok);
        auto entry = listedEntry();
        CabinetDescriptionFile::apply(*root, folder.folder(), "Accents", entry);
        EXPECT_EQ(entry.description, c.kept);
    }
}

TEST(CabinetListEntry, ResetGivesTheEmptyRecordWithAHeaderOfItsOwn)
{
    CabinetListEntry entry;
    entry.name = "Box";
    entry.size = 3;
    entry.instrument = 1;
    entry.productId = 12;
    entry.hauteur = 5;
    entry.mics = { "SM57" };
    (*entry.header)[60] = 3;

    const auto copy = entry;
    EXPECT_EQ(copy.header, entry.header) << "copies share the header";

    resetCabinetListEntry(entry);
    EXPECT_TRUE(entry.name.isEmpty());
    EXPECT_EQ(entry.size, 0);
    EXPECT_EQ(entry.instrument, -1);
    EXPECT_EQ(entry.productId, 0);
    EXPECT_EQ(entry.hauteur, 0);
    EXPECT_TRUE(entry.mics.isEmpty());
    EXPECT_EQ(entry.date, juce::Time());
    ASSERT_NE(entry.header, nullptr);
    EXPECT_NE(entry.header, copy.header);
    EXPECT_EQ((*entry.header)[60], 0);
    EXPECT_EQ((*copy.header)[60], 3) << "the copy keeps its buffer";
}
} // namespace zavori
