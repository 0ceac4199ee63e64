/*
 * Computes a file's two running byte sums for the update list. It reads the file in 32 KiB blocks,
 * up to the size the file had when it was opened.
 */
#include "web/FileChecksum.h"

namespace zavori
{
int computeFileChecksum(const juce::String& path, int& firstSum, int& secondSum)
{
    if (! juce::File::isAbsolutePath(path))
        return 1;

    const juce::File file(path);
    const auto size = file.getSize();
    if (size <= 0)
        return 1;

    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return 1;

    unsigned int s1 = 0, s2 = 0;
    juce::HeapBlock<unsigned char> buffer(32768);
    juce::int64 remaining = size;

    while (remaining > 0)
    {
        const int got = in.read(buffer.get(), (int) juce::jmin<juce::int64>(32768, remaining));
        if (got <= 0)
            return 1; // the file shrank while it was read

        for (int i = 0; i < got; ++i)
        {
            // Example: the bytes FF 01 take s1 to 255 and then 0, and s2 to 255 and then 255, so
            // the sums are 0 and 255.
            s1 = (s1 + buffer[i]) & 0xff;
            s2 = (s2 + s1) & 0xff;
        }
        remaining -= got;
    }

    firstSum = (int) s1;
    secondSum = (int) s2;
    return 0;
}
} // namespace zavori
