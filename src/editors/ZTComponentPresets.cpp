#include "editors/ZTComponent.h"

#include "editors/CabinetRecords.h"
#include "editors/DualPresetChoice.h"
#include "platform/LogWriter.h"

// The preset menu and the page's combo-box handler: the power-amp model, the microphone, the
// cabinet, the room and the preset, each on the channel the page shows.
namespace zavori
{
void ZTComponent::comboBoxChanged(juce::ComboBox* box)
{
    programLog.logPrintf("comboBoxChanged : %s (index :%d) ", box->getName(), box->getSelectedId());
    SimulationPage::comboBoxChanged(box);
}

void ZTComponent::powerAmpModelShown(int model)
{
    updatePowerAmpCovers(model);
    repaintDesignArea(384, 108, 184, 184);
}

void ZTComponent::roomShown()
{
    updateEffectCovers();
}

//==================================================================================================
void ZTComponent::loadPresetFile(const juce::File& file)
{
    // The page's side of a preset's channels: its one cabinet list and the channel it shows.
    struct Side : DualPresetChoice::Host
    {
        explicit Side(ZTComponent& p) : page(p) {}
        void presetCabinetFound(int) override
        {
            const int k = cabinetRecords::positionByName(page.filter.getResults(), page.session.getCurrentCabinet(-1).name);
            if (k >= 0)
                page.selectedCabinetIndex = k;
        }
        void loadPresetCabinet(int channel) override
        {
            page.loadSelectedCabinet(page.session.getCurrentCabinet(channel), channel);
            if (channel == page.currentChannel())
                page.refreshCabinetMenu();
        }
        EditorDialogs& getPresetDialogs(int) override { return page.flows->getDialogs(); }
        ZTComponent& page;
    } side(*this);

    DualPresetChoice::Options options;
    options.pageName = "ZTComponent";
    options.missingImpulseEnding = ", which is not on your Corvane device nor on your computer user IR folder. The channel "
                                   "plays with another user IR until this one is loaded into your Corvane device.\n";
    if (DualPresetChoice(*this, side, services, filter, options).choose(*presetComboBox, file)
        != DualPresetChoice::Outcome::pageGone)
        refreshPresetMenu();
}
} // namespace zavori
