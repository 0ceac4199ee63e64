#include "editors/ArcadeConversion.h"

namespace zavori
{
ArcadeConversion::ArcadeConversion(Host& h, EditorDialogs& d, const CabinetFlowTable& t)
    : host(h), dialogs(d), table(t)
{
}

DialogRequest ArcadeConversion::warning()
{
    DialogRequest request;
    request.name = request.title = "Preset conversion";
    request.message = "The conversion from the Simulation mode to the Arcade mode is likely to change the sound of your "
                      "preset.\nSome parameters will be overriden, and if you are using a User file, it will be replaced "
                      "by a Quorle Virtual Cabinet. You will be able to revert back to the Simulation mode, but the "
                      "overriden parameters will be lost.\nDo you want to continue?";
    request.justification = juce::Justification::horizontallyJustified;
    // Nine lines of the 18-high font, then the toggle just above the buttons.
    request.messageBounds = juce::Rectangle<int>(50, 52, 510, 190);
    request.buttons = { "Cancel", "Continue" };
    request.dontShowAgainToggle = true;
    request.dontShowAgainBounds = juce::Rectangle<int>(50, 244, 140, 24);
    return request;
}

void ArcadeConversion::convertToArcade()
{
    if (host.getShowConvertWarning())
    {
        juce::WeakReference<ArcadeConversion> self(this);
        const auto answer = dialogs.runMessage(warning());
        if (self == nullptr)
            return;
        // The toggle counts whatever the answer.
        if (answer.dontShowAgain)
            host.setShowConvertWarning(false);
        if (answer.result == 0)
            return;
    }
    host.setParameter(table.arcadeModeParameter, 1, table.arcadeModeChannel);
    host.setArcadeMode(true);
    if (table.marksEditedPresetArcade)
        host.setEditedPresetArcadeFlag(true);
    host.showWaitOverlay();
}

DialogRequest savePresetRefusal(const juce::String& model)
{
    DialogRequest request;
    request.name = "Save Preset";
    request.title = "You can't save this preset";
    request.message = "The Quorle Virtual Cabinet you are currently using is only a preview, it is not permanently loaded "
                      "in your Corvane " + model + ". Therefore, you can't save a preset containing this cabinet. If you "
                      "want to do so, please first load the cabinet into your Corvane " + model
                      + ", either by clicking on the Transfer button, or through the Memory Manager.";
    request.justification = juce::Justification::horizontallyJustified;
    request.buttons = { "OK" };
    return request;
}
} // namespace zavori
