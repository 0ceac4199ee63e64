/*
 * Computes and checks the checksums of cabinet images (216-byte header) and user-impulse images
 * (95-byte header). Two running sums over the payload after the header sit in the header's third-
 * and second-to-last bytes. A plain sum of every earlier header byte sits in its last byte.
 * isValid and seal share that layout: one compares the stored bytes, the other writes them.
 */
#include "emulator/ImageChecksums.h"

namespace zavori
{
std::uint8_t ImageChecksums::headerSum(const std::uint8_t* bytes, std::size_t count)
{
    // The sum wraps at 256 through the final narrowing; e.g. 200 + 100 gives 44.
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

std::pair<std::uint8_t, std::uint8_t> ImageChecksums::imageSums(const std::uint8_t* bytes, std::size_t count)
{
    // a sums the bytes and b sums each running a, both mod 256; bytes {1, 2} give a = 3 and b = 1
    // + 3 = 4, so b also depends on byte order.
    unsigned a = 0, b = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        a = (a + bytes[i]) & 0xFF;
        b = (b + a) & 0xFF;
    }
    return { static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b) };
}

static bool isValid(const std::vector<std::uint8_t>& image, std::size_t headerSize)
{
    // An image shorter than its header fails; an empty payload gives sums of 0 and 0.
    if (image.size() < headerSize)
        return false;
    const auto sums = ImageChecksums::imageSums(image.data() + headerSize, image.size() - headerSize);
    return image[headerSize - 3] == sums.first && image[headerSize - 2] == sums.second
        && image[headerSize - 1] == ImageChecksums::headerSum(image.data(), headerSize - 1);
}

static void seal(std::vector<std::uint8_t>& image, std::size_t headerSize)
{
    // An image shorter than its header is left as it is.
    if (image.size() < headerSize)
        return;
    // The payload sums are written first because the header sum covers those two bytes.
    const auto sums = ImageChecksums::imageSums(image.data() + headerSize, image.size() - headerSize);
    image[headerSize - 3] = sums.first;
    image[headerSize - 2] = sums.second;
    image[headerSize - 1] = ImageChecksums::headerSum(image.data(), headerSize - 1);
}

bool ImageChecksums::isValidCabinetImage(const std::vector<std::uint8_t>& image) { return isValid(image, 216); }
bool ImageChecksums::isValidUserImpulseImage(const std::vector<std::uint8_t>& image) { return isValid(image, 95); }
void ImageChecksums::sealCabinetImage(std::vector<std::uint8_t>& image) { seal(image, 216); }
void ImageChecksums::sealUserImpulseImage(std::vector<std::uint8_t>& image) { seal(image, 95); }
} // namespace zavori
