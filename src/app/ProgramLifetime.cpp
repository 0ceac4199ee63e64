#include "app/ProgramLifetime.h"

#include "app/CommandLine.h"
#include "app/ControllerWidgetEnvironment.h"
#include "app/ShellController.h"
#include "app/ShellDialogHost.h"
#include "app/VadareWindow.h"
#include "controller/MainTraitement.h"
#include "editors/ControllerEditorServices.h"
#include "managers/ControllerManagerServices.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/JuceDialogService.h"

namespace zavori
{
ProgramLifetime::ProgramLifetime(std::function<void()> quit) : quitApplication(std::move(quit))
{
}

ProgramLifetime::~ProgramLifetime()
{
    shutdown();
}

void ProgramLifetime::initialise(const juce::String& commandLine)
{
    auto* controller = MainTraitement::createInstance();
    controller->start();

    dialogService = std::make_unique<JuceDialogService>();
    setDialogService(dialogService.get());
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
    flags.cabinetInstallMode = 0;
    if (const auto fields = parseCommandLine(commandLine))
    {
        flags.cabinetInstallMode = fields->cabinetInstallMode;
        controller->getUnitPresence().startupMode = fields->cabinetInstallMode;
        auto& unit = controller->getUnitState();
        unit.setUnitSerial(fields->unitSerial);
        unit.deviceType = fields->deviceType;
    }
}

void ProgramLifetime::shutdown()
{
    if (window != nullptr)
    {
        ShellController::setQuitting();
        window.reset();
    }

    // The pages have gone with the window: their services, the dialogs' host and the widgets'
    // environment go next, the controller last.
    managerServices.reset();
    editorServices.reset();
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
    MainTraitement::deleteInstance();
}
} // namespace zavori
