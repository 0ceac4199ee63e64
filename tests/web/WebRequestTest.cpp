#include "support/TestHttpServer.h"
#include "web/WebRequest.h"

#include <gtest/gtest.h>

namespace zavori
{
// A reply read whole may be exactly as long as the limit, with or without a length; one byte
// more and it is refused rather than cut to size.
TEST(WebRequest, WholeReplyStopsAtItsLimit)
{
    using Reply = test::TestHttpServer::Reply;
    test::TestHttpServer server;
    const auto atLimit = juce::String::repeatedString("x", 50000);
    server.serve("/at", Reply::text(atLimit));
    server.serve("/at-nolength", Reply::text(atLimit).withoutLength());
    server.serve("/over", Reply::text(atLimit + "y"));
    server.serve("/over-nolength", Reply::text(atLimit + "y").withoutLength());

    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("at")), nullptr, 50000), atLimit);
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("at-nolength")), nullptr, 50000), atLimit);
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("over")), nullptr, 50000), "");
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("over-nolength")), nullptr, 50000), "");
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("missing")), nullptr, 50000), "");
}
} // namespace zavori
