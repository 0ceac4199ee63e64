#pragma once

#include "support/TestHttpServer.h"

namespace zavori::test
{
/** An account service that signs every account in, owning the cabinets named, and a store
    with nothing for sale: enough for the program to sign in, list the account's cabinets
    that are on the computer and enter the store. */
inline void serveStore(TestHttpServer& server, const juce::StringArray& accountCabinets = {})
{
    using Reply = TestHttpServer::Reply;
    const juce::String api = "/modules/qlLicenses/api.php";
    juce::String products;
    for (int i = 0; i < accountCabinets.size(); ++i)
        products << "<p name=\"" << accountCabinets[i] << "\" id=\"" << (i + 1) << "\" onSale=\"0\" cabBought=\"1\"/>";
    server.serve(api, { { "opt", "iul" } }, Reply::text("true", "text/plain"));
    server.serve(api, { { "opt", "gbv" } }, Reply::text("4.0.3", "text/plain"));
    server.serve(api, { { "opt", "gcv" } }, Reply::text("1.0", "text/plain"));
    server.serve(api, { { "opt", "gmv" } }, Reply::text("1", "text/plain"));
    server.serve(api, { { "opt", "lic" } }, Reply::text("<s><products>" + products + "</products></s>"));
    server.serve(api, { { "opt", "glct" } }, Reply::text("<c/>"));
    server.serve(api, { { "opt", "gpi" } }, Reply::text("<d/>"));
    server.serve("/modules/qlLicenses/update.php", Reply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle></quorle>"));
}
} // namespace zavori::test
