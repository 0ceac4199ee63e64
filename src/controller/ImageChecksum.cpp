/*
 * Computes the running sums the unit checks. Blocks get a Fletcher-style pair modulo 65536, images
 * get the same pair modulo 256, and headers get a plain byte sum modulo 256.
 */
#include "controller/ImageChecksum.h"

namespace zavori
{
void ImageChecksum::writeBlockChecksum(const std::uint8_t* data, std::size_t size, std::uint8_t* out) noexcept
{
    std::uint32_t a = 0, b = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        // Bytes 1, 2 make A go 1 then 3 and B go 1 then 4, so out holds 00 03 00 04. An empty
        // block writes four zero bytes.
        a = (a + data[i]) & 0xffff;
        b = (b + a) & 0xffff;
    }
    out[0] = (std::uint8_t) (a >> 8);
    out[1] = (std::uint8_t) (a & 0xff);
    out[2] = (std::uint8_t) (b >> 8);
    out[3] = (std::uint8_t) (b & 0xff);
}

void ImageChecksum::computeImageChecksum(const std::uint8_t* data, std::size_t size,
                                         std::uint8_t& a, std::uint8_t& b) noexcept
{
    std::uint8_t sa = 0, sb = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        // The casts back to uint8_t make the wrap modulo 256, so no mask is needed.
        sa = (std::uint8_t) (sa + data[i]);
        sb = (std::uint8_t) (sb + sa);
    }
    a = sa;
    b = sb;
}

std::uint8_t ImageChecksum::computeHeaderSum(const std::uint8_t* data, std::size_t size) noexcept
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = (std::uint8_t) (sum + data[i]);
    return sum;
}
} // namespace zavori
