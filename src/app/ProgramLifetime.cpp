#include "app/ProgramLifetime.h"

#include "platform/FreedMemory.h"

#include "app/CommandLine.h"
#include "app/ControllerWidgetEnvironment.h"
#include "app/ShellController.h"
#include "app/ShellDialogHost.h"
#include "app/VadareWindow.h"
#include "controller/MainTraitement.h"
#include "dialogs/CheckInternetWindow.h"
#include "managers/FolderScan.h"
#include "managers/ManagerDialogs.h"
#include "store/MarkettaPage.h"
#include "data/PresetWarnings.h"
#include "services/ControllerManagerServices.h"
#include "resources/NamedResources.h"
#include "services/ControllerEditorServices.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/JuceDialogService.h"
#include "widgets/WidgetResources.h"

#include <algorithm>

namespace zavori
{
namespace
{
EmbeddedResources embeddedResources()
{
    EmbeddedResources resources;
    resources.names = [] {
        juce::StringArray names;
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
            names.add(BinaryData::namedResourceList[i]);
        return names;
    };
    resources.text = [](const juce::String& name) {
        int size = 0;
        const char* data = BinaryData::getNamedResource(name.toRawUTF8(), size);
        return data != nullptr ? juce::String::fromUTF8(data, size) : juce::String();
    };
    return resources;
}

/** The boxes of the preset import: the system's modal box, or the asynchronous one with the
    warning icon. */
void showPresetWarning(const PresetWarning& warning)
{
    MessageBoxRequest box;
    box.title = warning.title;
    box.message = warning.text;
    if (warning.modal)
    {
        getDialogService().showMessageBox(box);
        return;
    }
    box.icon = MessageBoxIcon::warning;
    getDialogService().showMessageBoxAsync(box, {});
}

/** The update thread's boxes: a failed firmware download, a program update saved. */
void showUpdateAlert(const juce::String& title, const juce::String& message)
{
    MessageBoxRequest box;
    box.icon = title == DownloadUpdateThread::programSavedTitle ? MessageBoxIcon::information : MessageBoxIcon::warning;
    box.title = title;
    box.message = message;
    getDialogService().showMessageBoxAsync(box, {});
}

// The window's going: its page's thread (a manager's folder scan, the store's vote, the editor's
// connection check; one page at a time) and the shell's dialog (a connection check). Beside it,
// on the USB threads, a store left open goes back to its unit and a slot it is owed is played;
// the controller waits for that only until this share, counted from the way out's start, is up.
constexpr int windowShareMs = std::max({ FolderScan::stopLimitMs, MarkettaPage::voteStopLimitMs,
                                         CheckInternetWindow::retryStopLimitMs })
                              + CheckInternetWindow::retryStopLimitMs;
} // namespace

int ProgramLifetime::exitLimitMs()
{
    // The controller's: the unit's release, the workers, the account check. The store
    // information thread waits for its information files' batch (10 s for each of the batch's
    // threads) on its own thread, within the controller's wait for it.
    constexpr int controllerWaitMs = MainTraitement::longestShutdownWaitMs;
    // What is not a wait: the settings and the account written and synced, the window and its
    // pictures freed, on a loaded machine.
    constexpr int marginMs = 10000;
    return windowShareMs + controllerWaitMs + marginMs;
}

ProgramLifetime::ProgramLifetime(std::function<void()> quit) : quitApplication(std::move(quit))
{
}

ProgramLifetime::~ProgramLifetime()
{
    shutdown();
}

void ProgramLifetime::initialise(const juce::String& commandLine)
{
    returnLargeBlocksWhenFreed();
    auto* controller = MainTraitement::createInstance();
    controller->setResourceProvider(embeddedResources());
    // The unit cabinets without a picture of their own, and the computer's and the store's.
    for (auto* filter : { &globalFilterThread(), &controller->getManagerFilter() })
        filter->setDefaultPictures(loadResourceImage("cabimgdefault_png"), loadResourceImage("cabimgdefault_t_png"));
    controller->start();

    dialogService = std::make_unique<JuceDialogService>();
    setDialogService(dialogService.get());
    setPresetWarningHandler(showPresetWarning);
    controller->getDownloadUpdateThread().setAlertHandler(showUpdateAlert);
    widgetEnvironment = std::make_unique<ControllerWidgetEnvironment>();
    WidgetEnvironment::install(widgetEnvironment.get());
    dialogHost = std::make_unique<ShellDialogHost>(*controller);
    setDialogHost(dialogHost.get());
    editorServices = std::make_unique<ControllerEditorServices>(*controller);
    editorServices->install();
    managerServices = std::make_unique<ControllerManagerServices>(*controller, *editorServices);
    managerServices->install();

    window = std::make_unique<VadareWindow>(quitApplication);

    auto& flags = controller->getShellFlags();
    flags.cabinetInstallMode = ShellFlags::normalStart;
    if (const auto fields = parseCommandLine(commandLine))
    {
        flags.cabinetInstallMode = fields->cabinetInstallMode;
        controller->getUnitPresence().startupMode = fields->cabinetInstallMode;
        auto& unit = controller->getUnitState();
        unit.takeUnit(fields->unitSerial, fields->deviceType, {});
        controller->loadFactoryPresetList();
    }
}

void ProgramLifetime::shutdown()
{
    if (window != nullptr)
    {
        ShellController::setQuitting();
        window.reset();
    }
    // A notice a manager page left as it went (a batch stopped when another unit was chosen) is
    // a window of its own, which the user may not have closed yet.
    CorvaneManagerDialogs::closeLeftNotices();
    // What still fades out (a dropped drag's picture, a bubble) is a window of its own on the
    // desktop: it goes now, while the display is open. Left to the framework, it went when the
    // desktop itself was deleted, after the display had been closed, and the process crashed in
    // its very last step.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);

    // The pages have gone with the window: their services, the dialogs' host and the widgets'
    // environment go next, the controller last. The boxes the threads may still ask for go with
    // the dialog service.
    managerServices.reset();
    editorServices.reset();
    setPresetWarningHandler({});
    if (auto* controller = MainTraitement::getInstance())
        controller->getDownloadUpdateThread().setAlertHandler(nullptr);
    if (dialogHost != nullptr)
    {
        setDialogHost(nullptr);
        dialogHost.reset();
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    if (widgetEnvironment != nullptr)
    {
        WidgetEnvironment::install(nullptr);
        widgetEnvironment.reset();
    }
    if (dialogService != nullptr)
    {
        setDialogService(nullptr);
        dialogService.reset();
    }
    // A unit still in its store gets it back, and one owed a slot to play again is told to play
    // it, before the controller lets the unit go.
    if (auto* controller = MainTraitement::getInstance())
        controller->leaveUnitAsProgramEnds(windowShareMs);
    MainTraitement::deleteInstance();
}
} // namespace zavori
