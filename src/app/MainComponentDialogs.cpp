// The prompts of MainComponent, its dialog switch and the worker-thread callbacks.

#include "app/MainComponent.h"

#include "app/PageTable.h"
#include "app/PlaceholderPage.h"

namespace zavori
{
bool MainComponent::isDialogModal() const
{
    return dialog != nullptr && dialog->isCurrentlyModal();
}

void MainComponent::recentreDialog()
{
}

// STAND-INS until the dialog windows land.
void MainComponent::openUpdateWindow(int, bool, int) {}
void MainComponent::openMissingCabinetWindow() {}
void MainComponent::openCheckingWindow() {}
void MainComponent::openSignInWindow() {}
int MainComponent::confirmLogOut() { return 0; }
int MainComponent::showCabinetInstallationPrompt() { return 1; }
int MainComponent::showBackupAndMigrateWindow() { return 0; }
void MainComponent::followFactoryReset() {}
bool MainComponent::checkInternetConnection() { return false; }
void MainComponent::startConnectionCheck(int) {}
void MainComponent::showDialog(int number) { if (dialog == nullptr) currentDialogId = number; }
void MainComponent::dialogFinished(int, int) {}
int MainComponent::showStoreUpdateNotice() { return 0; }
void MainComponent::refreshEditorLoginStatus() {}
void MainComponent::connectionChecked(int) {}

void MainComponent::createSerialPage()
{
    serialPage = std::make_unique<PlaceholderPage>("UpdateSerialComponent", "Serial number");
    addAndMakeVisible(*serialPage);
    setSize(serialPage->getWidth(), serialPage->getHeight());
}
} // namespace zavori
