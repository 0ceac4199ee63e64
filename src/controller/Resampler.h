#pragma once

#include <vector>

namespace zavori
{
/** Block sample-rate converter over libresample (high-quality mode). Set it up, then process
    a buffer; each process() is a pass of its own that starts from a fresh converter state.
    Building the filter is most of the work for a short buffer and depends only on the factor,
    so every pass copies a filter built once for the process (or, past a few factors, once for
    the object).

    process() resamples the first `input length` values of the caller's buffer and writes exactly
    `capacity` values back over its start: the resampled signal, cut at the capacity when it is
    longer, followed by zeros when it is shorter. The buffer must therefore hold at least
    max(input length, capacity) values. */
class Resampler
{
public:
    Resampler() = default;
    ~Resampler();

    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    /** Rates in Hz; lengths in values. A rate or length that is not positive makes process()
        write zeros only (nothing can be converted). The filter is kept while the factor stays. */
    void setup(int inputRate, int outputRate, int inputLength, int outputCapacity);

    /** Returns the capacity (the number of values written). */
    int process(float* buffer);

    /** True when libresample can convert between the two rates (a factor of 1/256 to 256). */
    static bool canConvert(int inputRate, int outputRate) noexcept;

private:
    void closeHandle();
    void closeFilter();

    void* filter = nullptr; // built for the factor, copied for each pass
    bool ownsFilter = false; // this object built the filter (it is not the process's)
    void* handle = nullptr;
    int inputLength = 0;
    int outputCapacity = 0;
    double factor = 0.0;
    std::vector<float> output;
};
} // namespace zavori
