#include "platform/SafePngDecoder.h"

#include "platform/LogWriter.h"
#include "platform/PngMemoryRead.h"

#include <csetjmp>
#include <vector>

namespace zavori
{
namespace
{
/** A read of one picture: libpng's state, and the picture's size once its header is read. */
struct Decoding : PngMemoryRead
{
    using PngMemoryRead::PngMemoryRead;

    png_uint_32 width = 0, height = 0;
};

bool readHeader(Decoding& d)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;

    png_set_user_limits(d.png, (png_uint_32) SafePngDecoder::maxSide, (png_uint_32) SafePngDecoder::maxSide);
    // No chunk can be longer than the bytes present: a length field that says otherwise is
    // refused before libpng allocates or reads for it.
    png_set_chunk_malloc_max(d.png, (png_alloc_size_t) d.size);
    png_set_chunk_cache_max(d.png, 16);
    // Every ancillary chunk but transparency is skipped unread (text, profiles, unknown
    // chunks...); IHDR, PLTE, tRNS, IDAT and IEND keep their handling.
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

    png_read_info(d.png, d.info);
    d.width = png_get_image_width(d.png, d.info);
    d.height = png_get_image_height(d.png, d.info);
    return true;
}

/** Reads the pixels as 8-bit B, G, R, A (the order of the framework's ARGB pixels in memory on
    this little-endian platform) into rows; with oneRow, every row (and every pass of an
    interlaced picture) into rows[0], which reads the whole picture and keeps none of it. */
bool readPixels(Decoding& d, png_bytep* rows, bool oneRow = false)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;

    const auto colourType = png_get_color_type(d.png, d.info);
    const auto bitDepth = png_get_bit_depth(d.png, d.info);
    const bool transparency = png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0;

    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(d.png);
    if (transparency)
        png_set_tRNS_to_alpha(d.png);
    if (bitDepth == 16)
        png_set_strip_16(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && ! transparency)
        png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);

    if (png_get_rowbytes(d.png, d.info) != (size_t) d.width * 4)
        png_error(d.png, "unexpected pixel layout");

    // The end chunk is not read: the pixels are complete here, and what follows them does not
    // change the picture.
    if (! oneRow)
        png_read_image(d.png, rows);
    else
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < d.height; ++y)
                png_read_row(d.png, rows[0], nullptr);
    return true;
}

/** Starts decoding data: the header read and the size checked; false (reason set) otherwise. */
bool startDecoding(Decoding& d, const char*& reason)
{
    reason = nullptr;
    if (d.data == nullptr || d.size == 0)
        reason = "no data";
    else if ((juce::int64) d.size > SafePngDecoder::maxFileBytes)
        reason = "larger than any picture the program shows";
    else if (d.size < 8 || png_sig_cmp(d.data, 0, 8) != 0)
        reason = "not a PNG picture";
    if (reason != nullptr)
        return false;

    if (! d.open())
        reason = "out of memory";
    else if (! readHeader(d))
        reason = d.reason;
    else if ((juce::int64) d.width * (juce::int64) d.height > SafePngDecoder::maxPixels)
        reason = "more pixels than any picture the program shows";
    return reason == nullptr;
}

juce::Image refuse(const juce::String& source, const char* reason)
{
    programLog.logPrintf("Picture %s refused: %s", source, reason);
    return {};
}
} // namespace

juce::Image decodePngSafely(const void* data, size_t size, const juce::String& source)
{
    Decoding d(data, size);
    const char* reason = nullptr;
    if (! startDecoding(d, reason))
        return refuse(source, reason);

    // libpng writes straight into the picture's rows.
    const int width = (int) d.width, height = (int) d.height;
    juce::Image image(juce::Image::ARGB, width, height, false);
    {
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);
        std::vector<png_bytep> rows((size_t) height);
        for (int y = 0; y < height; ++y)
            rows[(size_t) y] = pixels.getLinePointer(y);

        if (! readPixels(d, rows.data()))
            return refuse(source, d.reason);

        for (int y = 0; y < height; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(rows[(size_t) y]);
            for (int x = 0; x < width; ++x)
                pixel[x].premultiply();
        }
    }
    return image;
}

std::optional<juce::Point<int>> checkPngSafely(const void* data, size_t size, const juce::String& source)
{
    Decoding d(data, size);
    const char* reason = nullptr;
    if (! startDecoding(d, reason))
    {
        refuse(source, reason);
        return std::nullopt;
    }
    std::vector<png_byte> row((size_t) d.width * 4);
    png_bytep rows[] = { row.data() };
    if (! readPixels(d, rows, true))
    {
        refuse(source, d.reason);
        return std::nullopt;
    }
    return juce::Point<int>((int) d.width, (int) d.height);
}

juce::Image decodePngFileSafely(const juce::File& file)
{
    const auto source = file.getFullPathName();
    if (file.getSize() > SafePngDecoder::maxFileBytes)
        return refuse(source, "larger than any picture the program shows");

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes))
        return refuse(source, "cannot be read");
    return decodePngSafely(bytes.getData(), bytes.getSize(), source);
}
} // namespace zavori
