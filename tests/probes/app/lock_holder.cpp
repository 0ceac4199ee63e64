// Another local program holding a lock file (flock) that it may read: what another user can do to
// the lock beside the program's settings when others may open it (tests/app/RunningInstanceTest.cpp).
// It reports on its output and holds the lock until it is killed.
//
//   probe_lock_holder [--user=UID] FILE
//
// --user: the probe first becomes that user (and its group of the same number, with no other
// groups); it must be started by the superuser, and says "cannot become user UID" otherwise.
// It opens FILE for reading only and locks it: "holding FILE", or "cannot hold FILE: <error>".

#include "ProbeUser.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

using zavori::probe::say;

int main(int argc, char* argv[])
{
    int next = zavori::probe::argumentsAfterUser(argc, argv);
    if (next < 0)
        return 2;
    if (next >= argc)
        return 2;
    const std::string file = argv[next];
    const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (handle < 0 || ::flock(handle, LOCK_EX | LOCK_NB) != 0)
    {
        say("cannot hold " + file + ": " + std::strerror(errno));
        return 1;
    }
    say("holding " + file);
    for (;;)
        ::pause();
}
