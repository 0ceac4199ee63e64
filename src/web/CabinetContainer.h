#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Unpacks a cabinet container: a cabinet description (see CabinetDescriptionFile) whose root
    also carries the cabinet data file ("Qvx", attribute "Data") and the pictures ("Image",
    "Image_t", "Image_b", "Image_c") as hexadecimal text. Each payload is written beside the
    container as name + ".qvx", "F", "T", "B", "C" and removed from the document, which is then
    written back without it, so that what remains is an ordinary description file. A description
    text ("CabDsc") longer than what the program keeps of one is written back cut
    (KeptDescription), whether or not there were payloads.

    Full mode (descriptionOnly false) also writes the data file and, when expectedMd5 is given
    (32 lower-case hexadecimal digits; "" or "0" for none), compares it with the data file's
    MD5, stamps the document with "Qvxmd5" when it matches and reports the match in *verified
    (left alone when no checksum is expected). Description-only mode skips both and stores the
    rewritten document as name + ".qlcab", changing container to that file.

    Every file is replaced through a hidden temporary file in its folder, so a failed write
    leaves the old content; the container itself is replaced only once its rewrite is on disk.
    A container with a payload to write out that is empty, missing its "Data" or not
    hexadecimal is refused before anything is written: the files beside it and the container
    stay as they are. Failures are logged as "Err 230" to "Err 240" with the container's path.
    Returns false when the container could not be read (it is deleted when it is not a
    container at all), when a payload is unreadable, when an external data file is missing, or
    when the rewrite failed. */
bool unpackCabinetContainer(juce::File& container, bool descriptionOnly, bool* verified,
                            const juce::String& expectedMd5);

/** Hexadecimal text to bytes: two digits per byte, high digit first, either case; characters
    that are not hexadecimal digits are skipped and a final unpaired digit is dropped. */
juce::MemoryBlock decodeHexPayload(const juce::String& text);

/** Whether text decodes to at least one byte and holds no letter other than a hexadecimal
    digit (what decodeHexPayload skips besides those is layout: blanks, line breaks, signs). */
bool isReadableHexPayload(const juce::String& text);

/** The date of a "Qvxmd5" stamp: day without leading zero, English month abbreviation, year. */
juce::String checksumStampDate(const juce::Time& when);
} // namespace zavori
