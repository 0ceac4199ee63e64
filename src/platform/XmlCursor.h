#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** A place in XML text and the steps the program's XML readers take from it. The guarded parser
    (parseXmlText) and the preset scanner (TopDocument) walk with the same steps and character
    classes, so that both take and refuse the same texts. */
struct XmlCursor
{
    explicit XmlCursor(juce::String::CharPointerType start) noexcept : p(start) {}

    // The readers' character classes, with the framework's ASCII versions where the wide ones
    // give the same answer: the wide ones ask the C library, which costs a call a character.
    static bool isNameChar(juce::juce_wchar c) noexcept
    {
        if (c < 128)
            return juce::CharacterFunctions::isLetterOrDigit((char) c) || c == '_' || c == '-' || c == ':' || c == '.';
        return juce::CharacterFunctions::isLetterOrDigit(c);
    }

    static bool isWhitespace(juce::juce_wchar c) noexcept
    {
        return c < 128 ? juce::CharacterFunctions::isWhitespace((char) c) : juce::CharacterFunctions::isWhitespace(c);
    }

    bool startsWith(const char* prefix) const noexcept;
    /** Moves past the next occurrence of terminator; false when there is none. */
    bool skipPast(const char* terminator) noexcept;
    void skipWhitespace() noexcept
    {
        while (isWhitespace(*p))
            ++p;
    }

    /** White space, comments and processing instructions before the root, and a document type
        when skipDocumentType (otherwise one refuses the text); false for anything else that
        starts with "<!" or for markup left open. */
    bool skipProlog(bool skipDocumentType);

    juce::String::CharPointerType p;

private:
    /** Moves past the '>' that ends a document type, over quoted text, the internal subset and
        comments in it. */
    bool skipDocumentType() noexcept;
};
} // namespace zavori
