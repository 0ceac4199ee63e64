/*
 * Builds the two conversion warnings and the three save refusals, and carries out a conversion
 * between simulation and arcade presets. convertToArcade and convertToSimulation each hand their
 * warning to confirm, which asks through the dialogs only while the host's setting allows it. On a
 * yes, convert writes the mode parameter, tells the host the new mode, marks the edited preset
 * when the table says so, and shows the wait overlay. All three refusals share the request shape
 * from savePresetRefusal and differ only in their message.
 */
#include "editors/ArcadeConversion.h"

namespace zavori
{
ArcadeConversion::ArcadeConversion(Host& h, EditorDialogs& d, const CabinetFlowTable& t)
    : host(h), dialogs(d), table(t)
{
}

namespace
{
// Both warnings share this shape: the same name and title, a justified message box, Cancel and
// Continue, and a "don't show again" toggle under the message. Only the text changes.
DialogRequest conversionWarning(const juce::String& message)
{
    DialogRequest request;
    request.name = request.title = "Preset conversion";
    request.message = message;
    request.justification = juce::Justification::horizontallyJustified;
    // Nine lines of the 18-high font, then the toggle just above the buttons.
    request.messageBounds = juce::Rectangle<int>(50, 52, 510, 190);
    request.buttons = { "Cancel", "Continue" };
    request.dontShowAgainToggle = true;
    request.dontShowAgainBounds = juce::Rectangle<int>(50, 244, 140, 24);
    return request;
}
} // namespace

DialogRequest ArcadeConversion::warning()
{
    return conversionWarning("The conversion from the Simulation mode to the Arcade mode is likely to change the sound of your "
                             "preset.\nSome parameters will be overridden, and if you are using a User file, it will be replaced "
                             "by a Quorle Virtual Cabinet. You will be able to revert back to the Simulation mode, but the "
                             "overridden parameters will be lost.\nDo you want to continue?");
}

DialogRequest ArcadeConversion::simulationWarning()
{
    return conversionWarning("The conversion from the Arcade mode to the Simulation mode offers more parameters, to allow for "
                             "more in-depth adjustment of your sound. Your preset will sound the same after the conversion. "
                             "You will be able to revert back to the Arcade mode, but any modification you made in the "
                             "Simulation mode may then be lost.\nDo you want to continue?");
}

// Returns true at once while the warning is switched off. The weak reference is taken before the
// dialog runs. If this object is gone when runMessage returns, false comes back and host is never
// touched. Any nonzero result counts as going ahead.
bool ArcadeConversion::confirm(const DialogRequest& request)
{
    if (! host.getShowConvertWarning())
        return true;
    juce::WeakReference<ArcadeConversion> self(this);
    const auto answer = dialogs.runMessage(request);
    if (self == nullptr)
        return false;
    // The toggle counts whatever the answer.
    if (answer.dontShowAgain)
        host.setShowConvertWarning(false);
    return answer.result != 0;
}

void ArcadeConversion::convertToArcade()
{
    if (confirm(warning()))
        convert(true);
}

void ArcadeConversion::convertToSimulation()
{
    if (confirm(simulationWarning()))
        convert(false);
}

void ArcadeConversion::convert(bool toArcade)
{
    // The mode parameter is written first, on the channel the table names (1 for arcade, 0 for
    // simulation). Only then is the host told to switch modes, and the wait overlay comes last.
    host.setParameter(table.arcadeModeParameter, toArcade ? 1 : 0, table.arcadeModeChannel);
    host.setArcadeMode(toArcade);
    if (table.marksEditedPresetArcade)
        host.setEditedPresetArcadeFlag(toArcade);
    host.showWaitOverlay();
}

// The model name is spliced into the text twice. The title defaults to saveRefusalTitle, so a
// caller can change only the title and keep the rest of the request.
DialogRequest savePresetRefusal(const juce::String& model, const juce::String& title)
{
    DialogRequest request;
    request.name = "Save Preset";
    request.title = title;
    request.message = "The Quorle Virtual Cabinet you are currently using is only a preview, it is not permanently loaded "
                      "in your Corvane " + model + ". Therefore, you can't save a preset containing this cabinet. If you "
                      "want to do so, please first load the cabinet into your Corvane " + model
                      + ", either by clicking on the Transfer button, or through the Memory Manager.";
    request.justification = juce::Justification::horizontallyJustified;
    request.buttons = { "OK" };
    return request;
}

DialogRequest storePreviewSaveRefusal(const juce::String& model)
{
    // Keeps the name, title, justification and single OK button from savePresetRefusal, and
    // replaces only the message.
    auto request = savePresetRefusal(model);
    request.message = "The Quorle Virtual Cabinet you are currently using is only a preview from the online cabinet "
                      "collection, it is not loaded in your Corvane " + model + ". Therefore, you can't save a preset "
                      "containing this cabinet. If you want to do so, please first buy the cabinet in the store and load it "
                      "into your Corvane " + model + ".";
    return request;
}

DialogRequest unownedCabinetSaveRefusal()
{
    // The model passed is empty because the message that would use it is overwritten on the next
    // line.
    auto request = savePresetRefusal({});
    request.message = "You don't own the Quorle Virtual Cabinet you are currently using, it is only a preview from our "
                      "Virtual Cabinets Collection. Therefore, you can't save a preset containing this cabinet. If you want "
                      "to do so, please first buy this cabinet, either by clicking on the Buy Now or Add to Cart buttons "
                      "under the name of the cabinet, through La Marketta, or our Quorle Store website.";
    return request;
}
} // namespace zavori
