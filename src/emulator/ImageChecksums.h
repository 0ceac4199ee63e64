#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zavori
{
/** The checks a unit makes on the cabinet and user-impulse images it receives, and the sealing
    that makes an image pass them (for tests that build images by hand).

    Cabinet image: 216-byte header; bytes 213 and 214 the running sums a and b (mod 256) over the
    payload from byte 216; byte 215 the sum of header bytes 0..214.
    User-impulse image: 95-byte header; bytes 92 and 93 the sums over the payload from byte 95;
    byte 94 the sum of header bytes 0..93. */
struct ImageChecksums
{
    static std::uint8_t headerSum(const std::uint8_t* bytes, std::size_t count);
    static std::pair<std::uint8_t, std::uint8_t> imageSums(const std::uint8_t* bytes, std::size_t count);

    static bool isValidCabinetImage(const std::vector<std::uint8_t>& image);
    static bool isValidUserImpulseImage(const std::vector<std::uint8_t>& image);

    static void sealCabinetImage(std::vector<std::uint8_t>& image);
    static void sealUserImpulseImage(std::vector<std::uint8_t>& image);
};
} // namespace zavori
