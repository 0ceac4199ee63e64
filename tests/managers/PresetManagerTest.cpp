#include "controller/LinkPresetAccess.h"
#include "controller/WriterPresetSender.h"
#include "data/CurrentPresetBuffer.h"
#include "data/DualPreset.h"
#include "data/SinglePreset.h"
#include "data/SinglePresetParameterTable.h"
#include "managers/ManagerPageFixture.h"
#include "managers/PelkaPresetManager.h"
#include "managers/ZTPresetManager.h"
#include "support/UnitFamilies.h"
#include "widgets/PollPace.h"

#include <algorithm>

using namespace zavori;
using namespace zavori::test;

namespace
{
using Commands = std::vector<std::vector<int>>;

/** Values a preset of the unit can hold and a file gives back as they are: the parameters'
    defaults with a few of them set after the slot. */
std::vector<int> soundOf(int slot, bool twoChannel)
{
    if (twoChannel)
    {
        std::vector<int> values(134, 0);
        for (int channel = 0; channel < 2; ++channel)
            for (int n : { 1, 2, 3, 14, 20 })
                values[(size_t) (channel * 67 + n)] = (slot + n + channel) % 7;
        return values;
    }
    std::vector<int> values;
    for (const auto& p : singlePresetParameterTable)
        values.push_back(p.defaultValue);
    values[8] = 0;
    values[14] = 10 + slot;
    values[3] = 100 - slot;
    return values;
}

/** An emulated unit whose presets are named "Sound <slot>" and hold soundOf(slot), connected,
    and a preset manager of its family over it with scripted dialogs. */
struct PresetPage : ManagerPageFixture
{
    explicit PresetPage(UnitModel model = UnitModel::pelka) : ManagerPageFixture(model)
    {
        const auto& family = emulated->getFamily();
        for (int p = 0; p < family.presetCount; ++p)
            emulated->setPreset(p, { "Sound " + juce::String(p), soundOf(p, twoChannel), { "Cab A", "Cab B" } });
        manager.presetWelcomeShown = true;
        manager.presetAccess = &access;
        manager.presetSender = &sender;
        session.presetFolder = folder.file("Presets");
        session.presetFolder.createDirectory();
    }

    ~PresetPage() { presets.reset(); }

    bool start()
    {
        if (! connect())
            return false;
        if (twoChannel)
            presets = std::make_unique<ZTPresetManager>(managerServices);
        else
            presets = std::make_unique<PelkaPresetManager>(managerServices);
        auto scripted = std::make_unique<ScriptedManagerDialogs>();
        dialogs = scripted.get();
        presets->useDialogs(std::move(scripted));
        const auto named = [&] { return presets->mUnitList->items[5].name == emulated->getPreset(5).name; };
        runMessageLoopUntil(named);
        emulated->clearLogs();
        return named();
    }

    /** Selects files or folders of the tree's top level as the user does; false when the tree
        does not show them. */
    bool selectInTree(const juce::Array<juce::File>& items)
    {
        auto* tree = presets->getFileTree();
        auto itemOf = [tree](const juce::File& file) -> juce::TreeViewItem* {
            for (int row = 0; row < tree->getNumRowsInTree(); ++row)
                if (auto* item = tree->getItemOnRow(row); item != nullptr && item->getUniqueName() == file.getFullPathName())
                    return item;
            return nullptr;
        };
        const bool shown = runMessageLoopUntil([&] {
            for (const auto& file : items)
                if (itemOf(file) == nullptr)
                    return false;
            return true;
        }, 10000);
        if (! shown)
            return false;
        tree->clearSelectedItems();
        for (const auto& file : items)
            itemOf(file)->setSelected(true, false);
        return runMessageLoopUntil([&] { return tree->getNumSelectedItems() == items.size(); });
    }

    /** Opens (and selects, when asked) a folder of the tree's top level until the tree shows
        rows rows, once the tree has read the preset folder. */
    bool openInTree(const juce::File& folder, int rows, bool select = false)
    {
        auto* tree = presets->getFileTree();
        if (! waitForTheListing(*tree))
            return false;
        return runMessageLoopUntil([&] {
            bool selected = ! select;
            for (int row = 0; row < tree->getNumRowsInTree(); ++row)
                if (auto* item = tree->getItemOnRow(row); item != nullptr && item->getUniqueName() == folder.getFullPathName())
                {
                    if (! item->isOpen())
                        item->setOpen(true);
                    if (select && ! item->isSelected())
                        item->setSelected(true, true);
                    selected = ! select || item->isSelected();
                }
            return tree->getNumRowsInTree() == rows && selected && ! tree->isListing();
        }, 10000) || [&] {
            for (int row = 0; row < tree->getNumRowsInTree(); ++row)
                if (auto* item = tree->getItemOnRow(row))
                    ADD_FAILURE() << "row " << row << ": " << item->getUniqueName() << (item->isOpen() ? " open" : "");
            return false;
        }();
    }

    void dropOnUnitList(int row, bool insert, bool fromSelf) { recordDrop(*presets->mUnitList, row, insert, fromSelf); }

    /** Pumps until the batch is over: the unit was asked for its names and the page took them in. */
    bool batchEnds(int timeoutMs = 20000)
    {
        return runMessageLoopUntil([&] {
            return ! presetCommands({ 9 }).empty() && presets->mTransferQueue.isEmpty() && presets->mCurrentRequest == 0
                   && presets->mUnitList->isEnabled();
        }, timeoutMs);
    }

    /** The preset commands [code, a, b] the unit took since the logs were cleared. */
    Commands presetCommands(std::initializer_list<int> codes) const
    {
        Commands found;
        for (const auto& c : commandsTaken(*emulated, 3))
            for (int code : codes)
                if (c[0] == code)
                {
                    auto bytes = c;
                    bytes.resize(code == 14 || code == 9 ? 1 : code == 105 || code == 107 ? 2 : 3);
                    found.push_back(bytes);
                }
        return found;
    }

    juce::StringArray unitNames(int from, int count) const
    {
        juce::StringArray names;
        for (int p = from; p < from + count; ++p)
            names.add(emulated->getPreset(p).name.trimEnd());
        return names;
    }

    LinkPresetAccess access { state, presence };
    WriterPresetSender sender { [this] { return presence.getUSBThread(false); } };
    std::unique_ptr<PresetManagerPage> presets;
};

ReplaceAnswer answer(ReplaceAnswer::Choice choice, bool all, const juce::String& name = {})
{
    ReplaceAnswer a;
    a.choice = choice;
    a.applyToAll = all;
    a.newName = name;
    return a;
}
} // namespace

TEST(PresetManager, TheUnitListShowsEverySlotOfTheUnit)
{
    for (const auto model : test::editedModels())
    {
        const auto& family = UnitFamily::get(model);
        SCOPED_TRACE(family.name);
        PresetPage p(model);
        auto preset = p.emulated->getPreset(7);
        preset.name = {};
        p.emulated->setPreset(7, preset);
        ASSERT_TRUE(p.start());
        const auto& items = p.presets->mUnitList->items;
        const bool single = ! family.twoChannel;
        ASSERT_EQ(items.size(), family.presetCount);
        EXPECT_EQ(p.presets->mUnitList->capacity, family.presetCount);
        EXPECT_EQ(items[7].name, "");
        EXPECT_EQ(items[99].name, "Sound 99");
        EXPECT_EQ(items[99].slot, 99);
        EXPECT_EQ(items[3].kind, single ? FileEntry::presetKind : FileEntry::cabinetKind);
        EXPECT_TRUE(p.presets->mDeviceLabel->getText().startsWith(juce::String("Corvane ") + family.displayName));
    }
}

TEST(PresetManager, PresetFileNamesAreLegalAndNeverHidden)
{
    const std::tuple<juce::String, int, juce::String> cases[] = {
        { "Clean Ballade", 0, "Clean Ballade" },
        // The framework's rule: what other systems refuse in a file name goes too.
        { "  AC/DC: Thunder?  ", 4, "ACDC Thunder" },
        { "RIFF;LEAD|2", 5, "RIFFLEAD2" },
        { "", 9, "Preset 10" },
        { "...", 0, "Preset 01" },
        { ".hidden", 0, "hidden" },
        { "***", 127, "Preset 128" },
    };
    for (const auto& [name, slot, expected] : cases)
        EXPECT_EQ(PresetManagerPage::presetFileName(name, slot), expected) << name;
}

// Unit rows dragged onto the folder tree: each preset the unit sends back becomes a .top file
// that the program's own reader gives back as the unit holds it.
// At rest both twins tick at the rest period of their pace; a batch runs at the twin's own pace,
// and the page slows down again once the batch is over.
TEST(PresetManager, TheTickHurriesOnlyWhileABatchRuns)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        PresetPage p(model);
        ASSERT_TRUE(p.start());
        const auto interval = [&] { return p.presets->getTimerInterval(); };
        EXPECT_TRUE(runMessageLoopUntil([&] { return interval() == PollPace::restPeriodMs; })) << interval();

        const auto folder = p.session.presetFolder.getChildFile("Backups");
        folder.createDirectory();
        p.presets->mUnitList->selectRangeOfRows(3, 3);
        p.presets->queueSaveBatch(folder);
        EXPECT_EQ(interval(), p.twoChannel ? 5 : 100);
        ASSERT_TRUE(p.batchEnds()) << p.twoChannel;
        EXPECT_TRUE(runMessageLoopUntil([&] { return interval() == PollPace::restPeriodMs; })) << interval();
    }
}

TEST(PresetManager, SavedUnitPresetsReadBackAsTheUnitHoldsThem)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        PresetPage p(model);
        ASSERT_TRUE(p.start());
        const auto folder = p.session.presetFolder.getChildFile("Backups");
        folder.createDirectory();
        p.presets->mUnitList->selectRangeOfRows(3, 4);
        p.presets->queueSaveBatch(folder);
        ASSERT_TRUE(p.batchEnds()) << p.twoChannel;

        // A save batch is closed with [14] on the two-channel units only.
        EXPECT_EQ(p.presetCommands({ 107, 14, 9 }),
                  p.twoChannel ? (Commands { { 107, 3 }, { 107, 4 }, { 14 }, { 9 } }) : (Commands { { 107, 3 }, { 107, 4 }, { 9 } }))
            << p.twoChannel;
        for (int slot : { 3, 4 })
        {
            const auto file = folder.getChildFile("Sound " + juce::String(slot) + ".top");
            ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();
            const auto expected = soundOf(slot, p.twoChannel);
            if (p.twoChannel)
            {
                DualPreset read;
                ASSERT_TRUE(read.loadFile(file, DeviceType::halvo));
                for (int channel = 0; channel < 2; ++channel)
                    for (int n : { 1, 2, 3, 14, 20 })
                        EXPECT_EQ(read.values[(size_t) channel][(size_t) n], expected[(size_t) (channel * 67 + n)]) << slot << " " << n;
            }
            else
            {
                CurrentPresetBuffer read;
                ASSERT_TRUE(read.loadFile(file));
                EXPECT_EQ(std::vector<int>(read.values.begin(), read.values.end()), expected) << slot;
                EXPECT_EQ(read.cabinetName, "Cab A");
            }
        }
        // The saved rows are selected again once the batch is over.
        EXPECT_TRUE(p.presets->mUnitList->isRowSelected(3) && p.presets->mUnitList->isRowSelected(4));
    }
}

namespace
{
/** A one-instance .top file of that sound. */
void writeSingleTop(const juce::File& file, int sound)
{
    SinglePreset preset;
    PresetUnitInfo pelka;
    pelka.deviceType = DeviceType::pelka;
    pelka.firmwareMajor = 3;
    pelka.firmwareMinor = 11;
    preset.initFromUnit(pelka, 0);
    const auto values = soundOf(sound, false);
    for (unsigned i = 0; i < 34; ++i)
        preset.setValue(i, values[i]);
    preset.setCabinetName("Cab Z");
    ASSERT_TRUE(preset.writeFile(file));
}

/** A two-instance .top file of that sound, as a Halvo of firmware 4 writes it. */
void writeDualTop(const juce::File& file, int sound)
{
    DualPresetSource source;
    const auto values = soundOf(sound, true);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 67; ++n)
            source.values[(size_t) c][(size_t) n] = values[(size_t) (c * 67 + n)];
    source.cabinetNames = { "Cab Y", "Cab Z" };
    DualPresetWriteSettings settings;
    settings.unit.deviceType = DeviceType::halvo;
    settings.unit.firmwareMajor = 4;
    ASSERT_TRUE(writeDualPresetXml(file, source, settings));
}

/** The smallest files of the two older single-channel formats. */
void writeOldPresetFile(const juce::File& file, const char* name)
{
    std::vector<juce::uint8> bytes(146, 0);
    std::memcpy(bytes.data(), name, std::strlen(name));
    file.replaceWithData(bytes.data(), bytes.size());
}

void writePvmFile(const juce::File& file)
{
    std::vector<juce::uint8> bytes(352, 0);
    bytes[0] = 1;
    bytes[12] = 7;
    std::memcpy(bytes.data() + 20, "PvmRecord", 9);
    file.replaceWithData(bytes.data(), bytes.size());
}
} // namespace

// Files of a folder picked in the tree, dropped on a unit row, go to the unit from that row on in
// their order, by name; a file the family cannot read is told and skipped, the rest still goes.
TEST(PresetManager, DroppedFilesAreLoadedFromTheDropRowAndUnreadableOnesSkipped)
{
    struct Case
    {
        UnitModel model;
        juce::StringArray names;
        juce::String skipped;
    };
    const Case cases[] = {
        { UnitModel::pelka, { "A CLEAN", "Sound 11", "C OLD", "D OLDER" }, "B Broken.top" },
        { UnitModel::halvo, { "A DUAL", "Sound 11", "Sound 12", "Sound 13" }, "B Old.pvm" },
    };
    for (const auto& c : cases)
    {
        PresetPage p(c.model);
        const auto live = p.session.presetFolder.getChildFile("Live");
        live.getChildFile("Deeper").createDirectory();
        if (p.twoChannel)
        {
            writeDualTop(live.getChildFile("A Dual.top"), 60);
            writePvmFile(live.getChildFile("B Old.pvm"));
        }
        else
        {
            writeSingleTop(live.getChildFile("A Clean.top"), 60);
            live.getChildFile("B Broken.top").replaceWithText("<TOP><INSTANCES>");
            writePvmFile(live.getChildFile("C Old.pvm"));
            writeOldPresetFile(live.getChildFile("D Older.PRESET"), "Older");
        }
        writeSingleTop(live.getChildFile("Deeper/Not Taken.top"), 61);
        live.getChildFile("notes.txt").replaceWithText("not a preset");
        ASSERT_TRUE(p.start());

        ASSERT_TRUE(p.selectInTree({ live }));
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.presets->mSelectedItems.isEmpty(); }));
        const int files = p.twoChannel ? 2 : 4;
        ASSERT_EQ(p.presets->mSelectedItems.size(), files) << "the folder's own preset files, any case";
        EXPECT_EQ(p.presets->mSelectionLabel->getText(), "Selected files: " + juce::String(files));
        EXPECT_EQ(p.presets->getFileTree()->getDragAndDropDescription(), p.twoChannel ? "0 1 " : "0 1 2 3 ");

        // Past the last slot: refused before anything is asked.
        p.dropOnUnitList(p.presets->getTraits().capacity - files + 1, false, false);
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.presets->mUnitList->dropped; }));
        ASSERT_EQ(p.dialogs->titles("tell"), juce::StringArray { "Warning" });
        EXPECT_EQ(p.dialogs->shown.back().message, "This operation is not permitted!\nYou can store up to "
                                                       + juce::String(p.presets->getTraits().capacity)
                                                       + " presets in your Corvane device.");
        EXPECT_TRUE(p.presets->mTransferQueue.isEmpty());

        p.dialogs->shown.clear();
        p.dialogs->answers.push_back(true);
        p.dropOnUnitList(10, false, false);
        ASSERT_TRUE(p.batchEnds()) << c.skipped;
        EXPECT_EQ(p.dialogs->titles("ask"), juce::StringArray { "Replace impulse" });
        ASSERT_EQ(p.dialogs->titles("tell"), juce::StringArray { "Warning" }) << c.skipped;
        EXPECT_TRUE(p.dialogs->shown.back().message.contains(c.skipped)) << p.dialogs->shown.back().message;
        EXPECT_EQ(p.unitNames(10, 4), c.names) << c.skipped;
        const auto loaded = p.emulated->getPreset(10);
        const auto expected = soundOf(60, p.twoChannel);
        for (int n : { 1, 2, 3, 14 })
            EXPECT_EQ(loaded.values[(size_t) n], expected[(size_t) n]) << c.skipped << " " << n;
        EXPECT_EQ(p.presetCommands({ 14, 9 }), (Commands { { 14 }, { 9 } }));
        // The list shows the unit's names again.
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.presets->mUnitList->items[10].name.equalsIgnoreCase(c.names[0]); }));
    }
}

// A save batch of three presets into a folder that has them all: the question comes for each
// file unless "Apply to all" was ticked.
TEST(PresetManager, NameClashesAreReplacedRenamedOrSkippedAsAnswered)
{
    struct Case
    {
        const char* what;
        std::vector<ReplaceAnswer> answers;
        int questions;
        /** The folder's .top files afterwards, and which of Sound 1..3 still hold the old text. */
        juce::StringArray files;
        juce::StringArray keptOld;
    };
    const Case cases[] = {
        { "do nothing, for all", { answer(ReplaceAnswer::doNothing, true) }, 1,
          { "Sound 1.top", "Sound 2.top", "Sound 3.top" }, { "Sound 1.top", "Sound 2.top", "Sound 3.top" } },
        { "rename, for all", { answer(ReplaceAnswer::rename, true, "Mine") }, 1,
          { "Mine.top", "Sound 1.top", "Sound 2 (2).top", "Sound 2.top", "Sound 3 (2).top", "Sound 3.top" },
          { "Sound 1.top", "Sound 2.top", "Sound 3.top" } },
        { "one by one", { answer(ReplaceAnswer::replace, false), answer(ReplaceAnswer::doNothing, false),
                          answer(ReplaceAnswer::replace, true) }, 3,
          { "Sound 1.top", "Sound 2.top", "Sound 3.top" }, { "Sound 2.top" } },
        { "renamed onto another file", { answer(ReplaceAnswer::rename, false, "Sound 3"), answer(ReplaceAnswer::doNothing, false),
                                          answer(ReplaceAnswer::doNothing, false), answer(ReplaceAnswer::doNothing, false) }, 4,
          { "Sound 1.top", "Sound 2.top", "Sound 3.top" }, { "Sound 1.top", "Sound 2.top", "Sound 3.top" } },
        { "renamed to nothing", { answer(ReplaceAnswer::rename, false, " ../ "), answer(ReplaceAnswer::doNothing, true) }, 2,
          { "Sound 1.top", "Sound 2.top", "Sound 3.top" }, { "Sound 1.top", "Sound 2.top", "Sound 3.top" } },
    };
    for (const auto& c : cases)
    {
        PresetPage p;
        const auto folder = p.session.presetFolder;
        for (int slot : { 1, 2, 3 })
            folder.getChildFile("Sound " + juce::String(slot) + ".top").replaceWithText("old");
        ASSERT_TRUE(p.start());
        for (const auto& a : c.answers)
            p.dialogs->replaceAnswers.push_back(a);
        p.presets->mUnitList->selectRangeOfRows(1, 3);
        p.presets->queueSaveBatch(folder);
        ASSERT_TRUE(p.batchEnds()) << c.what;

        EXPECT_EQ(p.dialogs->titles("replace").size(), c.questions) << c.what;
        auto found = folder.findChildFiles(juce::File::findFiles, false, "*.top");
        juce::StringArray names;
        for (const auto& f : found)
            names.add(f.getFileName());
        names.sort(true);
        EXPECT_EQ(names, c.files) << c.what;
        for (const auto& name : names)
            EXPECT_EQ(folder.getChildFile(name).loadFileAsString() == "old", c.keptOld.contains(name)) << c.what << ": " << name;
    }
}

// Unit rows dragged within the unit list: between rows they move, onto a row they are copied
// there after a question (onto their own rows too); nothing reaches past the last slot, and no
// move is numbered from a selection that lies on both sides of the insertion point.
TEST(PresetManager, RowsMovedOrCopiedWithinTheUnitSendTheUnitsRequests)
{
    struct Case
    {
        const char* what;
        std::pair<int, int> rows;
        int drop;
        bool insert;
        Commands commands;
        std::pair<int, juce::StringArray> after;
        juce::String told;
    };
    const Case cases[] = {
        { "down", { 2, 3 }, 6, true, { { 104, 3, 5 }, { 104, 2, 4 }, { 14 }, { 9 } }, { 2, { "Sound 4", "Sound 5", "Sound 2", "Sound 3", "Sound 6" } }, {} },
        { "up", { 5, 6 }, 2, true, { { 104, 5, 2 }, { 104, 6, 3 }, { 14 }, { 9 } }, { 2, { "Sound 5", "Sound 6", "Sound 2", "Sound 3", "Sound 4" } }, {} },
        { "copy", { 2, 3 }, 7, false, { { 103, 3, 8 }, { 103, 2, 7 }, { 14 }, { 9 } }, { 6, { "Sound 6", "Sound 2", "Sound 3", "Sound 9" } }, {} },
        { "copy onto its own rows", { 2, 3 }, 3, false, { { 103, 3, 4 }, { 103, 2, 3 }, { 14 }, { 9 } }, { 2, { "Sound 2", "Sound 2", "Sound 3", "Sound 5" } }, {} },
        { "copy past the end", { 2, 3 }, 127, false, {}, { 126, { "Sound 126", "Sound 127" } }, "Warning" },
        { "straddling", { 2, 7 }, 5, true, {}, { 2, { "Sound 2", "Sound 3" } }, {} },
    };
    for (const auto& c : cases)
    {
        PresetPage p;
        ASSERT_TRUE(p.start());
        auto& list = *p.presets->mUnitList;
        list.selectRow(c.rows.first);
        list.selectRow(c.rows.second, false, false);
        if (! c.insert)
            p.dialogs->answers.push_back(true);
        p.dropOnUnitList(c.drop, c.insert, true);
        if (c.commands.empty())
        {
            // The tick that takes the drop decides it: nothing is queued.
            ASSERT_TRUE(runMessageLoopUntil([&] { return ! list.dropped; })) << c.what;
            EXPECT_TRUE(p.presets->mTransferQueue.isEmpty()) << c.what;
            EXPECT_EQ(p.dialogs->titles("tell"), c.told.isEmpty() ? juce::StringArray() : juce::StringArray { c.told }) << c.what;
        }
        else
        {
            ASSERT_TRUE(p.batchEnds()) << c.what;
            EXPECT_EQ(p.dialogs->titles("ask"), c.insert ? juce::StringArray() : juce::StringArray { "Duplicate presets" }) << c.what;
        }
        EXPECT_EQ(p.presetCommands({ 103, 104, 14, 9 }), c.commands) << c.what;
        EXPECT_EQ(p.unitNames(c.after.first, c.after.second.size()), c.after.second) << c.what;
    }
}

TEST(PresetManager, ResetAndEraseAskFirst)
{
    PresetPage p;
    const auto folder = p.session.presetFolder.getChildFile("Old");
    folder.createDirectory();
    writeSingleTop(folder.getChildFile("One.top"), 1);
    writeSingleTop(folder.getChildFile("Two.top"), 2);
    ASSERT_TRUE(p.start());

    // Backspace is not the Delete key; a "No" changes nothing.
    auto& list = *p.presets->mUnitList;
    list.selectRangeOfRows(4, 5);
    EXPECT_FALSE(p.presets->keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey), &list));
    p.dialogs->answers.push_back(false);
    EXPECT_TRUE(p.presets->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &list));
    EXPECT_EQ(p.dialogs->titles("ask"), juce::StringArray { "Reset preset" });
    EXPECT_TRUE(p.presets->mTransferQueue.isEmpty());

    p.dialogs->answers.push_back(true);
    p.presets->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &list);
    ASSERT_TRUE(p.batchEnds());
    EXPECT_EQ(p.presetCommands({ 105, 14, 9 }), (Commands { { 105, 4 }, { 105, 5 }, { 14 }, { 9 } }));
    EXPECT_EQ(p.unitNames(3, 3), (juce::StringArray { "Sound 3", "", "" }));

    // Files picked in the tree go from the disk; their folder stays.
    ASSERT_TRUE(p.selectInTree({ folder }));
    p.dialogs->answers.push_back(true);
    p.presets->confirmResetOrErase(false);
    EXPECT_EQ(p.dialogs->titles("ask").joinIntoString(","), "Reset preset,Reset preset,Erase preset");
    EXPECT_FALSE(folder.getChildFile("One.top").exists());
    EXPECT_FALSE(folder.getChildFile("Two.top").exists());
    EXPECT_TRUE(folder.isDirectory());
}

TEST(PresetManager, TheTreeFolderUnderTheMouseIsWhereUnitPresetsAreSaved)
{
    PresetPage p;
    const auto odd = p.session.presetFolder.getChildFile("Live\\Set");
    odd.createDirectory();
    writeSingleTop(p.session.presetFolder.getChildFile("Loose.top"), 1);
    ASSERT_TRUE(p.start());
    p.presets->setBounds(0, 0, p.presets->getWidth(), p.presets->getHeight());
    ASSERT_TRUE(p.selectInTree({ odd }));
    auto* tree = p.presets->getFileTree();
    auto rowPosition = [&](const juce::File& file) {
        for (int row = 0; row < tree->getNumRowsInTree(); ++row)
            if (auto* item = tree->getItemOnRow(row); item != nullptr && item->getUniqueName() == file.getFullPathName())
                return p.presets->getLocalPoint(tree, item->getItemPosition(true).getCentre());
        return juce::Point<int>();
    };
    // A backslash is a character of the folder's own name.
    EXPECT_EQ(p.presets->saveDestinationAt(rowPosition(odd)), odd);
    EXPECT_EQ(p.presets->saveDestinationAt(rowPosition(p.session.presetFolder.getChildFile("Loose.top"))), p.session.presetFolder);
    const auto belowTheRows = p.presets->getLocalPoint(tree, juce::Point<int>(20, tree->getHeight() - 4));
    EXPECT_EQ(p.presets->saveDestinationAt(belowTheRows), p.session.presetFolder);

    // Another root for the tree is the program's preset folder from now on.
    p.presets->mFileBrowser->setRoot(odd);
    EXPECT_EQ(p.manager.presetFolder, odd);
}

// The page as a player sees it, written to build/pages for review: both twins with a folder of
// presets open in the tree, files selected and dragged over the unit list, a batch under way.
TEST(PresetManager, SnapshotsOfBothTwins)
{
    for (const auto model : editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        PresetPage p(model);
        const char* names[] = { "Clean Ballade", "Crunch Rhythm", "Lead Solo", "Jazz Warm", "Bass DI Blend", "Ambient Pad" };
        for (int slot = 0; slot < 6; ++slot)
        {
            auto preset = p.emulated->getPreset(slot);
            preset.name = names[slot];
            if (! p.twoChannel && slot % 2 == 1)
                preset.values[34] = 1;
            p.emulated->setPreset(slot, preset);
        }
        const auto folder = p.session.presetFolder;
        for (const char* name : { "Live/Opener.top", "Live/Encore.top", "Live/Ballad.pvm", "Studio/Tracking.top",
                                  "Backup 2024.top", "Old Rig.preset" })
        {
            folder.getChildFile(name).getParentDirectory().createDirectory();
            writeSingleTop(folder.getChildFile(name), 3);
        }
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.openInTree(folder.getChildFile("Live"), 7, true));
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.presets->mSelectedItems.size() == 3; }));
        // What the page shows while the files are dragged over slot 3 and a batch runs; the tick
        // would tidy it away, so it is stopped for the picture.
        p.presets->stopTimer();
        auto& list = *p.presets->mUnitList;
        list.dropRow = 2;
        list.dropRange.addRange({ 2, 5 });
        list.repaint();
        p.presets->mActionLabel->setText("REPLACE", juce::dontSendNotification);
        p.presets->mTotalProgress = 0.4;
        p.presets->mProgressBar->setVisible(true);
        p.presets->mTotalProgressLabel->setVisible(true);
        runMessageLoopUntil([] { return false; }, 150); // the bar's own timer catches up, for the picture
        const auto picture = pageSnapshot(*p.presets);
        writePicture(picture, juce::String(UnitFamily::get(model).name) + "_preset_manager.png");
        // The slots the files would replace, and no other, in the colour of a drop that fits.
        const auto fits = juce::Colour(CorvaneListBox::fitsColour);
        for (int row = 1; row <= 5; ++row)
            EXPECT_EQ(shareOfRow(picture, *p.presets, list, row, fits) > 0.5, row >= 2 && row <= 4) << "row " << row;
    }
}

// A unit that stops answering, or goes away, ends the batch with a message: the page is given
// back rather than waiting for ever. A link replaced between two ticks (another unit selected)
// is a unit gone too: the batch's next step would go to the unit the new link opened.
TEST(PresetManager, ABatchTheUnitCannotFinishEndsWithAMessage)
{
    juce::int64 fakeNow = 1000000;
    const std::pair<const char*, juce::String> cases[] = {
        { "silent", "Your Corvane device did not answer.\nThe transfer has been stopped." },
        { "gone", "The connection with your Corvane device was lost.\nThe transfer has been stopped." },
        { "replaced", "The connection with your Corvane device was lost.\nThe transfer has been stopped." },
    };
    for (const auto& [what, message] : cases)
    {
        PresetPage p;
        // The unit plays its second preset, which the batch resets first.
        p.emulated->playPreset(1);
        ASSERT_TRUE(p.start());
        p.emulated->setSilent(true);
        p.manager.clock = [&] { return fakeNow; };
        p.presets->mUnitList->selectRangeOfRows(1, 2);
        p.dialogs->answers.push_back(true);
        p.presets->confirmResetOrErase(true);
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.presets->mUnitList->isEnabled(); })) << what;
        if (juce::String(what) == "gone")
            p.state.linkLost.store(true);
        if (juce::String(what) == "replaced")
            p.state.linkReplacements.fetch_add(1);
        ASSERT_TRUE(runMessageLoopUntil([&] {
            fakeNow += 1000;
            return ! p.dialogs->titles("tell").isEmpty();
        }, 20000)) << what;
        EXPECT_EQ(p.dialogs->shown.back().message, message) << what;
        EXPECT_TRUE(p.presets->mTransferQueue.isEmpty()) << what;
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.presets->mUnitList->isEnabled(); })) << what;
        // The reset slot the unit plays: a unit still there is told to play it again at once; one
        // gone is owed it for its next opening.
        const bool stays = juce::String(what) == "silent";
        ASSERT_TRUE(p.unitTookEverythingQueued()) << what;
        const auto choices = p.emulated->getReceivedReports();
        EXPECT_EQ(std::count_if(choices.begin(), choices.end(), [](const auto& r) {
                      return r.bytes[0] == HostReportKind::parameter && r.bytes[1] == PelkaParameter::setupPreset && r.bytes[2] == 1;
                  }) > 0, stays) << what;
        EXPECT_EQ(p.state.owedOnReturn.presetReplayOwed(p.emulated->getSerial()).value_or(-1), stays ? -1 : 1) << what;
    }
}

// A save into a folder opened in the tree leaves it open, with the new file in it.
TEST(PresetManager, TheTreeKeepsItsOpenFoldersAcrossASave)
{
    PresetPage p;
    const auto live = p.session.presetFolder.getChildFile("Live");
    live.createDirectory();
    writeSingleTop(live.getChildFile("Opener.top"), 1);
    writeSingleTop(p.session.presetFolder.getChildFile("Loose.top"), 2);
    ASSERT_TRUE(p.start());
    auto* tree = p.presets->getFileTree();
    ASSERT_TRUE(p.selectInTree({ live }));
    ASSERT_TRUE(p.openInTree(live, 3));

    p.presets->mUnitList->selectRow(5);
    p.presets->queueSaveBatch(live);
    ASSERT_TRUE(p.batchEnds());
    EXPECT_TRUE(live.getChildFile("Sound 5.top").existsAsFile());
    ASSERT_TRUE(runMessageLoopUntil([&] { return tree->getNumRowsInTree() == 4 && ! p.presets->mTreeKeeper.isRestoring(); }, 20000));
    EXPECT_TRUE(tree->getItemOnRow(0)->isOpen());
}
