#include "Catalogue.h"
#include "Style.h"

#include <stdexcept>

// Pictures put together the way the pages put them together, so that the contact sheet shows
// whether the families sit well side by side. Nothing here is embedded.
namespace zavori::artgen
{
namespace
{
using namespace style;

juce::Image embedded(const juce::String& fileName)
{
    for (const auto& recipe : allPictures())
        if (recipe.fileName == fileName)
            return render(recipe);
    throw std::runtime_error("no recipe for " + fileName.toStdString());
}

void put(juce::Graphics& g, const juce::String& fileName, float x, float y)
{
    g.drawImageAt(embedded(fileName), int(x), int(y));
}

void dialog(juce::Graphics& g, const Frame&)
{
    put(g, "activation_top.png", 0, 0);
    g.setColour(juce::Colours::white);
    g.fillRect(0, 95, 610, 310);
    put(g, "activation_bottom.png", 0, 405);
    put(g, "logo_Quorle_gauche.png", 10, 10);
    put(g, "facebook.png", 450, 30);
    put(g, "twitter.png", 490, 30);
    put(g, "soundcloud.png", 530, 30);
    put(g, "youtube.png", 570, 30);
    text(g, "Connection", { 0, 120, 610, 30 }, Face::sansBold, 23.0f, juce::Colours::black);
    text(g, "Please sign in to your Quorle account.", { 0, 170, 610, 30 }, Face::sansRegular, 18.0f, juce::Colours::black);
    put(g, "help3.png", 500, 215);
    for (auto [x, w, label] : { std::tuple(130.0f, 260.0f, "Search the Quorle knowledge base"), std::tuple(410.0f, 180.0f, "Create a support ticket") })
    {
        g.setColour(juce::Colour(0xff411385));
        g.fillRoundedRectangle(x, 417.0f, w, 24.0f, 5.0f);
        text(g, label, { x, 417.0f, w, 24.0f }, Face::sansRegular, 14.0f, juce::Colours::white);
    }
    text(g, "Need Help?", { 30, 417, 80, 20 }, Face::sansItalic, 18.0f, juce::Colours::white, juce::Justification::centredLeft);
    text(g, "v.1.0.0", { 42, 436, 50, 15 }, Face::sansRegular, 12.0f, juce::Colours::white, juce::Justification::topLeft);
}

void alert(juce::Graphics& g, const Frame& f)
{
    g.fillAll(juce::Colours::white);
    g.drawImage(embedded("background_empty_grey.png"), 0, 0, 700 * f.width / 500, 300 * f.height / 200, 100, 100, 700, 300);
    text(g, "Do you really want to erase this preset ?", { 20, 12, 460, 130 }, Face::sansRegular, 20.0f, juce::Colours::black);
    put(g, "btnno_up.png", 120, 150);
    put(g, "btnyes_down.png", 350, 150);
}

void savePanel(juce::Graphics& g, const Frame&)
{
    put(g, "pelkasavepreset.png", 0, 0);
    text(g, "SAVE PRESET TO :", { 20, 34, 144, 26 }, Face::sansBold, 18.0f, juce::Colours::black);
    put(g, "button_corvane.png", 36, 56);
    g.setColour(juce::Colours::white);
    g.fillRect(22, 86, 136, 20);
    text(g, "12 CLEAN BALLADE", { 26, 86, 130, 20 }, Face::sansRegular, 14.0f, juce::Colours::black, juce::Justification::centredLeft);
    text(g, "RENAME :", { 22, 120, 136, 20 }, Face::sansBold, 18.0f, juce::Colours::black);
    g.setColour(juce::Colours::white);
    g.fillRect(18, 142, 144, 20);
    put(g, "button_cancel.png", 12, 180);
    put(g, "button_ok.png", 132, 180);
}

void positioner(juce::Graphics& g, const Frame&)
{
    g.drawImage(embedded("studio_a_l.jpg"), 0, 0, 524, 405, 600, 500, 499, 386);
    put(g, "trapeze.png", 0, 0);
    g.drawImage(embedded("cabimgdefault.png"), 256, 120, 220, 232, 0, 0, 341, 360);
    put(g, "mic_dyn2.png", 241, 285);
    put(g, "mic_stand.png", 146, 254);
}
} // namespace

PictureList compositionPreviews()
{
    return {
        picture("preview_dialog.png", 610, 453, dialog),
        picture("preview_alert.png", 500, 200, alert),
        picture("preview_save_panel.png", 180, 222, savePanel),
        picture("preview_positioner.png", 524, 405, positioner),
    };
}
} // namespace zavori::artgen
