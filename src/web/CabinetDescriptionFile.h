#pragma once

#include "web/CabinetListEntry.h"
#include "web/DescriptionTextBudget.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace zavori
{
/** The cabinet description file (name + ".qlcab"): a zlib stream of an XML document whose root
    carries the cabinet's geometry and facts as attributes, its text in "CabDsc" and, from
    version 2 on, its microphones ("mics") and categories ("catgs"). Its pictures lie beside it
    as name + "F", "T", "B" and "C" (PNG, no extension). A downloaded cabinet container has the
    same form with its payloads still inside.

    Reading is bounded: the file and the text it decompresses to have a size limit, the texts held
    at once across the program's threads a budget (DescriptionTextBudget), and the pictures go
    through the guarded decoder (decodePngFileSafely). Of the description's text the document
    holds what the program keeps of it (KeptDescription) and a few bytes more. A store of a thousand
    cabinets has four thousand pictures: they are read as pictures decoded when shown
    (loadPictureOnDemand), whose pixels a bounded cache holds. */
struct CabinetDescriptionFile
{
    static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;
    /** A container's text with its data file (2.3 MB as hexadecimal) and four pictures is a
        few megabytes. A few kilobytes of zlib stream can inflate to this much, which is then
        held twice while it is read. */
    static constexpr juce::int64 maxTextBytes = 16 * 1024 * 1024;

    enum class ReadStatus { ok, missing, cannotOpen, notXml };

    /** Reads and parses file; root is set only with ReadStatus::ok. A stream that is not zlib,
        is cut short, holds no XML root or is larger than the limits counts as notXml.
        The text's share of the budget goes into share when given, which the caller keeps for as
        long as it keeps the document (declared before it); without one it is given back as the
        document is returned. */
    static ReadStatus read(const juce::File& file, std::unique_ptr<juce::XmlElement>& root,
                           DescriptionTextBudget::Share* share = nullptr);

    /** The document in a zlib stream held in memory; null when it is not one. */
    static std::unique_ptr<juce::XmlElement> parse(const void* data, size_t size,
                                                   DescriptionTextBudget::Share* share = nullptr);
    /** The same for a stream handed over, which goes as soon as it is inflated. */
    static std::unique_ptr<juce::XmlElement> parse(juce::MemoryBlock&& bytes, DescriptionTextBudget::Share* share = nullptr);

    /** The document as the program writes it: an XML declaration naming UTF-8, indented, long
        lines wrapped at 60 characters, compressed as a zlib stream at the default level. */
    static juce::MemoryBlock compress(const juce::XmlElement& root);

    /** The root's "Version" (0 when absent): 2 and later carry the card picture, the store
        facts, the microphones and the categories. */
    static int versionOf(const juce::XmlElement& root);

    /** Fills entry from a description of the cabinet called name whose pictures lie in folder.
        Always: the front, top and back pictures that exist, "Date", the geometry (a back
        microphone coordinate of 0 takes the front one) and "CabDsc" when present (what
        KeptDescription keeps of it). From version
        2: the card picture, "InfDate", "OnSale", "Studio", the microphone and category names
        (replacing those the entry held), "Size", "Instrument" and "Open". Fields the document
        does not reach keep their values. */
    static void apply(const juce::XmlElement& root, const juce::File& folder, const juce::String& name,
                      CabinetListEntry& entry);
    /** What apply fills except the pictures (a container held in memory carries its pictures
        inside). */
    static void applyFacts(const juce::XmlElement& root, CabinetListEntry& entry);
};
} // namespace zavori
