#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace zavori
{
/** Preset documents are a few kilobytes; a file this large is not one. */
static constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

/** Parses the text of a .top document (see parseXmlText): elements and attributes only, text
    checked and dropped, a document type refused. Nothing for text that is not one or is
    longer than maxPresetFileBytes. */
std::unique_ptr<juce::XmlElement> parseTopDocument(const juce::String& text);

/** Reads and parses a .top file; nothing when it cannot be read, is too large or does not
    parse. */
std::unique_ptr<juce::XmlElement> parseTopFile(const juce::File& file);

/** The first child of parent whose name equals key, letter case ignored; null when none. */
const juce::XmlElement* findTopElement(const juce::XmlElement& parent, const char* key);

/** Reads a .top integer: leading white space and one sign are accepted, reading stops at the
    first character that is not a digit, text without a leading digit reads 0. Values beyond
    the int range saturate. */
int parseTopInteger(juce::String::CharPointerType text) noexcept;
int parseTopInteger(const juce::String& text) noexcept;

/** The integer in an element's "value" attribute; 0 when the element has no such attribute. */
int readTopElementValue(const juce::XmlElement& element);

/** The integer value of the child named key, or nothing when there is no such child. */
std::optional<int> readTopKey(const juce::XmlElement& parent, const char* key);

/** The integer in an element's "ID" attribute; 0 when it has none. */
int readTopInstanceId(const juce::XmlElement& element);

/** The children of one element by name, letter case ignored, the first of each name counting:
    for reading many keys of one element without a search through its children for each. */
class TopElementIndex
{
public:
    explicit TopElementIndex(const juce::XmlElement& parent);

    const juce::XmlElement* find(const char* key) const;
    /** The integer value of the child named key, or nothing when there is no such child. */
    std::optional<int> readKey(const char* key) const;

private:
    std::unordered_map<std::string, const juce::XmlElement*> children;
};

/** Appends an empty child element carrying the value as its one attribute. */
void addTopElement(juce::XmlElement& parent, const char* key, int value);
void addTopElement(juce::XmlElement& parent, const char* key, const juce::String& value);

/** The document as the unit family's files hold it: the UTF-8 declaration, an empty line,
    two spaces of indent per level, CR LF line ends. */
juce::String topDocumentToText(const juce::XmlElement& root);

/** Writes the document through writeFileAtomically (a fixed temporary file beside the target,
    renamed over it; the user's umask), so that a failed write leaves the old file as it was.
    Logs and answers false when the file could not be written. */
bool writeTopDocument(const juce::XmlElement& root, const juce::File& file);
} // namespace zavori
