#include "platform/AtomicFileWrite.h"

namespace zavori
{
juce::Result writeFileAtomically(const juce::File& target, const void* data, size_t size)
{
    const auto temporary = target.getSiblingFile(target.getFileName() + ".tmp");

    juce::Result result = juce::Result::ok();
    {
        juce::FileOutputStream out(temporary);
        if (out.failedToOpen())
            return out.getStatus();
        // A leftover of an interrupted write is opened for appending: start it afresh.
        if (!out.setPosition(0) || out.truncate().failed())
            result = juce::Result::fail("Cannot rewrite " + temporary.getFullPathName());
        else if (!out.write(data, size))
            result = out.getStatus().failed() ? out.getStatus() : juce::Result::fail("Write failed");
        out.flush();
        if (result.wasOk() && out.getStatus().failed())
            result = out.getStatus();
    }

    if (result.wasOk() && !temporary.replaceFileIn(target))
        result = juce::Result::fail("Cannot replace " + target.getFullPathName());

    if (result.failed())
        temporary.deleteFile();
    return result;
}

juce::Result writeFileAtomically(const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    return writeFileAtomically(target, utf8.getAddress(), utf8.sizeInBytes() - 1);
}
} // namespace zavori
