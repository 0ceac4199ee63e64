// Another local program holding a lock file (flock) that it may read: what another user can do to
// the lock beside the program's settings when others may open it (tests/app/RunningInstanceTest.cpp).
// It reports on its output and holds the lock until it is killed.
//
//   probe_lock_holder [--user=UID] FILE
//
// --user: the probe first becomes that user (and its group of the same number, with no other
// groups); it must be started by the superuser, and says "cannot become user UID" otherwise.
// It opens FILE for reading only and locks it: "holding FILE", or "cannot hold FILE: <error>".

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace
{
void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool becomeUser(uid_t user)
{
    const gid_t group = user;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(group, group, group) == 0 && ::setresuid(user, user, user) == 0;
}
} // namespace

int main(int argc, char* argv[])
{
    int next = 1;
    if (next < argc && std::strncmp(argv[next], "--user=", 7) == 0)
    {
        const auto user = static_cast<uid_t>(std::atoi(argv[next] + 7));
        if (! becomeUser(user))
        {
            say("cannot become user " + std::to_string(user));
            return 2;
        }
        ++next;
    }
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
