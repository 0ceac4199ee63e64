// zavori_artgen draws every picture of the editor, makes its typefaces, writes the units'
// factory presets and turns them all into C++ sources for the build to embed. It needs no
// display.
//
//   zavori_artgen --embed <folder>                       BinaryData.h and GeneratedResources.cpp
//   zavori_artgen --contact-sheet <file.png> [--only a,b]  every picture on one labelled page
//   zavori_artgen --dump <folder> [--only a,b]            every resource (and preview) as a file of its own

#include "Catalogue.h"
#include "ContactSheet.h"
#include "FactoryPresets.h"
#include "FontFaces.h"
#include "ResourceWriter.h"

#include <iostream>
#include <stdexcept>

using namespace zavori::artgen;

namespace
{
// Holds the parsed command line: command is the flag without its two dashes ("embed",
// "contact-sheet" or "dump"), target is the path resolved against the working folder, and only is
// the raw --only text.
struct Options
{
    juce::String command;
    juce::File target;
    juce::String only;
};

// Each command flag and --only takes the next argument. A flag with nothing after it falls through
// to the else and is reported as unknown. A later command flag replaces an earlier one. Errors are
// thrown as invalid_argument, which main answers with the usage text and exit code 2.
Options parse(int argc, char* argv[])
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        if ((arg == "--embed" || arg == "--contact-sheet" || arg == "--dump") && hasValue)
        {
            // "--contact-sheet" becomes "contact-sheet", the string run compares against.
            o.command = arg.substring(2);
            o.target = juce::File::getCurrentWorkingDirectory().getChildFile(argv[++i]);
        }
        else if (arg == "--only" && hasValue)
            o.only = argv[++i];
        else
            throw std::invalid_argument("unknown argument " + arg.toStdString());
    }
    // Reached with --only alone or with no arguments at all.
    if (o.command.isEmpty())
        throw std::invalid_argument("nothing to do");
    return o;
}

/** --only takes words separated by commas; a name containing any of them is kept. */
bool matchesAny(const juce::String& name, const juce::String& words)
{
    // Matching is by substring and is case-sensitive, so "--only vu" keeps every file name that
    // contains "vu" anywhere.
    for (const auto& word : juce::StringArray::fromTokens(words, ",", ""))
        if (name.contains(word))
            return true;
    return false;
}

// recipe points into the list given to renderAll, so that list must outlive the results.
struct Rendered
{
    const PictureRecipe* recipe;
    juce::Image image;
    juce::MemoryBlock encoded;
};

// An empty filter keeps every recipe, and the kept recipes stay in list order. Each image is
// encoded right after it is rendered, so callers get both the picture and its encoded size.
std::vector<Rendered> renderAll(const PictureList& recipes, const juce::String& only)
{
    std::vector<Rendered> out;
    for (const auto& r : recipes)
    {
        if (only.isNotEmpty() && !matchesAny(r.fileName, only))
            continue;
        auto image = render(r);
        auto encoded = encode(r, image);
        out.push_back({ &r, std::move(image), std::move(encoded) });
    }
    return out;
}

// Pictures come first and are never filtered, then typefaces, then factory presets. The embedded
// sources hold all three kinds.
std::vector<Resource> embeddedResources(const PictureList& pictures)
{
    std::vector<Resource> resources;
    for (auto& p : renderAll(pictures, {}))
        resources.push_back({ resourceNameFor(p.recipe->fileName), std::move(p.encoded) });
    for (const auto& f : fontRecipes())
        resources.push_back({ f.resourceName, makeTypefaceResource(f) });
    for (auto& preset : factoryPresets())
        resources.push_back(std::move(preset));
    return resources;
}

void run(const Options& o)
{
    const auto pictures = allPictures();

    if (o.command == "embed")
    {
        // The timing spans rendering, typeface and preset making, and writing the sources.
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto resources = embeddedResources(pictures);
        writeEmbeddedSources(resources, o.target);
        size_t bytes = 0;
        for (const auto& r : resources)
            bytes += r.data.getSize();
        // This is integer division, so a total under 1024 bytes prints as 0 KB.
        std::cout << "zavori_artgen: " << resources.size() << " resources, " << bytes / 1024 << " KB in "
                  << juce::roundToInt(juce::Time::getMillisecondCounterHiRes() - started) << " ms\n";
    }
    else if (o.command == "contact-sheet")
    {
        // Previews pass through the same --only filter as the pictures and are flagged true so the
        // sheet can tell the two apart.
        const auto previews = stylePreviews();
        auto rendered = renderAll(pictures, o.only);
        auto renderedPreviews = renderAll(previews, o.only);
        std::vector<SheetEntry> entries;
        for (auto& r : rendered)
            entries.push_back({ r.recipe, r.image, r.encoded.getSize(), false });
        for (auto& r : renderedPreviews)
            entries.push_back({ r.recipe, r.image, r.encoded.getSize(), true });

        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream(makeContactSheet(entries), png);
        if (!o.target.replaceWithData(png.getData(), png.getDataSize()))
            throw std::runtime_error("cannot write " + o.target.getFullPathName().toStdString());
    }
    else if (o.command == "dump")
    {
        // juce's createDirectory also succeeds when the folder already exists, so a dump can go
        // over an earlier one.
        if (!o.target.createDirectory())
            throw std::runtime_error("cannot create " + o.target.getFullPathName().toStdString());
        const auto previews = stylePreviews();
        for (const auto* list : { &pictures, &previews })
            for (auto& r : renderAll(*list, o.only))
                o.target.getChildFile(r.recipe->fileName).replaceWithData(r.encoded.getData(), r.encoded.getSize());
        // Typefaces are filtered on their resource name, since they have no picture file name.
        for (const auto& f : fontRecipes())
            if (o.only.isEmpty() || matchesAny(f.resourceName, o.only))
            {
                const auto data = makeTypefaceResource(f);
                o.target.getChildFile(f.resourceName).replaceWithData(data.getData(), data.getSize());
            }
        // Presets under their file names: "PELKA_01_CLEAN_BALLADE.top".
        for (const auto& preset : factoryPresets())
            if (o.only.isEmpty() || matchesAny(preset.name, o.only))
                o.target.getChildFile(preset.name.dropLastCharacters(4) + ".top")
                    .replaceWithData(preset.data.getData(), preset.data.getSize());
    }
}
} // namespace

// Exit codes are 2 for a bad command line, 1 for any other failure, and 0 when the command
// finished.
int main(int argc, char* argv[])
{
    try
    {
        run(parse(argc, argv));
    }
    catch (const std::invalid_argument& e)
    {
        std::cerr << "zavori_artgen: " << e.what() << "\n"
                  << "usage: zavori_artgen --embed <folder> | --contact-sheet <file.png> [--only text]"
                     " | --dump <folder> [--only text]\n";
        return 2;
    }
    catch (const std::exception& e)
    {
        std::cerr << "zavori_artgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
