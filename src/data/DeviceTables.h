#pragma once

#include <array>
#include <cstddef>

namespace zavori
{
/** Speaker configuration texts by configuration code (byte 61 of a cabinet entry). The order
    is that of the codes, not of the sizes; entry 22 stands for every code the table lacks. */
inline constexpr std::array<const char*, 23> speakerConfigNames {
    "2x10", "4x10", "6x10", "8x10", "1x12", "2x12", "4x12", "1x15", "ERR", "1x18", "Mixed", "4x6",
    "2x15", "9x10", "2x18", "1x6", "2x6", "1x8", "2x8", "4x8", "1x10", "4x15", " -- "
};

/** The text of a speaker configuration code; codes of 22 and above (and negative ones) give
    " -- ". */
constexpr const char* speakerConfigName(int code) noexcept
{
    return code >= 0 && code < 22 ? speakerConfigNames[static_cast<std::size_t>(code)] : speakerConfigNames[22];
}

/** A power-amp model. `index` is the value of the "PwAmp Model" parameter that selects it;
    `legacyCode` its number in the binary presets of earlier editions. The coefficients and the
    tube code are carried for completeness: nothing reads them. */
struct PowerAmpModel
{
    int index;
    int legacyCode;
    const char* name;
    std::array<float, 6> coefficientsA;
    int tubeCode;
    std::array<float, 5> coefficientsB;
    float coefficientC;
};

inline constexpr std::array<PowerAmpModel, 8> powerAmpModels { {
    { 0, 1, "SE 6L6", { 0.7f, 0.5f, 0.25f, 1.0f, 0.1f, 0.1f }, 0, { 0.56f, 0.3f, 0.2f, 1.24f, 1.0f }, 0.0f },
    { 1, 0, "SE EL34", { 0.95f, 0.5f, 0.35f, 1.0f, 0.1f, 0.1f }, 0, { 0.55f, 0.5f, 0.2f, 1.41f, 1.1f }, 0.0f },
    { 2, 3, "SE EL84", { 1.0f, 0.5f, 0.35f, 1.0f, 0.1f, 0.1f }, 2, { 0.55f, 0.3f, 0.2f, 1.24f, 1.3f }, 0.0f },
    { 3, 2, "SE KT88", { 0.8f, 0.5f, 0.25f, 1.0f, 0.1f, 0.1f }, 4, { 0.58f, 0.3f, 0.75f, 1.24f, 1.0f }, 0.0f },
    { 4, 5, "PP 6L6", { 0.7f, 0.5f, 0.25f, 0.0f, 0.1f, 0.3f }, 0, { 0.56f, 0.3f, 0.2f, 1.76f, 1.0f }, 4.5f },
    { 5, 4, "PP EL34", { 0.95f, 0.5f, 0.35f, 0.3f, 0.1f, 0.3f }, 0, { 0.55f, 0.5f, 0.2f, 1.76f, 1.1f }, 2.0f },
    { 6, 7, "PP EL84", { 1.0f, 0.5f, 0.35f, 0.3f, 0.1f, 0.3f }, 2, { 0.55f, 0.3f, 0.2f, 1.76f, 1.3f }, 2.0f },
    { 7, 6, "PP KT88", { 0.8f, 0.5f, 0.25f, 0.0f, 0.1f, 0.3f }, 4, { 0.58f, 0.3f, 0.75f, 1.76f, 1.0f }, 3.5f },
} };

/** The model index for a power-amp code of an earlier edition's binary preset (the first
    record whose legacy code matches); a code that matches no record comes back unchanged. */
constexpr int powerAmpIndexForLegacyCode(int code) noexcept
{
    for (const auto& model : powerAmpModels)
        if (model.legacyCode == code)
            return model.index;
    return code;
}

/** Reverb rooms in the order of the room parameter; menus list room k as item k + 1. Only the
    two-channel simulation editor offers the last one, "Custom". */
inline constexpr std::array<const char*, 9> reverbRoomNames {
    "Studio A", "Studio B", "Basement", "Loft", "Hall A", "Hall B", "Crypt", "Cathedral", "Custom"
};

/** Titles of the four user-impulse banks of a single-channel unit, by bank number. */
inline constexpr std::array<const char*, 4> userBankNames { "Bank 0", "Bank 1", "Bank 2", "Bank 3" };

struct EditorModeName
{
    int mode;
    const char* name;
};

/** The mode of a preset or of a single-channel unit: its simulation or its Arcade page. */
enum EditorMode
{
    editorModeSimulation = 0,
    editorModeArcade = 1
};

/** What a preset list row shows for its preset's mode. */
inline constexpr std::array<EditorModeName, 2> editorModeNames { {
    { editorModeSimulation, "Simulation" }, { editorModeArcade, "Arcade" },
} };

/** Where a cabinet or user impulse is (the location of a cabinet record and of a filter). */
enum CabinetLocation
{
    locationUnit = 0,
    locationComputer = 1,
    locationOnline = 2
};

/** By a cabinet's location. */
inline constexpr std::array<const char*, 3> cabinetLocationNames { "Corvane", "Computer", "Exchange" };

/** The instrument of a cabinet, or a user impulse (the type of a cabinet record and of a filter). */
enum CabinetType
{
    cabinetTypeGuitar = 0,
    cabinetTypeBass = 1,
    cabinetTypeUserImpulse = 2
};

/** By a cabinet's type. */
inline constexpr std::array<const char*, 3> cabinetTypeNames { "Guitar", "Bass", "User" };

inline constexpr const char* configFileName = "Zavori.cfg";
/** When this file lies beside the settings file at start-up, its content replaces the base
    address of the store service. */
inline constexpr const char* localConfigFileName = "VadareLocalConfig.txt";
inline constexpr const char* userSettingsFileName = "Activation Infos.xfg";
/** Receives the cabinet files of the maker's cabinet software that the update thread fetches. */
inline constexpr const char* qvxCabinetsFolderName = "Qvx Cabinets";
/** The computer's cabinet files, beside the folder above. */
inline constexpr const char* cabinetsFolderName = "Cabinets";
inline constexpr const char* qvxCabinetExtension = ".qvx";
inline constexpr const char* storeCabinetExtension = ".qlcab";

/** Which units hold a factory cabinet. */
enum FactoryCabinetUnits
{
    everyUnit,
    twoChannelUnits
};

/** A factory cabinet as the units hold it: the speaker configuration (its text in
    speakerConfigNames) and the type that its entry in the unit gives. The account's copy of a
    factory cabinet must say the same, or a cabinet replaced from the computer, or put back by a
    factory reset, changes its size or type in the unit. */
struct FactoryCabinet
{
    const char* name;
    const char* speakerConfig;
    CabinetType type;
    FactoryCabinetUnits units;
};

/** Every factory cabinet, in alphabetical order ignoring case. The demo store
    (scripts/store-server.py) reads its account's factory cabinets from these rows: one row a
    line, in this form. */
inline constexpr std::array<FactoryCabinet, 50> factoryCabinets { {
    { "1x10 Combo", "1x10", cabinetTypeGuitar, everyUnit },
    { "1x10 Tweed", "1x10", cabinetTypeGuitar, twoChannelUnits },
    { "1x12 Black", "1x12", cabinetTypeGuitar, everyUnit },
    { "1x12 Blue", "1x12", cabinetTypeGuitar, everyUnit },
    { "1x12 Boxed", "1x12", cabinetTypeGuitar, twoChannelUnits },
    { "1x12 Cream", "1x12", cabinetTypeGuitar, twoChannelUnits },
    { "1x12 Open", "1x12", cabinetTypeGuitar, everyUnit },
    { "1x12 Tweed", "1x12", cabinetTypeGuitar, twoChannelUnits },
    { "1x15 Bass", "1x15", cabinetTypeBass, everyUnit },
    { "1x15 Jazz", "1x15", cabinetTypeBass, everyUnit },
    { "1x18 Sub", "1x18", cabinetTypeGuitar, everyUnit },
    { "1x6 Toy", "1x6", cabinetTypeGuitar, twoChannelUnits },
    { "1x8 Tweed", "1x8", cabinetTypeGuitar, everyUnit },
    { "2x10 Bass", "2x10", cabinetTypeBass, everyUnit },
    { "2x10 Black", "2x10", cabinetTypeGuitar, twoChannelUnits },
    { "2x10 Tweed", "2x10", cabinetTypeGuitar, everyUnit },
    { "2x12 Black", "2x12", cabinetTypeGuitar, everyUnit },
    { "2x12 Blue", "2x12", cabinetTypeGuitar, everyUnit },
    { "2x12 Brit", "2x12", cabinetTypeGuitar, everyUnit },
    { "2x12 Combo", "2x12", cabinetTypeGuitar, twoChannelUnits },
    { "2x12 Open", "2x12", cabinetTypeGuitar, everyUnit },
    { "2x12 Tweed", "2x12", cabinetTypeGuitar, twoChannelUnits },
    { "2x15 Bass", "2x15", cabinetTypeBass, everyUnit },
    { "2x18 Sub", "2x18", cabinetTypeGuitar, twoChannelUnits },
    { "2x6 Radio", "2x6", cabinetTypeGuitar, twoChannelUnits },
    { "2x8 Studio", "2x8", cabinetTypeGuitar, twoChannelUnits },
    { "4x10 Bass", "4x10", cabinetTypeBass, everyUnit },
    { "4x10 Tweed", "4x10", cabinetTypeGuitar, everyUnit },
    { "4x12 Black", "4x12", cabinetTypeGuitar, everyUnit },
    { "4x12 Brit", "4x12", cabinetTypeGuitar, everyUnit },
    { "4x12 Flat", "4x12", cabinetTypeGuitar, twoChannelUnits },
    { "4x12 Green", "4x12", cabinetTypeGuitar, everyUnit },
    { "4x12 Heavy", "4x12", cabinetTypeGuitar, twoChannelUnits },
    { "4x12 Metal", "4x12", cabinetTypeGuitar, everyUnit },
    { "4x12 Old", "4x12", cabinetTypeGuitar, twoChannelUnits },
    { "4x12 Slant", "4x12", cabinetTypeGuitar, everyUnit },
    { "4x12 US", "4x12", cabinetTypeGuitar, everyUnit },
    { "4x15 Bass", "4x15", cabinetTypeBass, everyUnit },
    { "4x6 Radio", "4x6", cabinetTypeGuitar, twoChannelUnits },
    { "4x8 Studio", "4x8", cabinetTypeGuitar, twoChannelUnits },
    { "6x10 Bass", "6x10", cabinetTypeBass, everyUnit },
    { "8x10 Bass", "8x10", cabinetTypeBass, everyUnit },
    { "8x10 Stack", "8x10", cabinetTypeGuitar, everyUnit },
    { "9x10 Wall", "9x10", cabinetTypeGuitar, twoChannelUnits },
    { "Acoustic", " -- ", cabinetTypeGuitar, everyUnit },
    { "DI Box", " -- ", cabinetTypeGuitar, everyUnit },
    { "Mixed Bass", "Mixed", cabinetTypeBass, everyUnit },
    { "Mixed Gtr", "Mixed", cabinetTypeGuitar, everyUnit },
    { "Open Back", " -- ", cabinetTypeGuitar, everyUnit },
    { "Tube Room", " -- ", cabinetTypeGuitar, twoChannelUnits },
} };

namespace factoryTables
{
constexpr bool sameText(const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr std::size_t countHeldBy(bool singleChannel)
{
    std::size_t count = 0;
    for (const auto& cabinet : factoryCabinets)
        if (! singleChannel || cabinet.units == everyUnit)
            ++count;
    return count;
}

template <std::size_t count>
constexpr std::array<const char*, count> namesHeldBy(bool singleChannel)
{
    std::array<const char*, count> names {};
    std::size_t k = 0;
    for (const auto& cabinet : factoryCabinets)
        if (! singleChannel || cabinet.units == everyUnit)
            names[k++] = cabinet.name;
    return names;
}
} // namespace factoryTables

/** The code of a speaker configuration's text; 22 for " -- " and for a text the table lacks. */
constexpr int speakerConfigCode(const char* text)
{
    for (std::size_t c = 0; c < 22; ++c)
        if (factoryTables::sameText(speakerConfigNames[c], text))
            return static_cast<int>(c);
    return 22;
}

namespace factoryTables
{
constexpr bool everySizeKnown()
{
    for (const auto& cabinet : factoryCabinets)
        if (speakerConfigCode(cabinet.speakerConfig) == 22 && ! sameText(cabinet.speakerConfig, speakerConfigNames[22]))
            return false;
    return true;
}
} // namespace factoryTables
static_assert(factoryTables::everySizeKnown(), "a factory cabinet's size is not a text of speakerConfigNames");

/** The factory cabinets a single-channel unit must hold, in alphabetical order ignoring case.
    They are the names of the cabinet files the factory reset installs; every one is also in
    ztCabinetNames. */
inline constexpr auto pelkaCabinetNames = factoryTables::namesHeldBy<factoryTables::countHeldBy(true)>(true);
static_assert(pelkaCabinetNames.size() == 32);

/** The factory cabinets a two-channel unit must hold, in alphabetical order ignoring case. */
inline constexpr auto ztCabinetNames = factoryTables::namesHeldBy<factoryTables::countHeldBy(false)>(false);

/** Cabinet names are compared over this many characters (the name field of a cabinet entry). */
static constexpr int cabinetNameFieldLength = 58;
} // namespace zavori
