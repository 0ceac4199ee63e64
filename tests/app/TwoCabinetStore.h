#pragma once

#include "AssembledProgram.h"

#include "editors/FlowTestSupport.h"

namespace zavori::test
{
/** A store with two cabinets for sale in one category, "Foo Bar" (with a preview) and
    "Blue 212"; its address. */
inline juce::String serveTwoCabinets(TestHttpServer& server)
{
    using Reply = TestHttpServer::Reply;
    AssembledProgram::serveStore(server);
    const juce::String api = "/modules/qlLicenses/api.php";
    server.serve(api, { { "opt", "lic" } },
                 Reply::text("<s><products><p name=\"Foo Bar\" id=\"11\" onSale=\"1\" cabBought=\"0\" cabPrice=\"12.5\"/>"
                             "<p name=\"Blue 212\" id=\"12\" onSale=\"1\" cabBought=\"0\" cabPrice=\"33.4\"/></products></s>"));
    server.serve(api, { { "opt", "glct" } },
                 Reply::text("<c><category catID=\"4\" catName=\"British\" catDescription=\"Closed backs\">"
                             "<cabsNotBought a=\"11\" b=\"12\"/></category></c>"));
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", Reply::bytes(previewContainer("Foo Bar")));
    return server.rootUrl();
}

/** The position of the store cabinet called name among the cabinet browser's results (the
    global filter's); -1 while they do not list it. */
inline int onlineResultPosition(const juce::String& name)
{
    const auto results = globalFilterThread().getResults();
    for (int i = 0; i < results.size(); ++i)
        if (results[i].name == name && results[i].location == locationOnline)
            return i;
    return -1;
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
