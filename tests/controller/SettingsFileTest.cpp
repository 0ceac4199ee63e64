/*
 * Tests how SettingsFile reads and writes its XML configuration in the program folder. loadConfig
 * matches tags in any case and falls back to defaults for missing or invalid values. It creates
 * the working folders, reports the user impulse folder through setImpulseFolder, and takes over an
 * older file left in the maker folder. saveConfig rewrites the file while keeping unknown
 * elements, attributes and spellings, and leaves the old file in place when the write fails.
 * chooseFolder asks the dialog service for a folder, stores the answer and saves at once.
 */
#include <gtest/gtest.h>

#include "controller/SettingsFile.h"
#include "platform/AtomicFileWrite.h"
#include "support/FakePlatform.h"
#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"

using namespace zavori;

namespace
{
/** A maker folder with its program folder, as the controller has made them before it reads the
    settings. */
struct SettingsFixture
{
    test::TemporaryFolder temp;
    juce::File maker = temp.file("Quorle Audio Engineering");
    juce::File config = maker.getChildFile("Corvane Zavori/Zavori.cfg");
    // Each path passed to setImpulseFolder, in call order, so tests can count the calls and check
    // the last one.
    juce::StringArray impulseFolderCalls;
    // Counts startFullFilterPass calls; only choosing a user impulse folder is expected to raise
    // it.
    int filterPasses = 0;

    // Makes the program folder beforehand, because the configuration file's parent must already
    // exist when loadConfig runs.
    SettingsFixture() { config.getParentDirectory().createDirectory(); }

    // The callbacks are attached before loadConfig because loading already reports the user
    // impulse folder once, even on a first start.
    std::unique_ptr<SettingsFile> load()
    {
        auto settings = std::make_unique<SettingsFile>(maker, config);
        settings->setImpulseFolder = [this](const juce::String& path) { impulseFolderCalls.add(path); };
        settings->startFullFilterPass = [this] { ++filterPasses; };
        settings->loadConfig();
        return settings;
    }

    void writeConfig(const juce::String& body) const
    {
        // Adds the XML prolog, so each test supplies only the root element and its children.
        config.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    }

    // Returns null when the file does not parse, which is why tests assert non-null before reading
    // children.
    std::unique_ptr<juce::XmlElement> readConfig() const { return juce::XmlDocument::parse(config); }
};

// Lists only direct children, in document order and with their exact spelling, so tests can check
// both placement and case.
juce::StringArray childTags(const juce::XmlElement& root)
{
    juce::StringArray tags;
    for (auto* child : root.getChildIterator())
        tags.add(child->getTagName());
    return tags;
}
} // namespace

// With no configuration file present, loading writes a full default file and creates the working
// folders.
TEST(SettingsFile, AFirstStartWritesTheDefaultsAndCreatesTheFolders)
{
    SettingsFixture f;
    const auto settings = f.load();

    EXPECT_TRUE(f.config.loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const auto root = f.readConfig();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), "Zavori");
    EXPECT_EQ(root->getStringAttribute("Version"), "2");
    // The default file holds exactly these nine children, in this order. It has no Advanced
    // element, so advancedMode starts off.
    EXPECT_EQ(childTags(*root), juce::StringArray({ "UpdateAlert", "GUISize", "PresetFolder", "FactoryImpulses",
                                                    "UserImpulses", "ShowWelcomeMemoryManagerWindow",
                                                    "ShowWelcomePresetManagerWindow", "ShowWelcomeMarkettaWindow",
                                                    "ShowConvertPreset" }));
    EXPECT_EQ(root->getChildByName("UpdateAlert")->getStringAttribute("value"), "1");
    EXPECT_EQ(root->getChildByName("GUISize")->getDoubleAttribute("value"), 0.75);
    EXPECT_TRUE(root->getChildByName("FactoryImpulses")->hasAttribute("Path"));
    // FactoryImpulses is written with a Path attribute that is present but empty, and no factory
    // folder is created for it.
    EXPECT_EQ(root->getChildByName("FactoryImpulses")->getStringAttribute("Path"), "");
    EXPECT_EQ(root->getChildByName("UserImpulses")->getStringAttribute("Path"),
              f.maker.getChildFile("Impulses").getFullPathName());

    for (const char* name : { "Binaries", "Impulses", "Presets" })
        EXPECT_TRUE(f.maker.getChildFile(name).isDirectory()) << name;
    EXPECT_FALSE(f.maker.getChildFile("Factory Corvane Pelka").exists());
    EXPECT_EQ(settings->lastPresetFolder, settings->presetFolder);
    // setImpulseFolder is called exactly once, with the default Impulses folder under the maker
    // folder.
    EXPECT_EQ(f.impulseFolderCalls, juce::StringArray(f.maker.getChildFile("Impulses").getFullPathName()));
    EXPECT_EQ(settings->guiScale, 0.75f);
    EXPECT_FALSE(settings->guiScaleStored); // the shell fits the window to the screen
    EXPECT_TRUE(settings->updateAlert);
    EXPECT_FALSE(settings->advancedMode);
}

TEST(SettingsFile, ASaveKeepsWhatItDoesNotKnowAndMatchesTagsInAnyCase)
{
    SettingsFixture f;
    const auto presets = f.temp.file("My Presets");
    presets.createDirectory();
    // Every known tag is written in lower case. The Advanced element has no value at all: its
    // presence alone turns advancedMode on.
    f.writeConfig("<zavori Version=\"2\" Custom=\"keep\">\n"
                  "  <guisize value=\"1.0\"/>\n"
                  "  <updatealert value=\"0\" note=\"kept\"/>\n"
                  "  <presetfolder Path=\"" + presets.getFullPathName() + "\"/>\n"
                  "  <advanced/>\n"
                  "  <FutureThing a=\"1\"><Inner b=\"2\">text</Inner></FutureThing>\n"
                  "  <showconvertpreset value=\"0\"/>\n"
                  "</zavori>\n");

    auto settings = f.load();
    EXPECT_EQ(settings->guiScale, 1.0f);
    EXPECT_FALSE(settings->updateAlert);
    EXPECT_EQ(settings->presetFolder, presets);
    EXPECT_EQ(settings->lastPresetFolder, presets);
    EXPECT_TRUE(settings->advancedMode);
    EXPECT_FALSE(settings->showConvertPreset);
    // ShowWelcomeMarkettaWindow is absent, so its default of true applies.
    EXPECT_TRUE(settings->showWelcomeMarketta);

    settings->guiScale = 0.5f;
    settings->showWelcomeMarketta = false;
    ASSERT_TRUE(settings->saveConfig());

    const auto root = f.readConfig();
    ASSERT_NE(root, nullptr);
    // The root keeps its lower-case spelling and its unknown Custom attribute through a save.
    EXPECT_EQ(root->getTagName(), "zavori");
    EXPECT_EQ(root->getStringAttribute("Custom"), "keep");
    // Existing children keep their place and spelling; new ones follow in the fixed order.
    EXPECT_EQ(childTags(*root), juce::StringArray({ "guisize", "updatealert", "presetfolder", "advanced", "FutureThing",
                                                    "showconvertpreset", "FactoryImpulses", "UserImpulses",
                                                    "ShowWelcomeMemoryManagerWindow", "ShowWelcomePresetManagerWindow",
                                                    "ShowWelcomeMarkettaWindow" }));
    // Attributes other than value survive on the known elements that the save rewrites.
    EXPECT_EQ(root->getChildByName("updatealert")->getStringAttribute("note"), "kept");
    EXPECT_EQ(root->getChildByName("guisize")->getDoubleAttribute("value"), 0.5);
    const auto future = juce::parseXML("<FutureThing a=\"1\"><Inner b=\"2\">text</Inner></FutureThing>");
    // The unknown element comes back whole, with its nested child and text. The false argument
    // makes attribute order count too.
    EXPECT_TRUE(root->getChildByName("FutureThing")->isEquivalentTo(future.get(), false));

    // Reloading the saved file confirms that every changed and every kept value round-trips.
    const auto reread = f.load();
    EXPECT_EQ(reread->guiScale, 0.5f);
    EXPECT_FALSE(reread->updateAlert);
    EXPECT_FALSE(reread->showWelcomeMarketta);
    EXPECT_FALSE(reread->showConvertPreset);
    EXPECT_TRUE(reread->advancedMode);
    EXPECT_EQ(reread->presetFolder, presets);
}

TEST(SettingsFile, ReadsEachElementAsStated)
{
    struct Case
    {
        const char* name;
        juce::String body;
        std::function<void(const SettingsFile&, const juce::File& maker)> check;
    };
    const auto defaultPresets = [](const SettingsFile& s, const juce::File& maker) {
        EXPECT_EQ(s.presetFolder, maker.getChildFile("Presets"));
        EXPECT_TRUE(s.presetFolder.isDirectory());
    };
    // GUISize values other than accepted sizes, and a GUISize without a value, both read as 0.5.
    // Only a missing element keeps 0.75 and leaves guiScaleStored false. UpdateAlert without a
    // value reads as off, and any nonzero value as on. Elements nested inside another child are
    // ignored. A preset path that is missing, empty or relative falls back to the Presets folder,
    // which then exists.
    const Case cases[] = {
        { "GUISize 0.8 is not a size", "<GUISize value=\"0.8\"/>", [](auto& s, auto&) { EXPECT_EQ(s.guiScale, 0.5f); } },
        { "GUISize without value", "<GUISize/>", [](auto& s, auto&) { EXPECT_EQ(s.guiScale, 0.5f); } },
        { "no GUISize", "<Other/>", [](auto& s, auto&) { EXPECT_EQ(s.guiScale, 0.75f); EXPECT_FALSE(s.guiScaleStored); } },
        { "GUISize 1 is 1.0", "<GUISize value=\"1\"/>", [](auto& s, auto&) { EXPECT_EQ(s.guiScale, 1.0f); EXPECT_TRUE(s.guiScaleStored); } },
        { "UpdateAlert without value", "<UpdateAlert/>", [](auto& s, auto&) { EXPECT_FALSE(s.updateAlert); } },
        { "UpdateAlert other than 0", "<UpdateAlert value=\"7\"/>", [](auto& s, auto&) { EXPECT_TRUE(s.updateAlert); } },
        { "only the root's own children count", "<Advanced><UpdateAlert value=\"0\"/></Advanced>",
          [](auto& s, auto&) { EXPECT_TRUE(s.updateAlert); EXPECT_TRUE(s.advancedMode); } },
        { "a folder that does not exist", "<PresetFolder Path=\"/no/such/folder\"/>", defaultPresets },
        { "an empty folder path", "<PresetFolder Path=\"\"/>", defaultPresets },
        { "a relative folder path", "<PresetFolder Path=\"tmp\"/>", defaultPresets },
        { "the welcome windows", "<ShowWelcomeMemoryManagerWindow value=\"0\"/><ShowWelcomePresetManagerWindow value=\"0\"/>",
          [](auto& s, auto&) {
              EXPECT_FALSE(s.showWelcomeMemoryManager);
              EXPECT_FALSE(s.showWelcomePresetManager);
              EXPECT_TRUE(s.showWelcomeMarketta);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        // Each case's body is placed under a Version 2 root, so only the elements under test
        // differ from case to case.
        f.writeConfig("<Zavori Version=\"2\">" + c.body + "</Zavori>");
        const auto settings = f.load();
        c.check(*settings, f.maker);
    }
}

// An empty UserImpulses path keeps the default folder. setImpulseFolder still receives that
// default, once.
TEST(SettingsFile, AnEmptyUserImpulsePathKeepsTheDefaultAndItsFilterFolder)
{
    SettingsFixture f;
    f.writeConfig("<Zavori><UserImpulses Path=\"\"/></Zavori>");
    const auto settings = f.load();
    EXPECT_EQ(settings->userImpulseFolder, f.maker.getChildFile("Impulses"));
    EXPECT_EQ(f.impulseFolderCalls, juce::StringArray(f.maker.getChildFile("Impulses").getFullPathName()));
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFileAndIsLogged)
{
    SettingsFixture f;
    auto settings = f.load();
    const auto before = f.config.loadFileAsString();

    // The new file cannot be written where a folder stands (this holds even for root).
    ASSERT_TRUE(temporaryFileFor(f.config).getChildFile("keep").create().wasOk());
    settings->guiScale = 1.0f;
    test::ScopedLogCapture log;
    EXPECT_FALSE(settings->saveConfig());

    EXPECT_EQ(f.config.loadFileAsString(), before);
    // Exactly one line is logged, and it names the real configuration file rather than the
    // temporary one.
    EXPECT_EQ(log.lines(), juce::StringArray("Error saving " + f.config.getFullPathName()));
    // A failed save does not roll back the value held in memory.
    EXPECT_EQ(settings->guiScale, 1.0f);
}

TEST(SettingsFile, AFileThatIsNotXmlIsLeftAtStartAndReplacedAtTheNextSave)
{
    // The second one, two saves run into each other, would stall the framework's parser.
    for (const char* damaged : { "not xml at all",
                                 "<Zavori Version=\"2\">ses<?xml version=\"1.0\"?>\n<Zavori><GUISize value=\"1.0\"/></Zavori>" })
    {
        SCOPED_TRACE(damaged);
        SettingsFixture f;
        f.config.replaceWithText(damaged);
        const auto before = f.config.loadFileAsString();
        auto settings = f.load();
        // Loading leaves an unreadable file as it is and uses the defaults.
        EXPECT_EQ(f.config.loadFileAsString(), before);
        EXPECT_EQ(settings->guiScale, 0.75f);

        ASSERT_TRUE(settings->saveConfig());
        const auto root = f.readConfig();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getTagName(), "Zavori");
        EXPECT_EQ(root->getIntAttribute("Version"), 2);
        // Nine children is the full default set, so the save replaced the damaged content
        // entirely.
        EXPECT_EQ(root->getNumChildElements(), 9);
    }
}

TEST(SettingsFile, AnOlderFileInTheMakerFolderMovesIntoTheProgramFolder)
{
    SettingsFixture f;
    f.writeConfig("<Zavori><GUISize value=\"0.5\"/></Zavori>");
    const auto older = f.maker.getChildFile("Zavori.cfg");
    // The older file in the maker folder takes precedence: its GUISize of 1.0 wins over the 0.5 in
    // the program folder, and the older file is removed.
    older.replaceWithText("<?xml version=\"1.0\"?><Zavori><GUISize value=\"1.0\"/></Zavori>");

    const auto settings = f.load();
    EXPECT_FALSE(older.exists());
    EXPECT_EQ(settings->guiScale, 1.0f);
}

TEST(SettingsFile, AFolderThatCannotBeCreatedIsLogged)
{
    SettingsFixture f;
    // A plain file takes the Binaries path, so creating that folder fails.
    f.maker.getChildFile("Binaries").replaceWithText("a file");
    test::ScopedLogCapture log;
    f.load();
    // Exactly one line is logged: the folder path, a space, then a nonempty reason. Presets is
    // still created afterwards, so the failure does not stop the folders after it.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("Error creating " + f.maker.getChildFile("Binaries").getFullPathName() + " "))
        << log.lines()[0];
    EXPECT_GT(log.lines()[0].length(), ("Error creating " + f.maker.getChildFile("Binaries").getFullPathName() + " ").length());
    EXPECT_TRUE(f.maker.getChildFile("Presets").isDirectory());
}

TEST(SettingsFile, ChooseFolderGoesThroughTheDialogService)
{
    // The fake answers chooser requests from chooserAnswers, one per request, in order. A nullopt
    // answer plays the part of a cancelled dialog.
    test::FakeDialogService dialogs;
    test::ScopedDialogService installed(dialogs);
    SettingsFixture f;
    auto settings = f.load();
    const auto oldPresets = settings->presetFolder;
    const auto inside = f.temp.file("Presets A");
    const auto outside = f.temp.file("Presets B");
    inside.getChildFile("live/set.top").create();
    outside.createDirectory();
    settings->lastPresetFile = inside.getChildFile("live/set.top");

    // Cancelled: nothing changes.
    dialogs.chooserAnswers = { std::nullopt };
    // Argument 1 chooses the preset folder. The dialog opens on the current folder and asks for a
    // folder only.
    EXPECT_FALSE(settings->chooseFolder(1));
    EXPECT_EQ(settings->presetFolder, oldPresets);
    ASSERT_EQ(dialogs.chooserRequests.size(), 1u);
    EXPECT_EQ(dialogs.chooserRequests[0].kind, FileChooserRequest::Kind::folder);
    EXPECT_EQ(dialogs.chooserRequests[0].title, "Select the folder");
    EXPECT_EQ(dialogs.chooserRequests[0].patterns, "*.");
    EXPECT_EQ(dialogs.chooserRequests[0].initialFileOrFolder, oldPresets);

    // A folder holding the last preset file (at any depth) keeps it; another one forgets it.
    dialogs.chooserAnswers = { inside, outside };
    EXPECT_TRUE(settings->chooseFolder(1));
    EXPECT_EQ(settings->lastPresetFile, inside.getChildFile("live/set.top"));
    EXPECT_TRUE(settings->chooseFolder(1));
    EXPECT_EQ(settings->presetFolder, outside);
    EXPECT_EQ(settings->lastPresetFolder, outside);
    EXPECT_EQ(settings->lastPresetFile, juce::File());
    // Choosing a folder saves the configuration immediately, with no separate saveConfig call.
    EXPECT_EQ(f.readConfig()->getChildByName("PresetFolder")->getStringAttribute("Path"), outside.getFullPathName());

    // The user impulse folder also goes to the cabinet filter, which starts a full pass.
    const auto impulses = f.temp.file("IRs");
    impulses.createDirectory();
    dialogs.chooserAnswers = { impulses };
    EXPECT_TRUE(settings->chooseFolder(0));
    // Argument 0 chooses the user impulse folder, and the dialog opens on the current one.
    EXPECT_EQ(dialogs.chooserRequests.back().initialFileOrFolder, f.maker.getChildFile("Impulses"));
    EXPECT_EQ(settings->userImpulseFolder, impulses);
    EXPECT_EQ(f.impulseFolderCalls[f.impulseFolderCalls.size() - 1], impulses.getFullPathName());
    // Exactly one full filter pass starts, and the new path is the last one reported through
    // setImpulseFolder.
    EXPECT_EQ(f.filterPasses, 1);
    EXPECT_EQ(f.readConfig()->getChildByName("UserImpulses")->getStringAttribute("Path"), impulses.getFullPathName());
}

TEST(SettingsFile, BuiltInValuesThatASettingReplacesAreReadAndKeptButNeverWritten)
{
    SettingsFixture f;
    const auto defaults = f.load();
    // These values stay empty by default, and a first start writes no element for them.
    EXPECT_EQ(defaults->accountPublicKey, "");
    EXPECT_EQ(defaults->passwordKey, "");
    EXPECT_EQ(defaults->fallbackMachineSerial, "");
    EXPECT_FALSE(f.config.loadFileAsString().contains("PasswordKey"));

    // The &#10; entities in the attribute read back as newlines. The passwordkey tag is matched
    // despite its case.
    f.writeConfig("<Zavori Version=\"2\"><AccountPublicKey value=\"-----BEGIN PUBLIC KEY-----&#10;AAAA&#10;\"/>"
                  "<passwordkey value=\"k3y\"/><MachineSerial value=\"SER1\"/></Zavori>");
    const auto settings = f.load();
    EXPECT_EQ(settings->accountPublicKey, "-----BEGIN PUBLIC KEY-----\nAAAA\n");
    EXPECT_EQ(settings->passwordKey, "k3y");
    EXPECT_EQ(settings->fallbackMachineSerial, "SER1");

    ASSERT_TRUE(settings->saveConfig());
    const auto root = f.readConfig();
    // These elements were already in the file, so the save keeps them as they were.
    EXPECT_EQ(root->getChildByName("passwordkey")->getStringAttribute("value"), "k3y");
    EXPECT_EQ(root->getChildByName("MachineSerial")->getStringAttribute("value"), "SER1");
}
