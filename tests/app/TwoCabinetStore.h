#pragma once

#include "AssembledProgram.h"

#include "editors/FlowTestSupport.h"

namespace zavori::test
{
/** The microphones of the two cabinets' previews, each cabinet its own. */
inline juce::StringArray previewMicrophonesOf(const juce::String& name)
{
    if (name == "Blue 212")
        return { "MD421", "SM57", "U87", "R121", "E906", "C414", "M160", "Blend" };
    return { "RIBBON 121", "CONDENSER 87", "DYNAMIC 57", "TUBE 47", "SMALL 451", "BOX 609", "VELVET 160", "FOO MIX" };
}

/** The colour of the two cabinets' pictures: orange "Foo Bar", blue "Blue 212". */
inline juce::Colour previewColourOf(const juce::String& name)
{
    return name == "Blue 212" ? juce::Colours::blue : juce::Colours::orange;
}

/** The preview of one of the two cabinets as the store serves it. */
inline juce::MemoryBlock storePreviewOf(const juce::String& name)
{
    return previewContainer(name, previewColourOf(name), previewMicrophonesOf(name),
                            "Hauteur=\"30\" HauteurCm=\"60\" OffsetY=\"30\" CrdMicX=\"20\" CrdMicY=\"15\"");
}

/** A store with two cabinets for sale in one category, "Foo Bar" (with a preview) and
    "Blue 212", and an account that owns the cabinets named (installComputerCabinet puts them on
    the computer); its address. */
inline juce::String serveTwoCabinets(TestHttpServer& server, const juce::StringArray& owned = {})
{
    using Reply = TestHttpServer::Reply;
    AssembledProgram::serveStore(server);
    const juce::String api = "/modules/qlLicenses/api.php";
    juce::String bought;
    for (int i = 0; i < owned.size(); ++i)
        bought << "<p name=\"" << owned[i] << "\" id=\"" << (21 + i) << "\" onSale=\"0\" cabBought=\"1\"/>";
    server.serve(api, { { "opt", "lic" } },
                 Reply::text("<s><products><p name=\"Foo Bar\" id=\"11\" onSale=\"1\" cabBought=\"0\" cabPrice=\"12.5\"/>"
                             "<p name=\"Blue 212\" id=\"12\" onSale=\"1\" cabBought=\"0\" cabPrice=\"33.4\"/>"
                             + bought + "</products></s>"));
    server.serve(api, { { "opt", "glct" } },
                 Reply::text("<c><category catID=\"4\" catName=\"British\" catDescription=\"Closed backs\">"
                             "<cabsNotBought a=\"11\" b=\"12\"/></category></c>"));
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", Reply::bytes(storePreviewOf("Foo Bar")));
    return server.rootUrl();
}

/** The position of the cabinet called name, kept at location, among the cabinet browser's
    results (the global filter's); -1 while they do not list it. */
inline int resultPosition(const juce::String& name, int location)
{
    const auto results = globalFilterThread().getResults();
    for (int i = 0; i < results.size(); ++i)
        if (results[i].name == name && results[i].location == location)
            return i;
    return -1;
}

/** The position of the store cabinet called name among the cabinet browser's results; -1 while
    they do not list it. */
inline int onlineResultPosition(const juce::String& name)
{
    return resultPosition(name, locationOnline);
}

/** The store's description of each of the two cabinets, as the update service leaves them. */
inline void installTwoCabinetDescriptions(AssembledProgram& program)
{
    for (const auto* name : { "Foo Bar", "Blue 212" })
    {
        const auto file = program.getFolders().cabinetsFolder.getChildFile(juce::String(name) + ".qlcab");
        file.getParentDirectory().createDirectory();
        const auto bytes = previewContainer(name);
        file.replaceWithData(bytes.getData(), bytes.getSize());
    }
}
} // namespace zavori::test
