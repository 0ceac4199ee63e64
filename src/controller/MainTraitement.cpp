#include "controller/MainTraitement.h"

#include <atomic>

namespace zavori
{
static std::atomic<MainTraitement*> instance { nullptr };

MainTraitement* MainTraitement::createInstance()
{
    if (instance.load() == nullptr)
        instance.store(new MainTraitement());
    return instance.load();
}

MainTraitement* MainTraitement::getInstance() noexcept
{
    return instance.load();
}

void MainTraitement::deleteInstance()
{
    delete instance.exchange(nullptr);
}

MainTraitement::MainTraitement() = default;
MainTraitement::~MainTraitement() = default;
} // namespace zavori
