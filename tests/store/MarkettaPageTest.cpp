/*
 * Checks the store page built for each unit family against an emulated unit: child placement at
 * design size and at a changed window scale, the requests sent on opening, how unit reports move
 * the control strip and show or hide covers, star drawing, price fit, the welcome window's life,
 * the background snapshot and list scroll steps. Each test makes a StorePage, presets the emulated
 * unit's parameters, connects, then builds the page. It then drives the unit through unitSets,
 * direct writes to the shared state, or clicks. It waits with runMessageLoopUntil for the page to
 * follow, since the page reads the unit asynchronously.
 */
#include "dialogs/QuorleMessageWindow.h"
#include "editors/EditorPageFixture.h"
#include "store/MarkettaPageOfFamily.h"
#include "widgets/PollPace.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A connected emulated unit and its store page over the editor services. */
struct StorePage : EditorPageFixture
{
    // Only the fixture is set up here; the page waits for build(), so a test can preset the
    // emulated unit and connect before the page first reads it.
    explicit StorePage(UnitModel model) : EditorPageFixture(model) {}

    // make_unique runs before the assignment releases the old page, so for a short time both pages
    // exist; the welcome test resets page first when the old one must be gone.
    void build(MarkettaWelcome welcome = {})
    {
        page = makeMarkettaPage(model(), services, std::move(welcome));
    }

    // Read back from the emulated unit's family, so makeMarkettaPage picks the single- or
    // two-channel page that matches the unit actually connected.
    UnitModel model() const { return emulated->getFamily().model; }

    // Snapshot of the whole page with its children; scale multiplies the pixel size of the image.
    juce::Image render(float scale = 1.0f) { return page->createComponentSnapshot(page->getLocalBounds(), true, scale); }

    std::unique_ptr<MarkettaPage> page;
};

// Rounds x, y, width and height each on their own rather than the corners, so the right edge can
// differ by one from a scaled corner; e.g. {310, 294, 68, 104} at 0.5 gives {155, 147, 34, 52}.
juce::Rectangle<int> scaledBy(juce::Rectangle<int> r, float s)
{
    auto round = [s](int v) { return juce::roundToInt((float) v * s); };
    return { round(r.getX()), round(r.getY()), round(r.getWidth()), round(r.getHeight()) };
}

// Searches direct children only and returns the first one with that name, or null when none
// matches; callers assert non-null before use.
juce::Component* child(MarkettaPage& page, const juce::String& name)
{
    for (auto* c : page.getChildren())
        if (c->getName() == name)
            return c;
    return nullptr;
}
} // namespace

TEST(MarkettaPage, EveryChildSitsAtItsDesignPlaceAndFollowsTheWindowScale)
{
    // A child's name and its rectangle on the 1956 by 956 design page.
    struct Place
    {
        const char* name;
        juce::Rectangle<int> design;
    };
    // Children both page kinds have; the two lists below add each kind's own, where some names
    // such as "micMenuComponent" sit at different places.
    const std::vector<Place> shared {
        { "Online Component", { 1688, 3, 182, 75 } },      { "power amp volume", { 310, 294, 68, 104 } },
        { "Power Amp Models", { 291, 244, 110, 22 } },     { "pwAmpMenuComponent", { 295, 144, 101, 101 } },
        { "Power Amp OnOff", { 322, 110, 0, 0 } },       { "Power Amp Pentode Switch", { 333, 605, 31, 57 } },
        { "cabMenuComponent", { 462, 340, 142, 124 } },    { "Cab Preview Label", { 450, 466, 160, 22 } },
        { "Mic Box", { 450, 648, 160, 22 } },              { "Arrow 3", { 602, 574, 15, 17 } },
        { "Miking OnOff", { 512, 110, 0, 0 } },          { "Marketta Button", { 1700, 92, 166, 69 } },
        { "Search Field", { 450, 175, 160, 22 } },         { "filter separation image", { 444, 234, 175, 80 } },
        { "clear Button", { 589, 177, 19, 19 } },          { "Download", { 813, 404, 103, 95 } },
        { "Add", { 668, 473, 119, 30 } },                  { "Empty Cart", { 1752, 790, 111, 32 } },
        { "Next Cab", { 1031, 262, 41, 93 } },             { "Preview Title", { 724, 100, 281, 53 } },
        { "Cab Description", { 673, 560, 401, 304 } },     { "Cart Total", { 1540, 858, 193, 100 } },
        { "Cart List Box", { 1121, 748, 410, 185 } },      { "Category List Box", { 106, 748, 504, 185 } },
        { "Cab List Box", { 659, 421, 413, 512 } },
    };
    const std::vector<Place> pelka {
        { "Preset Combo Box", { 104, 208, 136, 20 } },     { "Save Button", { 120, 261, 0, 0 } },
        { "micMenuComponent", { 462, 522, 142, 124 } },    { "Distance Slider", { 1309, 600, 68, 104 } },
        { "FrontBack Switch", { 1164, 557, 31, 57 } },     { "output volume", { 1746, 207, 68, 104 } },
        { "setup output volume", { 1718, 580, 86, 116 } }, { "Mute", { 1822, 362, 0, 0 } },
        { "Halvo Marketta Cab", { 1125, 122, 169, 42 } },  { "Wait label", { 1125, 465, 521, 50 } },
    };
    const std::vector<Place> zt {
        { "device name image", { 82, 12, 234, 61 } },      { "input volume", { 130, 580, 86, 116 } },
        { "micMenuComponent", { 462, 510, 142, 124 } },    { "Distance Slider", { 1106, 600, 68, 104 } },
        { "FrontBack Switch", { 1328, 610, 31, 57 } },     { "DryWet Slider", { 1602, 600, 68, 104 } },
        { "output volume", { 1738, 580, 86, 116 } },       { "Halvo Marketta Cab", { 1141, 132, 169, 42 } },
        { "Wait label", { 1126, 465, 521, 50 } },
    };

    // Runs the whole check once per edited family.
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        StorePage p(model);
        ASSERT_TRUE(p.connect());
        p.build();
        // At scale 1 the page takes the design size.
        ASSERT_EQ(p.page->getBounds(), juce::Rectangle<int>(0, 0, 1956, 956));

        // Copied so the shared list stays unchanged for the next family.
        auto places = shared;
        const auto& own = isTwoChannel(model) ? zt : pelka;
        places.insert(places.end(), own.begin(), own.end());
        auto check = [&](float s) {
            for (const auto& place : places)
            {
                auto* c = child(*p.page, place.name);
                ASSERT_NE(c, nullptr) << place.name;
                const auto expected = scaledBy(place.design, s);
                // A zero design width means the table fixes no size for that child, so only its
                // top-left corner is compared.
                if (place.design.getWidth() == 0)
                    EXPECT_EQ(c->getPosition(), expected.getPosition()) << place.name << " at " << s;
                else
                    EXPECT_EQ(c->getBounds(), expected) << place.name << " at " << s;
            }
            // Stars are placed from MarkettaPage::starX and starY with a 28 by 26 design size,
            // scaled like every other child.
            for (size_t i = 0; i < p.page->stars.size(); ++i)
                EXPECT_EQ(p.page->stars[i]->getBounds(), scaledBy({ MarkettaPage::starX[i], MarkettaPage::starY, 28, 26 }, s));
            EXPECT_EQ(p.page->meters[2]->getBounds(), scaledBy(p.page->table.meters[2], s));
        };
        check(1.0f);

        // The page follows the scale change asynchronously; 978 is 1956 times 0.5, so the wait
        // ends once the resize has happened.
        p.environment.guiScale = 0.5f;
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->getWidth() == 978; }));
        check(0.5f);
        // 956 times 0.5.
        EXPECT_EQ(p.page->getHeight(), 478);
    }
}

TEST(MarkettaPage, TheTwoChannelPageAsksTheUnitForItsStateWhenItOpens)
{
    StorePage p(UnitModel::halvo);
    ASSERT_TRUE(p.connect());
    // Logs are cleared after connecting so that only the reports sent once the page exists are
    // counted.
    p.emulated->clearLogs();
    p.build();

    // The writer sends a one-byte request as [4, code]; each code has its own slot, so those
    // queued together may leave in code order rather than in the order queued.
    const std::vector<int> wanted { 10, 11, 22, 23, 24, 26 };
    // Rebuilt from the whole log on each poll and cleared first, so a report is never counted
    // twice.
    std::vector<int> requests;
    ASSERT_TRUE(runMessageLoopUntil([&] {
        requests.clear();
        for (const auto& r : p.emulated->getReceivedReports())
            if (r.bytes[0] == 4)
                requests.push_back(r.bytes[1]);
        // Stops at six or more; an extra request then fails the comparison below.
        return requests.size() >= wanted.size();
    }));
    // Sorted because requests with different codes may leave out of queue order.
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, wanted);
}

TEST(MarkettaPage, TheStripFollowsTheUnitAndShowsOnlyStatesItHasPicturesFor)
{
    {
        StorePage p(UnitModel::pelka);
        p.emulated->setParameter(0, 1, false);
        ASSERT_TRUE(p.connect());
        p.build();
        // Null if the control for row 2 is not a slider, which the assertion catches.
        auto* volume = dynamic_cast<juce::Slider*>(p.page->parameterControls.get(2));
        ASSERT_NE(volume, nullptr);
        // unitSets has the unit report a value on a row and waits for the predicate; the slider
        // shows the value counted from its minimum, so 17 reads as minimum plus 17.
        EXPECT_TRUE(p.unitSets(2, 17, [&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 17; }));
        EXPECT_TRUE(p.unitSets(1, 9, [&] { return p.page->powerAmpModels->getSelectedId() == 8; }));
        EXPECT_TRUE(p.page->powerAmpPicture->getImage().isValid());
        // A report of 0 on row 0 shows the power-amp cover and hides the model choice.
        EXPECT_TRUE(p.unitSets(0, 0, [&] { return p.page->powerAmpCover->isVisible(); }));
        EXPECT_FALSE(p.page->powerAmpModels->isVisible());
        EXPECT_FALSE(p.page->presenceCover->isVisible());
        // The unit's current preset names the preset box.
        const auto name = p.editorUnit.getUnitPresetName(5);
        ASSERT_TRUE(name.isNotEmpty());
        EXPECT_TRUE(p.unitSets(38, 5, [&] { return p.page->presetComboBox->getText() == name; }));
    }
    {
        StorePage p(UnitModel::halvo);
        ASSERT_TRUE(p.connect());
        p.build();
        // Both switches must be image buttons; a different control type gives null here.
        auto* onOff = dynamic_cast<CorvaneImagesButton*>(p.page->powerAmpOnOff);
        auto* miking = dynamic_cast<CorvaneImagesButton*>(p.page->mikingOnOff);
        ASSERT_NE(onOff, nullptr);
        ASSERT_NE(miking, nullptr);

        // Reported on (1): the power-amp column opens; a report of 0 then covers it again.
        EXPECT_TRUE(p.unitSets(1, 1, [&] { return onOff->getValue() == 1.0; }));
        EXPECT_FALSE(p.page->powerAmpCover->isVisible());
        EXPECT_TRUE(p.page->powerAmpModels->isVisible());
        EXPECT_TRUE(p.unitSets(1, 0, [&] { return p.page->powerAmpCover->isVisible(); }));
        EXPECT_FALSE(p.page->powerAmpModels->isVisible());
        EXPECT_FALSE(p.page->presenceCover->isVisible());
        // Every state the unit reports shows a picture (the microphone switch's link is 3).
        EXPECT_TRUE(p.unitSets(7, 3, [&] { return miking->getValue() == 3.0; }));
        EXPECT_TRUE(miking->getCurrentImage().isValid());
        EXPECT_TRUE(p.unitSets(7, 9, [&] { return miking->getValue() == 6.0; }));
        EXPECT_TRUE(onOff->getCurrentImage().isValid());
        EXPECT_TRUE(miking->getCurrentImage().isValid());
        // A miking report of 0 shows the miking cover.
        EXPECT_TRUE(p.unitSets(7, 0, [&] { return p.page->mikingCover->isVisible(); }));
    }
}

// The writer's stand-ins for the values it opens the unit with (0, their flags up) are not the
// unit's: they move no control of the strip, and the unit's reports move them as ever.
TEST(MarkettaPage, TheWritersStandInsForValuesNotReportedYetMoveNothing)
{
    StorePage p(UnitModel::pelka);
    // Set before connecting so these are the values the unit opens with.
    p.emulated->setParameter(PelkaParameter::pwAmpModel, 4, false);
    p.emulated->setParameter(PelkaParameter::pwAmpVolume, 17, false);
    ASSERT_TRUE(p.connect());
    p.build();
    auto* volume = dynamic_cast<juce::Slider*>(p.page->parameterControls.get(PelkaParameter::pwAmpVolume));
    ASSERT_NE(volume, nullptr);
    const auto volumeShown = [&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()); };
    // The model choice shows id 5 for the reported 4.
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->powerAmpModels->getSelectedId() == 5 && volumeShown() == 17; }));

    // Both rows get noValueYet in the shared state, then timerCallback runs one poll pass at once,
    // without the message loop; the controls must keep 5 and 17.
    for (int row : { (int) PelkaParameter::pwAmpModel, (int) PelkaParameter::pwAmpVolume })
        p.state.storeParameterValue(row, UnitState::noValueYet);
    p.page->timerCallback();
    EXPECT_EQ(p.page->powerAmpModels->getSelectedId(), 5);
    EXPECT_EQ(volumeShown(), 17);

    // Later reports still move the controls: model 6 selects id 7 and volume 20 shows as 20.
    EXPECT_TRUE(p.unitSets(PelkaParameter::pwAmpModel, 6, [&] { return p.page->powerAmpModels->getSelectedId() == 7; }));
    EXPECT_TRUE(p.unitSets(PelkaParameter::pwAmpVolume, 20, [&] { return volumeShown() == 20; }));
}

// The two-channel power amp is off (0), on (1) or linked to the other channel (2): only on opens
// the power-amp column and shows the model choice. (The value table keeps channel A's power amp
// to 0 and 1; the page is given the link state as the table would hold it.)
TEST(MarkettaPage, TheTwoChannelPowerAmpColumnIsOpenOnlyWhileTheUnitReportsItOn)
{
    StorePage p(UnitModel::halvo);
    ASSERT_TRUE(p.connect());
    p.build();
    auto* onOff = dynamic_cast<CorvaneImagesButton*>(p.page->powerAmpOnOff);
    ASSERT_NE(onOff, nullptr);
    // The unit has answered what the page asked when it opened: nothing overwrites the table.
    ASSERT_TRUE(runMessageLoopUntil([&] { return timesCommanded(*p.emulated, 26) > 0; }));
    ASSERT_TRUE(p.unitReportsTaken());
    // The sequence moves through 1 to 2, 2 to 1, 1 to 0 and 0 to 2, so the page must open and
    // close the column on each kind of change.
    for (const int reported : { 1, 2, 1, 0, 2 })
    {
        SCOPED_TRACE(reported);
        // Written straight into the shared state, since the unit's reports never give 2 for this
        // row; wakeAll makes the page read it without waiting for its poll pace.
        p.state.parameterValues[1].store(reported);
        PollPace::wakeAll();
        ASSERT_TRUE(runMessageLoopUntil([&] { return onOff->getValue() == (double) reported; }));
        const bool on = reported == 1;
        EXPECT_EQ(p.page->powerAmpCover->isVisible(), ! on);
        EXPECT_EQ(p.page->powerAmpModels->isVisible(), on);
        EXPECT_EQ(p.page->powerAmpPicture->isVisible(), on);
        EXPECT_EQ(p.page->arrows[0]->isVisible(), on);
        EXPECT_EQ(p.page->arrows[1]->isVisible(), on);
        // While the column is closed the presence cover stays hidden too.
        if (! on)
        {
            EXPECT_FALSE(p.page->presenceCover->isVisible());
        }
    }
}

// A miking value the two-channel unit reports decides the cabinet and microphone row by the
// value the page opened with: 4 (a computer cabinet on trial) keeps the row of a cabinet under
// preview with the switch; any other takes the microphone choice away, except the preview mode
// (6) the unit is in while it plays the cabinet under preview. The cabinet's name goes with its
// picture.
TEST(MarkettaPage, TheTwoChannelMikingRowFollowsTheUnitByTheValueThePageOpenedWith)
{
    // One case: the miking value the unit opens with, whether a cabinet is under preview, the
    // value reported afterwards, and which parts of the row should show.
    struct Case
    {
        int opening;
        bool preview;
        int reported;
        bool cabinetShown, microphonesShown;
    };
    // E.g. {4, true, 5, true, true}: opened with 4 while previewing, a report of 5 keeps both
    // cabinet and microphones; {1, true, 5, true, false} shows only the cabinet.
    const std::vector<Case> cases {
        { 4, true, 0, false, false }, { 4, true, 5, true, true }, { 4, false, 1, false, false },
        { 1, true, 5, true, false },  { 1, true, 0, false, false }, { 0, false, 2, true, false },
        { 1, true, 6, true, true },   { 0, false, 6, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.opening) + (c.preview ? " previewing, " : ", ") + juce::String(c.reported));
        StorePage p(UnitModel::halvo);
        // Row 7 is the miking value; it is set before connecting so it is the value the page opens
        // with.
        p.emulated->setParameter(7, c.opening, false);
        if (c.preview)
            p.session.previewCabinet.name = p.session.previewCabinetName = "Foo Bar";
        ASSERT_TRUE(p.connect());
        p.build();
        auto* miking = dynamic_cast<CorvaneImagesButton*>(p.page->mikingOnOff);
        ASSERT_NE(miking, nullptr);
        // In these cases the button shows the reported value itself.
        ASSERT_TRUE(p.unitSets(7, c.reported, [&] { return miking->getValue() == (double) c.reported; }));
        EXPECT_EQ(p.page->cabPicture->isVisible(), c.cabinetShown);
        for (auto* shown : std::initializer_list<juce::Component*> { p.page->micPicture, p.page->micBox, p.page->arrows[2],
                                                                     p.page->arrows[3] })
            EXPECT_EQ(shown->isVisible(), c.microphonesShown) << shown->getName();
        // The miking cover shows only for a report of 0.
        EXPECT_EQ(p.page->mikingCover->isVisible(), c.reported == 0);
        // The preview label shows only beside a shown cabinet while a preview is set.
        EXPECT_EQ(p.page->cabPreviewLabel->isVisible(), c.cabinetShown && c.preview);
    }
}

// The single-channel miking switch changes what the unit plays, not the page: the cabinet and
// microphone row of the cabinet under preview stays, whether the unit or the user switches.
TEST(MarkettaPage, TheSingleChannelMikingSwitchLeavesTheCabinetAndMicrophoneRow)
{
    StorePage p(UnitModel::pelka);
    // Row 6 is switched on before connecting, so the page opens with it on.
    p.emulated->setParameter(6, 1, false);
    p.session.previewCabinet.name = p.session.previewCabinetName = "Foo Bar";
    ASSERT_TRUE(p.connect());
    p.build();
    // Seven visibility flags of the cabinet and microphone row, compared as one vector.
    auto row = [&] {
        return std::vector<bool> { p.page->cabPicture->isVisible(), p.page->micPicture->isVisible(), p.page->micBox->isVisible(),
                                   p.page->arrows[2]->isVisible(),  p.page->arrows[3]->isVisible(), p.page->micPad->isVisible(),
                                   p.page->cabPreviewLabel->isVisible() };
    };
    const std::vector<bool> all(7, true);
    ASSERT_EQ(row(), all);

    // The unit switches off; the toggle follows, but the row must not change.
    ASSERT_TRUE(p.unitSets(6, 0, [&] { return ! p.page->mikingOnOff->getToggleState(); }));
    EXPECT_EQ(row(), all);
    // A user click sends 1 to the emulated unit; the wait ends once the unit holds it, and the row
    // is checked again.
    p.page->mikingOnOff->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getParameter(6) == 1; }));
    EXPECT_EQ(row(), all);
    p.page->mikingOnOff->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getParameter(6) == 0; }));
    EXPECT_EQ(row(), all);
}

TEST(MarkettaPage, ARatingAboveFiveShowsFiveStars)
{
    StorePage p(UnitModel::pelka);
    ASSERT_TRUE(p.connect());
    p.build();
    // The shown cabinet is set directly on the page, so only its rating changes between renders.
    p.page->shownCabinetIndex = 0;
    p.page->currentCabinet.id = 7;
    // From the first star's x to x 1066, one star high.
    const auto starRow = juce::Rectangle<int>(MarkettaPage::starX[0], MarkettaPage::starY, 1066 - MarkettaPage::starX[0], 26);
    // Each call renders the whole page and keeps only the star row.
    auto rowWith = [&](int rating) {
        p.page->currentCabinet.rating = rating;
        return p.render().getClippedImage(starRow);
    };
    // Pixel-by-pixel comparison; both images come from the same clip, so their sizes match.
    auto same = [](const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };
    // A rating of 9 must draw as 5 and a rating of -3 as 0, while 0 and 5 must differ.
    const auto none = rowWith(0), five = rowWith(5), nine = rowWith(9), negative = rowWith(-3);
    EXPECT_FALSE(same(none, five));
    EXPECT_TRUE(same(five, nine));
    EXPECT_TRUE(same(none, negative));
}

// The preview panel's price shows whole at every window size: its box holds the line of its
// type. The "ADD TO CART" lettering keeps clear of the button's rounded end, which the small
// window halves.
TEST(MarkettaPage, ThePriceAndTheAddToCartLetteringShowWholeAtEverySize)
{
    StorePage p(UnitModel::pelka);
    ASSERT_TRUE(p.connect());
    p.build();
    auto* price = p.page->cabPrice;
    // fromUTF8 decodes the appended bytes as UTF-8 rather than in the default character encoding.
    const juce::String text = "12.50" + juce::String::fromUTF8("\xe2\x82\xac");
    price->setText(text, juce::dontSendNotification);
    for (const float s : { 1.0f, 0.75f, 0.5f })
    {
        SCOPED_TRACE(s);
        p.environment.guiScale = s;
        // The page width at each scale: 1956, 1467 and 978.
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->getWidth() == juce::roundToInt(1956.0f * s); }));
        // As the look-and-feel lays the label's text out.
        const auto area = price->getBorderSize().subtractedFrom(price->getLocalBounds());
        juce::GlyphArrangement glyphs;
        // Laid out with the label's font, justification and minimum horizontal scale, and as many
        // lines as the label height holds, at least one.
        glyphs.addFittedText(price->getFont(), text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                             (float) area.getHeight(), price->getJustificationType(),
                             juce::jmax(1, (int) ((float) price->getHeight() / price->getFont().getHeight())),
                             price->getMinimumHorizontalScale());
        // The box around all glyphs, whitespace included, must fit inside the label.
        const auto line = glyphs.getBoundingBox(0, -1, true);
        EXPECT_TRUE(price->getLocalBounds().toFloat().contains(line)) << line.toString() << " in " << price->getLocalBounds().toString();
    }

    // The lettering (the light pixels) ends at least 6 design pixels before the body does.
    {
        const auto picture = loadResourceImage("add_to_cart_off_png");
        int bodyRight = 0, letteringRight = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto c = picture.getPixelAt(x, y);
                // Fully opaque pixels are the button body; bright, unsaturated opaque ones are
                // taken as lettering.
                if (c.getAlpha() == 255)
                    bodyRight = std::max(bodyRight, x);
                if (c.getAlpha() == 255 && c.getBrightness() > 0.6f && c.getSaturation() < 0.3f)
                    letteringRight = std::max(letteringRight, x);
            }
        // The lettering must reach past the middle, so the scan did find it.
        EXPECT_GT(letteringRight, picture.getWidth() / 2);
        // The rightmost lettering pixel is at least six pixels left of the body's end.
        EXPECT_LE(letteringRight, bodyRight - 6);
    }
}

TEST(MarkettaPage, TheWelcomeWindowOpensOnceAndGoesWithItsPage)
{
    StorePage p(UnitModel::halvo);
    ASSERT_TRUE(p.connect());
    bool due = true, neverAgain = false;
    // The first callback says whether the window is due; the test expects the second to run when
    // the window opens and the third when "Don't Show again" is answered.
    MarkettaWelcome welcome { [&] { return due; }, [&] { due = false; }, [&] { neverAgain = true; } };

    p.build(welcome);
    // The safe pointer turns null once the window is deleted, which lets the test see the window
    // go with the page.
    juce::Component::SafePointer<QuorleMessageWindow> window(p.page->getWelcomeWindow());
    ASSERT_NE(window.getComponent(), nullptr);
    EXPECT_TRUE(window->isCurrentlyModal());
    EXPECT_FALSE(due);

    // The page goes first: the window goes with it, and nothing calls back into the page.
    p.page.reset();
    EXPECT_EQ(window.getComponent(), nullptr);
    // Posted messages are delivered so any pending modal cleanup runs; no modal component may
    // remain.
    ASSERT_TRUE(deliverPostedMessages());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // Answered with "Don't Show again": the setting is cleared.
    due = true;
    p.build(welcome);
    window = p.page->getWelcomeWindow();
    ASSERT_NE(window.getComponent(), nullptr);
    // The toggle is set quietly, then the single button closes the window; the wait ends when the
    // page no longer holds it.
    window->mDontShowAgainToggle->setToggleState(true, juce::dontSendNotification);
    window->mSingleButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->getWelcomeWindow() == nullptr; }));
    EXPECT_TRUE(neverAgain);
    p.page.reset();
    // due was cleared when the second window opened, so the third page opens no window.
    p.build(welcome);
    EXPECT_EQ(p.page->getWelcomeWindow(), nullptr);
}

// The welcome text reads as sentences: its paragraphs keep their indent, but the tabs the text
// holds inside a line show as one space, not as a wide gap ("collection,      download").
TEST(MarkettaPage, TheWelcomeTextHasNoGapsInsideItsLines)
{
    for (const auto model : { UnitModel::pelka, UnitModel::halvo })
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        StorePage p(model);
        ASSERT_TRUE(p.connect());
        // Always due, with no other callbacks given.
        p.build({ [] { return true; }, {}, {} });
        auto* window = p.page->getWelcomeWindow();
        ASSERT_NE(window, nullptr);
        const auto text = window->mMessageLabel->getText();
        EXPECT_TRUE(text.contains("whole Quorle cabinet collection, download and listen")) << text;
        // Leading tabs, the paragraph indent, are trimmed first; a tab left anywhere else in a
        // line fails.
        for (const auto& line : juce::StringArray::fromLines(text))
            EXPECT_FALSE(line.trimStart().containsChar('\t')) << line;
        EXPECT_TRUE(text.contains("\n\t\t\tHave a nice visit !")) << "the paragraph's indent";
    }
}

// Each store page as it opens, written to build/pages for review. Where no control stands the
// picture is the family's store background, and the single-channel page names the unit with its
// label at the top left.
TEST(MarkettaPage, SnapshotsOfBothStorePages)
{
    // Channels within 2 of each other count as the same colour; alpha is not compared.
    const auto near = [](juce::Colour a, juce::Colour b) {
        return std::abs(a.getRed() - b.getRed()) <= 2 && std::abs(a.getGreen() - b.getGreen()) <= 2
               && std::abs(a.getBlue() - b.getBlue()) <= 2;
    };
    for (const auto model : editedModels())
    {
        const auto& family = UnitFamily::get(model);
        const bool pelka = ! family.twoChannel;
        SCOPED_TRACE(family.displayName);
        StorePage p(model);
        ASSERT_TRUE(p.connect());
        p.build();
        // The condition never holds, so the loop runs until its limit of 200 and the page can
        // finish settling; the result is ignored.
        runMessageLoopUntil([] { return false; }, 200);
        const auto picture = pageSnapshot(*p.page);
        writePicture(picture, juce::String("store_") + family.name + ".png");

        // The family's background must match the snapshot in size.
        const auto background = loadResourceImage(p.page->table.backgroundPicture);
        ASSERT_EQ(picture.getBounds(), background.getBounds());
        // Only the single-channel page draws a label; the empty image gives an empty area for the
        // other.
        const auto label = pelka ? loadResourceImage(("corvane_" + juce::String(family.name) + "_label_xl_png").toRawUTF8()) : juce::Image();
        // The label is expected at (100, 14) on the page.
        const auto labelArea = label.getBounds().translated(100, 14);
        // Visible children are widened by one pixel so their edges are not counted as bare
        // background.
        std::vector<juce::Rectangle<int>> covered { labelArea };
        for (auto* child : p.page->getChildren())
            if (child->isVisible())
                covered.push_back(child->getBounds().expanded(1));
        // The background is composited over black, so its transparent pixels compare as black.
        const auto pageAt = [&](int x, int y) { return juce::Colours::black.overlaidWith(background.getPixelAt(x, y)); };

        int bare = 0, unlike = 0;
        // Samples every twelfth pixel in each direction, from (1, 1).
        for (int y = 1; y < picture.getHeight(); y += 12)
            for (int x = 1; x < picture.getWidth(); x += 12)
                if (std::none_of(covered.begin(), covered.end(), [&](const auto& r) { return r.contains(x, y); }))
                {
                    ++bare;
                    unlike += near(picture.getPixelAt(x, y), pageAt(x, y)) ? 0 : 1;
                }
        // Enough bare points must be sampled for the comparison to mean something.
        EXPECT_GT(bare, 1000);
        EXPECT_EQ(unlike, 0) << "of " << bare << " points where no control stands";

        if (pelka)
        {
            // Every fully opaque label pixel must appear unchanged in the snapshot.
            int opaque = 0, shown = 0;
            for (int y = 0; y < label.getHeight(); ++y)
                for (int x = 0; x < label.getWidth(); ++x)
                    if (label.getPixelAt(x, y).getAlpha() == 255)
                    {
                        ++opaque;
                        shown += near(picture.getPixelAt(labelArea.getX() + x, labelArea.getY() + y), label.getPixelAt(x, y)) ? 1 : 0;
                    }
            EXPECT_GT(opaque, 100);
            EXPECT_EQ(shown, opaque);
        }
    }
}

TEST(MarkettaPage, EachPageScrollsItsListsByItsOwnStepAndPlacesItsDiscountCaption)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        StorePage p(model);
        ASSERT_TRUE(p.connect());
        p.build();
        auto& page = *p.page;
        // The two-channel page centres the discount caption; the single-channel page aligns it
        // right.
        EXPECT_EQ(page.cartDiscount->getJustificationType(),
                  isTwoChannel(model) ? juce::Justification::centred : juce::Justification::centredRight);

        // The vertical scroll bar's single step, truncated to an int.
        auto stepOf = [](juce::ListBox* list) { return (int) list->getViewport()->getVerticalScrollBar().getSingleStepSize(); };
        auto check = [&](float s) {
            SCOPED_TRACE(s);
            if (! isTwoChannel(model))
            {
                // Design steps 11, 11 and 20, truncated after scaling.
                EXPECT_EQ(stepOf(page.cartListBox), (int) (11.0f * s));
                EXPECT_EQ(stepOf(page.categoryListBox), (int) (11.0f * s));
                EXPECT_EQ(stepOf(page.cabListBox), (int) (20.0f * s));
            }
            else
            {
                // The two-channel page steps each list by one row.
                for (auto* list : { page.cartListBox, page.categoryListBox, page.cabListBox })
                    EXPECT_EQ(stepOf(list), list->getRowHeight());
            }
        };
        check(1.0f);
        p.environment.guiScale = 0.5f;
        // 1956 times 0.5; the check runs again once the page has resized.
        ASSERT_TRUE(runMessageLoopUntil([&] { return page.getWidth() == 978; }));
        check(0.5f);
    }
}
