/*
 * Builds the store service's URLs from one session's address, version text and account. Account
 * requests extend the public request with login and password, and version queries leave out the
 * program's version. Cabinet info files are addressed below the server root.
 */
#include "web/StoreSession.h"

namespace zavori
{
juce::URL StoreSession::accountRequest(const juce::String& option) const
{
    return publicRequest(option).withParameter("login", login).withParameter("pwdR", encryptedPassword);
}

juce::URL StoreSession::publicRequest(const juce::String& option) const
{
    return address.getApiUrl(programVersionText).withParameter("opt", option);
}

juce::URL StoreSession::versionQuery(const juce::String& option) const
{
    return juce::URL(address.getModuleBase() + "api.php")
        .withParameter("device", StoreAddress::deviceWord)
        .withParameter("opt", option);
}

juce::URL StoreSession::cabinetInfoFile(const juce::String& cabinetName) const
{
    // The name and its extension are encoded together as one path segment, so a name holding a
    // slash stays inside this folder.
    return juce::URL(address.getRoot() + "quorle_data/cabinets_info/"
                     + StoreAddress::encodePathSegment(cabinetName + ".infocab"));
}
} // namespace zavori
