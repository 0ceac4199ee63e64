#pragma once

#include "platform/MachineIdentity.h"
#include "web/UserRecord.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
class FilterThread;

/** The user-settings file ("Activation Infos.xfg"): for every account that signed in on this
    computer its form, favourites, search text and filter switches, and one remembered account
    with its scrambled password. The file is the hexadecimal text of an XML document ("UsersInfo")
    XORed with this computer's machine key, so it opens only on the computer that wrote it.

    Every operation runs on its caller's thread (the message thread in the program); the object
    has no lock. Selecting a user pushes the user's favourites, search text and switches into
    the filter given at construction; saving reads them back from it. */
class UserSettingsFile
{
public:
    enum Status
    {
        eUserAlreadySelected = 0,
        eNoDefaultUser = 1,
        eFileNotFound = 2,
        eFileCorrupted = 3,
        eDefaultUserFound = 4,
        eDefaultUserSelected = 5,
        eDefaultUserUnknown = 6,
        eUserSelected = 8,
        eUserNotFound = 9,
        eUserCfgError = 10,
        eUserDataMissing = 12,
        eFileWritten = 13,
        eFileWriteError = 14
    };

    /** What the next save does with the remembered account. */
    enum DefaultUserMode
    {
        refreshRemembered = 0, // only update a remembered account that is already there
        forgetRemembered = 1,
        rememberSaved = 2
    };

    UserSettingsFile(const juce::File& file, FilterThread& filter, MachineIdentity identity = {});
    ~UserSettingsFile();

    /** The singleton over defaultFile(), this computer's identity and the global filter; created
        on first use. */
    static UserSettingsFile* getInstance();
    static void deleteInstance();

    /** "Activation Infos.xfg" in "Licenses/" of the maker folder ($XDG_DATA_HOME, by default
        ~/.local/share, + "Quorle Audio Engineering"). */
    static juce::File defaultFile();

    /** Settings: the key that scrambles remembered passwords (defaultPasswordKey unless set) and
        the machine identity, whose fallback serial is a setting too. */
    void setPasswordKey(const juce::String& key);
    juce::String getPasswordKey() const { return passwordKey; }
    MachineIdentity& getMachineIdentity() noexcept { return identity; }

    const juce::File& getFile() const noexcept { return file; }

    bool hasCurrentUser() const noexcept { return currentUser != nullptr; }
    void clearCurrentUser();
    void setRememberUser(bool remember);
    /** 0 forgets the remembered account at the next save, 1 remembers the saved one: the
        same as setRememberUser (false) and (true). */
    void setUidCase(int variant);
    int getDefaultUserMode() const noexcept { return defaultUserMode; }

    int openXfgs();
    int selectUser(const juce::String& login, const juce::String& storedPassword);
    int loadCurrentUser(UserRecord& out);
    int saveUserRecord(const AccountForm& form);
    /** Removes the remembered account (login and scrambled password) from the file and keeps
        everything else: eFileWritten, eNoDefaultUser when there was none, eFileNotFound when no
        file opens, eFileWriteError. */
    int forgetRememberedAccount();
    /** After a sign-in with a typed account: the account becomes the remembered one (login and
        scrambled password) and the current user. Its form in the file is kept; an account the
        file does not know yet gets a form with its login and empty names and birth date, which
        the account form fills in later. eUserSelected, or the status of what failed
        (eFileWriteError, or selectUser's). */
    int rememberSignedInAccount(const juce::String& login, const juce::String& plainPassword);
    int saveCurrentUser(const juce::String& login, const juce::String& plainPassword,
                        const juce::String& firstName, const juce::String& lastName,
                        const juce::String& birthDay, const juce::String& birthMonth,
                        const juce::String& birthYear, const juce::String& country);

    const juce::String& getDefaultLogin() const noexcept { return defaultLogin; }

    /** The document text enciphered with a key and written as lower-case hexadecimal. */
    static juce::String encipherDocument(const juce::String& documentText, const juce::String& key);
    /** The document of a file's bytes under one key, or null when they do not give one. */
    static std::unique_ptr<juce::XmlElement> decipherDocument(const void* fileBytes, size_t size, const juce::String& key);
    /** How the document is rendered before it is enciphered. */
    static juce::String renderDocument(const juce::XmlElement& root);

    /** Files larger than this are not user-settings files; reading treats them as corrupted. */
    static constexpr juce::int64 maximumFileSize = 16 * 1024 * 1024;

private:
    /** Who reads decides what a file that no key opens costs: openXfgs and selectUser log it
        and delete the file, a save only starts a new document. */
    enum class Reader { openXfgs, selectUser, save };
    static constexpr int documentOpened = -1;
    int openDocument(std::unique_ptr<juce::XmlElement>& root, Reader reader);

    std::unique_ptr<UserRecord> currentUser;
    const juce::File file;
    juce::String defaultLogin, defaultPassword;
    int defaultUserMode = refreshRemembered;
    FilterThread& filter;
    MachineIdentity identity;
    juce::String passwordKey;

    JUCE_DECLARE_NON_COPYABLE(UserSettingsFile)
};
} // namespace zavori
