/*
 * Connects libpng to PNG bytes in memory: open passes this object as the I/O and error pointer, so
 * reads take bytes from data and every libpng error lands in onError.
 */
#include "platform/PngMemoryRead.h"

#include <cstring>

namespace zavori
{
namespace
{
void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto& read = *static_cast<PngMemoryRead*>(png_get_io_ptr(png));
    // Comparing count with the remaining bytes avoids overflowing position + count; a short read
    // becomes a libpng error.
    if (count > read.size - read.position)
        png_error(png, "the data ends early");
    std::memcpy(out, read.data + read.position, count);
    read.position += count;
}

void onError(png_structp png, png_const_charp message)
{
    auto& read = *static_cast<PngMemoryRead*>(png_get_error_ptr(png));
    // Copies at most 159 characters, and the last byte stays zero from its initialiser, so reason
    // is always terminated.
    std::strncpy(read.reason, message != nullptr ? message : "error", sizeof read.reason - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}
} // namespace

PngMemoryRead::PngMemoryRead(const void* bytes, size_t byteCount) noexcept
    : data(static_cast<const png_byte*>(bytes)), size(byteCount)
{
}

PngMemoryRead::~PngMemoryRead()
{
    png_destroy_read_struct(&png, &info, nullptr);
}

bool PngMemoryRead::open() noexcept
{
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (png == nullptr)
        return false;
    info = png_create_info_struct(png);
    if (info == nullptr)
        return false;
    png_set_read_fn(png, this, readFromMemory);
    return true;
}
} // namespace zavori
