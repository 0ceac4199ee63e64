#include "Catalogue.h"
#include "Style.h"

// The symbols the store pages draw in their list rows: the magnifier that opens a cabinet's
// details, the short "add" pill, the marks of a bought cabinet and of one in the cart, and the
// cart row's remove button. Small, on the dark list wells, so drawn bright and plain.
namespace zavori::artgen
{
namespace
{
using namespace style;

PictureRecipe magnifier()
{
    return picture("loupe.png", 22, 22, [](juce::Graphics& g, const Frame&) {
        g.setColour(palette::ice);
        g.drawEllipse(2.5f, 2.5f, 12.0f, 12.0f, 2.2f);
        g.drawLine(13.0f, 13.0f, 19.5f, 19.5f, 3.0f);
    });
}

PictureRecipe addPill()
{
    return picture("add_short.png", 44, 28, [](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(1.5f);
        g.setColour(palette::signalGreen.withAlpha(0.18f));
        g.fillRoundedRectangle(area, area.getHeight() * 0.5f);
        g.setColour(palette::signalGreen);
        g.drawRoundedRectangle(area, area.getHeight() * 0.5f, 1.5f);
        const auto c = area.getCentre();
        g.fillRect(juce::Rectangle<float>(14.0f, 3.0f).withCentre(c));
        g.fillRect(juce::Rectangle<float>(3.0f, 14.0f).withCentre(c));
    });
}

/** A bought cabinet: a tick in a box, in the bought rows' blue. */
PictureRecipe boughtMark()
{
    return picture("icone_stock.png", 28, 28, [](juce::Graphics& g, const Frame& f) {
        const juce::Colour blue { 0xff4ab2c5 };
        g.setColour(blue);
        g.drawRoundedRectangle(f.area().reduced(2.0f), 4.0f, 1.8f);
        juce::Path tick;
        tick.startNewSubPath(8.0f, 14.5f);
        tick.lineTo(12.5f, 19.0f);
        tick.lineTo(20.5f, 9.0f);
        g.strokePath(tick, juce::PathStrokeType(2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

/** A cabinet in the cart: a trolley, in the cart rows' purple. */
PictureRecipe cartMark()
{
    return picture("icone_buy.png", 28, 28, [](juce::Graphics& g, const Frame&) {
        const juce::Colour purple { 0xff8260b4 };
        g.setColour(purple.brighter(0.3f));
        juce::Path basket;
        basket.startNewSubPath(2.0f, 5.0f);
        basket.lineTo(6.0f, 5.0f);
        basket.lineTo(9.0f, 18.0f);
        basket.lineTo(23.0f, 18.0f);
        basket.lineTo(25.5f, 9.0f);
        basket.lineTo(7.5f, 9.0f);
        g.strokePath(basket, juce::PathStrokeType(2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.fillEllipse(9.0f, 20.5f, 4.5f, 4.5f);
        g.fillEllipse(19.0f, 20.5f, 4.5f, 4.5f);
    });
}

PictureRecipe removeButton()
{
    return picture("remove_line3.png", 24, 24, [](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(2.0f);
        g.setColour(palette::signalRed.withAlpha(0.25f));
        g.fillEllipse(area);
        g.setColour(palette::signalRed);
        g.drawEllipse(area, 1.6f);
        g.fillRect(juce::Rectangle<float>(11.0f, 2.6f).withCentre(area.getCentre()));
    });
}
} // namespace

PictureList storeListPictures()
{
    return { magnifier(), addPill(), boughtMark(), cartMark(), removeButton() };
}
} // namespace zavori::artgen
