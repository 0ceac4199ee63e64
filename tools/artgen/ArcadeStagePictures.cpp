#include "Catalogue.h"
#include "Style.h"

#include <map>

// The stage of the single-channel arcade page: the eight rooms behind the whole page, each the
// room panorama of the room family seen from where the cabinet stands, with the cabinet's place
// on the floor lit; and the microphone on its stand in front of the cabinet, one picture per
// microphone family.
namespace zavori::artgen
{
namespace
{
using namespace style;

constexpr int pageWidth = 1240;
constexpr int pageHeight = 980;
constexpr float panoramaWidth = 2199.0f;
constexpr float panoramaHeight = 1260.0f;
// The room's vanishing point (the panorama's middle) stands behind the cabinet, at x 510.
constexpr float cabinetX = 510.0f;
constexpr float floorY = 798.0f;

/** A picture of another family, drawn as that family draws it. */
juce::Image renderPicture(const PictureList& family, const juce::String& fileName)
{
    for (const auto& recipe : family)
        if (recipe.fileName == fileName)
            return render(recipe);
    return {};
}

/** The room's panorama: the two halves the two-channel page shows side by side. */
juce::Image panorama(const juce::String& room)
{
    const auto rooms = roomPictures();
    juce::Image whole(juce::Image::RGB, int(panoramaWidth), int(panoramaHeight), true, juce::SoftwareImageType());
    juce::Graphics g(whole);
    const auto left = renderPicture(rooms, room + "_l.jpg");
    g.drawImageAt(left, 0, 0);
    g.drawImageAt(renderPicture(rooms, room + "_r.jpg"), left.getWidth(), 0);
    return whole;
}

void stageRoom(juce::Graphics& g, const Frame& f, const juce::String& room)
{
    const float scale = float(f.height) / panoramaHeight;
    const float sceneX = panoramaWidth * 0.5f - cabinetX / scale;
    g.drawImageTransformed(panorama(room), juce::AffineTransform::translation(-sceneX, 0.0f).scaled(scale), false);

    // A spot on the cabinet's place and the shadow it stands in.
    juce::ColourGradient spot(juce::Colour(0xfffff2d8).withAlpha(0.16f), cabinetX, floorY - 30.0f, juce::Colour(0x00fff2d8),
                              cabinetX + 330.0f, floorY - 30.0f, true);
    g.setGradientFill(spot);
    g.fillEllipse(juce::Rectangle<float>(660.0f, 260.0f).withCentre({ cabinetX, floorY - 20.0f }));
    juce::ColourGradient shadow(juce::Colours::black.withAlpha(0.55f), cabinetX, floorY, juce::Colours::transparentBlack,
                                cabinetX + 240.0f, floorY, true);
    g.setGradientFill(shadow);
    g.fillEllipse(juce::Rectangle<float>(480.0f, 56.0f).withCentre({ cabinetX, floorY + 2.0f }));

    // The front of the room in shade, so that the menus at the bottom read well.
    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, float(f.height) - 160.0f,
                                           juce::Colours::black.withAlpha(0.5f), 0.0f, float(f.height), false));
    g.fillRect(0.0f, float(f.height) - 160.0f, float(f.width), 160.0f);
}

void rod(juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, float thickness)
{
    juce::Path p;
    p.startNewSubPath(a);
    p.lineTo(b);
    g.setColour(palette::lineDark);
    g.strokePath(p, juce::PathStrokeType(thickness + 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colour(0xff4d5158));
    g.strokePath(p, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colours::white.withAlpha(0.3f));
    g.strokePath(p, juce::PathStrokeType(thickness * 0.3f), juce::AffineTransform::translation(-thickness * 0.15f, -thickness * 0.2f));
}

/** A microphone of the microphone family on a boom stand, its head where the page's microphone
    zone is (around 250, 70), aimed at the cabinet. */
void micOnStand(juce::Graphics& g, const Frame&, const juce::String& microphone)
{
    // The stand's shadow on the floor.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.55f), 226.0f, 290.0f, juce::Colours::transparentBlack, 330.0f, 290.0f, true));
    g.fillEllipse(110.0f, 276.0f, 232.0f, 24.0f);

    const juce::Point<float> hub(214.0f, 250.0f), clutch(214.0f, 132.0f);
    for (auto tip : { juce::Point<float>(140.0f, 288.0f), juce::Point<float>(296.0f, 290.0f), juce::Point<float>(230.0f, 280.0f) })
    {
        rod(g, hub, tip, 5.0f);
        g.setColour(juce::Colour(0xff121214));
        g.fillEllipse(juce::Rectangle<float>(12.0f, 7.0f).withCentre(tip.translated(0.0f, 1.5f)));
    }
    rod(g, hub, clutch, 6.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff4a4e55), hub.x - 9.0f, 0.0f, juce::Colour(0xff16171a), hub.x + 9.0f, 0.0f, false));
    g.fillRoundedRectangle(hub.x - 9.0f, hub.y - 8.0f, 18.0f, 18.0f, 3.0f);
    // The boom, its counterweight and its clutch.
    rod(g, { 150.0f, 150.0f }, { 252.0f, 96.0f }, 4.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3c3f45), 0.0f, 138.0f, juce::Colour(0xff101113), 0.0f, 162.0f, false));
    g.fillRoundedRectangle(134.0f, 142.0f, 24.0f, 20.0f, 5.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5a5e66), clutch.x - 8.0f, 0.0f, juce::Colour(0xff1c1d20), clutch.x + 8.0f, 0.0f, false));
    g.fillRoundedRectangle(clutch.x - 8.0f, clutch.y - 12.0f, 16.0f, 20.0f, 3.0f);
    lamp(g, { clutch.x, clutch.y - 2.0f }, 2.0f, palette::amber, false);

    // The microphone itself, as the microphone family draws it.
    const auto head = renderPicture(microphonePictures(), microphone);
    if (head.isValid())
    {
        const auto box = juce::Rectangle<float>(128.0f, 128.0f).withCentre({ 262.0f, 72.0f });
        juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 8, { 2, 4 }).drawForRectangle(g, box.reduced(40.0f).toNearestInt());
        g.drawImage(head, box);
    }
}
} // namespace

PictureList arcadeStagePictures()
{
    PictureList list;
    const std::pair<const char*, const char*> rooms[] = {
        { "studio_a.jpg", "studio_a" }, { "studio_b.jpg", "studio_b" }, { "basement.jpg", "basement" },
        { "loft.jpg", "loft" },         { "hall_a.jpg", "hall_1" },     { "hall_b.jpg", "hall_2" },
        { "crypt.jpg", "crypt" },       { "cathedral.jpg", "cathedral" },
    };
    for (auto [file, room] : rooms)
    {
        const juce::String panoramaName(room);
        list.push_back(photo(file, pageWidth, pageHeight, 0.8f,
                             [panoramaName](juce::Graphics& g, const Frame& f) { stageRoom(g, f, panoramaName); }));
    }
    const std::pair<const char*, const char*> microphones[] = {
        { "cond.png", "mic_cond1.png" }, { "dyn_2.png", "mic_dyn1.png" }, { "rib.png", "mic_ribb1.png" },
    };
    for (auto [file, microphone] : microphones)
    {
        const juce::String name(microphone);
        list.push_back(picture(file, 500, 300, [name](juce::Graphics& g, const Frame& f) { micOnStand(g, f, name); }));
    }
    return list;
}
} // namespace zavori::artgen
