#pragma once

#include <array>
#include <vector>

namespace zavori
{
/** The spectral work area of the impulse conversion: 64 magnitude and 64 phase spectra of 1025
    bins, one working magnitude and phase spectrum, one cartesian spectrum in the real-FFT layout
    (2048 values) and 8 gains. Everything starts at 0, the gains at 1. The .tur reader fills
    spectrum 0 and the working spectra; the rest is kept for the pages that edit spectra. */
struct ImpulseSpectrumState
{
    static constexpr int binCount = 1025;
    static constexpr int spectrumCount = 64;
    static constexpr int fftLength = 2048;
    static constexpr int gainCount = 8;

    ImpulseSpectrumState()
        : magnitudes((size_t) (spectrumCount * binCount), 0.0f),
          phases((size_t) (spectrumCount * binCount), 0.0f),
          workMagnitude((size_t) binCount, 0.0f),
          workPhase((size_t) binCount, 0.0f),
          cartesian((size_t) fftLength, 0.0f)
    {
        gains.fill(1.0f);
    }

    float* magnitude(int spectrum) noexcept { return magnitudes.data() + spectrum * binCount; }
    float* phase(int spectrum) noexcept { return phases.data() + spectrum * binCount; }

    std::vector<float> magnitudes;
    std::vector<float> phases;
    std::vector<float> workMagnitude;
    std::vector<float> workPhase;
    std::vector<float> cartesian;
    std::array<float, gainCount> gains {};
};
} // namespace zavori
