#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
/** Binds a listening socket to port on 127.0.0.1 as a test server does (the address reusable);
    true when it could. */
bool aServerCouldListenOn(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons((uint16_t) port);
    const bool listening = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd, 1) == 0;
    ::close(fd);
    return listening;
}

bool connectionIsRefused(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons((uint16_t) port);
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 && errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}
} // namespace

// Tests run in parallel processes, each starting servers on ports the system hands out: the
// address where nothing listens must stay refused while they do, in this process and in others.
TEST(RefusedAddress, StaysRefusedAndCannotBeGivenToAServer)
{
    const auto url = zavori::test::TestHttpServer::refusedRootUrl();
    const int port = juce::URL(url).getPort();
    ASSERT_GT(port, 0) << url;
    EXPECT_TRUE(connectionIsRefused(port));
    EXPECT_FALSE(aServerCouldListenOn(port));
    EXPECT_TRUE(connectionIsRefused(port));
    EXPECT_EQ(zavori::test::TestHttpServer::refusedRootUrl(), url);
}
