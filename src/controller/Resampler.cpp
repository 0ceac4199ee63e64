#include "controller/Resampler.h"

#include <libresample.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace zavori
{
namespace
{
/** The filters built so far, one a factor, for every resampler of the process: building one is
    most of the work of converting a cabinet, and a copy of an untouched filter is what opening a
    new one would give. A filter here is only ever copied, never run, so threads may copy it at
    once. They are kept until the process ends; a program converts between a handful of rates, and
    past a few factors a resampler builds its own. */
class SharedFilters
{
public:
    static constexpr size_t maximumKept = 8;

    /** The filter for the factor, or nullptr when none is kept for it nor can be. */
    void* find(double factor)
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (auto it = filters.find(factor); it != filters.end())
            return it->second;
        if (filters.size() >= maximumKept)
            return nullptr;
        auto* filter = resample_open(1, factor, factor);
        if (filter != nullptr)
            filters.emplace(factor, filter);
        return filter;
    }

private:
    std::mutex lock;
    std::map<double, void*> filters;
};

SharedFilters& sharedFilters()
{
    // Never destroyed: a conversion may still run on another thread while the process exits.
    static auto* filters = new SharedFilters();
    return *filters;
}
} // namespace

Resampler::~Resampler()
{
    closeHandle();
    closeFilter();
}

void Resampler::closeHandle()
{
    if (handle != nullptr)
        resample_close(handle);
    handle = nullptr;
}

void Resampler::closeFilter()
{
    if (filter != nullptr && ownsFilter)
        resample_close(filter);
    filter = nullptr;
    ownsFilter = false;
}

bool Resampler::canConvert(int inputRate, int outputRate) noexcept
{
    if (inputRate <= 0 || outputRate <= 0)
        return false;
    const double f = (double) outputRate / (double) inputRate;
    return f >= 1.0 / 256.0 && f <= 256.0;
}

void Resampler::setup(int inputRate, int outputRate, int newInputLength, int newCapacity)
{
    closeHandle();
    inputLength = std::max(0, newInputLength);
    const double newFactor = (inputRate > 0 && outputRate > 0) ? (double) outputRate / (double) inputRate : 0.0;
    if (newFactor != factor)
        closeFilter();
    factor = newFactor;

    newCapacity = std::max(0, newCapacity);
    if (newCapacity != outputCapacity)
    {
        outputCapacity = newCapacity;
        output.assign((size_t) outputCapacity, 0.0f);
    }
}

int Resampler::process(float* buffer)
{
    std::fill(output.begin(), output.end(), 0.0f);

    // libresample refuses factors outside 1/256..256.
    if (factor >= 1.0 / 256.0 && factor <= 256.0 && inputLength > 0 && outputCapacity > 0)
    {
        closeHandle();
        // A copy of the untouched filter is what opening a new one would give.
        if (filter == nullptr)
        {
            filter = sharedFilters().find(factor);
            if (filter == nullptr)
            {
                filter = resample_open(1, factor, factor);
                ownsFilter = filter != nullptr;
            }
        }
        if (filter != nullptr)
            handle = resample_dup(filter);
    }

    if (handle != nullptr)
    {
        int used = 0, produced = 0;
        const int perCall = (int) (inputLength * factor + 10.0);

        // The library keeps filtered values back between calls, so it is called until it has
        // nothing left to give. The loop also ends when the output is full or a call moves
        // nothing, which the library does once the output space it is given is zero.
        while (produced < outputCapacity)
        {
            int consumed = 0;
            const int room = std::min(outputCapacity - produced, perCall);
            const int got = resample_process(handle, factor, buffer + used, inputLength - used, 1,
                                             &consumed, output.data() + produced, room);
            used += consumed;
            if (got < 0)
                break;
            produced += got;
            if (got == 0 && (used >= inputLength || consumed == 0))
                break;
        }
    }

    std::copy(output.begin(), output.end(), buffer);
    return outputCapacity;
}
} // namespace zavori
