#pragma once

#include <juce_core/juce_core.h>

namespace zavori::test
{
/** A temporary folder that is removed with everything in it when the object goes. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const juce::File& folder() const noexcept { return root; }
    juce::File file(const juce::String& relativePath) const { return root.getChildFile(relativePath); }

private:
    juce::File root;
};

/** Points XDG_DATA_HOME, XDG_STATE_HOME and XDG_CONFIG_HOME at a fresh temporary folder for the
    lifetime of the object and restores the old values afterwards. */
class ScopedXdgHome
{
public:
    ScopedXdgHome();
    ~ScopedXdgHome();
    ScopedXdgHome(const ScopedXdgHome&) = delete;
    ScopedXdgHome& operator=(const ScopedXdgHome&) = delete;

    juce::File dataHome() const;
    juce::File stateHome() const;
    juce::File configHome() const;

private:
    TemporaryFolder home;
    struct Saved { const char* name; bool wasSet; std::string value; };
    std::vector<Saved> saved;
};

/** Reads a fixture from tests/data. */
juce::File testDataFile(const juce::String& relativePath);
} // namespace zavori::test
