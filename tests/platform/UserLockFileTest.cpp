#include "platform/UserLockFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using zavori::UserLockFile;
using Outcome = UserLockFile::Outcome;

namespace
{
constexpr const char* lockName = "data.lock";
// Another user, for what only the superuser can give away.
constexpr uid_t nobody = 65534;

/** An open folder handle, closed with the object. */
struct OpenFolder
{
    explicit OpenFolder(const juce::File& folder) : handle(::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder()
    {
        if (handle >= 0)
            ::close(handle);
    }
    const int handle;
};

/** A lock as taken, let go with the object. */
struct Taken
{
    explicit Taken(const juce::File& folder) : lock(UserLockFile::take(OpenFolder(folder).handle, lockName)) {}
    ~Taken()
    {
        if (lock.handle >= 0)
            ::close(lock.handle);
    }
    UserLockFile lock;
};

struct stat statOf(const juce::File& file)
{
    struct stat info {};
    EXPECT_EQ(::lstat(file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
    return info;
}

/** A plain file that only its owner may open, owned by owner: the lock as it must be. */
testing::AssertionResult isALockOnlyItsUserMayOpen(const juce::File& file, uid_t owner)
{
    const auto info = statOf(file);
    if (S_ISREG(info.st_mode) && info.st_uid == owner && (info.st_mode & 077) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << file.getFullPathName() << ": mode " << std::oct << info.st_mode << std::dec << ", owner " << info.st_uid;
}

bool makeFile(const juce::File& file, mode_t mode, uid_t owner = ::geteuid())
{
    return file.replaceWithText("") && ::chmod(file.getFullPathName().toRawUTF8(), mode) == 0
           && (owner == ::geteuid() || ::chown(file.getFullPathName().toRawUTF8(), owner, owner) == 0);
}

/** The names in a folder, links and hidden files too: no file of a replacement is left behind. */
juce::StringArray namesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.getFullPathName().toStdString()))
        names.add(entry.path().filename().string());
    names.sort(false);
    return names;
}
} // namespace

// What stands in the lock's place, in a folder of the user's: the lock is taken, as a plain file
// only the user may open, with what could not be trusted replaced (and said); a folder with
// something in it is left alone and the lock refused. Nothing else in the folder changes, nor
// where a link leads.
TEST(UserLockFile, TakesALockOnlyItsUserMayOpenWhateverStoodInItsPlace)
{
    struct Case
    {
        const char* what;
        bool needsSuperuser; // to give something away
        std::function<bool(const juce::File& lock, const juce::File& elsewhere)> make;
        Outcome outcome;
        const char* note; // what the lock says of it
        bool samePlace;   // the lock is what stood there
    };
    const Case cases[] = {
        { "nothing", false, [](const juce::File&, const juce::File&) { return true; }, Outcome::taken, "", false },
        { "the user's lock", false, [](const juce::File& lock, const juce::File&) { return makeFile(lock, 0600); }, Outcome::taken, "", true },
        { "a file others may read", false, [](const juce::File& lock, const juce::File&) { return makeFile(lock, 0644); }, Outcome::taken,
          "others may open it (mode 644)", false },
        { "a file its group may write", false, [](const juce::File& lock, const juce::File&) { return makeFile(lock, 0620); }, Outcome::taken,
          "others may open it (mode 620)", false },
        { "an empty folder", false, [](const juce::File& lock, const juce::File&) { return lock.createDirectory().wasOk(); }, Outcome::taken,
          "a folder stands in its place", false },
        { "a folder with something in it", false,
          [](const juce::File& lock, const juce::File&) { return lock.createDirectory().wasOk() && lock.getChildFile("kept").replaceWithText("kept"); },
          Outcome::refused, "a folder with something in it stands in its place", true },
        { "a link to a file of the user's", false,
          [](const juce::File& lock, const juce::File& elsewhere) {
              return elsewhere.getChildFile("target").replaceWithText("kept") && elsewhere.getChildFile("target").createSymbolicLink(lock, true);
          },
          Outcome::taken, "a symbolic link stands in its place", false },
        { "a link to nothing", false,
          [](const juce::File& lock, const juce::File& elsewhere) { return elsewhere.getChildFile("missing").createSymbolicLink(lock, true); },
          Outcome::taken, "a symbolic link stands in its place", false },
        { "a pipe", false, [](const juce::File& lock, const juce::File&) { return ::mkfifo(lock.getFullPathName().toRawUTF8(), 0600) == 0; },
          Outcome::taken, "something that is not a plain file stands in its place", false },
        { "another user's file", true, [](const juce::File& lock, const juce::File&) { return makeFile(lock, 0600, nobody); }, Outcome::taken,
          "it belongs to another user (uid 65534)", false },
        { "another user's empty folder", true,
          [](const juce::File& lock, const juce::File&) { return lock.createDirectory().wasOk() && ::chown(lock.getFullPathName().toRawUTF8(), nobody, nobody) == 0; },
          Outcome::taken, "a folder stands in its place", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.needsSuperuser && ::geteuid() != 0)
            continue; // only the superuser can give something away
        zavori::test::TemporaryFolder folder, elsewhere;
        const auto lock = folder.file(lockName);
        ASSERT_TRUE(c.make(lock, elsewhere.folder()));
        struct stat before {};
        const bool stoodThere = ::lstat(lock.getFullPathName().toRawUTF8(), &before) == 0;

        {
            Taken taken(folder.folder());
            EXPECT_EQ(taken.lock.outcome, c.outcome);
            EXPECT_EQ(taken.lock.note, juce::String(c.note));
            EXPECT_EQ(taken.lock.handle >= 0, c.outcome == Outcome::taken);
            if (c.outcome == Outcome::taken)
            {
                EXPECT_TRUE(isALockOnlyItsUserMayOpen(lock, ::geteuid()));
                struct stat held {};
                ASSERT_EQ(::fstat(taken.lock.handle, &held), 0);
                const auto named = statOf(lock);
                EXPECT_TRUE(held.st_ino == named.st_ino && held.st_dev == named.st_dev) << "the lock held is not the one named";
                // Taken: another start of the user's finds it held.
                EXPECT_EQ(Taken(folder.folder()).lock.outcome, Outcome::heldByOther);
            }
            if (stoodThere)
            {
                const auto after = statOf(lock);
                EXPECT_EQ(after.st_ino == before.st_ino && after.st_dev == before.st_dev, c.samePlace);
            }
            EXPECT_EQ(namesIn(folder.folder()), juce::StringArray(lockName));
        }
        if (lock.isDirectory())
        {
            EXPECT_EQ(lock.getChildFile("kept").loadFileAsString(), "kept");
        }
        if (elsewhere.file("target").exists())
        {
            EXPECT_EQ(elsewhere.file("target").loadFileAsString(), "kept");
        }
        // Let go: the next start takes the same lock, with nothing more to replace.
        Taken next(folder.folder());
        EXPECT_EQ(next.lock.outcome, c.outcome);
        if (c.outcome == Outcome::taken)
        {
            EXPECT_TRUE(next.lock.note.isEmpty()) << next.lock.note;
        }
    }
}

// A lock file that others may read can be held by them (flock needs no more): the lock is
// replaced all the same, and whoever held the old one holds nothing the user's starts look at.
TEST(UserLockFile, ALockOthersMayReadIsReplacedAlsoWhileItIsHeld)
{
    zavori::test::TemporaryFolder folder;
    const auto lock = folder.file(lockName);
    ASSERT_TRUE(makeFile(lock, 0644));
    const int stranger = ::open(lock.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(stranger, 0);
    ASSERT_EQ(::flock(stranger, LOCK_EX | LOCK_NB), 0);

    {
        Taken taken(folder.folder());
        EXPECT_EQ(taken.lock.outcome, Outcome::taken);
        EXPECT_EQ(taken.lock.note, "others may open it (mode 644)");
        EXPECT_TRUE(isALockOnlyItsUserMayOpen(lock, ::geteuid()));
        EXPECT_EQ(Taken(folder.folder()).lock.outcome, Outcome::heldByOther);
    }
    EXPECT_EQ(Taken(folder.folder()).lock.outcome, Outcome::taken);
    ::close(stranger);
}

// Starts that find the same lock not to be trusted at the same moment each replace it: exactly
// one of them holds the lock in the end, and it is the one the name leads to.
TEST(UserLockFile, StartsReplacingTheLockAtOnceLeaveOneHoldingIt)
{
    constexpr int starts = 8;
    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE(round);
        zavori::test::TemporaryFolder folder;
        const auto lock = folder.file(lockName);
        ASSERT_TRUE(makeFile(lock, 0644));
        OpenFolder open(folder.folder());
        std::vector<UserLockFile> locks(starts);
        std::vector<std::thread> threads;
        std::atomic<int> ready { 0 };
        for (int i = 0; i < starts; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                while (ready.load() < starts)
                    std::this_thread::yield();
                locks[static_cast<size_t>(i)] = UserLockFile::take(open.handle, lockName);
            });
        for (auto& thread : threads)
            thread.join();

        int taken = 0;
        const auto named = statOf(lock);
        for (const auto& one : locks)
        {
            EXPECT_TRUE(one.outcome == Outcome::taken || one.outcome == Outcome::heldByOther) << one.note;
            if (one.outcome != Outcome::taken)
                continue;
            ++taken;
            struct stat held {};
            ASSERT_EQ(::fstat(one.handle, &held), 0);
            EXPECT_TRUE(held.st_ino == named.st_ino && held.st_dev == named.st_dev) << "a lock held is not the one named";
        }
        EXPECT_EQ(taken, 1);
        EXPECT_TRUE(isALockOnlyItsUserMayOpen(lock, ::geteuid()));
        EXPECT_EQ(namesIn(folder.folder()), juce::StringArray(lockName));
        for (const auto& one : locks)
            if (one.handle >= 0)
                ::close(one.handle);
    }
}

// In a folder of another user's, the superuser (a start under sudo) keeps to that user's lock:
// it makes it for that user when it is missing, takes it when it is there, and replaces nothing.
TEST(UserLockFile, TheSuperuserInAnotherUsersFolderKeepsToThatUsersLock)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder away";
    struct Case
    {
        const char* what;
        std::function<bool(const juce::File& lock)> make;
        Outcome outcome;
        const char* note;
    };
    const Case cases[] = {
        { "nothing", [](const juce::File&) { return true; }, Outcome::taken, "" },
        { "the folder's user's lock", [](const juce::File& lock) { return makeFile(lock, 0600, nobody); }, Outcome::taken, "" },
        { "a file of the superuser's", [](const juce::File& lock) { return makeFile(lock, 0600); }, Outcome::refused,
          "it belongs to another user (uid 0), in a folder of another user's" },
        { "a file of the folder's user that others may read", [](const juce::File& lock) { return makeFile(lock, 0644, nobody); },
          Outcome::refused, "others may open it (mode 644), in a folder of another user's" },
        { "an empty folder", [](const juce::File& lock) { return lock.createDirectory().wasOk(); }, Outcome::refused,
          "a folder stands in its place, in a folder of another user's" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        zavori::test::TemporaryFolder folder;
        ASSERT_EQ(::chown(folder.folder().getFullPathName().toRawUTF8(), nobody, nobody), 0);
        const auto lock = folder.file(lockName);
        ASSERT_TRUE(c.make(lock));
        Taken taken(folder.folder());
        EXPECT_EQ(taken.lock.outcome, c.outcome);
        EXPECT_EQ(taken.lock.note, juce::String(c.note));
        if (c.outcome == Outcome::taken)
        {
            EXPECT_TRUE(isALockOnlyItsUserMayOpen(lock, nobody));
            EXPECT_EQ(Taken(folder.folder()).lock.outcome, Outcome::heldByOther);
        }
    }
}
