#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Hands pages and files over to the desktop's own programs. */
class DesktopService
{
public:
    virtual ~DesktopService() = default;

    /** Opens a web page (http, https) or a mail address (mailto) in the default program; other
        addresses are refused. True when the program could be started. */
    virtual bool openUrl(const juce::String& url) = 0;

    /** Opens an existing file with its default program (for instance the user manual). */
    virtual bool openFile(const juce::File& file) = 0;

    /** Shows a file or folder in the file manager: a folder itself, a file through its folder. */
    virtual bool revealFile(const juce::File& file) = 0;
};

/** Starts xdg-open with the address or path as its single argument: no shell ever sees the text,
    so quotes, spaces or "$(...)" in a name stay plain characters. The started program is detached
    and leaves no child process behind. */
class XdgDesktopService final : public DesktopService
{
public:
    bool openUrl(const juce::String& url) override;
    bool openFile(const juce::File& file) override;
    bool revealFile(const juce::File& file) override;
};

/** The installed service; an XdgDesktopService until another is installed. */
DesktopService& getDesktopService();

/** Installs the service used from now on; nullptr goes back to XdgDesktopService. The object must
    outlive its installation. */
void setDesktopService(DesktopService* service);
} // namespace zavori
