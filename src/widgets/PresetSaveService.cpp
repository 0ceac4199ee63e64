/*
 * Keeps one process-wide pointer to the installed save service. Until one is installed, an inert
 * service answers: it reports no unit preset, no file and no names, gives -1 for every parameter,
 * and ignores every request.
 */
#include "widgets/PresetSaveService.h"

namespace zavori
{
namespace
{
class NoPresetSaveService : public PresetSaveService
{
public:
    bool isCurrentPresetOnUnit() const override { return false; }
    juce::File getCurrentPresetFile() const override { return {}; }
    juce::StringArray getUnitPresetNames() const override { return {}; }
    int getParameterValue(int) const override { return -1; }
    void setPresetListChanged() override {}
    void savePresetToUnit(int, const juce::String&) override {}
    void savePresetToFile(const juce::String&) override {}
};

// Lives for the whole program, so current() can return a reference even before anything is
// installed or after nullptr is.
NoPresetSaveService defaultService;
PresetSaveService* installedService = nullptr;
} // namespace

PresetSaveService& PresetSaveService::current()
{
    return installedService != nullptr ? *installedService : defaultService;
}

void PresetSaveService::install(PresetSaveService* service)
{
    installedService = service;
}
} // namespace zavori
