#include "controller/Fix_2048_FFT.h"
#include "controller/Resampler.h"

#include <gtest/gtest.h>

#include <libresample.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace zavori
{
namespace
{
constexpr int N = Fix_2048_FFT::length;

// The inverse as a plain sum, in double precision, straight from the layout.
std::vector<double> directInverse(const std::vector<float>& f)
{
    std::vector<double> x(N);
    for (int n = 0; n < N; ++n)
    {
        double sum = f[0] + f[N / 2] * ((n % 2) == 0 ? 1.0 : -1.0);
        for (int k = 1; k < N / 2; ++k)
        {
            const double angle = 2.0 * M_PI * (double) ((long) k * n % N) / N;
            sum += 2.0 * (f[(size_t) k] * std::cos(angle) + f[(size_t) (N / 2 + k)] * std::sin(angle));
        }
        x[(size_t) n] = sum;
    }
    return x;
}

std::vector<float> inverseScaled(const std::vector<float>& spectrum)
{
    Fix_2048_FFT fft;
    std::vector<float> out((size_t) N);
    fft.inverse(spectrum.data(), out.data());
    for (auto& v : out)
        v *= 1.0f / (float) N;
    return out;
}
} // namespace

TEST(Fix2048FFT, InverseMatchesTheDirectSumOnRandomSpectra)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    Fix_2048_FFT fft;
    for (int trial = 0; trial < 3; ++trial)
    {
        std::vector<float> spectrum((size_t) N);
        for (auto& v : spectrum)
            v = value(random);
        std::vector<float> out((size_t) N);
        fft.inverse(spectrum.data(), out.data());

        const auto expected = directInverse(spectrum);
        for (int n = 0; n < N; ++n)
            ASSERT_NEAR(out[(size_t) n], expected[(size_t) n], 2e-2) << "trial " << trial << " n " << n;
    }
}

TEST(Fix2048FFT, SingleBinsGiveTheirWaveAfterScaling)
{
    struct Case { int position; float value; const char* what; };
    const Case cases[] = {
        { 0, 2048.0f, "DC" },
        { 1, 1024.0f, "cosine of bin 1" },
        { 1025, 1024.0f, "sine of bin 1" },
        { 1024, 2048.0f, "Nyquist" },
        { 1024 + 300, -512.0f, "sine of bin 300" },
    };
    for (const auto& c : cases)
    {
        std::vector<float> spectrum((size_t) N, 0.0f);
        spectrum[(size_t) c.position] = c.value;
        const auto x = inverseScaled(spectrum);
        for (int n = 0; n < N; ++n)
        {
            double expected = 0.0;
            if (c.position == 0)
                expected = 1.0;
            else if (c.position == 1024)
                expected = (n % 2) == 0 ? 1.0 : -1.0;
            else if (c.position < 1024)
                expected = 2.0 * c.value / N * std::cos(2.0 * M_PI * c.position * n / N);
            else
                expected = 2.0 * c.value / N * std::sin(2.0 * M_PI * (c.position - 1024) * (double) n / N);
            ASSERT_NEAR(x[(size_t) n], expected, 1e-5) << c.what << " n " << n;
        }
    }
}

TEST(Resampler, FillsTheCapacityWithResampledValuesThenZeros)
{
    // A constant stays constant away from the ends, so the count of values is easy to see.
    std::vector<float> halved(1792, 1.0f);
    Resampler down;
    down.setup(96000, 48000, 1792, 1792);
    EXPECT_EQ(down.process(halved.data()), 1792);
    EXPECT_NEAR(halved[448], 1.0f, 1e-3f);
    EXPECT_NE(halved[890], 0.0f);
    for (size_t i = 900; i < halved.size(); ++i)
        ASSERT_EQ(halved[i], 0.0f) << i;

    // 44.1 kHz → 48 kHz makes about 1950 values: the capacity is filled and the rest dropped.
    std::vector<float> raised(1792, 1.0f);
    Resampler up;
    up.setup(44100, 48000, 1792, 1792);
    up.process(raised.data());
    EXPECT_NEAR(raised[1791], 1.0f, 1e-3f);

    // Rates libresample cannot convert give silence rather than a stuck loop or garbage.
    std::vector<float> none(64, 1.0f);
    Resampler impossible;
    impossible.setup(0, 48000, 64, 64);
    impossible.process(none.data());
    for (auto v : none)
        ASSERT_EQ(v, 0.0f);
}

TEST(Resampler, HalvingASweepKeepsItsLevelAndRemovesWhatWouldAlias)
{
    // A linear sweep 100 Hz → 46 kHz over 1 s at 96 kHz. The reference is the same sweep
    // evaluated at 48 kHz where it lies below the new Nyquist frequency, and nothing above it.
    const double f0 = 100.0, f1 = 46000.0, amplitude = 0.5;
    auto phase = [&](double t) { return 2.0 * M_PI * (f0 * t + (f1 - f0) * t * t / 2.0); };
    auto frequency = [&](double t) { return f0 + (f1 - f0) * t; };

    std::vector<float> signal(96000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = (float) (amplitude * std::sin(phase((double) i / 96000.0)));

    Resampler resampler;
    resampler.setup(96000, 48000, 96000, 48000);
    resampler.process(signal.data());

    const int window = 1200;
    const double fullRms = amplitude / std::sqrt(2.0);
    for (int start = window; start + window <= 48000; start += window)
    {
        double out = 0.0, err = 0.0;
        for (int i = start; i < start + window; ++i)
        {
            const double reference = amplitude * std::sin(phase(i / 48000.0));
            out += signal[(size_t) i] * signal[(size_t) i];
            err += (signal[(size_t) i] - reference) * (signal[(size_t) i] - reference);
        }
        const double rms = std::sqrt(out / window), errorRms = std::sqrt(err / window);
        const double fLow = frequency(start / 48000.0), fHigh = frequency((start + window) / 48000.0);

        if (fHigh < 18000.0)
        {
            EXPECT_NEAR(20.0 * std::log10(rms / fullRms), 0.0, 0.05) << "level near " << fLow << " Hz";
            EXPECT_LT(errorRms / fullRms, 1e-3) << "waveform near " << fLow << " Hz";
        }
        else if (fLow > 27000.0)
        {
            // Anything left here would fold back to 21 kHz and below.
            EXPECT_LT(20.0 * std::log10(rms / fullRms), -60.0) << "alias of " << fLow << " Hz";
        }
    }
}
TEST(Resampler, EveryPassGivesWhatAFilterOfItsOwnGives)
{
    // Resamplers share one filter a factor for the whole process, past a few factors each builds
    // its own: either way a pass must give exactly what libresample gives with a filter opened
    // for it, whatever passes ran before, on this object or another.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    auto signal = [&] {
        std::vector<float> v(1992);
        for (auto& x : v)
            x = noise(random);
        return v;
    };
    auto direct = [](std::vector<float> in, int from, int to) {
        const double factor = (double) to / (double) from;
        std::vector<float> out(in.size(), 0.0f);
        void* handle = resample_open(1, factor, factor);
        int used = 0, produced = 0;
        while (produced < (int) out.size())
        {
            int consumed = 0;
            const int room = std::min((int) out.size() - produced, (int) (in.size() * factor + 10.0));
            const int got = resample_process(handle, factor, in.data() + used, (int) in.size() - used, 1, &consumed,
                                             out.data() + produced, room);
            used += consumed;
            if (got < 0)
                break;
            produced += got;
            if (got == 0 && (used >= (int) in.size() || consumed == 0))
                break;
        }
        resample_close(handle);
        return out;
    };

    // More rate pairs than the process keeps filters for, each used by two objects in turn.
    const int rates[][2] = { { 96000, 48000 }, { 44100, 48000 }, { 88200, 48000 }, { 192000, 48000 }, { 22050, 48000 },
                             { 32000, 48000 }, { 48000, 96000 }, { 11025, 48000 }, { 176400, 48000 }, { 8000, 48000 },
                             { 96000, 44100 } };
    for (const auto& r : rates)
        for (int object = 0; object < 2; ++object)
        {
            Resampler resampler;
            resampler.setup(r[0], r[1], 1992, 1992);
            for (int pass = 0; pass < 2; ++pass)
            {
                auto values = signal();
                const auto expected = direct(values, r[0], r[1]);
                resampler.process(values.data());
                ASSERT_EQ(values, expected) << r[0] << " to " << r[1] << ", object " << object << ", pass " << pass;
            }
        }
}

} // namespace zavori
