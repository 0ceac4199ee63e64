#include "platform/XmlReading.h"

#include <string>

namespace zavori
{
namespace
{
bool hasInstructionInsideRoot(const std::string& s)
{
    constexpr auto npos = std::string::npos;
    size_t pos = 0;

    // Skip the prolog: declaration, instructions, comments and a document type.
    for (;;)
    {
        pos = s.find_first_not_of(" \t\r\n", pos);
        if (pos == npos)
            return false;
        size_t end = npos;
        if (s.compare(pos, 2, "<?") == 0)
        {
            end = s.find("?>", pos + 2);
            if (end != npos)
                end += 2;
        }
        else if (s.compare(pos, 4, "<!--") == 0)
        {
            end = s.find("-->", pos + 4);
            if (end != npos)
                end += 3;
        }
        else if (s.compare(pos, 2, "<!") == 0)
        {
            end = s.find_first_of("[>", pos);
            if (end != npos && s[end] == '[')
                end = s.find(']', end);
            if (end != npos)
                end = s.find('>', end);
            if (end != npos)
                end += 1;
        }
        else
        {
            break;
        }
        if (end == npos)
            return false; // unterminated: the parser stops at the end of the text by itself
        pos = end;
    }
    return s.find("<?", pos) != npos;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text)
{
    if (hasInstructionInsideRoot(text.toStdString()))
        return nullptr;
    return juce::parseXML(text);
}

std::unique_ptr<juce::XmlElement> parseXmlFile(const juce::File& file)
{
    if (!file.existsAsFile())
        return nullptr;
    return parseXmlText(file.loadFileAsString());
}
} // namespace zavori
