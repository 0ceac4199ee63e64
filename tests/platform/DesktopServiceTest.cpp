/*
 * Tests that XdgDesktopService starts xdg-open with each name or address as a single argument,
 * with no shell between, and without passing on the test's extra descriptor. FakeXdgOpen puts a
 * temporary bin folder at the front of PATH. That folder holds a shell script named xdg-open,
 * which writes each argument on its own line and then one line listing /proc/$$/fd. waitForCall
 * polls until that record exists. Each test builds FakeXdgOpen before the service, so the service
 * finds the script; the destructor puts PATH back.
 */
#include <gtest/gtest.h>

#include "platform/DesktopService.h"
#include "support/MessageLoop.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <unistd.h>

using namespace zavori;

namespace
{
/** Puts a stand-in "xdg-open" first in PATH that writes its arguments, one a line, and the
    descriptors it inherited into a file; restores PATH afterwards. */
class FakeXdgOpen
{
public:
    // oldPath is captured before PATH is changed, so the destructor can restore exactly what was
    // there, even an empty value.
    FakeXdgOpen() : oldPath(juce::SystemStats::getEnvironmentVariable("PATH", {}))
    {
        const auto script = temp.file("bin/xdg-open");
        script.create();
        // The script writes to "<record>.part" and then moves it into place. existsAsFile in
        // waitForCall therefore only turns true once the argument lines and the descriptor line
        // are all written, so polling never reads half a record.
        script.replaceWithText("#!/bin/sh\n"
                               "out=\"" + record().getFullPathName() + "\"\n"
                               "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; ls /proc/$$/fd | tr '\\n' ' '; } > \"$out.part\"\n"
                               "mv \"$out.part\" \"$out\"\n",
                               false, false, "\n");
        script.setExecutePermission(true);
        ::setenv("PATH", (script.getParentDirectory().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeXdgOpen() { ::setenv("PATH", oldPath.toRawUTF8(), 1); }

    /** What the last start received: its arguments, then its open descriptors. */
    juce::StringArray waitForCall() const
    {
        // Polls every 5 ms for up to 10 s. The result of waitUntil is not checked, so a timeout
        // shows up as an empty or short list in the caller's assertions.
        test::waitUntil([this] { return record().existsAsFile(); }, 10000, 5);
        // trimEnd drops the final newline so fromLines gives no empty last entry. For one argument
        // the list is the argument followed by the descriptor listing.
        return juce::StringArray::fromLines(record().loadFileAsString().trimEnd());
    }

    test::TemporaryFolder temp;

private:
    juce::File record() const { return temp.file("record.txt"); }
    juce::String oldPath;
};
} // namespace

TEST(XdgDesktopService, HandsNamesOverAsOneArgumentWithoutAShell)
{
    FakeXdgOpen xdgOpen;
    // A descriptor the started program must not inherit (the unit's device, for instance).
    const int opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // dup2 to 200 gives a number that is easy to spot in the /proc listing. The close-on-exec flag
    // is off on a dup2 copy, so only the launcher's own handling keeps 200 out of the child.
    const int held = ::dup2(opened, 200);
    ::close(opened);
    ASSERT_EQ(held, 200);

    // Inside a shell string these would run a command or split the argument.
    const auto folder = xdgOpen.temp.file("it's \"odd\" $(mkdir pwned) `mkdir pwned2`; x");
    ASSERT_TRUE(folder.getChildFile("manual.pdf").create().wasOk());
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // The working directory moves into the temporary folder, so a "mkdir pwned" run by any shell
    // would create the folders the pwned checks below look for.
    xdgOpen.temp.folder().setAsCurrentWorkingDirectory();

    XdgDesktopService desktop;
    EXPECT_TRUE(desktop.revealFile(folder.getChildFile("manual.pdf")));
    const auto call = xdgOpen.waitForCall();
    cwd.setAsCurrentWorkingDirectory();
    ::close(held);

    // Exactly two lines are expected: revealFile passes the containing folder as one argument, and
    // the second line is the descriptor listing.
    ASSERT_EQ(call.size(), 2) << call.joinIntoString("|");
    EXPECT_EQ(call[0], folder.getFullPathName());
    EXPECT_FALSE(xdgOpen.temp.file("pwned").exists());
    EXPECT_FALSE(xdgOpen.temp.file("pwned2").exists());
    // The listing is split on spaces and searched for the exact token "200", so a descriptor such
    // as 2000 would not match.
    EXPECT_FALSE(juce::StringArray::fromTokens(call[1], " ", {}).contains("200")) << call[1];
}

TEST(XdgDesktopService, OpensWebAddressesAndFilesOnly)
{
    FakeXdgOpen xdgOpen;
    XdgDesktopService desktop;

    EXPECT_FALSE(desktop.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(desktop.openUrl("--help"));
    EXPECT_FALSE(desktop.openFile(xdgOpen.temp.file("missing.pdf")));
    EXPECT_FALSE(desktop.revealFile(xdgOpen.temp.file("missing.pdf")));

    // The query characters and "$(id)" must come back unchanged as the first argument.
    const juce::String url = "https://example.com/index.php?controller=my-account&x=$(id)";
    EXPECT_TRUE(desktop.openUrl(url));
    EXPECT_EQ(xdgOpen.waitForCall()[0], url);
}

TEST(XdgDesktopService, AMissingXdgOpenIsReported)
{
    // PATH points only at an empty folder, so no xdg-open can be found. PATH is restored before
    // the assertion so a failure does not leave it broken for later tests.
    const auto oldPath = juce::SystemStats::getEnvironmentVariable("PATH", {});
    test::TemporaryFolder emptyBin;
    ::setenv("PATH", emptyBin.folder().getFullPathName().toRawUTF8(), 1);
    XdgDesktopService desktop;
    const bool opened = desktop.openUrl("https://example.com/");
    ::setenv("PATH", oldPath.toRawUTF8(), 1);
    EXPECT_FALSE(opened);
}
