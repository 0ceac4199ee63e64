/*
 * Builds the store page's layout and parameter tables for two units: a single-channel one (Pelka)
 * and a two-channel one (ZT). Each maker fills a value-initialised MarkettaPageTable with
 * parameter ids, design-space positions, knob rows, meter rectangles, status indices and a welcome
 * text. The two public accessors hand out a function-local static table, so each table is built
 * once, on its first call, and every later call returns that same instance. The store page reads
 * its layout and behaviour from the table rather than from per-unit code.
 */
#include "store/MarkettaPageTable.h"
#include "usb/UnitProtocol.h"

namespace zavori
{
namespace
{
// Shared first paragraph of both welcome texts; each unit's maker appends its own closing lines.
constexpr const char* welcomeOpening =
    "This demonstration space allows you to test and buy new cabinets. You can browse the whole Quorle cabinet "
    "collection, \t\t\tdownload and listen to the ones you want to test, add them to your cart, and finally buy them.\n\n";

/** What the Quavel, overload and dry/wet knobs show for the unit's 0..127: a percentage. */
const double* percentOf127()
{
    // Built once on first call; every later call returns a pointer to the same 128 entries, one
    // for each value 0..127.
    static const auto table = [] {
        std::array<double, 128> t {};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = (double) juce::roundToInt((double) i * 100.0 / 127.0);
        return t;
    }();
    return table.data();
}

// Packs the knob rows with the class name, channel count and range function they are resolved
// against into one table.
SimulationPageTable storeKnobs(const char* className, int channels, ParameterRange (*range)(int), std::vector<KnobRow> knobs)
{
    SimulationPageTable t;
    t.className = className;
    t.channelCount = channels;
    t.range = range;
    t.knobs = std::move(knobs);
    return t;
}

MarkettaPageTable makePelka()
{
    // Kept static because the table stores only the raw UTF-8 pointer taken below, which must
    // outlive this call.
    static const juce::String welcome = juce::String(welcomeOpening)
                                        + "\t\t\tWhile testing the Quorle virtual cabinets, the EQ and Reverb are bypassed."
                                        + "\n\t\t\t\n\t\t\tHave a nice visit !";
    // Value-initialised, so fields this maker never sets (such as openingRequests here) are left
    // empty or zero.
    MarkettaPageTable t {};
    t.className = "PelkaMarkettaComponent";
    t.twoChannel = false;
    t.backgroundPicture = "background_marketta_Pelka_png";
    t.powerAmpOnOff = PelkaParameter::pwAmpOnOff;
    t.powerAmpModel = PelkaParameter::pwAmpModel;
    t.powerAmpPresence = PelkaParameter::pwAmpPresence;
    t.pentodeSwitch = PelkaParameter::pwAmpCharacter;
    t.mikingOnOff = PelkaParameter::simuOnOff;
    t.microphone = PelkaParameter::microphone;
    t.distance = PelkaParameter::distance;
    t.centre = PelkaParameter::center;
    t.frontBack = PelkaParameter::frontBack;
    t.mute = PelkaParameter::setupMute;
    t.presetNumber = PelkaParameter::setupPreset;
    // One channel, and ranges come from pelkaParameterRange; the last value of each row is 28 for
    // the small knobs and 36 for the two large output knobs.
    t.knobs = storeKnobs("PelkaMarkettaComponent", 1, pelkaParameterRange,
                         { { PelkaParameter::pwAmpVolume, "power amp volume", { 310, 294, 68, 104 }, 28 },
                           { PelkaParameter::pwAmpPresence, "Power Amp Presence", { 310, 392, 68, 104 }, 28 },
                           { PelkaParameter::pwAmpDepth, "Power Amp Depth", { 310, 490, 68, 104 }, 28 },
                           { PelkaParameter::distance, "Distance Slider", { 1309, 600, 68, 104 }, 28 },
                           { PelkaParameter::center, "Center Slider", { 1406, 600, 68, 104 }, 28 },
                           { PelkaParameter::outVolume, "output volume", { 1746, 207, 68, 104 }, 36 },
                           { PelkaParameter::setupLevel, "setup output volume", { 1718, 580, 86, 116 }, 36 } });
    // Four meter rectangles, matched in order with the four entries of levelStatus and clipStatus.
    t.meters = { { { 133, 362, 28, 204 }, { 184, 362, 28, 204 }, { 1722, 363, 28, 204 }, { 1773, 363, 28, 204 } } };
    // With one channel, both input meters read the same input level and both output meters the
    // same output level.
    t.levelStatus = { StatusIndex::inputLevel, StatusIndex::inputLevel, StatusIndex::outputLevel, StatusIndex::outputLevel };
    t.clipStatus = { StatusIndex::inputClip, StatusIndex::inputClip, StatusIndex::outputClip, StatusIndex::outputClip };
    t.blinkStatus = { StatusIndex::previewSilence };
    t.stateButtons = false;
    t.deviceNameImage = false;
    t.presetAndMute = true;
    t.mikingCovers = false;
    t.micPad = { 1129, 124, 523, 405 };
    t.micPicture = { 462, 522, 142, 124 };
    t.frontBackSwitch = { 1164, 557 };
    t.markettaCab = { 1125, 122 };
    t.markettaHelp = { 1297, 132 };
    t.waitLabel = { 1125, 465, 521, 50 };
    // Points into the static string above, so the pointer stays valid for the table's whole life.
    t.welcomeText = welcome.toRawUTF8();
    t.catalogueRow = { true, { 245, 15 }, { 305, 10 }, { 365, 10 }, { 355, 10 }, 25, {}, {}, {} };
    t.listScrollSteps = { 11, 11, 20 };
    t.cartDiscountJustification = juce::Justification::centredRight;
    return t;
}

MarkettaPageTable makeZt()
{
    // The first line and the quoted line after it are literals joined before any + applies, so
    // they form a single operand.
    static const juce::String welcome = juce::String(welcomeOpening)
                                        + "\t\t\tThis mode has the following limitations:\n"
                                          "\t\t\t- Low Cut, EQ, Exciter and Compressor effects are inactive.\n"
                                        + "\t\t\t- You can only test one cabinet and one microphone at a time.\n"
                                        + "\t\t\t\n\t\t\tHave a nice visit !";
    MarkettaPageTable t {};
    t.className = "ZTMarkettaComponent";
    t.twoChannel = true;
    t.backgroundPicture = "background_marketta_Halvo_png";
    t.powerAmpOnOff = ZTParameter::pwAmpOnOff;
    t.powerAmpModel = ZTParameter::pwAmpModel;
    t.powerAmpPresence = ZTParameter::pwAmpPresence;
    t.pentodeSwitch = ZTParameter::pwAmpCharacter;
    t.mikingOnOff = ZTParameter::simuMode;
    t.microphone = ZTParameter::microphone;
    t.distance = ZTParameter::distance;
    t.centre = ZTParameter::center;
    t.frontBack = ZTParameter::frontBack;
    // Both are -1 here, and this table sets presetAndMute to false.
    t.mute = -1;
    t.presetNumber = -1;
    // Two channels, so the Quavel, overload and dry/wet rows take the extra percentOf127 table to
    // show the unit's 0..127 as a percentage.
    t.knobs = storeKnobs("ZTMarkettaComponent", 2, ztParameterRange,
                         { { ZTParameter::inputVol, "input volume", { 130, 580, 86, 116 }, 36 },
                           { ZTParameter::pwAmpVolume, "power amp volume", { 310, 294, 68, 104 }, 28 },
                           { ZTParameter::pwAmpPresence, "Power Amp Presence", { 310, 392, 68, 104 }, 28 },
                           { ZTParameter::pwAmpDepth, "Power Amp Depth", { 310, 490, 68, 104 }, 28 },
                           { ZTParameter::distance, "Distance Slider", { 1106, 600, 68, 104 }, 28 },
                           { ZTParameter::center, "Center Slider", { 1206, 600, 68, 104 }, 28 },
                           { ZTParameter::quavel, "Quavel Slider", { 1406, 600, 68, 104 }, 28, percentOf127() },
                           { ZTParameter::overload, "Overload Slider", { 1504, 600, 68, 104 }, 28, percentOf127() },
                           { ZTParameter::dryWet, "DryWet Slider", { 1602, 600, 68, 104 }, 28, percentOf127() },
                           { ZTParameter::outputVol, "output volume", { 1738, 580, 86, 116 }, 36 } });
    t.meters = { { { 133, 362, 28, 204 }, { 184, 362, 28, 204 }, { 1742, 363, 28, 204 }, { 1793, 363, 28, 204 } } };
    // Unlike the single-channel table, each of the four meters reads its own channel A or B
    // status.
    t.levelStatus = { StatusIndex::inputLevelA, StatusIndex::inputLevelB, StatusIndex::outputLevelA, StatusIndex::outputLevelB };
    t.clipStatus = { StatusIndex::inputClipA, StatusIndex::inputClipB, StatusIndex::outputClipA, StatusIndex::outputClipB };
    t.blinkStatus = { StatusIndex::storeIndicatorA, StatusIndex::storeIndicatorB };
    // Only this table lists opening requests; the other leaves the list empty.
    t.openingRequests = { UnitCommand::askPresetValues,   UnitCommand::askUnitWideValues, UnitCommand::askStatusValues,
                          UnitCommand::askCurrentChannel, UnitCommand::askCompare,        UnitCommand::askSolo };
    t.stateButtons = true;
    t.deviceNameImage = true;
    t.presetAndMute = false;
    t.mikingCovers = true;
    t.micPad = { 1126, 122, 521, 405 };
    t.micPicture = { 462, 510, 142, 124 };
    t.frontBackSwitch = { 1328, 610 };
    t.markettaCab = { 1141, 132 };
    t.markettaHelp = { 1313, 142 };
    t.waitLabel = { 1126, 465, 521, 50 };
    t.welcomeText = welcome.toRawUTF8();
    t.catalogueRow = { false, { 220, 15 }, { 280, 10 }, { 340, 10 }, { 330, 10 }, 0, { 220, 10 }, { 270, 10 }, { 340, 10 } };
    t.listScrollSteps = { 0, 0, 0 };
    t.cartDiscountJustification = juce::Justification::centred;
    return t;
}
} // namespace

const MarkettaPageTable& pelkaMarkettaTable()
{
    // Function-local static: built on the first call, and C++ makes that first build happen only
    // once even if calls race.
    static const MarkettaPageTable table = makePelka();
    return table;
}

const MarkettaPageTable& ztMarkettaTable()
{
    static const MarkettaPageTable table = makeZt();
    return table;
}
} // namespace zavori
