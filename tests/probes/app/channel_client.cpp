// A client of the channel through which a later start reaches the running program, that is not a
// start or is many at once: what another local program, the user's own or another user's, may do
// to that channel (tests/app/RunningInstanceTest.cpp). It reports on its output, one line a report, and runs
// until it is killed.
//
//   probe_channel_client [--user=UID] MODE NAME...
//
// NAME is a socket file's path, or @name for a name in the kernel's abstract socket space.
// --user: the probe first becomes that user (and its group of the same number, with no other
// groups); it must be started by the superuser, and says "cannot become user UID" otherwise.
// MODE:
//   loop      connects to every NAME and closes at once, over and over: "reached NAME" at the
//             first connection made to a name, "refused NAME: <error>" at the first refusal.
//   idle N    holds N connections to the first NAME and says nothing on them; one the other end
//             closes is made again. "holding N" once all N are open, "dropped" the first time
//             the other end closed one.
//   garbage   sends bytes that no start sends to the first NAME until the other end closes,
//             then connects again: "connected" at the first connection, "dropped" at the first
//             close.
//   garbage-after-start   the same, after the byte a start sends.
//   start-and-go   connects to the first NAME, sends the byte a start sends and closes at once,
//             without the word a start says when it stops waiting for the answer: "sent" once
//             done, then nothing more.
//   starts N  makes N starts at once on the first NAME: connects N times and sends the byte a
//             start sends on each, then keeps each until the other end closes it, reading what
//             it answers, as starts that wait for a program to end: "started N" once all N
//             have sent their byte. It makes no more.
//   start-loop   a start that reads its answer and goes, over and over on the first NAME:
//             connects, sends the byte a start sends, reads the answer (or the end) and closes:
//             "answered K" after the 1st, 10th, 100th... answer.
//   take      binds every NAME and listens on it: "took NAME" or "could not take NAME: <error>",
//             then "done".

#include <algorithm>
#include "ProbeUser.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using zavori::probe::say;

namespace
{
struct Address
{
    sockaddr_un address {};
    socklen_t length = 0;

    explicit Address(const std::string& name)
    {
        address.sun_family = AF_UNIX;
        const bool abstract = ! name.empty() && name[0] == '@';
        const auto size = std::min(name.size(), sizeof(address.sun_path) - 1);
        std::memcpy(address.sun_path, name.data(), size);
        if (abstract)
            address.sun_path[0] = '\0';
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + size + (abstract ? 0 : 1));
    }

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};


/** A connected socket, or -1 with errno set. */
int connectTo(const Address& address)
{
    const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return -1;
    if (::connect(handle, address.get(), address.length) == 0)
        return handle;
    const int error = errno;
    ::close(handle);
    errno = error;
    return -1;
}

/** Waits until a connection is made; a full queue is tried again. */
int connectWhenTaken(const Address& address)
{
    for (;;)
    {
        const int handle = connectTo(address);
        if (handle >= 0 || (errno != EAGAIN && errno != ECONNREFUSED && errno != ENOENT))
            return handle;
        ::usleep(1000);
    }
}

bool closedByOtherEnd(int handle)
{
    char bytes[256];
    const auto got = ::recv(handle, bytes, sizeof(bytes), MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
}

int loop(const std::vector<std::string>& names)
{
    std::set<std::string> told;
    for (;;)
        for (const auto& name : names)
        {
            const int handle = connectTo(Address(name));
            const auto report = handle >= 0 ? "reached " + name : "refused " + name + ": " + std::strerror(errno);
            if (handle >= 0)
                ::close(handle);
            if (told.insert(report.substr(0, report.find(':'))).second)
                say(report);
        }
}

int idle(int count, const std::string& name)
{
    const Address address(name);
    std::vector<pollfd> held;
    for (int i = 0; i < count; ++i)
    {
        const int handle = connectWhenTaken(address);
        if (handle < 0)
        {
            say("refused " + name + ": " + std::strerror(errno));
            return 1;
        }
        held.push_back({ handle, POLLIN, 0 });
    }
    say("holding " + std::to_string(count));
    bool dropped = false;
    for (;;)
    {
        if (::poll(held.data(), held.size(), -1) <= 0)
            continue;
        for (auto& one : held)
        {
            if (one.revents == 0 || ! closedByOtherEnd(one.fd))
                continue;
            ::close(one.fd);
            if (! dropped)
                say("dropped");
            dropped = true;
            one.fd = connectWhenTaken(address);
            if (one.fd < 0)
                return 1;
        }
    }
}

int garbage(const std::string& name, bool startFirst)
{
    const Address address(name);
    bool dropped = false;
    char bytes[4096];
    std::memset(bytes, 'x', sizeof(bytes));
    for (;;)
    {
        const int handle = connectWhenTaken(address);
        if (handle < 0)
        {
            say("refused " + name + ": " + std::strerror(errno));
            return 1;
        }
        if (! dropped)
            say("connected");
        if (startFirst && ::send(handle, "S", 1, MSG_NOSIGNAL) != 1)
        {
            ::close(handle);
            continue;
        }
        for (;;)
        {
            pollfd watched { handle, POLLIN | POLLOUT, 0 };
            if (::poll(&watched, 1, -1) <= 0)
                continue;
            if ((watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && closedByOtherEnd(handle))
                break;
            if ((watched.revents & POLLOUT) != 0 && ::send(handle, bytes, sizeof(bytes), MSG_NOSIGNAL | MSG_DONTWAIT) < 0
                && errno != EAGAIN)
                break;
        }
        ::close(handle);
        if (! dropped)
            say("dropped");
        dropped = true;
    }
}

int startAndGo(const std::string& name)
{
    const int handle = connectWhenTaken(Address(name));
    if (handle < 0 || ::send(handle, "S", 1, MSG_NOSIGNAL) != 1)
    {
        say("refused " + name + ": " + std::strerror(errno));
        return 1;
    }
    ::close(handle);
    say("sent");
    for (;;)
        ::pause();
}

int starts(int count, const std::string& name)
{
    const Address address(name);
    std::vector<pollfd> held;
    for (int i = 0; i < count; ++i)
    {
        const int handle = connectWhenTaken(address);
        if (handle < 0 || ::send(handle, "S", 1, MSG_NOSIGNAL) != 1)
        {
            say("refused " + name + ": " + std::strerror(errno));
            return 1;
        }
        held.push_back({ handle, POLLIN, 0 });
    }
    say("started " + std::to_string(count));
    for (;;)
    {
        if (::poll(held.data(), held.size(), -1) <= 0)
            continue;
        for (auto& one : held)
            if (one.revents != 0 && closedByOtherEnd(one.fd))
            {
                ::close(one.fd);
                one.fd = -1;
            }
    }
}

int startLoop(const std::string& name)
{
    const Address address(name);
    long answered = 0;
    long nextTold = 1;
    for (;;)
    {
        const int handle = connectWhenTaken(address);
        if (handle < 0)
        {
            say("refused " + name + ": " + std::strerror(errno));
            return 1;
        }
        char answer = 0;
        if (::send(handle, "S", 1, MSG_NOSIGNAL) == 1 && ::recv(handle, &answer, 1, 0) >= 0 && ++answered == nextTold)
        {
            say("answered " + std::to_string(answered));
            nextTold *= 10;
        }
        ::close(handle);
    }
}

int take(const std::vector<std::string>& names)
{
    for (const auto& name : names)
    {
        const Address address(name);
        const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (handle >= 0 && ::bind(handle, address.get(), address.length) == 0 && ::listen(handle, 16) == 0)
            say("took " + name);
        else
            say("could not take " + name + ": " + std::strerror(errno));
    }
    say("done");
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char* argv[])
{
    int next = zavori::probe::argumentsAfterUser(argc, argv);
    if (next < 0)
        return 2;
    if (next >= argc)
        return 2;
    const std::string mode = argv[next++];
    int count = 0;
    if ((mode == "idle" || mode == "starts") && next < argc)
        count = std::atoi(argv[next++]);
    const std::vector<std::string> names(argv + next, argv + argc);
    if (names.empty())
        return 2;
    if (mode == "loop")
        return loop(names);
    if (mode == "idle")
        return idle(count, names.front());
    if (mode == "garbage" || mode == "garbage-after-start")
        return garbage(names.front(), mode == "garbage-after-start");
    if (mode == "start-and-go")
        return startAndGo(names.front());
    if (mode == "starts")
        return starts(count, names.front());
    if (mode == "start-loop")
        return startLoop(names.front());
    if (mode == "take")
        return take(names);
    return 2;
}
