#pragma once

#include <png.h>

#include <cstddef>

namespace zavori
{
/** One read of PNG data in memory through libpng: the bytes, libpng's structures, and the
    reason of a failure. Every PNG reader of the program reads through one, so that a damaged or
    truncated picture ends in the reader's own setjmp, never in the framework's error handler.

    libpng reports an error by calling the error callback this installs, which notes the reason
    and jumps back to the setjmp of the function that made the libpng call (`png_jmpbuf(png)`).
    Such a function keeps its state here or in an object of its caller (never in its own locals,
    which the jump may leave indeterminate) and creates nothing that needs destroying. */
struct PngMemoryRead
{
    PngMemoryRead(const void* bytes, size_t byteCount) noexcept;
    ~PngMemoryRead();

    PngMemoryRead(const PngMemoryRead&) = delete;
    PngMemoryRead& operator=(const PngMemoryRead&) = delete;

    /** libpng's read and info structures, reading from the bytes; false when out of memory. */
    bool open() noexcept;

    const png_byte* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    char reason[160] = {};

    png_structp png = nullptr;
    png_infop info = nullptr;
};
} // namespace zavori
