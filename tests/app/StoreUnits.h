#pragma once

#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "UnitSwitching.h"

#include "controller/CabinetConverter.h"
#include "controller/CabinetSender.h"
#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/SimulationPage.h"
#include "editors/ZTArcadeComponent.h"
#include "editors/ZTComponent.h"
#include "store/MarkettaPage.h"
#include "store/MarkettaPageOfFamily.h"
#include "support/WindowPointer.h"
#include "usb/UnitProtocol.h"

#include <optional>
#include <vector>

namespace zavori::test
{
/** The cabinet's name a cabinet file carries in its header (bytes 2 to 59). */
inline juce::String cabinetNameOf(const ReceivedFile& file)
{
    juce::String name;
    for (size_t i = 2; i < 60 && i < file.data.size() && file.data[i] != 0; ++i)
        name += juce::String::charToString((juce::juce_wchar) file.data[i]);
    return name;
}

/** The unit's last file on the channel (a single-channel unit's last) is the cabinet called
    name, played whole from the bank given: a store cabinet's preview bank, a computer
    cabinet's. */
inline ::testing::AssertionResult playsWhole(const EmulatedUnit& unit, const juce::String& name, int channel,
                                             int bank = CabinetSender::previewCabinetBank)
{
    const bool twoChannel = unit.getFamily().twoChannel;
    std::optional<ReceivedFile> last;
    for (const auto& f : unit.getReceivedFiles())
        if (! twoChannel || f.channel == channel)
            last = f;
    if (! last.has_value())
        return ::testing::AssertionFailure() << unit.getSerial() << " got no file on channel " << channel;
    const auto size = twoChannel ? CabinetConverter::twoChannelSelectionSize : CabinetConverter::singleChannelSelectionSize;
    if (cabinetNameOf(*last) != name || last->bank != bank || last->data.size() != size)
        return ::testing::AssertionFailure() << unit.getSerial() << "'s last file is " << cabinetNameOf(*last) << " (bank "
                                             << last->bank << ", " << (int) last->data.size() << " bytes, channel " << last->channel << ")";
    return ::testing::AssertionSuccess();
}

/** The names of the files a unit took on the channel (a single-channel unit's all), in order. */
inline juce::StringArray fileNames(const EmulatedUnit& unit, int channel = 0)
{
    juce::StringArray names;
    for (const auto& f : unit.getReceivedFiles())
        if (! unit.getFamily().twoChannel || f.channel == channel)
            names.add(cabinetNameOf(f));
    return names;
}

/** The unit's values: a single-channel unit's 35, a two-channel unit's both channels. */
inline std::vector<int> valuesOf(const EmulatedUnit& unit)
{
    std::vector<int> values;
    for (int row = 0; row < (unit.getFamily().twoChannel ? 2 * twoChannelStride : singleChannelValueCount); ++row)
        values.push_back(unit.getParameter(row));
    return values;
}

/** The page names the cabinet called name on the channel (a two-channel Arcade page's; a
    simulation page's shown), without looking at its pictures. */
inline ::testing::AssertionResult namesCabinet(juce::Component& page, const juce::String& name, int channel)
{
    juce::String named;
    if (auto* arcade = dynamic_cast<PelkaArcadeComponent*>(&page))
        named = arcade->cabComboBox->getText();
    else if (auto* twoChannelArcade = dynamic_cast<ZTArcadeComponent*>(&page))
        named = twoChannelArcade->channel(channel).cabComboBox->getText();
    else if (auto* editor = dynamic_cast<SimulationPage*>(&page))
        named = editor->cabNameLabel->getText();
    if (named != name)
        return ::testing::AssertionFailure() << "the page names \"" << named << "\"";
    return ::testing::AssertionSuccess();
}
/** Units over the two-cabinet store, both cabinets with a preview of their own (their
    pictures and microphones, storePreviewOf), the units named as ZAVORI_EMULATED_UNITS names
    them; a single-channel unit plays its first simulation preset unless it is to show its Arcade
    page. The account owns the computer cabinets named, which are on the computer. */
struct StoreUnits
{
    StoreUnits(const char* units, bool arcade = false, const juce::StringArray& computerCabinets = {})
        : program({ units, serveTwoCabinets(server, computerCabinets) })
    {
        server.serve("/quorle_data/qvx/qvx_preview_cabinets/Blue 212.qlcab", TestHttpServer::Reply::bytes(storePreviewOf("Blue 212")));
        installTwoCabinetDescriptions(program);
        for (const auto& name : computerCabinets)
            installComputerCabinet(program.getFolders(), name);
        // Without units named, the program has none of its own: a test plugs them in.
        if (const auto named = program.controller().getEmulatedUnits())
            for (auto& unit : named->getUnits())
                if (! unit->getFamily().twoChannel && ! arcade)
                    unit->playPreset(AssembledProgram::firstSimulationPreset);
    }

    EmulatedUnit& unit(int i) const { return program.unit(i); }

    /** The page a unit shows first: the two-channel editor, or a single-channel unit's simulation
        or Arcade page. */
    static juce::String editorOf(const EmulatedUnit& unit, bool arcade)
    {
        if (unit.getFamily().twoChannel)
            return "ZTComponent";
        return arcade ? "PelkaArcadeComponent" : "PelkaComponent";
    }

    /** Signed in on the page shown, with the store's information in. */
    ::testing::AssertionResult signIn(const juce::String& pageClass)
    {
        if (! program.waitForPage(pageClass))
            return ::testing::AssertionFailure() << "no " << pageClass << ": " << program.pageClass();
        if (program.signIn("player@example.com", "secret") != 1
            || ! program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }))
            return ::testing::AssertionFailure() << "not signed in";
        return ::testing::AssertionSuccess();
    }

    /** The page shown, of that class, once the filter's pass over its unit's lists has ended and
        the cabinet (of the store, or of the computer) is among its results: the page has taken
        what it takes of its current cabinet. Null when that does not come. */
    template <typename Page>
    Page* settledPage(const juce::String& pageClass, const juce::String& cabinet = "Foo Bar")
    {
        if (! program.waitForPage(pageClass))
            return nullptr;
        auto& filter = globalFilterThread();
        if (! program.waitFor([&] {
                return filter.unitCabinetsReceived.load() && filter.passState.load() == FilterThread::passEnded
                       && (onlineResultPosition(cabinet) >= 0 || resultPosition(cabinet, locationComputer) >= 0);
            })
            || ! deliverPostedMessages())
            return nullptr;
        return dynamic_cast<Page*>(program.main().getPage());
    }

    /** The cabinet of the store or the computer called name played on the page shown (on its
        channel shown; on a two-channel Arcade page on that channel), as the player picks it from
        its cabinet menu; true once the unit has it. */
    ::testing::AssertionResult play(const juce::String& name, const EmulatedUnit& on, int channel = 0)
    {
        int position = onlineResultPosition(name);
        if (position < 0)
            position = resultPosition(name, locationComputer);
        if (position < 0)
            return ::testing::AssertionFailure() << name << " is not listed";
        const auto files = on.getReceivedFiles().size();
        if (auto* arcade = dynamic_cast<PelkaArcadeComponent*>(program.main().getPage()))
            arcade->selectCabinetAt(position);
        else if (auto* twoChannelArcade = dynamic_cast<ZTArcadeComponent*>(program.main().getPage()))
            twoChannelArcade->selectCabinet(position, channel);
        else if (auto* editor = dynamic_cast<CabinetBrowserParts*>(program.main().getPage()))
            editor->selectListCabinet(position);
        else
            return ::testing::AssertionFailure() << "no cabinet menu on " << program.pageClass();
        if (! program.waitFor([&] { return on.getReceivedFiles().size() > files && cabinetNameOf(on.getReceivedFiles().back()) == name; }))
            return ::testing::AssertionFailure() << name << " did not reach " << on.getSerial();
        return ::testing::AssertionSuccess();
    }

    /** The store of the unit selected, opened with the store button of the page shown, its
        welcome answered and its catalogue in; null when it does not open. */
    MarkettaPage* openStore()
    {
        auto* page = program.main().getPage();
        CorvaneDrawableButton* button = nullptr;
        if (auto* arcade = dynamic_cast<ArcadePage*>(page))
            button = arcade->storeButton;
        else if (auto* editor = dynamic_cast<CabinetBrowserParts*>(page))
            button = editor->storeButton;
        if (button == nullptr)
            return nullptr;
        const bool twoChannel = program.controller().getUnitState().isSingleChannelDevice() == false;
        clickByTrigger(*button);
        if (! program.waitForPage(twoChannel ? "ZTMarkettaComponent" : "PelkaMarkettaComponent"))
            return nullptr;
        auto* store = program.page<MarkettaPage>();
        if (auto* welcome = store->getWelcomeWindow())
            clickByTrigger(*welcome->mSingleButton);
        if (! program.waitFor([&] { return store->searchLabel->getText() == "2 available items"; }))
            return nullptr;
        return store;
    }

    /** The store tries the cabinet called name (its view's DOWNLOAD, clicked); true once the unit
        has it and the button says it is ready. */
    ::testing::AssertionResult tryInStore(MarkettaPage& store, const juce::String& name, const EmulatedUnit& on)
    {
        const auto& rows = markettaPageLists(on.getFamily().twoChannel ? UnitModel::halvo : UnitModel::pelka).pageCabList;
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                row = i;
        if (row < 0)
            return ::testing::AssertionFailure() << name << " is not in the catalogue";
        store.showCabinet(row, false);
        const auto files = on.getReceivedFiles().size();
        const WindowPointer pointer(program.window());
        pointer.click(pointer.centreOf(*store.downloadButton));
        if (! program.waitFor([&] {
                return on.getReceivedFiles().size() > files && cabinetNameOf(on.getReceivedFiles().back()) == name
                       && *store.downloadButton->progress == 1.0;
            }))
            return ::testing::AssertionFailure() << name << " was not tried on " << on.getSerial();
        return ::testing::AssertionSuccess();
    }

    TestHttpServer server;
    AssembledProgram program;
};

/** The picture shows the plain colour of a store cabinet's pictures (a picture of the cabinet's
    own, not a stand-in or another cabinet's). */
inline ::testing::AssertionResult showsColour(const juce::Image& picture, juce::Colour colour)
{
    if (! picture.isValid())
        return ::testing::AssertionFailure() << "no picture";
    const auto shown = picture.getPixelAt(picture.getWidth() / 2, picture.getHeight() / 2);
    const auto near = [](juce::uint8 a, juce::uint8 b) { return std::abs((int) a - (int) b) <= 8; };
    if (! near(shown.getRed(), colour.getRed()) || ! near(shown.getGreen(), colour.getGreen())
        || ! near(shown.getBlue(), colour.getBlue()))
        return ::testing::AssertionFailure() << "a picture of " << shown.toDisplayString(false) << ", not "
                                             << colour.toDisplayString(false);
    return ::testing::AssertionSuccess();
}

/** The texts of a menu's items, in order. */
inline juce::StringArray itemTexts(const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add(box.getItemText(i));
    return texts;
}

/** What a page shows of the store cabinet current on a channel: its name, the cabinet's picture,
    the cabinet standing in the room, the microphones of its menu. A simulation page shows the
    channel it shows, a two-channel Arcade page the channel given. */
inline ::testing::AssertionResult showsWhole(juce::Component& page, const juce::String& name, int channel = 0)
{
    const auto colour = previewColourOf(name);
    juce::StringArray microphones;
    // Of an Arcade page's two picture layers the front one is shown (the other fades out): each
    // new picture swaps their roles, not their order among the page's children.
    const auto roomShows = [&](juce::ImageComponent* front) { return showsColour(front->getImage(), colour); };
    if (auto* arcade = dynamic_cast<PelkaArcadeComponent*>(&page))
    {
        if (arcade->cabComboBox->getText() != name)
            return ::testing::AssertionFailure() << "the page names \"" << arcade->cabComboBox->getText() << "\"";
        if (auto room = roomShows(arcade->cabinetPicture.front()); ! room)
            return room << " in the room";
        microphones = itemTexts(*arcade->micComboBox);
    }
    else if (auto* twoChannelArcade = dynamic_cast<ZTArcadeComponent*>(&page))
    {
        auto& ch = twoChannelArcade->channel(channel);
        if (ch.cabComboBox->getText() != name)
            return ::testing::AssertionFailure() << "channel " << channel << " names \"" << ch.cabComboBox->getText() << "\"";
        if (auto room = roomShows(ch.cabinetPicture.front()); ! room)
            return room << " in the room";
        microphones = itemTexts(*ch.micComboBox);
    }
    else if (auto* editor = dynamic_cast<SimulationPage*>(&page))
    {
        if (editor->cabNameLabel->getText() != name)
            return ::testing::AssertionFailure() << "the page names \"" << editor->cabNameLabel->getText() << "\"";
        if (auto picture = showsColour(editor->cabMenuImage->getImage(), colour); ! picture)
            return picture << " by the cabinet menu";
        // The pad draws the cabinet from its folder's pictures, the stand-in for a store cabinet.
        if (editor->micPositioner->getCabinetBounds().isEmpty())
            return ::testing::AssertionFailure() << "no cabinet in the room";
        microphones = itemTexts(*editor->micComboBox);
    }
    if (microphones != previewMicrophonesOf(name))
        return ::testing::AssertionFailure() << "the microphones " << microphones.joinIntoString(", ").quoted();
    return ::testing::AssertionSuccess();
}

/** Channel c of the two-channel editor shown, as the player shows it: a click on its strip. */
inline ::testing::AssertionResult showChannel(AssembledProgram& program, ZTComponent& page, int c)
{
    const WindowPointer pointer(program.window());
    pointer.click(pointer.centreOf(*page.strip(c).cabinetLabel));
    if (! program.waitFor([&] { return page.currentChannel() == c; }) || ! deliverPostedMessages())
        return ::testing::AssertionFailure() << "channel " << c << " is not shown";
    return ::testing::AssertionSuccess();
}
/** Shows the channel the store is to try its cabinets on, with its own cabinet (of the store or
    of the computer) played there: the editor's (or, with arcade, the Arcade page's) of the first
    unit, signed in. The page's class; empty when it did not come. */
inline juce::String playOwnCabinet(StoreUnits& units, bool arcade, int channel, const juce::String& own, bool fromComputer)
{
    auto& program = units.program;
    auto& unit = units.unit(0);
    const bool twoChannel = unit.getFamily().twoChannel;
    // The channel on its cabinet's source already: the values it reports again once shown never
    // turn its record back to a cabinet of the unit meanwhile.
    if (twoChannel)
        unit.setParameter(ZTParameter::simuMode + twoChannelStride * channel,
                          cabinetSourceValue(fromComputer ? ZTCabinetSource::computerCabinet : ZTCabinetSource::preview), false);
    auto shown = StoreUnits::editorOf(unit, arcade);
    if (! units.signIn(shown) || units.settledPage<juce::Component>(shown, own) == nullptr)
        return {};
    if (twoChannel)
    {
        if (! showChannel(program, *program.page<ZTComponent>(), channel))
            return {};
        if (arcade)
        {
            shown = "ZTArcadeComponent";
            unit.setParameter(ZTParameter::arcadeLink + twoChannelStride, 0, true);
            unit.setParameter(ZTParameter::arcadeMode, 1, true);
            if (units.settledPage<juce::Component>(shown, own) == nullptr)
                return {};
        }
    }
    if (! units.play(own, unit, channel) || ! program.unitTookEverythingQueued(0))
        return {};
    return shown;
}
} // namespace zavori::test
