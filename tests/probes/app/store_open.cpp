// The program itself, which, once its emulated unit's page shows, signs in to the store named by
// its store address override, opens the store as the store button does and tries "Foo Bar" there
// as the store's DOWNLOAD does: for the tests of the program's end with the store open
// (tests/app/StoreLeftAtExitProgramTest.cpp). It logs "Test: the store is open" once the unit has
// the try-out whole, or, with ZAVORI_PROBE_TRY_CUT set, once the try-out is on its way (the unit
// then takes a report every 2 ms and never pauses a burst, so that a two-channel cabinet is seconds
// on its way in one burst). Once it has ended, it
// writes what the unit was left with into the file named by ZAVORI_PROBE_UNIT_FILE:
//
//   before <the unit's values as the store was opened>
//   after <the unit's values>
//   preview <1 while the unit is in preview mode, else 0>
//   files <the names of the cabinets the unit took, in order, joined by "|">
//
// Started as build/zavori is, with the same environment.
//
//   ZAVORI_PROBE_UNIT_FILE=/tmp/x/unit ZAVORI_PROBE_TRY_CUT=1 probe_store_open

#include "app/CommandLine.h"
#include "app/CorvaneVadareApplication.h"
#include "app/MainComponent.h"
#include "app/PageTable.h"
#include "app/VadareWindow.h"
#include "controller/MainTraitement.h"
#include "emulator/EmulatorBackend.h"
#include "platform/LogWriter.h"

#include <atomic>
#include <memory>

namespace
{
juce::String environmentVariable(const char* name)
{
    return juce::SystemStats::getEnvironmentVariable(name, {});
}

juce::String cabinetNameOf(const zavori::ReceivedFile& file)
{
    juce::String name;
    for (size_t i = 2; i < 60 && i < file.data.size() && file.data[i] != 0; ++i)
        name += juce::String::charToString((juce::juce_wchar) file.data[i]);
    return name;
}

juce::String valuesOf(const zavori::EmulatedUnit& unit)
{
    juce::StringArray values;
    for (int row = 0; row < (unit.getFamily().twoChannel ? 2 * 67 : 35); ++row)
        values.add(juce::String(unit.getParameter(row)));
    return values.joinIntoString(" ");
}

class StoreOpenApplication final : public zavori::CorvaneVadareApplication, private juce::Timer
{
public:
    void initialise(const juce::String& commandLine) override
    {
        CorvaneVadareApplication::initialise(commandLine);
        if (auto* controller = zavori::MainTraitement::getInstance())
        {
            backend = controller->getEmulatedUnits();
            startTimer(50);
        }
    }

    void shutdown() override
    {
        stopTimer();
        CorvaneVadareApplication::shutdown();
        const juce::File file(environmentVariable("ZAVORI_PROBE_UNIT_FILE"));
        if (backend == nullptr || backend->getUnits().empty() || file == juce::File())
            return;
        const auto& unit = *backend->getUnits().front();
        juce::StringArray files;
        for (const auto& f : unit.getReceivedFiles())
            files.add(cabinetNameOf(f));
        file.replaceWithText("before " + valuesBefore + "\nafter " + valuesOf(unit) + "\npreview "
                             + juce::String(unit.isInPreviewMode() ? 1 : 0) + "\nfiles " + files.joinIntoString("|") + "\n");
    }

private:
    juce::String pageClass() const
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = dynamic_cast<zavori::VadareWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
                if (auto* page = window->getMainComponent().getPage())
                    return page->getProperties()[zavori::pageClassProperty].toString();
        return {};
    }

    void timerCallback() override
    {
        auto* controller = zavori::MainTraitement::getInstance();
        if (controller == nullptr || backend == nullptr || backend->getUnits().empty())
            return;
        auto& unit = *backend->getUnits().front();
        auto& sender = controller->getCabinetSender();
        const auto page = pageClass();
        const bool twoChannel = unit.getFamily().twoChannel;
        switch (step)
        {
            case Step::unitPage:
                if (page.isEmpty() || page == "IdleComponent" || ! controller->getUnitState().isPlayingModeKnown())
                    return;
                if (controller->signIn("player@example.com", "secret") != zavori::storeSignedIn)
                {
                    zavori::programLog.logPrintf("Test: the store did not sign in");
                    stopTimer();
                    return;
                }
                valuesBefore = valuesOf(unit);
                sender.setMarkettaMode(true);
                step = Step::storePage;
                return;
            case Step::storePage:
            {
                if (page != (twoChannel ? "ZTMarkettaComponent" : "PelkaMarkettaComponent"))
                    return;
                if (cut)
                {
                    auto settings = unit.getSettings();
                    settings.frameMicros = 2000;
                    settings.holdEveryReports = 0;
                    unit.setSettings(settings);
                    unit.setReceiveObserver([this](const zavori::LoggedReport& r) {
                        if (r.bytes[0] == 0x6F)
                            ++dataReports;
                    });
                }
                filesBefore = unit.getReceivedFiles().size();
                const juce::String name = "Foo Bar";
                sender.setStoreSelectedCabinetName(name);
                auto& download = sender.getPreviewDownloadThread();
                download.setMemoryDownload(controller->getStoreAddress().getPreviewCabinetUrl(name), name,
                                           sender.getPreviewDownloadBuffer(), -1);
                download.start();
                step = Step::trying;
                return;
            }
            case Step::trying:
                if (cut ? dataReports.load() < 100 : unit.getReceivedFiles().size() <= filesBefore)
                    return;
                zavori::programLog.logPrintf("Test: the store is open");
                stopTimer();
                return;
        }
    }

    enum class Step
    {
        unitPage,
        storePage,
        trying
    };
    Step step = Step::unitPage;
    const bool cut = environmentVariable("ZAVORI_PROBE_TRY_CUT").isNotEmpty();
    std::shared_ptr<zavori::EmulatorBackend> backend;
    juce::String valuesBefore;
    size_t filesBefore = 0;
    std::atomic<int> dataReports { 0 };
};

juce::JUCEApplicationBase* createApplication()
{
    return new StoreOpenApplication();
}
} // namespace

int main(int argc, char* argv[])
{
    zavori::WellFormedArguments arguments(argc, argv);
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(arguments.count(), arguments.get());
}
