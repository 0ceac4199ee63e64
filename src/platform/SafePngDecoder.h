#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace zavori
{
/** The one decoder for pictures from outside the program: downloaded cabinet pictures, the
    pictures inside containers and previews, the unit's cabinet pictures and anything in the
    user's folders. The framework's PNG reader is for the program's own embedded art only: with
    the system's libpng, its error handler returns into libpng, which then jumps through an
    unset buffer and crashes the process on the first damaged or truncated file.

    It decodes with libpng's own error recovery, refuses a chunk longer than the bytes present
    before libpng allocates anything for it, skips every ancillary chunk but transparency (the
    program reads no text, profile or other metadata) and never allocates more than the pixels
    of the largest picture it takes. Any thread. */
struct SafePngDecoder
{
    /** The largest picture the program shows from outside is a cabinet's front or back view
        (341 x 360 pixels for the built-in one), in the microphone positioner and, at about 1.1
        times its size, on the arcade pages; a picture as large as a whole page at full scale
        (2199 x 1260) still fits. 16 MB of pixels. */
    static constexpr juce::int64 maxPixels = 2048 * 2048;
    /** No side longer than this, whatever the pixel count. */
    static constexpr int maxSide = 8192;
    /** A picture file larger than this holds more than the largest picture could need. */
    static constexpr juce::int64 maxFileBytes = 24 * 1024 * 1024;
};

/** PNG data into an ARGB image; a null image, with one log line naming source and the reason,
    for anything that is not a sound PNG within the limits above. Data that is merely untidy (an
    unknown or damaged ancillary chunk, a missing end chunk after complete pixels) still gives
    its picture. */
juce::Image decodePngSafely(const void* data, size_t size, const juce::String& source);

/** Reads PNG data as decodePngSafely does, a row at a time, and keeps no pixels: its size when
    it would decode, nothing (with the same log line) when it would be refused. */
std::optional<juce::Point<int>> checkPngSafely(const void* data, size_t size, const juce::String& source);

/** The same for a whole file (the source of the log line is its path); a null image when it
    cannot be read or is larger than SafePngDecoder::maxFileBytes. */
juce::Image decodePngFileSafely(const juce::File& file);
} // namespace zavori
