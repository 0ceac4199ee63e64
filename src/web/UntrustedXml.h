#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** Parses XML that came from outside (a server reply, a downloaded or stored cabinet file).

    The framework's parser expands entities of an inline DTD recursively and descends one call
    per nesting level, so a hostile document could exhaust memory or the stack. None of the
    documents this program reads has a DTD or more than a few levels, so a document with a
    DOCTYPE or nested deeper than maxDepth is refused. Null when the text is not such XML. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml(const juce::String& text);

constexpr int untrustedXmlMaxDepth = 128;
} // namespace zavori
