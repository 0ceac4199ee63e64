#include "managers/ManagerServicesFallback.h"
#include "web/FilterThread.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
// Pages that a test builds without installed services use the program's shared filter thread
// and the fallback manager filter, both function statics that would otherwise be stopped only
// after the framework has shut down: a pass still running then would post to a message
// manager that is gone. They are stopped once every test has run, while it still exists.
class SharedFilterThreads : public ::testing::Environment
{
public:
    void TearDown() override
    {
        for (auto* filter : { &globalFilterThread(), &installedManagerServices().manager.getManagerFilter() })
            filter->stopThread(5000);
    }
};

[[maybe_unused]] auto* const sharedFilterThreads = ::testing::AddGlobalTestEnvironment(new SharedFilterThreads);
} // namespace
} // namespace zavori
