#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** What a file menu lists and how it names the files: wildcard patterns, optional categories and
    a prefix put before each displayed name. Menus and their items point to one and never delete
    it; the pages own the implementations as members. */
class PopupParam
{
public:
    virtual int getNumFilePatterns() = 0;
    /** The first of getNumFilePatterns() patterns, such as "*.top". */
    virtual const juce::String* getFilePatterns() = 0;
    /** 0 for none. */
    virtual int getNumCategories() = 0;
    virtual juce::String getCategoryPrefix(int index) = 0;
    virtual juce::String getPrefixForFile(const juce::File& file) = 0;

protected:
    // Never deleted through this interface.
    ~PopupParam() = default;
};
} // namespace zavori

namespace juce
{
using PopupParam = zavori::PopupParam;
}
