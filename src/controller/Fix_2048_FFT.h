#pragma once

#include <fftw3.h>

namespace zavori
{
/** The fixed 2048-point real FFT of the impulse conversion, used only in the inverse direction.

    Spectrum layout (the one the stored impulse spectra are written in): positions 0..1024 hold
    the real parts of bins 0..1024, positions 1025..2047 the second component of bins 1..1023,
    bin k at 1024 + k. The inverse gives
        x[n] = F[0] + F[1024]·(-1)^n + 2·Σ_{k=1..1023} (F[k]·cos(2πkn/N) + F[1024+k]·sin(2πkn/N))
    without the 1/N factor; callers scale by 1/2048 themselves.

    The plan is made once at construction. One object must not be used by two threads at once
    (it transforms through its own buffer); separate objects may. */
class Fix_2048_FFT
{
public:
    static constexpr int length = 2048;

    Fix_2048_FFT();
    ~Fix_2048_FFT();

    Fix_2048_FFT(const Fix_2048_FFT&) = delete;
    Fix_2048_FFT& operator=(const Fix_2048_FFT&) = delete;


    /** spectrum and output hold `length` values each; they may be the same array. */
    void inverse(const float* spectrum, float* output) noexcept;

private:
    float* buffer = nullptr;
    fftwf_plan plan = nullptr;
};
} // namespace zavori
