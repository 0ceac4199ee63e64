#pragma once

#include "controller/Fix_2048_FFT.h"
#include "controller/ImpulseSpectrumState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace zavori
{
/** Reads the user's impulse files into 1792 float samples: the maker's ".tur" files (sample or
    spectral mode) and ".wav", ".aif", ".aiff" audio files.

    A ".tur" file: byte 0 format code (0, 1 read; 2 silent; others refused by the packers),
    byte 1 the offset H of the impulse data, byte 12 the mode (nonzero samples, 0 spectrum).
    Sample mode holds 1792 24-bit samples at H. Spectral mode holds three blocks of 6147 bytes
    at H + 6147·b: 1024 magnitudes, 1024 phase numerators and one phase divisor, all 24-bit.

    The object owns the FFT, the spectral work area and the FFT output buffers, so it belongs to
    one thread at a time (the message thread in the program). */
class ImpulseFileReader
{
public:
    static constexpr int impulseLength = 1792;
    static constexpr int turHeaderLength = 13;
    static constexpr int turBlockLength = 6147;
    static constexpr int turSampleBytes = impulseLength * 3;
    static constexpr int turBlockCount = 3;
    /** Audio files are read up to this many samples (about 43 s at 96 kHz); an impulse is far
        shorter, and a longer file only spends memory. */
    static constexpr int maximumAudioSamples = 1 << 22;
    /** Audio files with more channels than this are refused: no impulse has that many, and the
        framework's readers never get past a frame larger than their buffer (5760 bytes). */
    static constexpr int maximumAudioChannels = 64;

    enum TurResult
    {
        turRead = 0,
        turCannotOpen = 1,
        turMalformed = 2     // too short for what is read, or a zero phase divisor
    };

    ImpulseFileReader();

    /** Fills samples[0..1791] from the given block of a ".tur" file; with resample true converts
        them from 96 kHz to 48 kHz in place (about 896 values, then zeros). The samples are left
        untouched unless the result is turRead. */
    int readTurFile(const juce::File& file, float* samples, int block, bool resample);

    /** The format code (byte 0) of a ".tur" file, or -1 when it cannot be read. */
    static int readTurFormatCode(const juce::File& file);

    /** Fills samples[0..1791] from the first channel of a ".wav", ".aif" or ".aiff" file at the
        target rate: from the onset (the first sample at a tenth of the peak, unless fewer than
        1792 samples follow it), divided by the peak, resampled when the file's rate differs.
        A silent file gives zeros. False, with the samples untouched, when the file cannot be
        read as audio: no reader for it, more than maximumAudioChannels channels, a length the
        file cannot hold, fewer samples in the file than its header gives, or floating-point
        samples none of which is a number. */
    bool readAudioImpulseFile(const juce::File& file, float* samples, int targetRate);

private:
    bool readSpectralBlock(const std::uint8_t* blockBytes, float* samples);

    Fix_2048_FFT fft;
    std::array<ImpulseSpectrumState, 3> spectra;
    std::array<std::vector<float>, 3> outputs;
};
} // namespace zavori
