#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** Parses an XML document from text; nullptr when it has no root element.

    The framework's parser never returns on a processing instruction ("<?...?>") inside an element
    that is followed by text: such documents are refused here. Instructions before the root
    element (the XML declaration) are fine. Every XML that comes from outside the program (files,
    server replies) should be read through here. */
std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text);

/** The same for a file's content. Nothing outside the file is ever read (no external entities). */
std::unique_ptr<juce::XmlElement> parseXmlFile(const juce::File& file);
} // namespace zavori
