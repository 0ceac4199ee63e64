#include <gtest/gtest.h>

#include "support/LimitedChildProcess.h"
#include "support/PngFixtures.h"
#include "support/TestSupport.h"

#include <memory>

using namespace zavori;

namespace
{
/** One way a picture from outside enters the program (see tests/probes/picture_entry_points). */
class HostilePictures : public testing::TestWithParam<const char*>
{
};
} // namespace

// Damaged, lying and oversized pictures go through the way in, each in a child process whose
// memory and time the kernel bounds: a picture that made the program allocate what a length
// field claims, or spin, ends that child instead of passing. The way gives the picture, or
// refuses it, and goes on.
TEST_P(HostilePictures, AreRefusedWithinBoundedMemoryAndTime)
{
    const juce::File probe(ZAVORI_BINARY_DIR "/tests/probes/probe_picture_entry_points");
    ASSERT_TRUE(probe.existsAsFile());
    // The probe needs under 100 MB; the largest picture it takes adds 16 MB.
    const test::LimitedChildProcess::Limits limits { 256 * 1024 * 1024, 20 };

    test::TemporaryFolder temp;
    const auto pictures = test::hostilePictures();
    std::vector<std::unique_ptr<test::LimitedChildProcess>> children;
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        const auto file = temp.file("picture " + juce::String((int) i) + ".png");
        ASSERT_TRUE(file.replaceWithData(pictures[i].bytes.getData(), pictures[i].bytes.getSize()));
        const auto work = temp.file("work " + juce::String((int) i));
        children.push_back(std::make_unique<test::LimitedChildProcess>(
            probe, juce::StringArray { GetParam(), file.getFullPathName(), work.getFullPathName() }, limits));
    }

    for (size_t i = 0; i < pictures.size(); ++i)
    {
        SCOPED_TRACE(pictures[i].name);
        ASSERT_TRUE(children[i]->started());
        const auto ending = children[i]->wait();
        EXPECT_TRUE(ending.exited) << "ended by signal " << ending.signal;
        EXPECT_EQ(ending.exitCode, pictures[i].decodes ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(WaysIn, HostilePictures, testing::Values("decoder", "container", "preview", "filter"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
