#include "web/StoreAddress.h"

#include "platform/LogWriter.h"
#include "web/UntrustedText.h"

namespace zavori
{
StoreAddress::StoreAddress(const juce::String& rootToUse) : root(rootToUse) {}

StoreAddress StoreAddress::load(const juce::File& programFolder)
{
    const auto overrideFile = programFolder.getChildFile(localConfigFileName);

    if (! overrideFile.existsAsFile())
        return StoreAddress();

    // The file is anyone's text: bytes that are not UTF-8 would make the framework's URL
    // code write past its own buffer, so they are read as every outside text is. Editors end
    // a text file with a line break; an address never holds white space at its ends.
    juce::MemoryBlock bytes;
    overrideFile.loadFileAsData(bytes);
    const auto text = textFromUntrustedBytes(bytes.getData(), bytes.getSize()).trim();

    if (text.isEmpty())
    {
        programLog.logPrintf("Store address override %s is empty: using the built-in address",
                             overrideFile.getFullPathName());
        return StoreAddress();
    }

    return StoreAddress(text);
}

juce::String StoreAddress::getModuleBase() const { return root + "modules/qlLicenses/"; }
juce::String StoreAddress::getFileBase() const   { return root + "quorle_data/qvx/"; }

juce::URL StoreAddress::getUpdateListUrl(const juce::String& programVersionText) const
{
    return juce::URL(getModuleBase() + "update.php")
        .withParameter("device", deviceWord)
        .withParameter("ver", programVersionText);
}

juce::URL StoreAddress::getApiUrl(const juce::String& programVersionText) const
{
    return juce::URL(getModuleBase() + "api.php")
        .withParameter("device", deviceWord)
        .withParameter("ver", programVersionText);
}

juce::URL StoreAddress::getListedFileUrl(const juce::String& pathFromList) const
{
    return juce::URL(getFileBase() + pathFromList);
}

juce::URL StoreAddress::getPreviewCabinetUrl(const juce::String& cabinetName) const
{
    return juce::URL(getFileBase() + "qvx_preview_cabinets/" + encodePathSegment(cabinetName + ".qlcab"));
}

juce::String StoreAddress::encodePathSegment(const juce::String& text)
{
    static constexpr const char* hexDigits = "0123456789ABCDEF";
    juce::String result;
    const char* bytes = text.toRawUTF8();

    for (auto* p = bytes; *p != 0; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                                || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
        {
            result << static_cast<char>(c);
        }
        else
        {
            result << '%' << hexDigits[c >> 4] << hexDigits[c & 0x0f];
        }
    }
    return result;
}
} // namespace zavori
