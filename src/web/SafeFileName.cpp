#include "web/SafeFileName.h"

namespace zavori
{
bool isSingleFileName(const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    if (name.getNumBytesAsUTF8() > 255)
        return false;

    for (auto c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;

    return true;
}
} // namespace zavori
