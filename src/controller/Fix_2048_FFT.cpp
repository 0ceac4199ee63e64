#include "controller/Fix_2048_FFT.h"

#include <algorithm>
#include <mutex>

namespace zavori
{
namespace
{
// FFTW's planner and plan destruction are not thread-safe; executing a plan is.
std::mutex& plannerMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

Fix_2048_FFT::Fix_2048_FFT()
{
    const std::lock_guard<std::mutex> guard(plannerMutex());
    buffer = fftwf_alloc_real(length);
    // Half-complex to real, in place. FFTW_ESTIMATE keeps construction quick and never touches
    // the buffer while planning.
    plan = fftwf_plan_r2r_1d(length, buffer, buffer, FFTW_HC2R, FFTW_ESTIMATE);
}

Fix_2048_FFT::~Fix_2048_FFT()
{
    const std::lock_guard<std::mutex> guard(plannerMutex());
    fftwf_destroy_plan(plan);
    fftwf_free(buffer);
}

void Fix_2048_FFT::inverse(const float* spectrum, float* output) noexcept
{
    constexpr int half = length / 2;

    // FFTW's half-complex order keeps the imaginary parts backwards (bin k at N - k) with the
    // opposite sign convention: its inverse adds -Im·sin where ours adds +F[N/2+k]·sin.
    for (int k = 0; k <= half; ++k)
        buffer[k] = spectrum[k];
    for (int k = 1; k < half; ++k)
        buffer[length - k] = -spectrum[half + k];

    fftwf_execute(plan);
    std::copy(buffer, buffer + length, output);
}
} // namespace zavori
