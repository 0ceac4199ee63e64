#include "ResourceWriter.h"

#include "resources/ResourceNameHash.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace zavori::artgen
{
namespace
{
bool isIdentifier(const juce::String& name)
{
    if (name.isEmpty() || juce::CharacterFunctions::isDigit(name[0]))
        return false;
    return name.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

void checkNames(const std::vector<Resource>& resources)
{
    std::map<std::uint32_t, juce::String> byHash;

    for (const auto& r : resources)
    {
        if (!isIdentifier(r.name))
            throw std::runtime_error("resource name is not an identifier: " + r.name.toStdString());

        const auto hash = BinaryData::hashResourceName(r.name.toRawUTF8());
        const auto [it, added] = byHash.emplace(hash, r.name);
        if (!added)
            throw std::runtime_error(it->second == r.name
                                         ? "resource made twice: " + r.name.toStdString()
                                         : "resource names " + it->second.toStdString() + " and " + r.name.toStdString()
                                               + " have the same hash: rename one");
    }
}

/** The bytes as adjacent string literals: octal escapes of three digits never run into the
    next character, and a string literal compiles far faster than a list of numbers. */
void writeLiteral(juce::MemoryOutputStream& out, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const unsigned char*>(data.getData());
    int column = 0;
    out << "\"";

    for (size_t i = 0; i < data.getSize(); ++i)
    {
        const auto b = bytes[i];
        if (b >= 32 && b < 127 && b != '"' && b != '\\' && b != '?')
        {
            out.writeByte(char(b));
            column += 1;
        }
        else
        {
            const char escape[] = { '\\', char('0' + ((b >> 6) & 7)), char('0' + ((b >> 3) & 7)), char('0' + (b & 7)) };
            out.write(escape, 4);
            column += 4;
        }

        if (column >= 160 && i + 1 < data.getSize())
        {
            out << "\"\n\"";
            column = 0;
        }
    }

    out << "\"";
}

void writeIfChanged(const juce::File& file, const juce::MemoryBlock& content)
{
    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData(existing) && existing == content)
        return;

    if (!file.getParentDirectory().createDirectory() || !file.replaceWithData(content.getData(), content.getSize()))
        throw std::runtime_error("cannot write " + file.getFullPathName().toStdString());
}

const char* const banner = "// Written by zavori_artgen from the recipes in tools/artgen; do not edit.\n";
} // namespace

void writeEmbeddedSources(const std::vector<Resource>& resources, const juce::File& folder)
{
    checkNames(resources);

    juce::MemoryOutputStream header;
    header << banner << "#pragma once\n\n#include \"resources/NamedResources.h\"\n\nnamespace zavori::BinaryData\n{\n";
    for (const auto& r : resources)
        header << "extern const char* const " << r.name << ";\nextern const int " << r.name << "Size;\n";
    header << "} // namespace zavori::BinaryData\n";

    juce::MemoryOutputStream source;
    source << banner << "#include \"BinaryData.h\"\n\nnamespace zavori::BinaryData\n{\nnamespace\n{\n";
    for (size_t i = 0; i < resources.size(); ++i)
    {
        source << "const char data" << int(i) << "[] =\n";
        writeLiteral(source, resources[i].data);
        source << ";\n\n";
    }
    source << "} // namespace\n\n";

    for (size_t i = 0; i < resources.size(); ++i)
        source << "const char* const " << resources[i].name << " = data" << int(i) << ";\nconst int "
               << resources[i].name << "Size = " << int(resources[i].data.getSize()) << ";\n";

    std::vector<size_t> byHash(resources.size());
    for (size_t i = 0; i < byHash.size(); ++i)
        byHash[i] = i;
    auto hashOf = [&](size_t i) { return BinaryData::hashResourceName(resources[i].name.toRawUTF8()); };
    std::sort(byHash.begin(), byHash.end(), [&](size_t a, size_t b) { return hashOf(a) < hashOf(b); });

    source << "\nconst ResourceEntry resourceIndex[] = {\n";
    for (auto i : byHash)
        source << "    { " << juce::String(hashOf(i)) << "u, data" << int(i) << ", " << int(resources[i].data.getSize())
               << " },\n";
    source << "};\nconst int resourceIndexSize = " << int(resources.size()) << ";\n\n";

    source << "const char* const namedResourceList[] = {\n";
    for (const auto& r : resources)
        source << "    \"" << r.name << "\",\n";
    source << "};\nconst int namedResourceListSize = " << int(resources.size()) << ";\n";
    source << "} // namespace zavori::BinaryData\n";

    writeIfChanged(folder.getChildFile("BinaryData.h"), header.getMemoryBlock());
    writeIfChanged(folder.getChildFile("GeneratedResources.cpp"), source.getMemoryBlock());
}
} // namespace zavori::artgen
