/*
 * Gives each test its own scratch space. TemporaryFolder makes a uniquely named folder under the
 * system temp directory and deletes it, with everything in it, on destruction. ScopedXdgHome owns
 * one of these and points the three XDG base variables at its share, state and config subfolders.
 * When it goes, it puts back each variable's earlier value, or unsets it. testDataFile resolves
 * fixtures against the folder compiled in as ZAVORI_TEST_DATA_DIR.
 */
#include "support/TestSupport.h"

#include <cstdlib>

#include <unistd.h>

namespace zavori::test
{
TemporaryFolder::TemporaryFolder()
    // Suites run in parallel processes: a name that is merely free now could be taken by
    // another process before it is created, and removed under it afterwards.
    : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
               .getChildFile("zavori-test-" + juce::Uuid().toString()))
{
    root.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    root.deleteRecursively();
}

static constexpr const char* xdgVariables[] = { "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME" };

ScopedXdgHome::ScopedXdgHome()
{
    for (auto* name : xdgVariables)
    {
        const char* old = std::getenv(name);
        // Records whether each variable was set at all, so the destructor can unset one that was
        // absent instead of leaving it set to an empty string; this runs before the setenv calls
        // below overwrite the values.
        saved.push_back({ name, old != nullptr, old != nullptr ? std::string(old) : std::string() });
    }
    ::setenv("XDG_DATA_HOME", dataHome().getFullPathName().toRawUTF8(), 1);
    ::setenv("XDG_STATE_HOME", stateHome().getFullPathName().toRawUTF8(), 1);
    ::setenv("XDG_CONFIG_HOME", configHome().getFullPathName().toRawUTF8(), 1);
}

ScopedXdgHome::~ScopedXdgHome()
{
    for (auto& s : saved)
    {
        if (s.wasSet)
            ::setenv(s.name, s.value.c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

// These subfolders are only named, not created; only the home folder itself exists once the
// constructor has run.
juce::File ScopedXdgHome::dataHome() const   { return home.file("share"); }
juce::File ScopedXdgHome::stateHome() const  { return home.file("state"); }
juce::File ScopedXdgHome::configHome() const { return home.file("config"); }

juce::File testDataFile(const juce::String& relativePath)
{
    return juce::File(ZAVORI_TEST_DATA_DIR).getChildFile(relativePath);
}
} // namespace zavori::test
