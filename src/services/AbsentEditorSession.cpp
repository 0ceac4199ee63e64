/*
 * Logs each preset-file write request against an absent session and reports failure.
 */
#include "services/AbsentEditorSession.h"

#include "platform/LogWriter.h"

namespace zavori
{
bool AbsentEditorSession::writePresetFile(const juce::File& file)
{
    programLog.logPrintf("writePresetFile %s: no preset writer", file.getFullPathName());
    return false;
}
} // namespace zavori
