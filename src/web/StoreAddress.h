#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The addresses of the maker's web server: the update service, the store service and the
    files they hand out, all below one root. The root is built in; a text file
    "VadareLocalConfig.txt" in the program folder replaces it (a test or staging server).

    Query values are added one by one with juce::URL::withParameter, so they are escaped on
    their own; names placed into a path travel as one percent-encoded segment. */
class StoreAddress
{
public:
    static constexpr const char* localConfigFileName = "VadareLocalConfig.txt";
    static constexpr const char* builtInRoot = "https://store.quorle.example/";
    static constexpr const char* deviceWord = "vadare";

    explicit StoreAddress(const juce::String& root = builtInRoot);

    /** The root from programFolder's override file when it exists, else the built-in root. */
    static StoreAddress load(const juce::File& programFolder);

    const juce::String& getRoot() const noexcept { return root; }
    /** Root + "modules/qlLicenses/". */
    juce::String getModuleBase() const;
    /** Root + "quorle_data/qvx/": the base of every file path that the update list gives. */
    juce::String getFileBase() const;

    /** The update list: update.php?device=vadare&ver=<version>. */
    juce::URL getUpdateListUrl(const juce::String& programVersionText) const;
    /** The store service: api.php?device=vadare&ver=<version>; callers add "opt" and the rest. */
    juce::URL getApiUrl(const juce::String& programVersionText) const;
    /** A file named by the update list: the file base followed by the path as the list writes it. */
    juce::URL getListedFileUrl(const juce::String& pathFromList) const;
    /** The preview of a store cabinet: qvx_preview_cabinets/<name>.qlcab below the file base. */
    juce::URL getPreviewCabinetUrl(const juce::String& cabinetName) const;

    /** Percent-encodes every byte of the UTF-8 text except the unreserved characters
        (letters, digits, "-", ".", "_", "~"), so the text stays one path segment. */
    static juce::String encodePathSegment(const juce::String& text);

private:
    juce::String root;
};
} // namespace zavori
