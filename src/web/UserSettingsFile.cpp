/*
 * Keeps the user-settings file: an XML tree holding a remembered default account and one form per
 * account, with its favourites and search switches. The tree is rendered, XORed with a machine key
 * and stored as hex text. Readers go through openDocument, which tries three key variants and
 * deletes a file none opens. Writers read the same way without deleting, edit the tree and write
 * it back under variant 0. selectUser fills currentUser and pushes saved favourites and search
 * settings into the filter thread; saveCurrentUser reads them back from it.
 */
#include "web/UserSettingsFile.h"

#include "data/DeviceTables.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"
#include "platform/PrivateFile.h"
#include "platform/XmlReading.h"
#include "web/FilterThread.h"
#include "web/StoredPassword.h"

#include <mutex>

namespace zavori
{
namespace
{
// Guards only the creation and destruction of the shared instance; calls on the instance take no
// lock.
std::mutex instanceMutex;
std::unique_ptr<UserSettingsFile> instance;

/** Element names are matched without regard to case when reading. */
juce::XmlElement* childNamed(const juce::XmlElement& parent, const char* name)
{
    // Text elements have no tag name, so they never match.
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(name))
            return child;
    return nullptr;
}

bool readSwitch(const juce::XmlElement& e, const char* attribute)
{
    if (!e.hasAttribute(attribute))
        return false;
    // Only the first non-space character counts: "1", "true" and "Yes" read as on, while "0",
    // "false" or an empty value read as off (index 0 of an empty string gives 0).
    const auto c = e.getStringAttribute(attribute).trimStart()[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

/** A number attribute: the fallback without it, 0 when it holds no number that fits. */
int integerAttribute(const juce::XmlElement& e, const char* attribute, int fallback)
{
    return e.hasAttribute(attribute) ? NumberText::readInt(e.getStringAttribute(attribute), 0) : fallback;
}

juce::String twoDigits(const juce::String& text)
{
    const int value = NumberText::readInt(text, 0);
    // Example: "7" gives "07", "12" stays "12", and text holding no number reads as 0 and gives
    // "00".
    return value < 10 ? "0" + juce::String(value) : juce::String(value);
}

juce::File fileOfStoredPath(const juce::String& path)
{
    // Only an absolute path names a file; anything else in a damaged file names nothing.
    return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}
} // namespace

UserSettingsFile::UserSettingsFile(const juce::File& f, FilterThread& filterThread, MachineIdentity id)
    : file(f), filter(filterThread), identity(std::move(id)), passwordKey(defaultPasswordKey)
{
}

UserSettingsFile::~UserSettingsFile() = default;

UserSettingsFile* UserSettingsFile::getInstance()
{
    const std::lock_guard<std::mutex> guard(instanceMutex);
    // Built on the first call from the default file and the global filter thread. A pointer taken
    // before deleteInstance dangles after it, so callers must not keep one across that call.
    if (instance == nullptr)
        instance = std::make_unique<UserSettingsFile>(defaultFile(), globalFilterThread());
    return instance.get();
}

void UserSettingsFile::deleteInstance()
{
    const std::lock_guard<std::mutex> guard(instanceMutex);
    instance.reset();
}

juce::File UserSettingsFile::defaultFile()
{
    // The maker folder is computed here until the program has one shared folder service.
    const auto xdg = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {});
    // An XDG_DATA_HOME that is unset or relative gives way to ~/.local/share under the home
    // folder.
    const auto dataHome = juce::File::isAbsolutePath(xdg)
                              ? juce::File(xdg)
                              : juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local/share");
    return dataHome.getChildFile("Quorle Audio Engineering").getChildFile("Licenses").getChildFile(userSettingsFileName);
}

void UserSettingsFile::setPasswordKey(const juce::String& key)
{
    // An empty key falls back to the default, so passwordKey is never left empty.
    passwordKey = key.isNotEmpty() ? key : juce::String(defaultPasswordKey);
}

void UserSettingsFile::clearCurrentUser()
{
    currentUser.reset();
}

void UserSettingsFile::setRememberUser(bool remember)
{
    defaultUserMode = remember ? rememberSaved : forgetRemembered;
}

void UserSettingsFile::setUidCase(int variant)
{
    defaultUserMode = variant + 1;
}

//==================================================================================================
juce::String UserSettingsFile::renderDocument(const juce::XmlElement& root)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    // Long elements wrap at 60 columns, and the XML declaration names UTF-8.
    format.lineWrapLength = 60;
    return root.toString(format);
}

juce::String UserSettingsFile::encipherDocument(const juce::String& documentText, const juce::String& key)
{
    juce::MemoryBlock bytes(documentText.toRawUTF8(), documentText.getNumBytesAsUTF8());
    auto* b = static_cast<juce::uint8*>(bytes.getData());
    const auto* k = key.toRawUTF8();
    const auto keyLength = key.getNumBytesAsUTF8();
    // Each UTF-8 byte is XORed with key byte i modulo the key length; a 3-byte key uses its first
    // byte again at byte 3. The result is written as two hex digits per byte with no separators,
    // twice the byte count. An empty key leaves the bytes as they are.
    for (size_t i = 0; keyLength > 0 && i < bytes.getSize(); ++i)
        b[i] ^= static_cast<juce::uint8>(k[i % keyLength]);
    return juce::String::toHexString(bytes.getData(), static_cast<int>(bytes.getSize()), 0);
}

std::unique_ptr<juce::XmlElement> UserSettingsFile::decipherDocument(const void* fileBytes, size_t size, const juce::String& key)
{
    auto bytes = bytesFromHexPairs(static_cast<const char*>(fileBytes), size);
    auto* b = static_cast<juce::uint8*>(bytes.getData());
    const auto* k = key.toRawUTF8();
    const auto keyLength = key.getNumBytesAsUTF8();
    // The same XOR undoes encipherDocument, since applying it twice restores each byte.
    for (size_t i = 0; keyLength > 0 && i < bytes.getSize(); ++i)
        b[i] ^= static_cast<juce::uint8>(k[i % keyLength]);

    const auto* text = static_cast<const char*>(bytes.getData());
    const auto length = static_cast<int>(bytes.getSize());
    // An empty result, bytes that are not UTF-8 or text that does not parse all give null. That
    // null is what makes openDocument move on to the next key variant.
    if (length == 0 || !juce::CharPointer_UTF8::isValidString(text, length))
        return nullptr;
    return parseXmlText(juce::String::fromUTF8(text, length));
}

int UserSettingsFile::openDocument(std::unique_ptr<juce::XmlElement>& root, Reader reader)
{
    root.reset();
    if (!file.existsAsFile())
        return eFileNotFound;

    juce::MemoryBlock content;
    // A file larger than maximumFileSize is not loaded. Its content stays empty, no variant opens
    // it, and it is handled as corrupted.
    if (file.getSize() <= maximumFileSize)
        file.loadFileAsData(content);

    for (int variant = 0; variant < 3; ++variant)
    {
        // A variant with an empty key is skipped; if all three are empty, the file also ends as
        // corrupted.
        const auto key = identity.getMachineKey(variant);
        if (key.isEmpty())
            continue;
        root = decipherDocument(content.getData(), content.getSize(), key);
        if (root != nullptr)
            return documentOpened;
        if (reader == Reader::openXfgs)
            programLog.logPrintf("openXfgs Error. Invalid uidcase = %i", variant);
    }

    // Writers get the error but keep the file. Both readers log and delete it, so the next save
    // starts a fresh document.
    if (reader == Reader::save)
        return eFileCorrupted;
    programLog.logPrintf(reader == Reader::openXfgs ? "openXfgs Error: File Corrupted" : "selectUser Error: File Corrupted");
    file.deleteFile();
    return eFileCorrupted;
}

int UserSettingsFile::openXfgs()
{
    std::unique_ptr<juce::XmlElement> root;
    const int opened = openDocument(root, Reader::openXfgs);
    if (root == nullptr)
        return opened;

    // The password is kept in its stored form and later passed to selectUser unchanged.
    if (auto* user = childNamed(*root, "DefaultUser"))
    {
        defaultLogin = user->getStringAttribute("Email");
        defaultPassword = user->getStringAttribute("Password");
        defaultUserMode = rememberSaved;
        return eDefaultUserFound;
    }
    defaultUserMode = forgetRemembered;
    return eNoDefaultUser;
}

int UserSettingsFile::selectUser(const juce::String& login, const juce::String& storedPassword)
{
    std::unique_ptr<juce::XmlElement> root;
    const int opened = openDocument(root, Reader::selectUser);
    if (root == nullptr)
        return opened;

    auto* forms = childNamed(*root, "UsersForm");
    if (forms == nullptr)
        return eUserNotFound;

    juce::XmlElement* entry = nullptr;
    // Logins compare exactly, case included; the first form with that login is used.
    for (auto* child : forms->getChildIterator())
    {
        if (child->hasAttribute("Login") && child->getStringAttribute("Login") == login)
        {
            entry = child;
            break;
        }
    }
    if (entry == nullptr)
        return eUserNotFound;

    // Country is optional and reads as empty when missing; if any of these five is missing, the
    // whole account is rejected.
    for (auto* required : { "FirstName", "LastName", "BirthDay", "BirthMonth", "BirthYear" })
    {
        if (!entry->hasAttribute(required))
        {
            programLog.logPrintf("selectUser Error: UserCfgError");
            return eUserCfgError;
        }
    }

    // An existing record is reused and overwritten field by field.
    if (currentUser == nullptr)
        currentUser = std::make_unique<UserRecord>();
    auto& user = *currentUser;
    user.login = login;
    user.password = storedPassword;
    user.id = integerAttribute(*entry, "ID", 0);
    user.firstName = entry->getStringAttribute("FirstName");
    user.lastName = entry->getStringAttribute("LastName");
    user.birthDay = entry->getStringAttribute("BirthDay");
    user.birthMonth = entry->getStringAttribute("BirthMonth");
    user.birthYear = entry->getStringAttribute("BirthYear");
    user.country = entry->getStringAttribute("Country");

    // The filter's saved favourites are replaced only when the account has a FavList; without one
    // the filter keeps what it had.
    if (auto* favList = childNamed(*entry, "FavList"))
    {
        juce::Array<CabinetDescription> saved;
        for (auto* fav : favList->getChildIterator())
        {
            if (!fav->isTextElement())
            {
                CabinetDescription d;
                d.name = fav->getStringAttribute("name");
                d.type = integerAttribute(*fav, "type", -1);
                d.userBank = integerAttribute(*fav, "user_bank", -1);
                d.userPath = fileOfStoredPath(fav->getStringAttribute("user_path"));
                saved.add(d);
            }
        }
        filter.setSavedFavourites(saved);
    }

    // Each switch missing from Search reads as off.
    if (auto* search = childNamed(*entry, "Search"))
    {
        filter.setSearchText(search->getStringAttribute("searchText"));
        filter.setTypeFilter(cabinetTypeGuitar, readSwitch(*search, "Filter_Guitar"));
        filter.setTypeFilter(cabinetTypeBass, readSwitch(*search, "Filter_Bass"));
        filter.setTypeFilter(cabinetTypeUserImpulse, readSwitch(*search, "Filter_User"));
        filter.setLocationFilter(locationUnit, readSwitch(*search, "Filter_Corvane"));
        filter.setLocationFilter(locationComputer, readSwitch(*search, "Filter_Computer"));
        filter.setLocationFilter(locationOnline, readSwitch(*search, "Filter_Online"));
    }
    return eUserSelected;
}

int UserSettingsFile::loadCurrentUser(UserRecord& out)
{
    if (currentUser != nullptr)
    {
        out = *currentUser;
        return eUserAlreadySelected;
    }
    // With no cached record, only a remembered default account can be loaded: its stored login and
    // password go to selectUser.
    if (openXfgs() != eDefaultUserFound)
        return eUserDataMissing;

    const int selected = selectUser(defaultLogin, defaultPassword);
    if (selected == eUserNotFound)
        return eDefaultUserUnknown;
    if (selected == eUserSelected)
    {
        out = *currentUser;
        return eDefaultUserSelected;
    }
    // Other results, such as a form missing required fields or an unreadable file, pass through
    // unchanged.
    return selected;
}

int UserSettingsFile::forgetRememberedAccount()
{
    std::unique_ptr<juce::XmlElement> root;
    // Read as a writer, so an unreadable file is kept and reported as not found rather than
    // deleted.
    openDocument(root, Reader::save);
    if (root == nullptr)
        return eFileNotFound;

    bool removed = false;
    // Searches again after each removal, so every DefaultUser goes, not only the first.
    for (auto* user = childNamed(*root, "DefaultUser"); user != nullptr; user = childNamed(*root, "DefaultUser"))
    {
        root->removeChildElement(user, true);
        removed = true;
    }
    if (!removed)
        return eNoDefaultUser;

    // Always written with key variant 0, whichever variant opened the file.
    const auto text = encipherDocument(renderDocument(*root), identity.getMachineKey(0));
    if (replaceFileWithPrivateData(file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return eFileWritten;

    programLog.logPrintf("saveCurrentUser Error: eFileWriteError");
    return eFileWriteError;
}

int UserSettingsFile::rememberSignedInAccount(const juce::String& login, const juce::String& plainPassword)
{
    std::unique_ptr<juce::XmlElement> root;
    openDocument(root, Reader::save);
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement>("UsersInfo");

    const auto storedPassword = scramblePassword(plainPassword, passwordKey);
    // Every existing DefaultUser is dropped and one new one is appended, holding the scrambled
    // password.
    for (auto* user = childNamed(*root, "DefaultUser"); user != nullptr; user = childNamed(*root, "DefaultUser"))
        root->removeChildElement(user, true);
    auto* defaultUser = root->createNewChildElement("DefaultUser");
    defaultUser->setAttribute("Email", login);
    defaultUser->setAttribute("Password", storedPassword);

    auto* forms = childNamed(*root, "UsersForm");
    if (forms == nullptr)
        forms = root->createNewChildElement("UsersForm");
    bool known = false;
    for (auto* child : forms->getChildIterator())
        known = known || (child->hasAttribute("Login") && child->getStringAttribute("Login") == login);
    // A new login gets a form whose required fields are present but empty, so the selectUser call
    // at the end finds it rather than reporting a configuration error. Its ID is the form count
    // before adding: with two forms, the new one gets 2.
    if (! known)
    {
        auto* form = forms->createNewChildElement("UserForm");
        form->setAttribute("ID", forms->getNumChildElements() - 1);
        form->setAttribute("Login", login);
        for (auto* field : { "FirstName", "LastName", "BirthDay", "BirthMonth", "BirthYear", "Country" })
            form->setAttribute(field, juce::String());
    }

    const auto text = encipherDocument(renderDocument(*root), identity.getMachineKey(0));
    if (! replaceFileWithPrivateData(file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
    {
        programLog.logPrintf("saveCurrentUser Error: eFileWriteError");
        return eFileWriteError;
    }
    defaultLogin = login;
    defaultPassword = storedPassword;
    defaultUserMode = rememberSaved;
    // The cached record is dropped so selectUser builds it afresh from the file just written; that
    // call's result is returned.
    currentUser.reset();
    return selectUser(login, storedPassword);
}

int UserSettingsFile::saveUserRecord(const AccountForm& form)
{
    // Day and month are padded to two digits ("5" becomes "05"); the year is passed on as typed.
    return saveCurrentUser(form.login, form.password, form.firstName, form.lastName,
                           twoDigits(form.birthDay), twoDigits(form.birthMonth), form.birthYear, form.country);
}

int UserSettingsFile::saveCurrentUser(const juce::String& login, const juce::String& plainPassword,
                                      const juce::String& firstName, const juce::String& lastName,
                                      const juce::String& birthDay, const juce::String& birthMonth,
                                      const juce::String& birthYear, const juce::String& country)
{
    // Any required field that is empty stops the save before the file is read.
    for (auto* required : { &login, &firstName, &lastName, &birthDay, &birthMonth, &birthYear })
        if (required->isEmpty())
            return eUserDataMissing;
    // The password is kept only with the remembered account: a save that forgets that account
    // (the log-out) needs none and is given none.
    if (plainPassword.isEmpty() && defaultUserMode != forgetRemembered)
        return eUserDataMissing;

    // Read with every key variant, like the other readers: a document that only the computer
    // name's key opens still holds the other accounts, and rewriting it from scratch would lose
    // them.
    std::unique_ptr<juce::XmlElement> root;
    openDocument(root, Reader::save);

    const auto storedPassword = scramblePassword(plainPassword, passwordKey);
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement>("UsersInfo");

    auto* defaultUser = childNamed(*root, "DefaultUser");
    // Forgetting removes every DefaultUser. Otherwise the first DefaultUser is updated when one
    // exists, or created when the mode is rememberSaved; any other mode adds none.
    if (defaultUserMode == forgetRemembered)
    {
        for (; defaultUser != nullptr; defaultUser = childNamed(*root, "DefaultUser"))
            root->removeChildElement(defaultUser, true);
    }
    else if (defaultUser != nullptr || defaultUserMode == rememberSaved)
    {
        if (defaultUser == nullptr)
            defaultUser = root->createNewChildElement("DefaultUser");
        defaultUser->setAttribute("Email", login);
        defaultUser->setAttribute("Password", storedPassword);
    }

    auto* forms = childNamed(*root, "UsersForm");
    if (forms == nullptr)
        forms = root->createNewChildElement("UsersForm");

    juce::XmlElement* entry = nullptr;
    for (auto* child : forms->getChildIterator())
    {
        if (child->hasAttribute("Login") && child->getStringAttribute("Login") == login)
        {
            entry = child;
            break;
        }
    }

    auto setForm = [&](juce::XmlElement& e)
    {
        e.setAttribute("Login", login);
        e.setAttribute("FirstName", firstName);
        e.setAttribute("LastName", lastName);
        e.setAttribute("BirthDay", birthDay);
        e.setAttribute("BirthMonth", birthMonth);
        e.setAttribute("BirthYear", birthYear);
        e.setAttribute("Country", country);
    };

    // A new login gets only its form fields, with an ID equal to the number of forms already
    // present. Favourites and search switches are written only for a login already in the file.
    if (entry == nullptr)
    {
        const int id = forms->getNumChildElements();
        auto* form = forms->createNewChildElement("UserForm");
        form->setAttribute("ID", id);
        setForm(*form);
    }
    else
    {
        setForm(*entry);

        auto* favList = childNamed(*entry, "FavList");
        if (favList == nullptr)
            favList = entry->createNewChildElement("FavList");
        // The list is rebuilt from the filter thread on each save, so a favourite removed there
        // also leaves the file.
        favList->deleteAllChildElements();
        for (const auto& f : filter.getFavourites())
        {
            auto* fav = favList->createNewChildElement("Fav");
            fav->setAttribute("name", f.name);
            fav->setAttribute("type", f.type);
            // Cabinets keep only name and type. Other favourites add the bank when on the unit or
            // the full path when on the computer, and any other location adds neither.
            if (!f.isCabinet && f.location == locationUnit)
                fav->setAttribute("user_bank", f.userBank);
            else if (!f.isCabinet && f.location == locationComputer)
                fav->setAttribute("user_path", f.userPath.getFullPathName());
        }

        auto* search = childNamed(*entry, "Search");
        if (search == nullptr)
            search = entry->createNewChildElement("Search");
        // Switches are written as 1 or 0, which readSwitch reads back by their first character.
        search->setAttribute("searchText", filter.getSearchText());
        search->setAttribute("Filter_Guitar", filter.getTypeFilter(cabinetTypeGuitar) ? 1 : 0);
        search->setAttribute("Filter_Bass", filter.getTypeFilter(cabinetTypeBass) ? 1 : 0);
        search->setAttribute("Filter_User", filter.getTypeFilter(cabinetTypeUserImpulse) ? 1 : 0);
        search->setAttribute("Filter_Corvane", filter.getLocationFilter(locationUnit) ? 1 : 0);
        search->setAttribute("Filter_Computer", filter.getLocationFilter(locationComputer) ? 1 : 0);
        search->setAttribute("Filter_Online", filter.getLocationFilter(locationOnline) ? 1 : 0);
    }

    // Like the other writers, this rewrites the file under key variant 0.
    const auto text = encipherDocument(renderDocument(*root), identity.getMachineKey(0));
    if (replaceFileWithPrivateData(file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return eFileWritten;

    programLog.logPrintf("saveCurrentUser Error: eFileWriteError");
    return eFileWriteError;
}
} // namespace zavori
