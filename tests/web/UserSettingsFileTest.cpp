/*
 * Exercises UserSettingsFile, which keeps account forms, the remembered account and each account's
 * favourites and search settings in one XML document. The file stores that document as lowercase
 * hex, XORed with a 32-character key derived from the machine. FakeIdentity fixes the machine data
 * so both keys used here are known, and decipherByHand and readDocument read the file
 * independently of the class. The shared FilterThread is what saves copy into the file and what
 * selecting a user fills back in. The remember mode, set by setRememberUser, setUidCase or
 * openXfgs, decides whether a save writes, keeps or drops DefaultUser.
 */
#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"
#include "web/FilterThread.h"
#include "web/StoredPassword.h"
#include "web/UserSettingsFile.h"

#include <sys/stat.h>

using zavori::AccountForm;
using zavori::CabinetDescription;
using zavori::FilterThread;
using zavori::MachineIdentity;
using zavori::UserRecord;
using zavori::UserSettingsFile;

namespace
{
// Vendor and system name are fixed; only the serial and host name can vary between instances.
struct FakeIdentity : zavori::MachineIdentitySource
{
    // The host name includes ".local", while the second key's input below does not.
    juce::String serial = "C02XK1ZZJG5H", host = "Studio's Mac.local";
    juce::String readMachineSerial() const override { return serial; }
    juce::String readCpuVendor() const override { return "GenuineIntel"; }
    juce::String readOperatingSystemName() const override { return "Linux"; }
    juce::String readHostName() const override { return host; }
};

// MD5 of "C02XK1ZZJG5HGenuineIntelLinux" and of "Studio's MacGenuineIntelLinux", worked out
// outside the program.
const juce::String variant0Key = "946cd0e82438fe795d98d538a88b246c";
const juce::String variant1Key = "de267ab33f7b2925dca1db8aceae67da";

// Each call gives a fresh fake shared into MachineIdentity, so instances in one test read the same
// machine data.
MachineIdentity fakeIdentity(const juce::String& serial = "C02XK1ZZJG5H")
{
    auto fake = std::make_shared<FakeIdentity>();
    fake->serial = serial;
    return MachineIdentity(fake);
}

/** Deciphers a file the way another program would: hexadecimal pairs, XOR with the key text. */
juce::String decipherByHand(const juce::File& file, const juce::String& key)
{
    const auto hex = file.loadFileAsString();
    // loadFromHexString fills the block from the file's text, two digits per byte.
    juce::MemoryBlock bytes;
    bytes.loadFromHexString(hex);
    auto* b = static_cast<char*>(bytes.getData());
    // Key character i mod 32 masks byte i, so byte 32 reuses key character 0 and byte 33 uses
    // character 1.
    for (size_t i = 0; i < bytes.getSize(); ++i)
        b[i] = static_cast<char>(b[i] ^ key[static_cast<int>(i % 32)]);
    return juce::String::fromUTF8(b, static_cast<int>(bytes.getSize()));
}

void writeDocument(const juce::File& file, const juce::String& xml, const juce::String& key)
{
    // An ASSERT in a void helper ends only the helper, so the calling test carries on after a
    // failure here.
    ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
    // encipherDocument is the class's own transform, so a planted file is read exactly like a
    // saved one.
    ASSERT_TRUE(file.replaceWithText(UserSettingsFile::encipherDocument(xml, key)));
}

std::unique_ptr<juce::XmlElement> readDocument(const juce::File& file, const juce::String& key = variant0Key)
{
    // The default is the serial key, which every save here writes with.
    return juce::parseXML(decipherByHand(file, key));
}

AccountForm ana()
{
    AccountForm f;
    f.firstName = "Ana";
    // The non-ASCII last name and password take UTF-8 text through the XOR, the hex and the XML.
    f.lastName = juce::String::fromUTF8("M\xc3\xbcller");
    f.login = "ana@example.com";
    f.password = juce::String::fromUTF8("Gr\xc3\xbc\xc3\x9f" "e-42");
    // The one-digit day is written padded to "07".
    f.birthDay = "7";
    f.birthMonth = "11";
    f.birthYear = "1990";
    f.country = "AT";
    return f;
}

struct UserSettingsFileTest : ::testing::Test
{
    zavori::test::TemporaryFolder tmp;
    juce::File file = tmp.file("Licenses/Activation Infos.xfg");
    FilterThread filter { -1 };
    // All three fixture members share the one file path and filter, so later instances in a test
    // see what this one wrote.
    UserSettingsFile settings { file, filter, fakeIdentity() };
};
} // namespace

TEST_F(UserSettingsFileTest, WrittenFileIsTheHexOfTheDocumentXoredWithTheMachineKey)
{
    // Remember mode makes this save also write DefaultUser, with the login and the scrambled
    // password.
    settings.setRememberUser(true);
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);

    const auto text = file.loadFileAsString();
    // Only lowercase hex digits appear: no line breaks and no uppercase.
    EXPECT_TRUE(text.containsOnly("0123456789abcdef"));
    // The document uses CRLF line ends and writes the non-ASCII letter as a numeric character
    // reference. The DefaultUser password appears in scrambled form, not as typed.
    EXPECT_EQ(decipherByHand(file, variant0Key),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "\r\n"
              "<UsersInfo>\r\n"
              "  <DefaultUser Email=\"ana@example.com\" Password=\"2cbdceae54126065041e\"/>\r\n"
              "  <UsersForm>\r\n"
              "    <UserForm ID=\"0\" Login=\"ana@example.com\" FirstName=\"Ana\" LastName=\"M&#252;ller\"\r\n"
              "              BirthDay=\"07\" BirthMonth=\"11\" BirthYear=\"1990\" Country=\"AT\"/>\r\n"
              "  </UsersForm>\r\n"
              "</UsersInfo>\r\n");

    struct stat st {};
    ASSERT_EQ(::stat(file.getFullPathName().toRawUTF8(), &st), 0);
    // Permission bits 0600: only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The remembered account comes back on the next start, with its password in stored form.
    UserSettingsFile next(file, filter, fakeIdentity());
    UserRecord user;
    // A fresh instance picks the remembered account as current; a second call reports it as
    // already selected.
    ASSERT_EQ(next.loadCurrentUser(user), UserSettingsFile::eDefaultUserSelected);
    EXPECT_EQ(user.id, 0);
    EXPECT_EQ(user.login, "ana@example.com");
    EXPECT_EQ(user.lastName, ana().lastName);
    EXPECT_EQ(user.birthDay, "07");
    EXPECT_EQ(user.country, "AT");
    // loadCurrentUser returns the scrambled form, and unscramblePassword with the default key
    // gives back what was typed.
    EXPECT_EQ(user.password, "2cbdceae54126065041e");
    EXPECT_EQ(zavori::unscramblePassword(user.password), ana().password);
    EXPECT_TRUE(next.hasCurrentUser());
    EXPECT_EQ(next.loadCurrentUser(user), UserSettingsFile::eUserAlreadySelected);
}

// "Log In" with an account typed in: remembered at once, with the form the file already had.
TEST_F(UserSettingsFileTest, ASignedInAccountIsRememberedWithWhateverFormTheFileHas)
{
    // Each call opens a new instance on the same file, as the program's next start would, and
    // expects the remembered account.
    const auto nextStart = [&] {
        UserSettingsFile next(file, filter, fakeIdentity());
        UserRecord user;
        EXPECT_EQ(next.loadCurrentUser(user), UserSettingsFile::eDefaultUserSelected);
        return user;
    };

    // No form exists yet, so the account is remembered with its login and password only, and the
    // names stay empty.
    ASSERT_EQ(settings.rememberSignedInAccount("new@example.com", "pw"), UserSettingsFile::eUserSelected);
    EXPECT_TRUE(settings.hasCurrentUser());
    auto user = nextStart();
    EXPECT_EQ(user.login, "new@example.com");
    EXPECT_EQ(zavori::unscramblePassword(user.password), "pw");
    EXPECT_TRUE(user.lastName.isEmpty());

    settings.setRememberUser(true);
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    UserSettingsFile again(file, filter, fakeIdentity());
    // The form already saved for this login keeps its names; only the remembered password changes.
    ASSERT_EQ(again.rememberSignedInAccount("ana@example.com", "other"), UserSettingsFile::eUserSelected);
    user = nextStart();
    EXPECT_EQ(user.login, "ana@example.com");
    EXPECT_EQ(zavori::unscramblePassword(user.password), "other");
    EXPECT_EQ(user.lastName, ana().lastName);
}

TEST_F(UserSettingsFileTest, SecondSaveAddsFavouritesAndSearchWhichSelectingPushesBack)
{
    // Without setRememberUser the mode is 0, so this first save writes the form only.
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    auto first = readDocument(file);
    ASSERT_NE(first, nullptr);
    auto* form = first->getChildByName("UsersForm")->getChildElement(0);
    EXPECT_EQ(form->getNumChildElements(), 0); // a new account gets neither list on its first save
    EXPECT_EQ(first->getChildByName("DefaultUser"), nullptr); // mode 0 does not create it

    // Favourites of the three kinds the file tells apart, as the filter holds them.
    CabinetDescription cabinet, unitImpulse, computerImpulse;
    // The three kinds differ in what is stored: a store cabinet has neither bank nor path, an
    // impulse on the unit keeps its bank, and one on the computer keeps its path.
    cabinet.name = "Brit 4x12";
    cabinet.isCabinet = true;
    cabinet.type = zavori::cabinetTypeGuitar;
    cabinet.location = zavori::locationOnline;
    unitImpulse.name = "Room";
    unitImpulse.type = zavori::cabinetTypeUserImpulse;
    unitImpulse.location = zavori::locationUnit;
    unitImpulse.userBank = 3;
    computerImpulse.name = "hall.wav";
    computerImpulse.type = zavori::cabinetTypeUserImpulse;
    computerImpulse.location = zavori::locationComputer;
    computerImpulse.userPath = juce::File("/home/ana/IR/hall.wav");
    for (auto* f : { &cabinet, &unitImpulse, &computerImpulse })
        filter.toggleFavourite(*f);
    // The search text keeps its surrounding spaces through the save and the later load.
    filter.setSearchText("  4x12 bass ");
    filter.setTypeFilter(zavori::cabinetTypeBass, false);
    filter.setLocationFilter(zavori::locationOnline, false);

    // The form now carries favourites and search. Writing twice with nothing changed gives
    // identical text, so the content depends only on the data and the key.
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    const auto text = file.loadFileAsString();
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    EXPECT_EQ(file.loadFileAsString(), text); // unchanged data, same file

    auto doc = readDocument(file);
    ASSERT_NE(doc, nullptr);
    form = doc->getChildByName("UsersForm")->getChildElement(0);
    auto* favs = form->getChildByName("FavList");
    ASSERT_NE(favs, nullptr);
    ASSERT_EQ(favs->getNumChildElements(), 3);
    // user_bank and user_path each appear only on the favourite that uses them.
    EXPECT_FALSE(favs->getChildElement(0)->hasAttribute("user_bank"));
    EXPECT_FALSE(favs->getChildElement(0)->hasAttribute("user_path"));
    EXPECT_EQ(favs->getChildElement(1)->getIntAttribute("user_bank", -1), 3);
    EXPECT_FALSE(favs->getChildElement(1)->hasAttribute("user_path"));
    EXPECT_EQ(favs->getChildElement(2)->getStringAttribute("user_path"), "/home/ana/IR/hall.wav");
    EXPECT_FALSE(favs->getChildElement(2)->hasAttribute("user_bank"));
    auto* search = form->getChildByName("Search");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->getStringAttribute("searchText"), "  4x12 bass ");
    EXPECT_EQ(search->getStringAttribute("Filter_Bass"), "0");
    EXPECT_EQ(search->getStringAttribute("Filter_Online"), "0");
    // Filters left on are written as "1" and those switched off as "0".
    EXPECT_EQ(search->getStringAttribute("Filter_Guitar"), "1");

    FilterThread otherFilter(-1);
    // A second, untouched filter shows that selectUser itself loads the favourites and search from
    // the file.
    UserSettingsFile next(file, otherFilter, fakeIdentity());
    ASSERT_EQ(next.selectUser("ana@example.com", "stored"), UserSettingsFile::eUserSelected);
    ASSERT_EQ(otherFilter.savedFavourites.size(), 3);
    EXPECT_EQ(otherFilter.savedFavourites[1].userBank, 3);
    EXPECT_EQ(otherFilter.savedFavourites[2].userPath, computerImpulse.userPath);
    // A favourite stored without user_bank comes back with bank -1.
    EXPECT_EQ(otherFilter.savedFavourites[0].userBank, -1);
    EXPECT_EQ(otherFilter.getSearchText(), "  4x12 bass ");
    EXPECT_FALSE(otherFilter.getTypeFilter(zavori::cabinetTypeBass));
    EXPECT_TRUE(otherFilter.getTypeFilter(zavori::cabinetTypeGuitar));
    EXPECT_FALSE(otherFilter.getLocationFilter(zavori::locationOnline));
    // Filters that were never switched off are still on after the round trip.
    EXPECT_TRUE(otherFilter.getLocationFilter(zavori::locationComputer));
}

TEST_F(UserSettingsFileTest, CorruptedFileIsLoggedAndDeleted)
{
    // None of these four contents can be read with the machine's keys: empty text, text that is
    // not hex, a document under a key this machine does not give, and an odd number of digits.
    const juce::String cases[] = {
        "",                                                      // empty text
        "this is not hexadecimal at all",
        UserSettingsFile::encipherDocument("<UsersInfo/>", "0123456789abcdef0123456789abcdef"), // another computer
        "3c3",                                                   // odd length, no document
    };
    for (const auto& content : cases)
    {
        ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE(file.replaceWithText(content));
        zavori::test::ScopedLogCapture log;
        // openXfgs tries key variants 0, 1 and 2 in turn and logs each failure, then reports the
        // file corrupted and deletes it.
        EXPECT_EQ(settings.openXfgs(), UserSettingsFile::eFileCorrupted) << content;
        EXPECT_FALSE(file.exists());
        EXPECT_EQ(log.lines(), juce::StringArray({ "openXfgs Error. Invalid uidcase = 0", "openXfgs Error. Invalid uidcase = 1",
                                                   "openXfgs Error. Invalid uidcase = 2", "openXfgs Error: File Corrupted" }));

        // The same content is written again for selectUser, which logs a single line of its own
        // and deletes the file too.
        ASSERT_TRUE(file.replaceWithText(content));
        log.clear();
        EXPECT_EQ(settings.selectUser("ana@example.com", "x"), UserSettingsFile::eFileCorrupted);
        EXPECT_FALSE(file.exists());
        EXPECT_EQ(log.lines(), juce::StringArray({ "selectUser Error: File Corrupted" }));
    }

    // Nothing there: no log line, and the next save writes a new document.
    zavori::test::ScopedLogCapture log;
    UserRecord untouched;
    untouched.firstName = "keep";
    // A missing file is not corruption: nothing is logged, and loadCurrentUser leaves the record
    // it was given as it was.
    EXPECT_EQ(settings.openXfgs(), UserSettingsFile::eFileNotFound);
    EXPECT_EQ(settings.loadCurrentUser(untouched), UserSettingsFile::eUserDataMissing);
    EXPECT_EQ(untouched.firstName, "keep");
    EXPECT_TRUE(log.lines().isEmpty());
    // With no file left, the save starts a new document.
    EXPECT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    EXPECT_NE(readDocument(file), nullptr);
}

TEST_F(UserSettingsFileTest, FileOfTheComputerNameKeyOpensAndIsRewrittenWholeWithTheSerialKey)
{
    // The document is planted under the second key, so only variant 1 can read it.
    writeDocument(file,
                  "<UsersInfo><DefaultUser Email=\"bo@example.com\" Password=\"0a0b\"/>"
                  "<UsersForm>"
                  "<UserForm ID=\"0\" Login=\"bo@example.com\" FirstName=\"Bo\" LastName=\"L\" BirthDay=\"01\" BirthMonth=\"02\" BirthYear=\"1980\"/>"
                  "</UsersForm></UsersInfo>",
                  variant1Key);

    zavori::test::ScopedLogCapture log;
    // Variant 0 fails and is logged once, then variant 1 opens and finds the default user, which
    // sets the mode to rememberSaved.
    EXPECT_EQ(settings.openXfgs(), UserSettingsFile::eDefaultUserFound);
    EXPECT_EQ(log.lines(), juce::StringArray({ "openXfgs Error. Invalid uidcase = 0" }));
    EXPECT_EQ(settings.getDefaultLogin(), "bo@example.com");
    EXPECT_EQ(settings.getDefaultUserMode(), UserSettingsFile::rememberSaved);

    // Saving another account keeps Bo: the save reads the variant-1 document too.
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    // The rewrite uses the serial key, whichever key the file was read with.
    auto doc = readDocument(file, variant0Key);
    ASSERT_NE(doc, nullptr);
    auto* forms = doc->getChildByName("UsersForm");
    ASSERT_EQ(forms->getNumChildElements(), 2);
    EXPECT_EQ(forms->getChildElement(0)->getStringAttribute("Login"), "bo@example.com");
    // The new form gets ID 1, the next after Bo's 0.
    EXPECT_EQ(forms->getChildElement(1)->getIntAttribute("ID"), 1);
    // Mode 2 from openXfgs: the saved account becomes the remembered one.
    EXPECT_EQ(doc->getChildByName("DefaultUser")->getStringAttribute("Email"), "ana@example.com");
}

TEST_F(UserSettingsFileTest, SelectingAUser)
{
    // Lowercase element names, an element that is not a UserForm, and a form with no BirthYear
    // test how much selectUser tolerates.
    writeDocument(file,
                  "<usersinfo><defaultuser Email=\"ghost@example.com\" Password=\"00\"/>"
                  "<usersform>"
                  "<Entry Login=\"Ana@Example.com\" FirstName=\"A\" LastName=\"B\" BirthDay=\"01\" BirthMonth=\"02\" BirthYear=\"1980\"/>"
                  "<UserForm ID=\"4\" Login=\"ana@example.com\" FirstName=\"Ana\" LastName=\"B\" BirthDay=\"01\" BirthMonth=\"02\" BirthYear=\"1980\">"
                  "<favlist><Fav name=\"x.wav\" type=\"2\" user_path=\"relative/x.wav\"/><Any name=\"C\"/></favlist>"
                  "<SEARCH searchText=\"bank 2\" Filter_Guitar=\" yes\" Filter_Bass=\"false\" Filter_User=\"T\" Filter_Corvane=\"1\"/>"
                  "</UserForm>"
                  "<UserForm Login=\"noyear@example.com\" FirstName=\"N\" LastName=\"Y\" BirthDay=\"01\" BirthMonth=\"02\"/>"
                  "</usersform></usersinfo>",
                  variant0Key);

    // Element names match whatever their case, but logins do not: the uppercase login matches no
    // form.
    EXPECT_EQ(settings.selectUser("ANA@EXAMPLE.COM", "x"), UserSettingsFile::eUserNotFound);
    {
        zavori::test::ScopedLogCapture log;
        // A form missing BirthYear is refused with eUserCfgError, and nobody is selected.
        EXPECT_EQ(settings.selectUser("noyear@example.com", "x"), UserSettingsFile::eUserCfgError);
        EXPECT_EQ(log.lines(), juce::StringArray({ "selectUser Error: UserCfgError" }));
        EXPECT_FALSE(settings.hasCurrentUser());
    }

    // The password passed here is the one the selected user carries, as user.password below shows.
    ASSERT_EQ(settings.selectUser("ana@example.com", "abcd"), UserSettingsFile::eUserSelected);
    UserRecord user;
    ASSERT_EQ(settings.loadCurrentUser(user), UserSettingsFile::eUserAlreadySelected);
    EXPECT_EQ(user.id, 4);
    EXPECT_EQ(user.firstName, "Ana");
    // Country is optional and reads as empty when absent.
    EXPECT_EQ(user.country, "");
    EXPECT_EQ(user.password, "abcd");

    // Both favlist children are read, whatever their tag, and one without a type reads as -1.
    ASSERT_EQ(filter.savedFavourites.size(), 2);
    EXPECT_EQ(filter.savedFavourites[0].userPath, juce::File()); // a relative path names nothing
    EXPECT_EQ(filter.savedFavourites[1].name, "C");
    EXPECT_EQ(filter.savedFavourites[1].type, -1);
    EXPECT_EQ(filter.getSearchText(), "bank 2");
    // The switches read " yes" and "T" as on and "false" as off.
    EXPECT_TRUE(filter.getTypeFilter(zavori::cabinetTypeGuitar));
    EXPECT_FALSE(filter.getTypeFilter(zavori::cabinetTypeBass));
    EXPECT_TRUE(filter.getTypeFilter(zavori::cabinetTypeUserImpulse));
    EXPECT_TRUE(filter.getLocationFilter(zavori::locationUnit));
    EXPECT_FALSE(filter.getLocationFilter(zavori::locationComputer)); // missing switch is off
    // Online is absent from the file as well, so it is off.
    EXPECT_FALSE(filter.getLocationFilter(zavori::locationOnline));

    settings.clearCurrentUser();
    EXPECT_FALSE(settings.hasCurrentUser());
    // Once cleared, no user is current, and the file's default is not selected in its place.
    EXPECT_EQ(settings.loadCurrentUser(user), UserSettingsFile::eDefaultUserUnknown);
}

TEST_F(UserSettingsFileTest, SaveNeedsEveryFieldButCountryAndMakesDayAndMonthTwoDigits)
{
    auto noName = ana();
    noName.firstName = {};
    // A missing first name is refused before anything is written; no file is created.
    EXPECT_EQ(settings.saveUserRecord(noName), UserSettingsFile::eUserDataMissing);
    EXPECT_FALSE(file.exists());

    auto noDay = ana();
    noDay.birthDay = {};
    noDay.birthMonth = "12";
    noDay.country = {};
    // An empty day and an empty country pass, and the day is written as "00".
    ASSERT_EQ(settings.saveUserRecord(noDay), UserSettingsFile::eFileWritten);
    const auto doc = readDocument(file);
    auto* form = doc->getChildByName("UsersForm")->getChildElement(0);
    EXPECT_EQ(form->getStringAttribute("BirthDay"), "00");
    EXPECT_EQ(form->getStringAttribute("BirthMonth"), "12");
    EXPECT_EQ(form->getStringAttribute("Country"), "");

    // The direct form of the save, given one empty argument, the sixth, is refused as well.
    EXPECT_EQ(settings.saveCurrentUser("a", "p", "f", "l", "01", "", "1990", "AT"), UserSettingsFile::eUserDataMissing);
}

TEST_F(UserSettingsFileTest, RememberedAccountFollowsTheMode)
{
    // Reads DefaultUser's Email from the file, or "(none)" when the element is absent.
    auto defaultUserEmail = [this]
    {
        auto doc = readDocument(file);
        auto* d = doc != nullptr ? doc->getChildByName("DefaultUser") : nullptr;
        return d != nullptr ? d->getStringAttribute("Email") : juce::String("(none)");
    };
    auto bo = ana();
    bo.login = "bo@example.com";

    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    EXPECT_EQ(defaultUserEmail(), "(none)");   // mode 0, nothing to refresh
    settings.setRememberUser(true);
    // Remember mode now writes DefaultUser for the saved account.
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    EXPECT_EQ(defaultUserEmail(), "ana@example.com");
    settings.setUidCase(-1);                    // mode 0 again: refreshes the one that is there
    ASSERT_EQ(settings.saveUserRecord(bo), UserSettingsFile::eFileWritten);
    EXPECT_EQ(defaultUserEmail(), "bo@example.com");
    settings.setUidCase(0);                     // log-out: forget it
    EXPECT_EQ(settings.getDefaultUserMode(), UserSettingsFile::forgetRemembered);
    ASSERT_EQ(settings.saveUserRecord(bo), UserSettingsFile::eFileWritten);
    EXPECT_EQ(defaultUserEmail(), "(none)");
    // Forgetting removes only DefaultUser; both forms stay.
    EXPECT_EQ(readDocument(file)->getChildByName("UsersForm")->getNumChildElements(), 2);

    // The scrambling key is a setting: a changed key changes the stored form.
    settings.setPasswordKey("another-key!");
    settings.setRememberUser(true);
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    const auto stored = readDocument(file)->getChildByName("DefaultUser")->getStringAttribute("Password");
    // A different key changes the scrambled text from the one the default key gave.
    EXPECT_NE(stored, "2cbdceae54126065041e");
    EXPECT_EQ(zavori::unscramblePassword(stored, "another-key!"), ana().password);
}

TEST_F(UserSettingsFileTest, ForgettingTheRememberedAccountNeedsNoPasswordAndKeepsTheForms)
{
    settings.setRememberUser(true);
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    ASSERT_NE(readDocument(file)->getChildByName("DefaultUser"), nullptr);

    // The log-out's save: no password given, and none needed since none is kept.
    auto noPassword = ana();
    noPassword.password = {};
    // While the remembered account is kept, a password is required and the save is refused.
    EXPECT_EQ(settings.saveUserRecord(noPassword), UserSettingsFile::eUserDataMissing);
    settings.setUidCase(0);
    // With setUidCase(0) no password is kept, so the same form saves.
    ASSERT_EQ(settings.saveUserRecord(noPassword), UserSettingsFile::eFileWritten);
    EXPECT_EQ(readDocument(file)->getChildByName("DefaultUser"), nullptr);

    // Forgetting on its own, whatever the form holds.
    settings.setRememberUser(true);
    ASSERT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWritten);
    // forgetRememberedAccount drops DefaultUser without any form and keeps the single UsersForm
    // entry.
    EXPECT_EQ(settings.forgetRememberedAccount(), UserSettingsFile::eFileWritten);
    const auto doc = readDocument(file);
    EXPECT_EQ(doc->getChildByName("DefaultUser"), nullptr);
    EXPECT_EQ(doc->getChildByName("UsersForm")->getNumChildElements(), 1);
    // A second call finds nothing to forget.
    EXPECT_EQ(settings.forgetRememberedAccount(), UserSettingsFile::eNoDefaultUser);
    file.deleteFile();
    // Once the file is deleted, the call reports eFileNotFound.
    EXPECT_EQ(settings.forgetRememberedAccount(), UserSettingsFile::eFileNotFound);
}

TEST_F(UserSettingsFileTest, WriteFailureIsLoggedAndLeavesWhatWasThere)
{
    // A folder where the file should be: the new content cannot replace it.
    ASSERT_TRUE(file.getChildFile("keep").create().wasOk());
    zavori::test::ScopedLogCapture log;
    // A directory sits at the file's path, so the write fails; both the result and the log line
    // name eFileWriteError.
    EXPECT_EQ(settings.saveUserRecord(ana()), UserSettingsFile::eFileWriteError);
    EXPECT_EQ(log.lines(), juce::StringArray({ "saveCurrentUser Error: eFileWriteError" }));
    EXPECT_TRUE(file.getChildFile("keep").existsAsFile());
    // The Licenses folder holds only that directory, so no temporary or partial file is left
    // behind.
    EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1);
}

TEST(UserSettingsFileLocation, LicensesFolderOfTheMakerFolderUnderXdgDataHome)
{
    zavori::test::ScopedXdgHome home;
    // The file lives in the Licenses subfolder of the maker folder, under the XDG data home.
    EXPECT_EQ(UserSettingsFile::defaultFile(),
              home.dataHome().getChildFile("Quorle Audio Engineering/Licenses/Activation Infos.xfg"));
}
