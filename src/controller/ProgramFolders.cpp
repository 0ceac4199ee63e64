#include "controller/ProgramFolders.h"

#include <cstdlib>

namespace zavori
{
juce::File ProgramFolders::dataHome()
{
    // The XDG rules ignore a relative or empty value.
    const char* value = std::getenv("XDG_DATA_HOME");
    const juce::String path = value != nullptr ? juce::String::fromUTF8(value) : juce::String();

    if (juce::File::isAbsolutePath(path))
        return juce::File(path);

    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local/share");
}

juce::File ProgramFolders::makerFolder()         { return dataHome().getChildFile("Quorle Audio Engineering"); }
juce::File ProgramFolders::programFolder()       { return makerFolder().getChildFile("Corvane Zavori"); }
juce::File ProgramFolders::binariesFolder()      { return makerFolder().getChildFile("Binaries"); }
juce::File ProgramFolders::storeCabinetsFolder() { return makerFolder().getChildFile("Cabinets"); }
juce::File ProgramFolders::qvxCabinetsFolder()   { return makerFolder().getChildFile("Qvx Cabinets"); }
} // namespace zavori
