#pragma once

// The probes that another local user runs: started by the superuser with "--user=UID" before
// their own arguments, they first become that user (and its group of the same number, with no
// other groups).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <string>
#include <unistd.h>

namespace zavori::probe
{
/** One line on the output, flushed: the tests read the probe's lines as they come. */
inline void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

/** Takes "--user=UID" when it is the first argument: the index of the probe's own first
    argument, or -1 when it could not become that user (having said so). */
inline int argumentsAfterUser(int argc, char* argv[])
{
    if (argc < 2 || std::strncmp(argv[1], "--user=", 7) != 0)
        return 1;
    const auto user = static_cast<uid_t>(std::atoi(argv[1] + 7));
    const auto group = static_cast<gid_t>(user);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
    {
        say("cannot become user " + std::to_string(user));
        return -1;
    }
    return 2;
}
} // namespace zavori::probe
