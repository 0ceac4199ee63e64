/*
 * Lays out rendered pictures as thumbnail cells on one 1560-wide sheet. Each cell's zoom and size
 * are worked out first. The cells are then flowed left to right into rows, and the sheet's height
 * is taken from the last row. Finally each cell's frames are drawn over a checkerboard with a
 * caption and a size line beneath. Film strips show at most eight frames, which framesToShow picks
 * and frameSource cuts out according to the strip's layout.
 */
#include "ContactSheet.h"

#include "Style.h"

namespace zavori::artgen
{
namespace
{
constexpr int sheetWidth = 1560;
constexpr int margin = 16;
constexpr int labelHeight = 34;
constexpr int maxThumbWidth = 740;
constexpr int maxThumbHeight = 330;
constexpr int maxFramesShown = 8;

/** Frames of a strip to show: all of a short strip, else evenly spread ones with both ends. */
std::vector<int> framesToShow(int count)
{
    std::vector<int> shown;
    // With count 20, n is 8 and the frames shown are round(i·19/7): 0, 3, 5, 8, 11, 14, 16, 19, so
    // both ends are included. A count of 0 gives an empty list.
    const int n = juce::jmin(count, maxFramesShown);
    for (int i = 0; i < n; ++i)
        shown.push_back(n == 1 ? 0 : juce::roundToInt(double(i) * (count - 1) / (n - 1)));
    return shown;
}

// Stacked strips step down by frameHeight and side-by-side strips across by frameWidth. Any other
// layout always shows the first frame.
juce::Rectangle<int> frameSource(const PictureRecipe& r, int index)
{
    if (r.layout == Layout::stacked)
        return { 0, index * r.frameHeight, r.frameWidth, r.frameHeight };
    if (r.layout == Layout::sideBySide)
        return { index * r.frameWidth, 0, r.frameWidth, r.frameHeight };
    return { 0, 0, r.frameWidth, r.frameHeight };
}

struct Cell
{
    const SheetEntry* entry;
    float zoom;
    std::vector<int> frames;
    int width, height;   // thumbnail area
};

Cell layoutCell(const SheetEntry& e)
{
    const auto& r = *e.recipe;
    Cell c { &e, 1.0f, framesToShow(r.frames), 0, 0 };
    const float stripWidth = float(r.frameWidth * int(c.frames.size()) + 6 * (int(c.frames.size()) - 1));
    // The zoom is the largest at which the shown frames, joined by 6-pixel gaps, fit in 740 by
    // 330. It is then capped at 3 for pictures up to 64 square, 2 for those up to 140 wide, and 1
    // otherwise. A 32 by 32 icon would fit at about 10 (330 / 32) and is capped to 3.
    c.zoom = juce::jmin(float(maxThumbWidth) / stripWidth, float(maxThumbHeight) / float(r.frameHeight));
    c.zoom = juce::jmin(c.zoom, r.frameWidth <= 64 && r.frameHeight <= 64 ? 3.0f : r.frameWidth <= 140 ? 2.0f : 1.0f);
    const int gap = 6;
    // Each cell is at least 220 wide, so even a tiny thumbnail leaves room for its caption.
    c.width = juce::jmax(220, int(std::ceil(stripWidth * c.zoom)) + gap);
    c.height = int(std::ceil(float(r.frameHeight) * c.zoom));
    return c;
}

void checkerboard(juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour(juce::Colour(0xff7d7f84));
    g.fillRect(area);
    g.setColour(juce::Colour(0xff909297));
    // The squares are 8 high and each row's start alternates by 8. Lighter squares fall every 16
    // across and are clipped to area, so transparent pixels read as a checkerboard.
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + ((y - area.getY()) / 8 % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect(juce::Rectangle<int>(x, y, 8, 8).getIntersection(area));
}
} // namespace

juce::Image makeContactSheet(const std::vector<SheetEntry>& entries)
{
    std::vector<Cell> cells;
    for (const auto& e : entries)
        cells.push_back(layoutCell(e));

    // Place cells left to right in rows.
    std::vector<juce::Point<int>> positions;
    // Rows start 40 below the margin to leave room for the title line.
    int x = margin, y = margin + 40, rowHeight = 0;
    for (const auto& c : cells)
    {
        // A cell that would cross the right margin starts a new row, placed below the tallest cell
        // of the row just ended (including its labels).
        if (x + c.width > sheetWidth - margin)
        {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        positions.push_back({ x, y });
        x += c.width + margin;
        rowHeight = juce::jmax(rowHeight, c.height + labelHeight);
    }

    // The height follows from the last row's y and height, so the sheet just fits the laid-out
    // cells.
    juce::Image sheet(juce::Image::RGB, sheetWidth, y + rowHeight + margin, true, juce::SoftwareImageType());
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff4a4c51));
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    style::text(g, "Zavori pictures: " + juce::String(int(entries.size())) + " (previews marked)",
                { float(margin), 8.0f, 1200.0f, 28.0f }, Face::sansBold, 22.0f, juce::Colours::white,
                juce::Justification::centredLeft);

    for (size_t i = 0; i < cells.size(); ++i)
    {
        const auto& c = cells[i];
        const auto& r = *c.entry->recipe;
        const auto origin = positions[i];
        int fx = origin.x;

        for (int frame : c.frames)
        {
            // Each frame goes into its zoomed size over the checkerboard, and the next frame
            // starts 6 pixels to the right.
            const juce::Rectangle<int> target(fx, origin.y, int(std::ceil(float(r.frameWidth) * c.zoom)), c.height);
            checkerboard(g, target);
            g.drawImage(c.entry->image.getClippedImage(frameSource(r, frame)), target.toFloat(),
                        juce::RectanglePlacement::stretchToFit);
            fx = target.getRight() + 6;
        }

        juce::String caption = resourceNameFor(r.fileName) + (c.entry->preview ? "  [preview]" : "");
        juce::String detail = juce::String(r.frameWidth) + " x " + juce::String(r.frameHeight);
        if (r.frames > 1)
            detail << "  x" << r.frames << (r.layout == Layout::stacked ? " stacked" : " side by side");
        // The encoded size is shown in KB with one decimal: 2560 bytes shows as 2.5 KB.
        detail << "  " << juce::String(double(c.entry->encodedBytes) / 1024.0, 1) << " KB";

        const float ly = float(origin.y + c.height + 2);
        style::text(g, caption, { float(origin.x), ly, float(c.width), 16.0f }, Face::sansBold, 14.0f,
                    c.entry->preview ? juce::Colour(0xffffd28a) : juce::Colours::white, juce::Justification::centredLeft);
        style::text(g, detail, { float(origin.x), ly + 15.0f, float(c.width), 15.0f }, Face::sansRegular, 13.0f,
                    juce::Colour(0xffc8ccd2), juce::Justification::centredLeft);
    }

    return sheet;
}
} // namespace zavori::artgen
