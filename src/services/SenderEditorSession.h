#pragma once

#include "services/EditorSession.h"

namespace zavori
{
class CabinetSender;
class PresetSender;

/** The part of an editor session that lies in the program's own objects rather than in the
    controller's settings: the current-preset buffers and the preset sender they go to, the
    cabinet sender (cabinets, user impulses, previews, store mode), the cabinet filter, the
    store-information thread's catalogue, and what nobody else keeps yet: the microphone tables
    and the cart. A send passes straight on and leaves nothing behind. Without a preset or
    cabinet sender the sends answer false (and say so in the log) and the sender's state reads
    empty. Message thread only. */
class SenderEditorSession : public EditorSession
{
public:
    explicit SenderEditorSession(FilterThread& filter) : filter(filter) {}

    /** Not owned; null: none. */
    void setPresetSender(PresetSender* sender) noexcept { presetSender = sender; }
    void setCabinetSender(CabinetSender* sender) noexcept { cabinetSender = sender; }
    void setStoreInformationThread(InternetInfosThread* thread) noexcept { storeInformation = thread; }
    CabinetSender* getCabinetSender() const noexcept { return cabinetSender; }
    bool hasStoreInformationThread() const noexcept { return storeInformation != nullptr; }

    bool loadPresetFile(const juce::File& file) override;
    LoadedPreset getLoadedPreset() const override;
    void sendCurrentPresetToUnit(int slot) override;
    bool loadDualPresetFile(const juce::File& file, DeviceType deviceType) override;
    DualPreset getLoadedDualPreset() const override;
    void sendLoadedDualPreset(int slot) override;
    MicrophoneTable getMicrophoneTable(int set) const override;
    void setMicrophoneTable(int set, const MicrophoneTable& table) override;
    MicrophoneTable getPreviewMicrophoneTable(int channel) const override;
    FilterThread& getFilter() override { return filter; }
    CabinetListEntry getPreviewCabinet(int channel) const override;
    juce::String getPreviewCabinetName(int channel) const override;
    bool sendComputerCabinet(const juce::String& name, int channel) override;
    bool sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int channel) override;
    bool sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name) override;
    bool canSendAccountCabinet(const juce::File& file) override;
    bool canSendUserImpulse(const juce::File& file) override;
    DownloadThread* getPreviewDownloadThread() override;
    juce::MemoryBlock* getPreviewBuffer() override;
    void loadPreviewCabinet(const juce::String& cabinetName, int channel) override;
    bool sendPreviewCabinet(int channel) override;
    void choosePreviewCabinet(const juce::String& cabinetName) override;
    bool isMarkettaMode() const override;
    bool isPreviewMode() const override;
    void setMarkettaMode(bool on) override;
    /** The cabinet sender's; without one, the channel that channel -1 names (recordOf). */
    int getStoreChannel() const override;
    int getCartSize() const override { return cartIds.size(); }
    juce::Array<int> getCartIds() const override { return cartIds; }
    juce::Array<StoreCabinet> getStoreCatalogue() const override;
    bool isInCart(int storeId) const override { return cartIds.contains(storeId); }
    /** Takes a cabinet the store's catalogue knows (isInCatalogue). */
    bool addToCart(int storeId) override;
    bool removeFromCart(int storeId) override;
    InternetInfosThread* getStoreInformationThread() override { return storeInformation; }

protected:
    /** getCabinetRecord and findCabinetRecord over a list of records. */
    static bool recordAt(const juce::Array<CabinetListEntry>& records, int listIndex, CabinetListEntry& record);
    static bool lastRecordNamed(const juce::Array<CabinetListEntry>& records, const juce::String& name, CabinetListEntry& record);

    /** Whether the store sells a cabinet of that id: the store-information thread's catalogue
        decides. */
    virtual bool isInCatalogue(int storeId) const;
    /** The record of the microphone tables that a set or channel names: 1 channel B's, any
        other the single record of channel A and the single-channel units. */
    virtual size_t recordOf(int channel) const { return channel == 1 ? 1u : 0u; }

private:
    FilterThread& filter;
    PresetSender* presetSender = nullptr;
    CabinetSender* cabinetSender = nullptr;
    InternetInfosThread* storeInformation = nullptr;
    std::array<MicrophoneTable, 2> microphoneTables {};
    juce::Array<int> cartIds;
};
} // namespace zavori
