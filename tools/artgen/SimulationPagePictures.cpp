/*
 * Builds the recipes for the simulation pages' pictures: simulationPagePictures returns a list
 * that pairs each output file name with a pixel size and a drawing function. The two background
 * functions paint whole pages from the shared layout boxes, so each seat, recess and caption falls
 * where the page later places its control. The overlay functions paint into frames sized from
 * single layout boxes. Several of them first translate by that box's origin so they can keep using
 * page coordinates. Columns that both pages share go through templates over two structs that
 * expose each page's boxes under the same member names, and every seed handed to the drawing
 * helpers is a literal constant.
 */
#include "Catalogue.h"
#include "PanelFurniture.h"
#include "Style.h"

// The simulation editor pages: their two backgrounds, drawn from the page layout so that every
// control lands on its own seat, and the pictures the pages draw over them: the cabinet banner,
// the cabinet details panel, the mixer's halo and display glass, the equaliser faces of the
// two-channel page, the voicing legends and the model labels of the single-channel page.
namespace zavori::artgen
{
namespace
{
using namespace style;
using panel::rect;
namespace pl = layout::pelka;
namespace zl = layout::zt;

// Taking the array by reference lets the template deduce N, so any fixed-size knob array from the
// layout can be passed without a separate count; seats are drawn in array order.
template <size_t N>
void knobSeats(juce::Graphics& g, const layout::Knob (&knobs)[N])
{
    for (const auto& k : knobs)
        panel::knobSeat(g, k);
}

// The bar is cut 4 px short at the bottom, and that strip is filled by a dark 1 px line and then a
// faint white 1 px line. For a bar at y 0 with height 60, the area ends at 56, the dark line sits
// at 56 and the white one at 57.
void topBar(juce::Graphics& g, const layout::Box& bar, int seed)
{
    const auto area = rect(bar).withTrimmedBottom(4.0f);
    brushed(g, area, palette::anthraciteDark, seed, 0.035f);
    g.setColour(palette::lineDark);
    g.fillRect(area.withTop(area.getBottom()).withHeight(1.0f));
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.fillRect(area.withTop(area.getBottom() + 1.0f).withHeight(1.0f));
}

/** The captions at the two ends of a lever switch. */
void leverCaptions(juce::Graphics& g, const layout::Box& lever, const char* first, const char* second)
{
    // Only a lever strictly taller than wide is treated as vertical; a square lever takes the
    // horizontal branch.
    const auto area = rect(lever);
    if (lever.h > lever.w)
    {
        // Each caption is 12 high and keeps a 3 px gap from the lever: the first starts 15 above
        // the top, the second 3 below the bottom. Both are widened by 24 on each side so words
        // longer than the lever is wide still fit.
        panel::caption(g, first, area.withY(area.getY() - 15.0f).withHeight(12.0f).expanded(24.0f, 0.0f), 9.5f);
        panel::caption(g, second, area.withY(area.getBottom() + 3.0f).withHeight(12.0f).expanded(24.0f, 0.0f), 9.5f);
    }
    else
    {
        // A horizontal lever gets both words on one 10 px row just beneath it, widened 6 px per
        // side, with the first pushed left and the second pushed right.
        const auto row = area.withY(area.getBottom() + 1.0f).withHeight(10.0f).expanded(6.0f, 0.0f);
        panel::caption(g, first, row, 9.0f, juce::Justification::centredLeft);
        panel::caption(g, second, row, 9.0f, juce::Justification::centredRight);
    }
}

/** The dark glass of the cabinet header and the pad: the page's centre of attention. */
void viewWindow(juce::Graphics& g, const layout::Box& header, const layout::Box& pad)
{
    // The header and pad become one glass that spans both, grown 4 px so the well's rim surrounds
    // them.
    const auto window = rect(header).getUnion(rect(pad)).expanded(4.0f);
    well(g, window, 6.0f, juce::Colour(0xff0b0c0e));
    // The final true makes this a radial gradient: its lighter centre sits 120 px below the
    // window's top, and it reaches the dark colour at the bottom-left corner. It is filled 3 px
    // inside the well so the rim stays visible.
    juce::ColourGradient light(juce::Colour(0xff2a2c31), window.getCentreX(), window.getY() + 120.0f,
                               juce::Colour(0xff0b0c0e), window.getX(), window.getBottom(), true);
    g.setGradientFill(light);
    g.fillRect(window.reduced(3.0f));
    // The caption is centred in a 300 by 20 box at the pad's centre and is baked into the
    // background.
    panel::caption(g, "NO CABINET", rect(pad).withSizeKeepingCentre(300.0f, 20.0f), 12.0f, juce::Justification::centred,
                   palette::labelMuted.withAlpha(0.6f));
}

/** The cabinet selectors column, the same on both pages. */
template <typename Page>
void cabinetColumn(juce::Graphics& g, int seed)
{
    // The section uses seed, and the filter inset uses seed + 1.
    panel::section(g, Page::cabinetAndMic, seed);
    panel::lightInset(g, Page::filterPanel, seed + 1);
    panel::recess(g, Page::cabinetPicture, 6.0f);
    panel::recess(g, Page::cabinetBox);
    // The caption sits 22 above the mic picture and is 14 high, leaving an 8 px gap above the
    // recess.
    panel::caption(g, "MICROPHONE", rect(Page::micPicture).withY(float(Page::micPicture.y) - 22.0f).withHeight(14.0f));
    panel::recess(g, Page::micPicture, 6.0f);
    panel::recess(g, Page::micBox);
}

/** The power-amp column, the same on both pages. */
template <typename Page>
void powerAmpColumn(juce::Graphics& g, int seed)
{
    // Everything is read through Page, so the same drawing order serves both pages with their own
    // coordinates.
    panel::section(g, Page::powerAmp, seed);
    panel::recess(g, Page::powerAmpPicture, 10.0f);
    panel::recess(g, Page::powerAmpModels);
    knobSeats(g, Page::powerAmpKnobs);
    leverCaptions(g, Page::pentodeSwitch, "PENTODE", "TRIODE");
}

// Static constexpr references give the templates Page::name access to the single-channel layout.
// The compiler checks a member against a template only when that template is instantiated with
// this struct.
struct PelkaPage
{
    static constexpr auto& cabinetAndMic = pl::cabinetAndMic;
    static constexpr auto& filterPanel = pl::filterPanel;
    static constexpr auto& cabinetPicture = pl::cabinetPicture;
    static constexpr auto& cabinetBox = pl::cabinetBox;
    static constexpr auto& micPicture = pl::micPicture;
    static constexpr auto& micBox = pl::micBox;
    static constexpr auto& powerAmp = pl::powerAmp;
    static constexpr auto& powerAmpPicture = pl::powerAmpPicture;
    static constexpr auto& powerAmpModels = pl::powerAmpModels;
    static constexpr auto& powerAmpKnobs = pl::powerAmpKnobs;
    static constexpr auto& pentodeSwitch = pl::pentodeSwitch;
};

// The two-channel counterpart of PelkaPage. Both structs must keep identical member names, or
// cabinetColumn and powerAmpColumn will not compile for the one that differs.
struct ZtPage
{
    static constexpr auto& cabinetAndMic = zl::cabinetAndMic;
    static constexpr auto& filterPanel = zl::filterPanel;
    static constexpr auto& cabinetPicture = zl::cabinetPicture;
    static constexpr auto& cabinetBox = zl::cabinetBox;
    static constexpr auto& micPicture = zl::micPicture;
    static constexpr auto& micBox = zl::micBox;
    static constexpr auto& powerAmp = zl::powerAmp;
    static constexpr auto& powerAmpPicture = zl::powerAmpPicture;
    static constexpr auto& powerAmpModels = zl::powerAmpModels;
    static constexpr auto& powerAmpKnobs = zl::powerAmpKnobs;
    static constexpr auto& pentodeSwitch = zl::pentodeSwitch;
};

// A single-line engraved title, left-aligned in its box, in muted label colour.
void pageTitle(juce::Graphics& g, juce::Rectangle<float> area, const char* title)
{
    engraved(g, title, area, Face::sansBold, 13.0f, palette::labelMuted, juce::Justification::centredLeft, 0.35f);
}

// ---- Single-channel page ---------------------------------------------------------------------

void pelkaBackground(juce::Graphics& g, const Frame& f)
{
    // Later calls paint over earlier ones, so the faceplate must come first and everything else
    // lands on it.
    panel::faceplate(g, f.area(), 101);
    topBar(g, pl::topBar, 102);
    // The title box is a fixed rectangle, not a layout entry.
    pageTitle(g, { 316.0f, 30.0f, 420.0f, 26.0f }, "CABINET SIMULATION");

    panel::section(g, pl::preset, 103);
    panel::recess(g, pl::presetBox);
    // The vents use a fixed vertical span (y 230, height 62), but their width follows the preset
    // section, inset 22 on each side. A section 200 wide gives vents 156 wide starting 22 in.
    vents(g, { float(pl::preset.bounds.x) + 22.0f, 230.0f, float(pl::preset.bounds.w) - 44.0f, 62.0f }, 9);

    panel::section(g, pl::input, 104);
    panel::meterPair(g, pl::inputMeters[0], pl::inputMeters[1]);
    vents(g, { float(pl::input.bounds.x) + 22.0f, 620.0f, float(pl::input.bounds.w) - 44.0f, 100.0f }, 9);

    powerAmpColumn<PelkaPage>(g, 105);
    cabinetColumn<PelkaPage>(g, 106);

    panel::section(g, pl::cabinetView, 107);
    viewWindow(g, pl::header, pl::positioner);
    knobSeats(g, pl::micPositionKnobs);
    leverCaptions(g, pl::frontBackSwitch, "FRONT", "BACK");
    // The caption is the top 12 px of the mic placement cover, raised by 1 px.
    panel::caption(g, "MIC POSITION", rect(pl::micPlacementCover).withHeight(12.0f).translated(0.0f, -1.0f), 9.0f);
    panel::section(g, pl::room, 108);
    panel::recess(g, pl::reverbTypeBox);
    panel::knobSeat(g, pl::reverbKnob);

    panel::section(g, pl::equalizer, 109);
    leverCaptions(g, pl::guitarBassSwitch, "GTR", "BASS");
    panel::recess(g, pl::eqVoicing, 4.0f);
    knobSeats(g, pl::eqKnobs);

    panel::section(g, pl::output, 110);
    panel::meterPair(g, pl::outputMeters[0], pl::outputMeters[1]);
    panel::knobSeat(g, pl::levelKnob);
    panel::knobSeat(g, pl::masterKnob);
    // The output vents are inset 24 per side rather than 22.
    vents(g, { float(pl::output.bounds.x) + 24.0f, 560.0f, float(pl::output.bounds.w) - 48.0f, 160.0f }, 14);
}

// ---- Two-channel page -------------------------------------------------------------------------

void mixerStrip(juce::Graphics& g, int offset, const char* channel)
{
    // Every element of the strip comes from channel A's layout moved right by offset: 0 for A and
    // zl::channelBOffset for B. Both strips therefore share one set of boxes.
    const auto strip = rect(zl::strip).translated(float(offset), 0.0f);
    well(g, strip, 8.0f, juce::Colour(0xff1d1e22));
    const auto badge = rect(zl::channelBadge).translated(float(offset), 0.0f);
    // The badge letter fills the badge minus its bottom 16 px, and the word CHANNEL occupies the
    // bottom 14 px.
    text(g, channel, badge.withTrimmedBottom(16.0f), Face::brand, 40.0f, palette::labelOnDark, juce::Justification::centred);
    panel::caption(g, "CHANNEL", badge.withTop(badge.getBottom() - 14.0f), 9.0f);
    well(g, rect(zl::display).translated(float(offset), 0.0f).expanded(3.0f), 5.0f, juce::Colour(0xff120c05));
    // Each knob is copied with its bounds shifted by offset, and its caption is kept.
    for (const auto& k : zl::stripKnobs)
        panel::knobSeat(g, { k.bounds.translated(offset, 0), k.caption });
}

void ztBackground(juce::Graphics& g, const Frame& f)
{
    panel::faceplate(g, f.area(), 201);
    topBar(g, zl::topBar, 202);
    // The brand text and its subtitle use fixed coordinates, not layout boxes.
    text(g, "CORVANE", { 82.0f, 14.0f, 250.0f, 44.0f }, Face::brand, 38.0f, palette::labelOnDark.withAlpha(0.9f),
         juce::Justification::centredLeft, 0.2f);
    text(g, "DUAL CHANNEL", { 84.0f, 56.0f, 250.0f, 16.0f }, Face::sansBold, 11.0f, palette::amber,
         juce::Justification::centredLeft, 0.6f);
    pageTitle(g, { 380.0f, 30.0f, 420.0f, 26.0f }, "CABINET SIMULATION");

    panel::section(g, zl::preset, 203);
    panel::recess(g, zl::presetBox);
    vents(g, { float(zl::preset.bounds.x) + 22.0f, 254.0f, float(zl::preset.bounds.w) - 44.0f, 46.0f }, 9);

    panel::section(g, zl::input, 204);
    panel::meterPair(g, zl::inputMeters[0], zl::inputMeters[1]);
    panel::knobSeat(g, zl::inputKnob);

    powerAmpColumn<ZtPage>(g, 205);
    cabinetColumn<ZtPage>(g, 206);

    panel::section(g, zl::cabinetView, 207);
    viewWindow(g, zl::header, zl::positioner);
    knobSeats(g, zl::micPositionKnobs);
    leverCaptions(g, zl::frontBackSwitch, "FRONT", "BACK");
    knobSeats(g, zl::cabinetKnobs);

    panel::section(g, zl::equalizer, 208);
    // These seats carry no caption. The row labels come from the eqFace overlay, which computes
    // the same knob positions from zl::eqKnobX and zl::eqRowY, so labels and seats line up.
    for (int row = 0; row < zl::eqRows; ++row)
        panel::knobSeat(g, { layout::knob(zl::eqKnobX, zl::eqRowY[row]), nullptr });

    panel::section(g, zl::exciter, 209);
    knobSeats(g, zl::exciterKnobs);
    vents(g, { float(zl::exciter.bounds.x) + 20.0f, 380.0f, float(zl::exciter.bounds.w) - 40.0f, 360.0f }, 7);

    panel::section(g, zl::compressor, 210);
    knobSeats(g, zl::compKnobs);
    panel::meterWell(g, zl::compMeter, panel::MeterKind::reduction, 0);
    // The GR caption sits 5 px below the meter's bottom and is 12 high.
    panel::caption(g, "GR", rect(zl::compMeter).withY(float(zl::compMeter.bottom()) + 5.0f).withHeight(12.0f));

    panel::section(g, zl::reverb, 211);
    panel::recess(g, zl::reverbTypeBox);
    knobSeats(g, zl::reverbKnobs);

    panel::section(g, zl::output, 212);
    panel::meterPair(g, zl::outputMeters[0], zl::outputMeters[1]);
    panel::knobSeat(g, zl::outputKnob);
    vents(g, { float(zl::output.bounds.x) + 24.0f, 580.0f, float(zl::output.bounds.w) - 48.0f, 160.0f }, 12);

    // The mixer section is drawn with a null caption.
    panel::section(g, { zl::mixer, nullptr }, 213);
    mixerStrip(g, 0, "A");
    mixerStrip(g, zl::channelBOffset, "B");
    // The MIXER captions span the gap between channel A's halo and channel B's, which starts at
    // halo.x + channelBOffset. With halo x 100, width 200 and offset 400, the captions run from
    // 300 to 500.
    const float between = float(zl::halo.right());
    const float betweenEnd = float(zl::halo.x + zl::channelBOffset);
    panel::caption(g, "MIXER", { between, 820.0f, betweenEnd - between, 16.0f }, 12.0f);
    panel::caption(g, "CLICK A STRIP TO EDIT ITS CHANNEL", { between, 840.0f, betweenEnd - between, 14.0f }, 8.5f);
}

// ---- Pictures the pages draw over the backgrounds ----------------------------------------

/** The banner behind the cabinet's name. The page draws it squeezed to 0.7 of its height, so
    it is drawn here stretched by the inverse to look right there. */
void banner(juce::Graphics& g, const Frame& f)
{
    // The frame is pl::header.w by 100, and the banner is designed 70 high then stretched by 1 /
    // 0.7. For a height of 100 the area is 70 and maps back to 100, so the page's squeeze returns
    // it to 70. The 2 px rule becomes about 2.9 px in the file.
    const float shown = 0.7f;
    g.addTransform(juce::AffineTransform::scale(1.0f, 1.0f / shown));
    const juce::Rectangle<float> area(0.0f, 0.0f, float(f.width), float(f.height) * shown);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff23252a), 0.0f, 0.0f, juce::Colour(0xff111215), 0.0f,
                                           area.getBottom(), false));
    g.fillRect(area);
    Grain grain(301);
    // Faint 1 px lines every 2 px, each with a brightness varied by the Grain sequence seeded with
    // 301.
    for (float y = 0.0f; y < area.getBottom(); y += 2.0f)
    {
        g.setColour(juce::Colours::white.withAlpha(0.012f + grain.next() * 0.01f));
        g.fillRect(0.0f, y, area.getWidth(), 1.0f);
    }
    // A white-to-transparent sheen over the upper 45% of the banner.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.10f), 0.0f, 0.0f,
                                           juce::Colours::transparentWhite, 0.0f, area.getHeight() * 0.45f, false));
    g.fillRect(area.withHeight(area.getHeight() * 0.45f));
    // The bottom 2 px rule is drawn as glow, then deep amber, then a bright 1 px amber top edge.
    const auto rule = area.withTop(area.getBottom() - 2.0f);
    juce::Path r;
    r.addRectangle(rule);
    glow(g, r, palette::amber.withAlpha(0.5f), 4);
    g.setColour(palette::amberDeep);
    g.fillRect(rule);
    g.setColour(palette::amber);
    g.fillRect(rule.withHeight(1.0f));
    g.setColour(palette::lineDark);
    g.drawRect(area, 1.0f);
}

/** The cabinet details panel, over the banner and the pad while "More cab info" is on. */
void detailsPanel(juce::Graphics& g, const Frame& f)
{
    // The frame is pl::details' size. Shifting by the details origin lets the following boxes
    // (back button, studio, picture, description) be drawn in page coordinates. They appear only
    // where they lie inside details.
    g.addTransform(juce::AffineTransform::translation(-float(pl::details.x), -float(pl::details.y)));
    const auto area = rect(pl::details);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff202227), area.getCentreX(), area.getY() + 60.0f,
                                           juce::Colour(0xff0c0d0f), area.getX(), area.getBottom(), true));
    g.fillRect(area);
    g.setColour(palette::lineDark);
    g.drawRect(area, 1.0f);

    // Back: the page lays a transparent button over this spot.
    const auto back = rect(pl::detailsBack);
    buttonBody(g, back.reduced(4.0f, 6.0f), 5.0f, false);
    juce::Path chevron;
    // The chevron's point sits 14 px left of the button body's centre, its arms reach 5 px up and
    // down, and it points left. The BACK label is trimmed 22 px on the left to clear it.
    const auto c = back.reduced(4.0f, 6.0f).withTrimmedBottom(1.0f).getCentre().translated(-14.0f, 0.0f);
    chevron.startNewSubPath(c.x + 3.0f, c.y - 5.0f);
    chevron.lineTo(c.x - 2.0f, c.y);
    chevron.lineTo(c.x + 3.0f, c.y + 5.0f);
    g.setColour(palette::amber);
    g.strokePath(chevron, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    text(g, "BACK", back.reduced(4.0f, 6.0f).withTrimmedLeft(22.0f).withTrimmedBottom(1.0f), Face::sansBold, 10.5f,
         palette::ice, juce::Justification::centredLeft, 0.1f);

    // Title rule, the picture's stage and the description's column.
    const float ruleY = float(pl::detailsStudio.bottom()) + 6.0f;
    g.setColour(palette::amber.withAlpha(0.7f));
    g.fillRect(area.getX() + 12.0f, ruleY, area.getWidth() - 24.0f, 1.0f);
    const auto stage = rect(pl::detailsPicture);
    // A radial warm glow rises from 40 px above the stage's bottom and fades to clear at the
    // stage's top. A dark 12 px floor strip closes the stage.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x30ffd9a0), stage.getCentreX(), stage.getBottom() - 40.0f,
                                           juce::Colour(0x00ffd9a0), stage.getCentreX(), stage.getY(), true));
    g.fillRect(stage);
    g.setColour(juce::Colour(0xff1c1d21));
    g.fillRect(stage.withTop(stage.getBottom() - 12.0f));
    const auto description = rect(pl::detailsDescription);
    g.setColour(juce::Colours::white.withAlpha(0.05f));
    // A faint 1 px divider 5 px left of the description column.
    g.fillRect(description.getX() - 5.0f, description.getY(), 1.0f, description.getHeight());
    // The size comes from pl::details rather than from the frame.
    juce::ignoreUnused(f);
}

/** The red light around the mixer strip of the channel being edited; clear inside. */
void redHalo(juce::Graphics& g, const Frame& f)
{
    // The ring is inset 7 px from the frame edges, and nothing fills its inside.
    const auto ring = f.area().reduced(7.0f);
    juce::Path outline;
    outline.addRoundedRectangle(ring, 10.0f);
    juce::Path stroked;
    // The outline's stroke is turned into a filled path, so one shape feeds both the glow and the
    // solid fill. A thin white line then traces the stroke's centre.
    juce::PathStrokeType(2.5f).createStrokedPath(stroked, outline);
    glow(g, stroked, palette::signalRed.withAlpha(0.9f), 7);
    g.setColour(palette::signalRed.brighter(0.3f));
    g.fillPath(stroked);
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.strokePath(outline, juce::PathStrokeType(0.8f));
}

/** Glass over a channel display: a pale sheen across its upper left, clear elsewhere. */
void displayGlass(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    juce::Path sheen;
    // The sheen's right edge slants: 62% across at the top, 38% at the bottom. A 100 by 40 display
    // gives the points (0,0), (62,0), (38,40) and (0,40).
    sheen.startNewSubPath(0.0f, 0.0f);
    sheen.lineTo(area.getWidth() * 0.62f, 0.0f);
    sheen.lineTo(area.getWidth() * 0.38f, area.getHeight());
    sheen.lineTo(0.0f, area.getHeight());
    sheen.closeSubPath();
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.16f), 0.0f, 0.0f,
                                           juce::Colours::white.withAlpha(0.02f), area.getWidth() * 0.5f, area.getHeight(), false));
    g.fillPath(sheen);
    g.setColour(juce::Colours::white.withAlpha(0.22f));
    // A 1 px highlight along the top edge, stopped 4 px short of each side.
    g.fillRect(area.withHeight(1.0f).reduced(4.0f, 0.0f));
}

enum class Voicing { guitar, bass, parametric };

juce::Colour voicingColour(Voicing v)
{
    // Guitar maps to amber, bass to ice, and anything else to signal green.
    return v == Voicing::guitar ? palette::amber : v == Voicing::bass ? palette::ice : palette::signalGreen;
}

/** The equaliser column's captions for a voicing: what each knob row does in that mode. The
    picture is clear apart from its lettering; the background holds the knobs' seats. */
void eqFace(juce::Graphics& g, const Frame&, Voicing v)
{
    // The frame is zl::eqFace's size. The translation lets the knob positions below, which are in
    // page coordinates, land inside it.
    g.addTransform(juce::AffineTransform::translation(-float(zl::eqFace.x), -float(zl::eqFace.y)));
    const auto colour = voicingColour(v);
    const auto column = rect(zl::eqFace);
    const char* name = v == Voicing::guitar ? "GUITAR" : v == Voicing::bass ? "BASS" : "PARAMETRIC";
    const auto title = column.withHeight(12.0f);
    juce::GlyphArrangement glyphs;
    // The name is laid out as a glyph path only to feed the glow. The text drawn next must use the
    // same font, kerning, box and justification, or the glow and the letters drift apart.
    glyphs.addFittedText(fontFor(Face::sansBold, 10.0f).withExtraKerningFactor(0.2f), name, title.getX(), title.getY(),
                         title.getWidth(), title.getHeight(), juce::Justification::centred, 1);
    juce::Path p;
    glyphs.createPath(p);
    glow(g, p, colour.withAlpha(0.6f), 3);
    text(g, name, title, Face::sansBold, 10.0f, colour, juce::Justification::centred, 0.2f);

    // The array holds zl::eqRows entries, and six are listed; a smaller eqRows would fail to
    // compile. Only the first label changes with the voicing.
    const char* rows[zl::eqRows] = { v == Voicing::parametric ? "LOW" : "LOW CUT", "BAND 1", "BAND 2", "BAND 3", "BAND 4", "HIGH" };
    for (int row = 0; row < zl::eqRows; ++row)
    {
        const auto k = layout::knob(zl::eqKnobX, zl::eqRowY[row]);
        const auto geometry = layout::geometryOf(k);
        // The caption box starts 3 px below the knob's circle (centreY + radius) and is 16 px
        // wider than the knob on each side.
        const juce::Rectangle<float> captionArea(float(k.x) - 16.0f, geometry.centreY + geometry.radius + 3.0f, float(k.w) + 32.0f, 14.0f);
        text(g, rows[row], captionArea, Face::sansBold, 10.0f, colour.withAlpha(0.9f), juce::Justification::centred, 0.12f);
    }
}

/** The expanded equaliser, over the effects columns: per band its switch, frequency, width
    and, for the lowest and highest band, the band type. */
void eqExpanded(juce::Graphics& g, const Frame&)
{
    // The expanded equaliser is an opaque picture, so the whole frame is filled before the section
    // is drawn over it, in page coordinates through the translation.
    g.addTransform(juce::AffineTransform::translation(-float(zl::eqExpanded.x), -float(zl::eqExpanded.y)));
    const layout::Section plateSection { zl::eqExpanded, "PARAMETRIC EQ" };
    g.fillAll(palette::anthraciteDark);
    panel::section(g, plateSection, 221);

    // The column headings share one fixed height, and each is offset from its column's layout x.
    const float headY = 138.0f;
    panel::caption(g, "BAND", { float(zl::eqBandButtonX) - 6.0f, headY, 69.0f, 14.0f }, 9.5f);
    panel::caption(g, "FREQ", { float(zl::eqFreqKnobX), headY, 68.0f, 14.0f }, 9.5f);
    panel::caption(g, "WIDTH / TYPE", { float(zl::eqWidthKnobX) - 12.0f, headY, 92.0f, 14.0f }, 9.5f);

    const char* bands[zl::eqRows] = { "LOW", "1", "2", "3", "4", "HIGH" };
    for (int row = 0; row < zl::eqRows; ++row)
    {
        const int y = zl::eqRowY[row];
        panel::caption(g, bands[row], { float(zl::eqBandButtonX), float(y) + 12.0f, 57.0f, 14.0f }, 11.0f,
                       juce::Justification::centred, palette::labelOnDark.withAlpha(0.85f));
        // Rows 0 and 5, the first and last of the six, get LOW FREQ and HIGH FREQ captions, and a
        // type lever well replaces the width knob.
        panel::knobSeat(g, { layout::knob(zl::eqFreqKnobX, y), row == 0 ? "LOW FREQ" : row == 5 ? "HIGH FREQ" : "FREQ" });
        if (row == 0 || row == 5)
        {
            // The lever well is 57 by 31, starts 24 px below the row's y, and has its TYPE caption
            // 5 px underneath.
            const juce::Rectangle<float> lever(float(zl::eqBandTypeX), float(y + 24), 57.0f, 31.0f);
            well(g, lever.expanded(3.0f), 6.0f, juce::Colour(0xff141518));
            panel::caption(g, "TYPE", lever.withY(lever.getBottom() + 5.0f).withHeight(12.0f), 9.5f);
        }
        else
        {
            panel::knobSeat(g, { layout::knob(zl::eqWidthKnobX, y), "WIDTH" });
        }
        // A separator runs 96 px below each row's y, except the last row, inset 10 px from the
        // plate's sides.
        if (row < zl::eqRows - 1)
        {
            g.setColour(juce::Colours::black.withAlpha(0.25f));
            g.fillRect(float(zl::eqExpanded.x) + 10.0f, float(y) + 96.0f, float(zl::eqExpanded.w) - 20.0f, 1.0f);
        }
    }
}

/** The equaliser voicing legend of the single-channel page, drawn at window scales 1, 0.75 and
    0.5 from the same design. */
PictureRecipe voicingLegend(const char* file, float scale, Voicing v)
{
    // The design is 96 by 26 and is sized by scale with rounding. At 0.75 that gives 72 by 20, and
    // at 0.5 it gives 48 by 13.
    const int w = juce::roundToInt(96.0f * scale);
    const int h = juce::roundToInt(26.0f * scale);
    // Capturing by value keeps scale and v alive after voicingLegend returns, for whenever the
    // recipe is drawn.
    return picture(file, w, h, [=](juce::Graphics& g, const Frame&) {
        g.addTransform(juce::AffineTransform::scale(scale));
        const juce::Rectangle<float> area(0.0f, 0.0f, 96.0f, 26.0f);
        g.setColour(juce::Colour(0xff120c05));
        g.fillRoundedRectangle(area.reduced(1.0f), 4.0f);
        const auto colour = voicingColour(v);
        const auto lampAt = juce::Point<float>(12.0f, 13.0f);
        lamp(g, lampAt, 3.5f, colour, true);
        // Any voicing other than guitar gets the BASS EQ name.
        const char* name = v == Voicing::guitar ? "GUITAR EQ" : "BASS EQ";
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(fontFor(Face::sansBold, 11.5f).withExtraKerningFactor(0.12f), name, 20.0f, 0.0f, 72.0f, 26.0f,
                             juce::Justification::centred, 1);
        juce::Path p;
        glyphs.createPath(p);
        glow(g, p, colour.withAlpha(0.55f), 3);
        text(g, name, { 20.0f, 0.0f, 72.0f, 26.0f }, Face::sansBold, 11.5f, colour, juce::Justification::centred, 0.12f);
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        // A faint gloss over the top 9 px of the legend's face.
        g.fillRoundedRectangle(area.reduced(2.0f).withHeight(9.0f), 3.0f);
    });
}

/** The unit's nameplate in the single-channel page's top bar, at the sizes of the three window
    scales (189 x 61, 142 x 46, 95 x 31: the design size times the scale, halves rounded up). */
PictureRecipe modelLabel(const char* file, int w, int h, const char* model)
{
    // Each axis is scaled from the 189 by 61 design to the requested size, so 142 by 46 uses about
    // 0.751 horizontally and 0.754 vertically.
    return picture(file, w, h, [=](juce::Graphics& g, const Frame&) {
        g.addTransform(juce::AffineTransform::scale(float(w) / 189.0f, float(h) / 61.0f));
        const juce::Rectangle<float> area(2.0f, 3.0f, 185.0f, 55.0f);
        juce::Path shape;
        shape.addRoundedRectangle(area, 6.0f);
        juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 4, { 0, 2 }).drawForPath(g, shape);
        plate(g, area, 6.0f, palette::anthraciteLight, 311);
        for (float x : { area.getX() + 10.0f, area.getRight() - 10.0f })
            screw(g, { x, area.getCentreY() }, 3.5f, x * 0.05f);
        text(g, "CORVANE", { 20.0f, 6.0f, 149.0f, 14.0f }, Face::sansBold, 10.0f, palette::labelMuted,
             juce::Justification::centred, 0.6f);
        text(g, model, { 20.0f, 19.0f, 149.0f, 34.0f }, Face::brand, 30.0f, palette::ice, juce::Justification::centred, 0.12f);
        g.setColour(palette::amber);
        // A 26 by 2 amber bar, centred 6 px above the plate's bottom.
        g.fillRect(juce::Rectangle<float>(26.0f, 2.0f).withCentre({ area.getCentreX(), area.getBottom() - 6.0f }));
    });
}
} // namespace

// Each picture's size is taken from the layout box it covers, where one exists. Opaque entries are
// used for the two page backgrounds and the expanded equaliser, plain entries for the overlays.
// The equaliser-face lambdas only bind a voicing to eqFace.
PictureList simulationPagePictures()
{
    return {
        opaquePicture("background_Pelka_Simu.png", pl::width, pl::height, pelkaBackground),
        opaquePicture("background_simu.png", zl::width, zl::height, ztBackground),
        picture("bandeau_screen.png", pl::header.w, 100, banner),
        picture("description_screen_v2_2.png", pl::details.w, pl::details.h, detailsPanel),
        picture("halo_red.png", zl::halo.w, zl::halo.h, redHalo),
        picture("reflet_lcd.png", zl::display.w, zl::display.h, displayGlass),
        picture("eq_bck_guitare.png", zl::eqFace.w, zl::eqFace.h, [](juce::Graphics& g, const Frame& f) { eqFace(g, f, Voicing::guitar); }),
        picture("eq_bck_basse.png", zl::eqFace.w, zl::eqFace.h, [](juce::Graphics& g, const Frame& f) { eqFace(g, f, Voicing::bass); }),
        picture("eq_bck_param.png", zl::eqFace.w, zl::eqFace.h, [](juce::Graphics& g, const Frame& f) { eqFace(g, f, Voicing::parametric); }),
        opaquePicture("eq_bck_expanded.png", zl::eqExpanded.w, zl::eqExpanded.h, eqExpanded),
        voicingLegend("guitar_eq_xl.png", 1.0f, Voicing::guitar),
        voicingLegend("guitar_eq_m.png", 0.75f, Voicing::guitar),
        voicingLegend("guitar_eq_s.png", 0.5f, Voicing::guitar),
        voicingLegend("bass_eq_xl.png", 1.0f, Voicing::bass),
        voicingLegend("bass_eq_m.png", 0.75f, Voicing::bass),
        voicingLegend("bass_eq_s.png", 0.5f, Voicing::bass),
        modelLabel("corvane_pelka_label_xl.png", 189, 61, "PELKA"),
        modelLabel("corvane_pelka_label_m.png", 142, 46, "PELKA"),
        modelLabel("corvane_pelka_label_s.png", 95, 31, "PELKA"),
        modelLabel("corvane_drx_label_xl.png", 189, 61, "D.R.X."),
        modelLabel("corvane_drx_label_m.png", 142, 46, "D.R.X."),
        modelLabel("corvane_drx_label_s.png", 95, 31, "D.R.X."),
    };
}
} // namespace zavori::artgen
