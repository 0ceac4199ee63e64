#pragma once

#include "editors/FlowTestSupport.h"
#include "managers/ManagerDialogs.h"
#include "services/ManagerServices.h"
#include "managers/PelkaImpulseManager.h"
#include "managers/ZTImpulseManager.h"
#include "widgets/CorvaneListBox.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>

namespace zavori::test
{
/** Dialogs that answer from a script and remember what they were asked. */
struct ScriptedManagerDialogs : ManagerDialogs
{
    struct Shown
    {
        juce::String kind, title, message;
    };

    void tell(const juce::String& title, const juce::String& message) override { shown.push_back({ "tell", title, message }); }
    bool ask(const juce::String& title, const juce::String& message) override
    {
        shown.push_back({ "ask", title, message });
        if (whileAsking)
            whileAsking();
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::optional<juce::String> rename(const juce::String& fileName, const juce::StringArray& namesInUse, int) override
    {
        shown.push_back({ "rename", fileName, namesInUse.joinIntoString("|") });
        return renameAnswer;
    }
    ReplaceAnswer askReplace(const juce::File& target) override
    {
        shown.push_back({ "replace", target.getFileName(), target.getFullPathName() });
        if (replaceAnswers.empty())
            return {};
        auto answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    void showWelcome(const juce::String& title, const juce::String& message, std::function<void(bool)> closed) override
    {
        shown.push_back({ "welcome", title, message });
        welcomeClosed = std::move(closed);
    }
    void notify(const juce::String& title, const juce::String& message) override { shown.push_back({ "notify", title, message }); }
    void leaveNotice(const juce::String& title, const juce::String& message) override
    {
        shown.push_back({ "leaveNotice", title, message });
    }
    void dismissAll() override {}

    juce::StringArray titles(const juce::String& kind) const
    {
        juce::StringArray found;
        for (const auto& s : shown)
            if (s.kind == kind)
                found.add(s.title);
        return found;
    }

    std::deque<bool> answers;
    std::deque<ReplaceAnswer> replaceAnswers;
    std::optional<juce::String> renameAnswer;
    std::vector<Shown> shown;
    std::function<void(bool)> welcomeClosed;
    /** Runs while a question is up, before it is answered. */
    std::function<void()> whileAsking;
};

/** A short mono impulse in a WAV file. */
inline void writeImpulseWav(const juce::File& file)
{
    juce::AudioBuffer<float> buffer(1, 2048);
    buffer.clear();
    for (int i = 0; i < 400; ++i)
        buffer.setSample(0, i, 0.8f * std::exp(-i / 60.0f) * std::sin(i * 0.4f));
    file.deleteFile();
    auto out = file.createOutputStream();
    ASSERT_NE(out, nullptr);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(out.get(), 48000.0, 1, 24, {}, 0));
    ASSERT_NE(writer, nullptr);
    out.release();
    writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
}

/** Waits until the tree shows the newest reading of its folder. */
inline bool waitForTheListing(const FolderTree& tree)
{
    return runMessageLoopUntil([&] { return ! tree.isListing() && tree.getListingsShown() > 0; }, 10000);
}

/** The share (0..1) of a list row's pixels in a picture of the page that are of that colour;
    line: one line of the row (from its top), or -1 for the whole row. */
inline double shareOfRow(const juce::Image& picture, juce::Component& page, juce::ListBox& list, int row,
                         juce::Colour colour, int line = -1)
{
    auto area = page.getLocalArea(&list, list.getRowPosition(row, true)).getIntersection(picture.getBounds());
    if (line >= 0)
        area = area.withY(area.getY() + line).withHeight(1);
    int matching = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            matching += picture.getPixelAt(x, y) == colour ? 1 : 0;
    return area.isEmpty() ? 0.0 : (double) matching / (double) (area.getWidth() * area.getHeight());
}

/** What a manager tells of a batch stopped because its unit went away: the unit named as the
    pages name it. */
inline juce::String connectionLostNotice(const EmulatedUnit& unit)
{
    return "The connection with the Corvane " + juce::String(unit.getFamily().displayName) + " - " + unit.getSerial()
           + " was lost.\nThe transfer has been stopped.";
}

/** Records a drop on a manager's list as the list does when the mouse is released. */
inline void recordDrop(CorvaneListBox& list, int row, bool insert, bool fromSelf)
{
    list.dropRow = row;
    list.insertMode = insert;
    list.dragFromSelf = fromSelf;
    list.internalMove = fromSelf && row != -1;
    list.dropped = true;
}

/** An emulated unit over the real USB link, the program's cabinet sender, and a memory manager
    page of the unit's family built over them with scripted dialogs. */
struct ManagerPageFixture : FlowPageFixture
{
    explicit ManagerPageFixture(UnitModel model = UnitModel::pelka) : twoChannel(UnitFamily::get(model).twoChannel)
    {
        // FlowPageFixture made a Pelka; a test of another model replaces it before connecting.
        if (emulated->getFamily().model != model)
        {
            backend->removeUnit(emulated);
            emulated = backend->addUnit(model, "0A1B2C3E", EmulatorSettings::unpaced());
        }
        manager.welcomeShown = true;
        manager.cabinetListCount = 0;
        session.userImpulseFolder = folder.file("Impulses");
        session.userImpulseFolder.createDirectory();
    }

    ~ManagerPageFixture() { page.reset(); }

    void build()
    {
        if (twoChannel)
            page = std::make_unique<ZTImpulseManager>(managerServices);
        else
            page = std::make_unique<PelkaImpulseManager>(managerServices);
        auto scripted = std::make_unique<ScriptedManagerDialogs>();
        dialogs = scripted.get();
        page->useDialogs(std::move(scripted));
        page->setSize(page->getWidth(), page->getHeight());
    }

    /** The account cabinet `name` on the computer, installed for the sender, and in the
        computer list as the filter's result. */
    void addComputerCabinet(const juce::String& name)
    {
        installed.add(writeAccountCabinet(session.cabinetsFolder.getChildFile(name + ".qvx"), name));
        CabinetDescription d;
        d.name = name;
        d.isCabinet = true;
        d.type = cabinetTypeGuitar;
        d.location = locationComputer;
        computerCabinets.add(d);
    }

    /** Puts the computer cabinets into the page's list as its filter would have. */
    void showComputerCabinets()
    {
        managerFilter.setAllEntries(computerCabinets, computerCabinets.size());
        managerFilter.setLocationFilter(locationComputer, true);
        managerFilter.setTypeFilter(cabinetTypeGuitar, true);
        managerFilter.startFiltering(FilterThread::filterPass);
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->mComputerList->items.size() == computerCabinets.size(); }));
    }

    void dropOnUnitList(int row, bool insert, bool fromSelf = false) { recordDrop(*page->mUnitList, row, insert, fromSelf); }

    /** Pumps until the batch is over: the unit was asked for its list and the page took it in. */
    bool batchEnds(int timeoutMs = 20000)
    {
        return runMessageLoopUntil([&] {
            return ! commands({ 8 }).empty() && ! page->mUnitList->dropped && page->mTransferQueue.isEmpty()
                   && page->mCurrentRequest == 0;
        }, timeoutMs);
    }

    /** The names in the emulated unit's cabinet bank, up to the first free slot. */
    juce::StringArray unitCabinetNames() const
    {
        juce::StringArray names;
        for (int slot = 0; slot < (twoChannel ? 50 : 32); ++slot)
        {
            const auto entry = emulated->getCabinetEntry(slot);
            if (entry[0] != 1)
                break;
            juce::String name;
            for (size_t i = 3; i < 61 && entry[i] != 0; ++i)
                name += juce::String::charToString((juce::juce_wchar) entry[i]);
            names.add(name.trimEnd());
        }
        return names;
    }

    /** The commands [code, a, b, c] of the given codes the unit took since clearLogs. */
    std::vector<std::vector<int>> commands(std::initializer_list<int> codes) const
    {
        std::vector<std::vector<int>> found;
        for (const auto& c : commandsTaken(*emulated, 4))
            for (int code : codes)
                if (c[0] == code)
                {
                    auto bytes = c;
                    bytes.resize(code == 14 ? 1 : code == 8 ? 2 : code == 108 ? 3 : 4);
                    found.push_back(bytes);
                }
        return found;
    }

    bool twoChannel;
    FilterThread managerFilter { -1 };
    LocalManagerSession manager { managerFilter, filter };
    ManagerServices managerServices { editorUnit, session, manager };
    juce::Array<CabinetDescription> computerCabinets;
    std::unique_ptr<ImpulseManagerPage> page;
    ScriptedManagerDialogs* dialogs = nullptr;
};
} // namespace zavori::test
