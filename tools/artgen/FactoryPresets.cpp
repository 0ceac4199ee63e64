/*
 * Builds the factory presets as text resources from hand-written sound tables. Single-channel
 * sounds are written twice for each of two device types, once in arcade form and once in
 * simulation form, through fillSingle and SinglePreset. Two-channel sounds become a channel A and
 * a channel B value array through fillInstance, with B shaped by the pairing helpers. Those arrays
 * are written for two unit settings through createDualPresetText. Resource names combine a prefix,
 * a two-digit number and the title. The families come back in a fixed order: PELKA, DRX, then
 * HALVO.
 */
#include "FactoryPresets.h"

#include "data/DeviceType.h"
#include "data/DualPreset.h"
#include "data/SinglePreset.h"

#include <array>

namespace zavori::artgen
{
namespace
{
// What the headers say wrote the factory presets. Fixed, so that a new program version leaves
// the texts alone. Editor 4.0.0 also keeps clear of the old two-instance front/back exception
// (editor 3.0.3 to 3.0.5).
constexpr int editorMajor = 4, editorIntermediate = 0, editorMinor = 0;
constexpr int singleChannelFirmwareMajor = 2, singleChannelFirmwareMinor = 29;   // the 128-preset firmware
constexpr int halvoFirmwareMajor = 4, halvoFirmwareMinor = 2;                    // current key set
constexpr int olderFirmwareMajor = 3, olderFirmwareMinor = 8;                    // firmware-3 key set

/** One channel's sound in the terms a player sets it: power amp, cabinet and microphone,
    room, equaliser and level. Power-amp models and rooms are indexes of the shared tables. */
struct Voice
{
    const char* cabinet;      // a factory cabinet of the family
    int model;                // 0 SE 6L6, 1 SE EL34, 2 SE EL84, 3 SE KT88, 4 PP 6L6, 5 PP EL34, 6 PP EL84, 7 PP KT88
    int drive;                // power-amp volume, dB (0: power amp off)
    int presence;             // %
    int depth;                // %
    bool pentode;
    int mic;                  // the cabinet's microphone: an index of factoryCabinetMicrophones
    int distance;             // %
    int center;               // %
    bool front;               // front of the cabinet (false: miked from the back)
    int room;                 // -1 dry, else 0 Studio A, 1 Studio B, 2 Basement, 3 Loft, 4 Hall A, 5 Hall B, 6 Crypt, 7 Cathedral
    int mix;                  // reverb dry / wet, %
    std::array<int, 5> eq;    // band gains, dB, low to high; all 0 leaves the equaliser off
    bool bass;                // bass voicing of the equaliser (and of the arcade mode)
    int level;                // output level, dB
};

struct Sound
{
    const char* title;
    Voice voice;
};

// The 64 sounds of the single-channel units; presets 01 to 64 are their arcade forms, 65 to 128
// their simulation forms.
const std::vector<Sound>& singleChannelSounds()
{
    // Each row gives the Voice fields in declaration order: cabinet, model, drive, presence,
    // depth, pentode, mic, distance, center, front, room, mix, the five gains, bass and level. A
    // drive of 0, as in DIRECT CLEAN, turns the power amp off, and room -1 stores no reverb. The
    // row order fixes the preset numbers, so inserting a row renumbers every later preset of both
    // forms.
    static const std::vector<Sound> sounds {
        { "CLEAN BALLADE", { "2x12 Blue", 4, 6, 55, 45, true, 1, 20, 30, true, 0, 25, { 0, 0, 0, 1, 2 }, false, -8 } },
        { "GLASS CHIME", { "2x12 Open", 6, 8, 70, 35, true, 2, 15, 60, true, 4, 30, { -2, 0, 0, 2, 4 }, false, -8 } },
        { "JAZZ BOX", { "1x12 Black", 4, 4, 30, 55, true, 3, 35, 10, true, 1, 18, { 2, 1, 0, -2, -4 }, false, -7 } },
        { "SUNDAY FUNK", { "2x10 Tweed", 4, 7, 65, 40, true, 0, 10, 45, true, -1, 0, { -3, 0, 2, 3, 1 }, false, -8 } },
        { "TWEED BLUES", { "1x12 Open", 0, 14, 60, 50, true, 1, 25, 40, true, 2, 15, { 0, 1, 2, 0, -1 }, false, -9 } },
        { "SURF SPRING", { "2x12 Blue", 4, 9, 75, 35, true, 2, 10, 55, true, 3, 40, { -2, -1, 0, 3, 4 }, false, -8 } },
        { "COUNTRY SNAP", { "2x12 Open", 4, 10, 70, 40, true, 4, 12, 50, true, 0, 15, { -1, 0, 1, 3, 2 }, false, -8 } },
        { "INDIE JANGLE", { "1x12 Blue", 6, 11, 68, 38, true, 2, 18, 58, true, 1, 20, { -2, 0, 1, 2, 3 }, false, -8 } },
        { "WARM ARPEGGIO", { "2x12 Black", 4, 5, 40, 55, false, 5, 30, 20, true, 4, 28, { 1, 1, 0, -1, -1 }, false, -8 } },
        { "SOUL RHYTHM", { "1x10 Combo", 4, 8, 58, 42, true, 1, 14, 40, true, -1, 0, { -1, 0, 2, 1, 0 }, false, -8 } },
        { "EDGE OF BREAK", { "2x12 Brit", 6, 16, 62, 50, true, 3, 18, 35, true, 0, 15, { 0, 1, 1, 1, 0 }, false, -9 } },
        { "BRIT CRUNCH", { "4x12 Brit", 5, 19, 65, 55, true, 0, 12, 38, true, 1, 12, { 0, 0, 2, 2, 0 }, false, -10 } },
        { "GARAGE ROCK", { "2x12 Black", 2, 21, 60, 45, true, 3, 20, 30, true, 2, 15, { -1, 2, 2, 0, -1 }, false, -10 } },
        { "CLASSIC ROCK", { "4x12 Green", 5, 22, 62, 60, true, 1, 10, 42, true, 0, 14, { 1, 0, 2, 1, 0 }, false, -10 } },
        { "BLUES LEAD", { "1x12 Black", 1, 20, 55, 55, true, 2, 16, 30, true, 4, 22, { 0, 1, 3, 1, -1 }, false, -9 } },
        { "TEXAS DRIVE", { "4x10 Tweed", 4, 20, 58, 58, true, 0, 12, 40, true, 1, 16, { 1, 0, 2, 1, 0 }, false, -10 } },
        { "PLEXI STACK", { "4x12 Slant", 5, 24, 66, 62, true, 4, 14, 36, true, 0, 12, { 1, 1, 1, 2, 0 }, false, -11 } },
        { "ARENA CHORDS", { "4x12 Brit", 5, 23, 62, 65, true, 1, 22, 30, true, 5, 25, { 2, 0, 0, 1, 1 }, false, -11 } },
        { "STONER FUZZ", { "4x12 Green", 7, 27, 45, 75, true, 5, 20, 20, true, 2, 12, { 3, 2, -2, -1, -3 }, false, -12 } },
        { "GRUNGE WALL", { "4x12 Slant", 5, 26, 55, 70, true, 0, 15, 30, true, 2, 10, { 2, -2, -3, 1, 0 }, false, -12 } },
        { "PUNK ATTACK", { "4x12 Black", 5, 25, 70, 55, true, 3, 8, 45, true, -1, 0, { 0, 0, 2, 3, 1 }, false, -11 } },
        { "HARD ROCK", { "4x12 US", 7, 25, 64, 66, true, 0, 10, 40, true, 0, 12, { 2, 0, 1, 2, 0 }, false, -11 } },
        { "MODERN LEAD", { "4x12 Metal", 7, 27, 60, 62, true, 1, 12, 28, true, 4, 24, { 0, 0, 3, 1, -1 }, false, -11 } },
        { "SHRED SOLO", { "4x12 US", 7, 29, 58, 60, true, 2, 14, 30, true, 5, 26, { 0, 1, 3, 0, -2 }, false, -12 } },
        { "METAL CHUG", { "4x12 Metal", 3, 28, 66, 72, true, 0, 8, 40, true, -1, 0, { 2, -1, -4, 2, 1 }, false, -12 } },
        { "DJENT TIGHT", { "4x12 Metal", 7, 29, 70, 58, true, 4, 6, 48, true, 0, 8, { -2, 0, -2, 3, 2 }, false, -12 } },
        { "DOOM SLUDGE", { "4x12 Slant", 3, 30, 40, 85, true, 5, 24, 18, true, 6, 20, { 4, 1, -3, -2, -4 }, false, -13 } },
        { "THRASH RIFF", { "4x12 Black", 7, 28, 72, 64, true, 3, 8, 42, true, -1, 0, { 1, -2, -3, 3, 2 }, false, -12 } },
        { "SWEET SUSTAIN", { "2x12 Brit", 5, 26, 52, 55, true, 4, 18, 25, true, 4, 26, { 0, 1, 2, 0, -2 }, false, -11 } },
        { "SLIDE BLUES", { "1x12 Open", 1, 18, 56, 48, true, 1, 20, 35, true, 1, 22, { 0, 2, 2, 0, -1 }, false, -9 } },
        { "MIDNIGHT TONE", { "2x12 Black", 4, 6, 35, 55, true, 2, 28, 15, true, 6, 30, { 1, 0, -1, -1, -2 }, false, -8 } },
        { "AMBIENT SWELL", { "2x12 Open", 6, 9, 60, 45, true, 2, 30, 40, true, 5, 38, { -1, 0, 0, 1, 2 }, false, -9 } },
        { "CATHEDRAL PAD", { "Open Back", 4, 7, 55, 50, true, 3, 34, 35, true, 7, 40, { 0, 0, -1, 1, 2 }, false, -10 } },
        { "CRYPT ECHO", { "4x12 Green", 5, 20, 50, 60, true, 1, 25, 30, true, 6, 35, { 1, 0, 0, 0, -1 }, false, -11 } },
        { "LOFI DEMO", { "1x8 Tweed", 2, 18, 40, 30, false, 0, 10, 50, true, 2, 14, { -6, 0, 4, 0, -6 }, false, -9 } },
        { "RADIO DAYS", { "1x10 Combo", 0, 12, 45, 25, false, 1, 8, 55, true, -1, 0, { -8, -2, 4, 2, -5 }, false, -8 } },
        { "STUDIO DRY", { "2x12 Blue", 5, 14, 58, 50, true, 0, 12, 40, true, -1, 0, { 0, 0, 0, 0, 0 }, false, -9 } },
        { "DIRECT CLEAN", { "DI Box", 4, 0, 50, 50, true, 0, 0, 0, true, 0, 15, { 0, 0, 1, 1, 2 }, false, -8 } },
        { "OPEN BACK POP", { "Open Back", 6, 10, 62, 42, true, 2, 24, 45, false, 0, 18, { -1, 0, 1, 2, 2 }, false, -8 } },
        { "NEO SOUL", { "1x12 Blue", 4, 6, 48, 50, true, 3, 22, 25, true, 1, 22, { 1, 0, -1, 0, 0 }, false, -8 } },
        { "REGGAE SKANK", { "2x10 Tweed", 4, 7, 62, 30, true, 0, 10, 50, true, 2, 12, { -4, -1, 2, 3, 1 }, false, -8 } },
        { "ROCKABILLY", { "1x12 Open", 0, 13, 64, 45, true, 1, 16, 45, true, 3, 32, { -1, 0, 2, 2, 1 }, false, -9 } },
        { "SIXTIES BEAT", { "2x12 Blue", 6, 15, 66, 44, true, 2, 14, 40, true, 1, 18, { -1, 1, 2, 2, 0 }, false, -9 } },
        { "STADIUM LEAD", { "4x12 Brit", 7, 27, 60, 60, true, 5, 16, 30, true, 5, 30, { 1, 0, 2, 1, 0 }, false, -12 } },
        { "ACOUSTIC SIM", { "Acoustic", 4, 4, 60, 40, true, 0, 20, 50, true, 0, 20, { -2, -1, 0, 2, 3 }, false, -8 } },
        { "PIEZO WARMTH", { "Acoustic", 4, 5, 45, 45, true, 1, 30, 40, true, 4, 24, { 1, 0, -2, 0, 1 }, false, -8 } },
        { "QUIET STAGE", { "1x12 Black", 4, 5, 50, 45, true, 1, 30, 40, true, 0, 16, { 0, 0, 1, 0, 0 }, false, -14 } },
        { "FLAT RESPONSE", { "Mixed Gtr", 4, 10, 50, 50, true, 0, 15, 35, true, -1, 0, { 0, 0, 0, 0, 0 }, false, -9 } },
        { "BASS CLEAN", { "4x10 Bass", 4, 8, 50, 55, true, 0, 12, 40, true, -1, 0, { 1, 0, 0, 1, 0 }, true, -8 } },
        { "BASS DI BLEND", { "Mixed Bass", 4, 8, 52, 55, true, 1, 10, 45, true, -1, 0, { 2, 0, -1, 1, 1 }, true, -8 } },
        { "MOTOWN BASS", { "1x15 Bass", 0, 10, 30, 60, true, 2, 20, 25, true, 0, 10, { 3, 2, 0, -3, -6 }, true, -8 } },
        { "SLAP BASS", { "4x10 Bass", 4, 9, 68, 50, true, 3, 8, 50, true, -1, 0, { 4, -1, -4, 2, 5 }, true, -9 } },
        { "ROCK BASS", { "8x10 Bass", 5, 16, 58, 65, true, 0, 12, 40, true, 1, 8, { 2, 1, 2, 1, -1 }, true, -10 } },
        { "GROWL BASS", { "8x10 Stack", 7, 22, 60, 62, true, 1, 10, 42, true, -1, 0, { 1, 2, 3, 1, -2 }, true, -11 } },
        { "DUB SUB", { "1x18 Sub", 4, 8, 25, 80, true, 0, 15, 30, true, 2, 12, { 6, 3, -2, -5, -8 }, true, -9 } },
        { "FINGER JAZZ", { "1x15 Jazz", 4, 7, 42, 55, true, 1, 18, 35, true, 1, 14, { 2, 1, 0, 0, -2 }, true, -8 } },
        { "PICK PUNCH", { "2x10 Bass", 5, 12, 66, 52, true, 2, 10, 48, true, -1, 0, { 0, 1, 2, 3, 1 }, true, -9 } },
        { "FRETLESS", { "2x15 Bass", 4, 7, 48, 58, true, 3, 20, 35, true, 4, 20, { 1, 0, 2, 1, -1 }, true, -8 } },
        { "8X10 ROAR", { "8x10 Bass", 7, 24, 56, 70, true, 4, 14, 38, true, 2, 8, { 3, 1, 1, 0, -2 }, true, -12 } },
        { "FUZZ BASS", { "4x15 Bass", 3, 28, 50, 72, true, 5, 12, 36, true, -1, 0, { 2, 0, 2, 0, -3 }, true, -12 } },
        { "DEEP SUB", { "1x18 Sub", 0, 6, 20, 85, true, 1, 22, 20, true, -1, 0, { 5, 2, -1, -4, -7 }, true, -9 } },
        { "BASS BALLAD", { "1x15 Jazz", 4, 6, 38, 60, true, 2, 22, 30, true, 4, 22, { 2, 0, -1, 0, 0 }, true, -8 } },
        { "MODERN BASS", { "6x10 Bass", 5, 12, 62, 60, true, 0, 10, 45, true, 0, 10, { 3, -1, -3, 2, 3 }, true, -10 } },
        { "VINTAGE 1X15", { "1x15 Bass", 0, 11, 35, 62, true, 3, 16, 30, true, 2, 10, { 2, 2, 1, -2, -4 }, true, -9 } },
    };
    return sounds;
}

/** How channel B of a two-channel preset relates to channel A. */
enum class Pairing
{
    linked,    // B follows A
    stereo,    // B doubles A on another cabinet or microphone, the two panned apart
    blended,   // B a second microphone or cabinet on the same sound, both centred
    separate   // B a sound of its own
};

/** What the two-channel units add to a voice. */
struct Extras
{
    // The defaults leave every two-channel addition off or at zero.
    bool compressor = false;
    bool exciter = false;
    bool parametric = false;  // the parametric equaliser in place of the guitar or bass voicing
    int quavel = 0;           // 0 to 127
    int overload = 0;         // 0 to 127
    int boost = 0;            // the Halvo's input boost, dB 0 to 20
};

struct DualSound
{
    const char* title;
    Voice a;
    Voice b;
    Pairing pairing;
    Extras extras;
};

// Returns a copy of v with only the cabinet, microphone and centre replaced; distance and
// everything else stay as in v.
Voice withCabinet(Voice v, const char* cabinet, int mic, int center)
{
    v.cabinet = cabinet;
    v.mic = mic;
    v.center = center;
    return v;
}

// Here B is an exact copy of A. dualSource later switches B's settings to their follow-A states
// with linkToA.
DualSound linked(const char* title, const Voice& a, Extras extras = {})
{
    return { title, a, a, Pairing::linked, extras };
}

// B mirrors A's centre position, so A at 30 gives B 70; dualSource also pans the two channels
// apart.
DualSound stereo(const char* title, const Voice& a, const char* cabinetB, int micB, Extras extras = {})
{
    return { title, a, withCabinet(a, cabinetB, micB, 100 - a.center), Pairing::stereo, extras };
}

// B keeps A's centre but gets its own microphone distance.
DualSound blended(const char* title, const Voice& a, const char* cabinetB, int micB, int distanceB, Extras extras = {})
{
    auto b = withCabinet(a, cabinetB, micB, a.center);
    b.distance = distanceB;
    return { title, a, b, Pairing::blended, extras };
}

DualSound separate(const char* title, const Voice& a, const Voice& b, Extras extras = {})
{
    return { title, a, b, Pairing::separate, extras };
}

// The 50 sounds of the two-channel units; presets 00 to 49 hold them for a Halvo in the current
// key set, 50 to 99 in the older one.
const std::vector<DualSound>& twoChannelSounds()
{
    // The Extras fields, in order, are compressor, exciter, parametric, quavel, overload and
    // boost. These locals are built on every call but read only while the static list below is
    // first initialised.
    const Extras squeeze { true, false, false, 0, 15, 0 };
    const Extras sparkle { false, true, false, 0, 15, 0 };
    const Extras parametric { false, false, true, 0, 15, 0 };
    const Extras hot { false, false, false, 20, 40, 4 };
    const Extras tight { true, false, false, 10, 30, 2 };
    // The list is initialised once, on the first call. Its index order sets the numbers 00 to 49,
    // and the older key-set copies add the list's size to that index.
    static const std::vector<DualSound> sounds {
        stereo("WELCOME", { "2x12 Blue", 4, 8, 58, 48, true, 1, 18, 30, true, 0, 22, { 0, 0, 1, 1, 2 }, false, -9 }, "2x12 Open", 2),
        stereo("STEREO CLEAN", { "2x12 Tweed", 4, 6, 62, 42, true, 2, 15, 35, true, 1, 24, { -1, 0, 0, 2, 3 }, false, -9 }, "1x12 Tweed", 2),
        stereo("WIDE CRUNCH", { "2x12 Brit", 5, 19, 64, 55, true, 0, 12, 38, true, 0, 14, { 0, 0, 2, 2, 0 }, false, -11 }, "4x12 Brit", 3),
        blended("DUAL STACK", { "4x12 Brit", 5, 24, 66, 62, true, 4, 12, 36, true, 0, 12, { 1, 1, 1, 2, 0 }, false, -12 }, "4x12 Brit", 5, 40),
        separate("BLUES DUO", { "1x12 Black", 1, 20, 55, 55, true, 2, 16, 30, true, 4, 22, { 0, 1, 3, 1, -1 }, false, -10 },
                 { "4x10 Tweed", 4, 16, 58, 58, true, 0, 14, 40, true, 4, 22, { 1, 0, 2, 1, 0 }, false, -10 }),
        stereo("TWIN TWEED", { "2x10 Tweed", 0, 13, 60, 45, true, 1, 18, 40, true, 1, 18, { 0, 1, 2, 0, -1 }, false, -10 }, "4x10 Tweed", 1),
        blended("NEAR AND FAR", { "4x12 Green", 5, 21, 60, 60, true, 1, 8, 40, true, 0, 12, { 1, 0, 2, 1, 0 }, false, -11 }, "4x12 Green", 5, 70),
        stereo("BRIT AND US", { "4x12 Brit", 5, 23, 62, 62, true, 0, 12, 36, true, 0, 14, { 1, 0, 2, 1, 0 }, false, -12 }, "4x12 US", 0),
        separate("JAZZ DUET", { "1x12 Black", 4, 4, 30, 55, true, 3, 35, 10, true, 1, 18, { 2, 1, 0, -2, -4 }, false, -9 },
                 { "1x15 Jazz", 4, 6, 40, 58, true, 1, 20, 30, true, 1, 16, { 2, 1, 0, 0, -2 }, true, -9 }),
        stereo("FUNK SPLIT", { "2x10 Tweed", 4, 7, 65, 40, true, 0, 10, 45, true, -1, 0, { -3, 0, 2, 3, 1 }, false, -9 }, "1x10 Combo", 1, squeeze),
        stereo("METAL DOUBLE", { "4x12 Metal", 3, 28, 66, 72, true, 0, 8, 40, true, -1, 0, { 2, -1, -4, 2, 1 }, false, -13 }, "4x12 Heavy", 0, tight),
        stereo("DJENT PAIR", { "4x12 Metal", 7, 29, 70, 58, true, 4, 6, 48, true, 0, 8, { -2, 0, -2, 3, 2 }, false, -13 }, "4x12 Flat", 4, tight),
        stereo("DOOM WALL", { "4x12 Slant", 3, 30, 40, 85, true, 5, 24, 18, true, 6, 20, { 4, 1, -3, -2, -4 }, false, -14 }, "4x12 Old", 5, hot),
        blended("LEAD PLUS AIR", { "4x12 US", 7, 27, 60, 62, true, 1, 12, 28, true, 4, 24, { 0, 0, 3, 1, -1 }, false, -12 }, "4x12 US", 5, 80),
        stereo("CHIME STEREO", { "2x12 Open", 6, 8, 70, 35, true, 2, 15, 60, true, 4, 30, { -2, 0, 0, 2, 4 }, false, -9 }, "1x12 Open", 2, sparkle),
        stereo("SURF TWIN", { "2x12 Blue", 4, 9, 75, 35, true, 2, 10, 55, true, 3, 40, { -2, -1, 0, 3, 4 }, false, -9 }, "2x12 Combo", 3),
        stereo("AMBIENT WASH", { "2x12 Open", 6, 9, 60, 45, true, 2, 30, 40, true, 5, 38, { -1, 0, 0, 1, 2 }, false, -10 }, "Open Back", 3),
        linked("CATHEDRAL", { "Open Back", 4, 7, 55, 50, true, 3, 34, 35, true, 7, 42, { 0, 0, -1, 1, 2 }, false, -11 }),
        linked("CRYPT DRONE", { "4x12 Old", 5, 20, 50, 60, true, 1, 25, 30, true, 6, 36, { 1, 0, 0, 0, -1 }, false, -12 }),
        linked("HALL LEAD", { "4x12 Brit", 7, 26, 58, 58, true, 2, 16, 30, true, 5, 30, { 0, 1, 2, 0, -1 }, false, -12 }),
        stereo("LOFT RHYTHM", { "2x12 Black", 5, 17, 60, 52, true, 0, 14, 40, true, 3, 20, { 0, 0, 1, 2, 0 }, false, -11 }, "2x12 Brit", 1),
        linked("BASEMENT RIFF", { "4x12 Green", 5, 23, 58, 64, true, 0, 12, 35, true, 2, 14, { 1, 1, 1, 1, -1 }, false, -12 }),
        blended("STUDIO A MIX", { "2x12 Combo", 4, 12, 56, 52, true, 1, 12, 40, true, 0, 20, { 0, 0, 1, 1, 1 }, false, -10 }, "2x12 Combo", 5, 60),
        blended("STUDIO B MIX", { "1x12 Cream", 6, 14, 60, 48, true, 2, 14, 40, true, 1, 20, { -1, 0, 1, 2, 1 }, false, -10 }, "1x12 Cream", 4, 55),
        linked("COMP SQUEEZE", { "1x12 Boxed", 4, 9, 60, 45, true, 1, 14, 40, true, 0, 14, { -1, 0, 2, 2, 0 }, false, -10 }, squeeze),
        stereo("EXCITED CLEAN", { "2x12 Blue", 6, 7, 64, 40, true, 2, 16, 50, true, 1, 20, { -1, 0, 0, 2, 3 }, false, -9 }, "1x12 Blue", 3, sparkle),
        linked("PARAMETRIC", { "4x12 Black", 5, 20, 60, 60, true, 0, 12, 38, true, 0, 14, { 2, -1, -2, 2, 1 }, false, -11 }, parametric),
        stereo("PUNK STEREO", { "4x12 Black", 5, 25, 70, 55, true, 3, 8, 45, true, -1, 0, { 0, 0, 2, 3, 1 }, false, -12 }, "2x12 Black", 3),
        stereo("GRUNGE PAIR", { "4x12 Slant", 5, 26, 55, 70, true, 0, 15, 30, true, 2, 10, { 2, -2, -3, 1, 0 }, false, -13 }, "4x12 Old", 1, hot),
        stereo("STONER STACK", { "4x12 Green", 7, 27, 45, 75, true, 5, 20, 20, true, 2, 12, { 3, 2, -2, -1, -3 }, false, -13 }, "4x12 Heavy", 5, hot),
        stereo("COUNTRY TWIN", { "2x12 Open", 4, 10, 70, 40, true, 4, 12, 50, true, 0, 15, { -1, 0, 1, 3, 2 }, false, -9 }, "1x12 Tweed", 4, squeeze),
        linked("NEO SOUL", { "1x12 Blue", 4, 6, 48, 50, true, 3, 22, 25, true, 1, 22, { 1, 0, -1, 0, 0 }, false, -9 }),
        separate("REGGAE DUB", { "2x10 Tweed", 4, 7, 62, 30, true, 0, 10, 50, true, 2, 12, { -4, -1, 2, 3, 1 }, false, -9 },
                 { "1x18 Sub", 4, 8, 25, 80, true, 0, 15, 30, true, 2, 12, { 6, 3, -2, -5, -8 }, true, -10 }),
        linked("ROCKABILLY", { "1x12 Tweed", 0, 13, 64, 45, true, 1, 16, 45, true, 3, 32, { -1, 0, 2, 2, 1 }, false, -10 }),
        stereo("ACOUSTIC DUO", { "Acoustic", 4, 4, 60, 40, true, 0, 20, 50, true, 0, 20, { -2, -1, 0, 2, 3 }, false, -9 }, "Acoustic", 3, sparkle),
        blended("BASS STACK", { "8x10 Bass", 5, 16, 58, 65, true, 0, 12, 40, true, -1, 0, { 2, 1, 2, 1, -1 }, true, -11 }, "1x15 Bass", 1, 20),
        blended("BASS DI CAB", { "4x10 Bass", 4, 8, 50, 55, true, 0, 12, 40, true, -1, 0, { 1, 0, 0, 1, 0 }, true, -10 }, "DI Box", 0, 0, squeeze),
        blended("BASS GROWL", { "8x10 Stack", 7, 22, 60, 62, true, 1, 10, 42, true, -1, 0, { 1, 2, 3, 1, -2 }, true, -12 }, "2x15 Bass", 2, 18, tight),
        linked("BASS SLAP", { "4x10 Bass", 4, 9, 68, 50, true, 3, 8, 50, true, -1, 0, { 4, -1, -4, 2, 5 }, true, -10 }, squeeze),
        linked("BASS DUB", { "2x18 Sub", 4, 8, 25, 80, true, 0, 15, 30, true, 2, 12, { 6, 3, -2, -5, -8 }, true, -10 }),
        linked("BASS VINTAGE", { "1x15 Bass", 0, 11, 35, 62, true, 3, 16, 30, true, 2, 10, { 2, 2, 1, -2, -4 }, true, -10 }),
        blended("BASS MODERN", { "6x10 Bass", 5, 12, 62, 60, true, 0, 10, 45, true, 0, 10, { 3, -1, -3, 2, 3 }, true, -11 }, "4x15 Bass", 1, 16, tight),
        separate("GUITAR BASS", { "2x12 Blue", 5, 16, 60, 52, true, 1, 14, 38, true, 0, 16, { 0, 0, 1, 2, 0 }, false, -11 },
                 { "4x10 Bass", 4, 9, 50, 58, true, 0, 12, 40, true, -1, 0, { 2, 0, 0, 1, 0 }, true, -10 }),
        separate("TWO GUITARS", { "4x12 Brit", 5, 22, 62, 60, true, 0, 12, 38, true, 0, 12, { 1, 0, 2, 1, 0 }, false, -12 },
                 { "2x12 Open", 6, 8, 68, 40, true, 2, 16, 50, true, 1, 22, { -1, 0, 0, 2, 3 }, false, -10 }),
        stereo("RADIO DAYS", { "2x6 Radio", 0, 12, 45, 25, false, 1, 8, 55, true, -1, 0, { -8, -2, 4, 2, -5 }, false, -9 }, "4x6 Radio", 1),
        linked("TOY BOX", { "1x6 Toy", 2, 16, 50, 20, false, 0, 6, 50, true, 1, 16, { -6, 0, 3, 1, -3 }, false, -10 }),
        blended("9X10 WALL", { "9x10 Wall", 7, 24, 56, 66, true, 0, 14, 38, true, 4, 14, { 2, 0, 1, 1, -1 }, false, -13 }, "9x10 Wall", 4, 60),
        stereo("TUBE ROOM", { "Tube Room", 4, 14, 56, 52, true, 1, 20, 35, true, 0, 18, { 0, 1, 1, 0, 0 }, false, -10 }, "2x8 Studio", 2),
        linked("OVERLOAD EDGE", { "1x12 Open", 6, 18, 60, 50, true, 1, 14, 40, true, 1, 14, { 0, 1, 2, 1, -1 }, false, -11 }, hot),
        stereo("FLAT STEREO", { "Mixed Gtr", 4, 10, 50, 50, true, 0, 15, 35, true, -1, 0, { 0, 0, 0, 0, 0 }, false, -10 }, "Mixed Gtr", 1),
    };
    return sounds;
}

int percentToDevice(int percent)
{
    // Rounds to the nearest device step: 50 % gives (6350 + 50) / 100 = 64, and 100 % gives 127.
    // The result is clamped to 0..127, so a negative percentage stores 0.
    return juce::jlimit(0, 127, (percent * 127 + 50) / 100);
}

// Any non-zero band gain counts as on. All zeros, as in STUDIO DRY, leave the equaliser off.
bool equaliserOn(const Voice& v)
{
    for (int gain : v.eq)
        if (gain != 0)
            return true;
    return false;
}

// ---- Single-channel presets ----------------------------------------------------------------

void fillSingle(SinglePreset& p, const Voice& v)
{
    // The power amp is on only with a positive drive. When it is off, value 2 stores 10 rather
    // than the zero drive.
    const bool powerAmp = v.drive > 0;
    p.setValue(0, powerAmp ? 1 : 0);
    p.setValue(1, v.model);
    p.setValue(2, powerAmp ? v.drive : 10);
    p.setValue(3, percentToDevice(v.presence));
    p.setValue(4, percentToDevice(v.depth));
    p.setValue(5, v.pentode ? 1 : 0);
    p.setValue(6, 1);                     // the cabinet simulation on
    p.setValue(7, 0);                     // with a cabinet stored in the unit
    p.setValue(13, v.mic);
    p.setValue(14, v.distance);
    p.setValue(15, v.center);
    p.setValue(16, v.front ? 1 : 0);
    p.setValue(17, equaliserOn(v) ? 1 : 0);
    p.setValue(18, v.bass ? 1 : 0);
    // Band gains are stored offset by 20, so -8 dB becomes 12 and +4 dB becomes 24.
    for (int band = 0; band < 5; ++band)
        p.setValue(unsigned(19 + band), 20 + v.eq[size_t(band)]);
    // The level is stored offset by 95, so -8 dB becomes 87.
    p.setValue(24, 95 + v.level);
    p.setValue(25, v.room >= 0 ? 1 : 0);
    // With no reverb (room -1), the room index is stored as 0 and the mix as 63.
    p.setValue(26, juce::jmax(0, v.room));
    p.setValue(27, v.room >= 0 ? percentToDevice(v.mix) : 63);

    // The same sound in the arcade mode's few knobs: amp, distance, tone (treble against
    // bass), contour (the mid scoop) and level.
    p.setValue(28, v.bass ? 1 : 0);
    p.setValue(29, v.drive);
    // Arcade distance scales 0..100 % to 0..44 with rounding: 20 % gives (880 + 50) / 100 = 9.
    p.setValue(30, juce::jlimit(0, 44, (v.distance * 44 + 50) / 100));
    // Tone centres on 22 and moves by the treble gains minus the bass gains. CLEAN BALLADE's {0,
    // 0, 0, 1, 2} gives 22 + 3 = 25, clamped to 0..44.
    p.setValue(31, juce::jlimit(0, 44, 22 + (v.eq[3] + v.eq[4] - v.eq[0] - v.eq[1])));
    // Contour centres on 20 and falls 2 for each dB of mid gain: +2 gives 16 and -4 gives 28,
    // clamped to 0..40.
    p.setValue(32, juce::jlimit(0, 40, 20 - 2 * v.eq[2]));
    p.setValue(33, 95 + v.level);
    p.setCabinetName(v.cabinet);
}

// Builds names such as PELKA_05_TWEED_BLUES_top, with spaces turned into underscores. Numbers of
// three digits, 100 to 128, stay as they are, because padding only fills up to two characters.
juce::String presetName(const char* prefix, int number, const char* title)
{
    return juce::String(prefix) + "_" + juce::String(number).paddedLeft('0', 2) + "_"
           + juce::String(title).replaceCharacter(' ', '_') + "_top";
}

Resource textResource(const juce::String& name, const juce::String& text)
{
    // Holds the text's UTF-8 bytes, without a terminating zero.
    return { name, juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()) };
}

// The arcade pass runs first, so sounds 0..63 become presets 01..64 in arcade form, and the same
// sounds then become 65..128 in simulation form. olderArcadeDialect changes header byte 1 on the
// arcade presets only.
void singleChannelFamily(std::vector<Resource>& out, const char* prefix, DeviceType deviceType, bool olderArcadeDialect)
{
    const auto& sounds = singleChannelSounds();
    const PresetUnitInfo unit { deviceType, singleChannelFirmwareMajor, singleChannelFirmwareMinor,
                                editorMajor, editorIntermediate, editorMinor };
    for (int arcadePass = 1; arcadePass >= 0; --arcadePass)
        for (size_t i = 0; i < sounds.size(); ++i)
        {
            const bool arcade = arcadePass == 1;
            SinglePreset preset;
            fillSingle(preset, sounds[i].voice);
            // The values are filled before the unit header is set. Value 34 is written after
            // initFromUnit, so it holds the arcade flag whatever that call leaves there.
            preset.initFromUnit(unit, arcade ? 1 : 0);
            preset.setValue(34, arcade ? 1 : 0);
            if (arcade && olderArcadeDialect)
                preset.setHeaderByte(1, 8);
            // With 64 sounds, the sixth sound (i 5) becomes 06 in arcade form and 70 in simulation
            // form.
            const int number = int(i) + 1 + (arcade ? 0 : int(sounds.size()));
            out.push_back(textResource(presetName(prefix, number, sounds[i].title), preset.toText()));
        }
}

// ---- Two-channel presets ---------------------------------------------------------------------

void fillInstance(std::array<int, 128>& p, const Voice& v, const Extras& x, int pan, bool olderKeySet)
{
    // Fills one channel's 128 values from a voice. The voice fields are the same ones fillSingle
    // writes but at other indexes, and the extras and this channel's pan are added.
    const bool powerAmp = v.drive > 0;
    p[0] = 1;                              // speaker and microphone simulation on (both channels)
    p[1] = powerAmp ? 1 : 0;
    p[2] = v.model;
    p[3] = powerAmp ? v.drive : 10;
    p[4] = percentToDevice(v.presence);
    p[5] = percentToDevice(v.depth);
    p[6] = v.pentode ? 1 : 0;
    p[7] = 1;                              // a cabinet stored in the unit
    p[10] = v.mic;
    p[11] = v.distance;
    p[12] = v.center;
    p[13] = v.front ? 1 : 0;
    p[14] = x.quavel;
    p[15] = x.overload;
    p[16] = 127;
    p[17] = 1;                             // effects on (both channels)

    // The equaliser: the guitar or bass voicing's five gains, or the parametric bands. The
    // older key set has no parametric bands; its copy keeps the voicing.
    const bool parametric = x.parametric && !olderKeySet;
    p[18] = 20;
    p[19] = v.bass ? 20 : 60;              // low cut
    // The type is 0 whenever every gain is 0, even if parametric extras were asked for; otherwise
    // it is 4 for parametric, 2 for the bass voicing and 1 for guitar.
    p[20] = !equaliserOn(v) ? 0 : parametric ? 4 : v.bass ? 2 : 1;
    for (int band = 0; band < 5; ++band)
        p[size_t(21 + band)] = 20 + v.eq[size_t(band)];
    if (parametric)
    {
        // With parametric bands, the five gains move to indexes 18, 21, 22, 23 and 25. Index 24
        // stays at 0 dB (20), and the low cut written at 19 is kept.
        p[18] = 20 + v.eq[0];
        p[21] = 20 + v.eq[1];
        p[22] = 20 + v.eq[2];
        p[23] = 20 + v.eq[3];
        p[24] = 20;
        p[25] = 20 + v.eq[4];
    }
    const int frequencies[] = { 10, 22, 49, 50, 127 };
    for (int band = 0; band < 5; ++band)
        p[size_t(45 + band)] = frequencies[band];
    p[50] = 1;
    for (int band = 0; band < 4; ++band)
        p[size_t(51 + band)] = 50;
    p[55] = 1;
    p[56] = parametric ? 63 : 0;

    p[26] = x.exciter ? 1 : 0;
    p[27] = 64;
    p[28] = 64;
    p[29] = x.compressor ? 1 : 0;
    p[30] = 43;                            // threshold -20 dB
    p[31] = 30;                            // ratio 4:1
    p[32] = 37;
    p[33] = 73;
    p[34] = 6;
    p[35] = olderKeySet ? 95 : x.boost;    // a ZT-515's input level (dB + 95), a Halvo's boost
    p[36] = 95 + v.level;
    p[37] = pan;
    p[38] = 0;
    p[39] = v.room >= 0 ? 1 : 0;
    p[40] = juce::jmax(0, v.room);
    // With no reverb, the room index is 0 and the mix 64.
    p[41] = v.room >= 0 ? percentToDevice(v.mix) : 64;
    p[42] = 64;
    p[43] = 64;
    p[44] = 64;

    // Ten arcade values start at index 57: the bass flag, the drive, fixed settings, and the level
    // on the +95 scale at index 65.
    const int arcadeDefaults[] = { v.bass ? 1 : 0, v.drive, 22, 22, 15, 22, 0, 17, 95 + v.level, 0 };
    for (int k = 0; k < 10; ++k)
        p[size_t(57 + k)] = arcadeDefaults[k];
}

/** Channel B linked to channel A: its switches in their "as channel A" states. */
void linkToA(std::array<int, 128>& b)
{
    // Overwrites only the power-amp, cabinet, equaliser-type, exciter, compressor and reverb
    // switches, leaving B's other values as fillInstance copied them from A.
    b[1] = 2;
    b[7] = 3;
    b[20] = 3;
    b[26] = 2;
    b[29] = 2;
    b[39] = 2;
}

DualPresetSource dualSource(const DualSound& s, bool olderKeySet)
{
    DualPresetSource source;
    // Stereo pans A to 30 and B to 98, and separate pans them to 48 and 80. Linked and blended
    // keep both channels at 64.
    const int spread = s.pairing == Pairing::stereo ? 34 : s.pairing == Pairing::separate ? 16 : 0;
    fillInstance(source.values[0], s.a, s.extras, 64 - spread, olderKeySet);
    fillInstance(source.values[1], s.b, s.extras, 64 + spread, olderKeySet);
    // Linking comes after B is filled, so its follow-A states override what fillInstance wrote.
    if (s.pairing == Pairing::linked)
        linkToA(source.values[1]);
    source.cabinetNames = { juce::String(s.a.cabinet), juce::String(s.b.cabinet) };
    return source;
}

// Writes each sound twice: numbers 00..49 with the current unit settings, then 50..99 with the
// older unit and key set. In the older set a parametric equaliser falls back to the voicing's
// gains.
void halvoFamily(std::vector<Resource>& out)
{
    const auto& sounds = twoChannelSounds();
    DualPresetWriteSettings current;
    current.unit = { DeviceType::halvo, halvoFirmwareMajor, halvoFirmwareMinor, editorMajor, editorIntermediate, editorMinor };
    DualPresetWriteSettings older;
    older.unit = { DeviceType::zt515, olderFirmwareMajor, olderFirmwareMinor, editorMajor, editorIntermediate, editorMinor };

    for (size_t i = 0; i < sounds.size(); ++i)
        out.push_back(textResource(presetName("HALVO", int(i), sounds[i].title),
                                   createDualPresetText(dualSource(sounds[i], false), current)));
    for (size_t i = 0; i < sounds.size(); ++i)
        out.push_back(textResource(presetName("HALVO", int(i + sounds.size()), sounds[i].title),
                                   createDualPresetText(dualSource(sounds[i], true), older)));
}
} // namespace

std::vector<Resource> factoryPresets()
{
    std::vector<Resource> out;
    // The call order fixes the order of the returned resources. The DRX family uses the older
    // arcade header byte.
    singleChannelFamily(out, "PELKA", DeviceType::pelka, false);
    singleChannelFamily(out, "DRX", DeviceType::drx, true);
    halvoFamily(out);
    return out;
}
} // namespace zavori::artgen
