/*
 * Tests the microphone positioning pad: from a cabinet record and a 524 x 405 layout it works out
 * a trapezoid floor, places the microphone on it from two percentages, and draws the cabinet,
 * stand and room pictures. One worked cabinet is traced through the geometry; the other tests
 * cover clamping, dragging and listener order, the microphone index, device-dependent cabinet
 * offsets, a half-size layout, missing data, where cabinet pictures may come from, when a changed
 * record is redrawn, and the room picture's cross-fade. Device type and cabinets folder are read
 * from a fixed widget environment that each fixture installs before its pad.
 */
#include "web/CabinetListEntry.h"
#include "widgets/MicPositioner.h"
#include "widgets/ResizableEditor.h"
#include "widgets/WidgetEnvironment.h"

#include "support/TestSupport.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
const juce::Colour cabinetColour(0xff8a5a2b);

/** The record of the worked example: k = 125 / 100 x 1.6 = 2 and m = 40 x 2 - 30 - 25 x 2 = 0. */
CabinetListEntry exampleCabinet()
{
    CabinetListEntry c;
    c.name = "Example";
    c.hauteur = 100;
    c.hauteurCm = 125;
    c.offsetY = 40;
    c.crdMicX = 50;
    c.crdMicY = 25;
    c.crdMicXBack = 50;
    c.crdMicYBack = 25;
    c.frontImage = test::solidImage(341, 360, cabinetColour);
    c.backImage = c.frontImage;
    return c;
}

// Members are built in declaration order, so the environment is installed before the pad is made
// and removed only after the pad is destroyed; the constructor then lays the pad out at the given
// scale through a throwaway editor.
struct PadFixture
{
    FixedWidgetEnvironment env;
    ScopedWidgetEnvironment scoped { env };
    MicPositioner pad { 1 };

    explicit PadFixture(DeviceType deviceType = DeviceType::pelka, float scale = 1.0f)
    {
        env.deviceType = deviceType;
        ResizableEditor layout;
        layout.scale = scale;
        layout.setScaledBoundsForMicPositioner(&pad, 0, 0, 524, 405);
    }
};

// Copies the pad's position and stand bounds at the moment of each notification, so a test can
// tell whether the stand moved before or after listeners ran.
struct Recorder : MicPositioner::Listener
{
    int calls = 0;
    float center = -1, distance = -1;
    juce::Rectangle<int> standWhenCalled;
    void micPositionChanged(MicPositioner* p) override
    {
        ++calls;
        center = p->center;
        distance = p->distance;
        standWhenCalled = p->getStandBounds();
    }
};
} // namespace

TEST(MicPositioner, WorkedExample)
{
    PadFixture f;
    f.pad.setCabinet(exampleCabinet());
    f.pad.setCenter(50);
    f.pad.setDistance(50);

    // With k = 2 and m = 0 the floor's right edge stands at x 356 from y 288 down to 376 (88
    // high); the top edge is 54 wide and the bottom 286, so the left edge slants from x 302 down
    // to 70.
    const auto& floor = f.pad.getFloor();
    EXPECT_EQ(floor.rightX, 356);
    EXPECT_EQ(floor.topLeftX, 302);
    EXPECT_EQ(floor.bottomLeftX, 70);
    EXPECT_EQ(floor.topY, 288);
    EXPECT_EQ(floor.bottomY, 376);
    EXPECT_EQ(floor.height, 88);
    EXPECT_EQ(floor.topWidth, 54);
    EXPECT_EQ(floor.bottomWidth, 286);

    // Centre runs leftward from the right edge and distance downward from the top edge: at 50 %
    // each, y = 288 + 0.5 x 88 = 332, where the row spans x 186 to 356 (170 wide), so x = 356 -
    // 0.5 x 170 = 271.
    EXPECT_EQ(f.pad.getMicPoint(), juce::Point<int>(271, 332));
    // The grab square is centred 20 left of and 40 above the microphone point, with half side 100.
    EXPECT_EQ(f.pad.getGrabCentre(), juce::Point<int>(251, 292));
    EXPECT_EQ(f.pad.getGrabHalfSide(), 100);
    EXPECT_FLOAT_EQ(f.pad.getMicZoom(), 1.0f);
    EXPECT_EQ(f.pad.getStandBounds(), juce::Rectangle<int>(146, 254, 129, 109));
    // The 341 x 360 cabinet picture is drawn at k = 2, so 682 x 720, with its left edge at 356 -
    // 50 x 2 = 256.
    EXPECT_EQ(f.pad.getCabinetBounds(), juce::Rectangle<int>(256, 210, 682, 720));

    // And it is really drawn there.
    const auto& drawn = f.pad.getRenderImage();
    // Pixels just left of x 256 and just above y 210 must stay transparent, so the picture is
    // neither shifted nor enlarged.
    EXPECT_EQ(drawn.getPixelAt(400, 220), cabinetColour);
    EXPECT_EQ(drawn.getPixelAt(254, 220).getAlpha(), 0);
    EXPECT_EQ(drawn.getPixelAt(400, 208).getAlpha(), 0);
}

TEST(MicPositioner, PercentagesAreClampedAndRepeatsChangeNothing)
{
    PadFixture f;
    f.pad.setCabinet(exampleCabinet());
    Recorder recorder;
    f.pad.addListener(&recorder);

    // setCenter takes a percentage and stores a fraction clamped to 0..1: 150 gives 1, the far
    // left end of the top row, 356 - 54.
    f.pad.setCenter(150);
    EXPECT_FLOAT_EQ(f.pad.center, 1.0f);
    EXPECT_EQ(f.pad.getMicPoint().x, 356 - 54);
    f.pad.setCenter(-5);
    EXPECT_FLOAT_EQ(f.pad.center, 0.0f);
    // Distance 100 with centre 0 puts the point on the floor's bottom-right corner.
    f.pad.setDistance(100);
    EXPECT_EQ(f.pad.getMicPoint(), juce::Point<int>(356, 376));
    EXPECT_EQ(recorder.calls, 0); // setters never notify
}

TEST(MicPositioner, DragIsKeptOnTheFloorAndNotifiesBeforeRedrawing)
{
    PadFixture f;
    f.pad.setCabinet(exampleCabinet());
    f.pad.setCenter(50);
    f.pad.setDistance(50);
    Recorder recorder;
    f.pad.addListener(&recorder);
    // The same listener added twice, plus a null listener, must still give exactly one call per
    // drag move.
    f.pad.addListener(&recorder);
    f.pad.addListener(nullptr);

    const auto grab = f.pad.getGrabCentre();
    f.pad.mouseDown(test::mouseEvent(f.pad, grab));
    ASSERT_TRUE(f.pad.isDragging());
    // A drag moves the grab point, so each target microphone point becomes a pointer position
    // through the offset between the two at press time.
    const auto offset = f.pad.getMicPoint() - grab;
    auto dragTo = [&](juce::Point<int> mic) { f.pad.mouseDrag(test::mouseEvent(f.pad, mic - offset)); };

    const auto standBefore = f.pad.getStandBounds();
    dragTo({ 300, 1000 }); // below the bottom edge: on it
    // The listener ran once and saw the stand where it was before the drag, while the stand has
    // moved since: the notification comes before the redraw.
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.standWhenCalled, standBefore);
    EXPECT_NE(f.pad.getStandBounds(), standBefore);
    EXPECT_EQ(f.pad.getMicPoint(), juce::Point<int>(300, 376));
    EXPECT_FLOAT_EQ(recorder.distance, 1.0f);
    // The bottom row is 286 wide, from x 70 to 356, so x 300 lies (356 - 300) / 286 of the way
    // leftward.
    EXPECT_FLOAT_EQ(recorder.center, 56.0f / 286.0f);

    dragTo({ 0, 332 }); // beyond the slanted edge: on it, at this row
    // At y 332 the row reaches left only to 356 - 170 = 186, so a pointer at x 0 is pulled back
    // there, at full centre.
    EXPECT_EQ(f.pad.getMicPoint(), juce::Point<int>(356 - 170, 332));
    EXPECT_FLOAT_EQ(recorder.center, 1.0f);

    dragTo({ 500, 200 }); // right of and above the floor: on the axis, top edge
    EXPECT_EQ(f.pad.getMicPoint(), juce::Point<int>(356, 288));
    EXPECT_FLOAT_EQ(recorder.center, 0.0f);
    EXPECT_FLOAT_EQ(recorder.distance, 0.0f);
    EXPECT_EQ(recorder.calls, 3); // one listener, added once

    f.pad.mouseUp(test::mouseEvent(f.pad, {}));
    EXPECT_FALSE(f.pad.isDragging());

    // A press outside the grab square does not start a drag; a disabled pad ignores presses.
    f.pad.mouseDown(test::mouseEvent(f.pad, { 5, 5 }));
    EXPECT_FALSE(f.pad.isDragging());
    f.pad.setEnabled(false);
    f.pad.mouseDown(test::mouseEvent(f.pad, f.pad.getGrabCentre()));
    EXPECT_FALSE(f.pad.isDragging());
}

TEST(MicPositioner, OnlyTheDynamicMicrophoneTurnsAndTheIndexIsClamped)
{
    PadFixture f;
    f.pad.setCabinet(exampleCabinet());
    f.pad.setCenter(100);
    // Microphone 1 at centre 100 % turns by 50 degrees; the cases below show that requested
    // indices are clamped to 0..3 and that none of the others turn.
    EXPECT_EQ(f.pad.getMicrophone(), 1);
    EXPECT_NEAR(f.pad.getMicTurn(), juce::degreesToRadians(50.0f), 1e-6);

    struct Case
    {
        int requested, index;
    };
    for (const auto& c : { Case { 0, 0 }, Case { 7, 3 }, Case { -2, 0 }, Case { 2, 2 } })
    {
        f.pad.setMicrophone(c.requested);
        EXPECT_EQ(f.pad.getMicrophone(), c.index) << c.requested;
        EXPECT_FLOAT_EQ(f.pad.getMicTurn(), 0.0f);
    }
}

TEST(MicPositioner, CabinetShiftsRightInBackViewAndForTwoChannelUnits)
{
    struct Case
    {
        int deviceType, back, x;
    };
    // In front view, device types 3 and 4 keep the cabinet at 256 while types 6 and 1 move it 2
    // pixels right; the back view on type 3 or 6 moves it too.
    const Case cases[] = { { 3, 0, 256 }, { 4, 0, 256 }, { 6, 0, 258 }, { 1, 0, 258 }, { 3, 1, 258 }, { 6, 1, 258 } };
    for (const auto& c : cases)
    {
        PadFixture f(deviceTypeFromNumber(c.deviceType));
        f.pad.setCabinet(exampleCabinet());
        f.pad.setBackView(c.back);
        EXPECT_EQ(f.pad.getCabinetBounds().getX(), c.x) << "type " << c.deviceType << " back " << c.back;
    }
}

TEST(MicPositioner, HalfSizeWindow)
{
    PadFixture f(DeviceType::pelka, 0.5f);
    f.pad.setCabinet(exampleCabinet());
    f.pad.setCenter(50);
    f.pad.setDistance(50);
    // At scale 0.5 the 524 x 405 layout becomes 262 x 202, and the cabinet picture is drawn at its
    // own 341 x 360 with microphone zoom 0.5.
    EXPECT_EQ(f.pad.getBounds(), juce::Rectangle<int>(0, 0, 262, 202));
    EXPECT_EQ(f.pad.getFloor().rightX, 178);
    EXPECT_EQ(f.pad.getFloor().topY, 154);    // round(134) + 20 pixels
    EXPECT_EQ(f.pad.getFloor().bottomY, 208); // round(168) + 40 pixels
    EXPECT_FLOAT_EQ(f.pad.getMicZoom(), 0.5f);
    EXPECT_EQ(f.pad.getCabinetBounds(), juce::Rectangle<int>(128, 105, 341, 360));
}

TEST(MicPositioner, CabinetWithoutHeightOrNameDrawsNoCabinet)
{
    PadFixture f;
    auto record = exampleCabinet();
    // With height 0 no cabinet is placed, yet the floor keeps the layout of the worked example.
    record.hauteur = 0;
    f.pad.setCabinet(record);
    EXPECT_TRUE(f.pad.getCabinetBounds().isEmpty());
    EXPECT_EQ(f.pad.getFloor().topY, 288); // as for m = 0

    record = exampleCabinet();
    // An empty name drops the picture as well, and nothing is drawn where the cabinet would be.
    record.name = {};
    f.pad.setCabinet(record);
    EXPECT_TRUE(f.pad.getCabinetBounds().isEmpty());
    EXPECT_FALSE(f.pad.getCabinetPicture().isValid());
    EXPECT_EQ(f.pad.getRenderImage().getPixelAt(300, 300).getAlpha(), 0);
}

TEST(MicPositioner, CabinetPicturesComeOnlyFromFilesInsideTheCabinetsFolder)
{
    test::TemporaryFolder root;
    const auto cabinets = root.file("Cabinets");
    ASSERT_TRUE(cabinets.createDirectory());

    // The folder holds good front and back pictures of distinct widths, a picture outside the
    // folder, a text file and a PNG cut in half; file names are the cabinet name plus F or B.
    auto writePng = [](const juce::File& file, int w, int h)
    {
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(test::solidImage(w, h, juce::Colours::orange), out);
    };
    writePng(cabinets.getChildFile("GoodF"), 30, 40);
    writePng(cabinets.getChildFile("GoodB"), 31, 41);
    writePng(root.file("OutsideF"), 50, 60);
    cabinets.getChildFile("BrokenF").replaceWithText("not a picture");
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(test::solidImage(30, 40, juce::Colours::orange), png);
    cabinets.getChildFile("TruncatedF").replaceWithData(png.getData(), png.getDataSize() / 2);

    struct Case
    {
        const char* name;
        int back;
        int width;
    };
    // The default picture is 341 wide, so every case that must not load a file from the folder
    // reads 341.
    const Case cases[] = {
        { "Good", 0, 30 },
        { "Good", 1, 31 },
        { "Missing", 0, 341 },     // the embedded default (or its stand-in)
        { "../Outside", 0, 341 },  // not a name inside the folder
        { "Broken", 0, 341 },
        { "Truncated", 0, 341 },
    };
    for (const auto& c : cases)
    {
        PadFixture f;
        f.env.cabinetsFolder = cabinets;
        auto record = exampleCabinet();
        record.name = c.name;
        // The record's own pictures are cleared, so the pad has to find one by name.
        record.frontImage = {};
        record.backImage = {};
        f.pad.setBackView(c.back);
        f.pad.setCabinet(record);
        EXPECT_EQ(f.pad.getCabinetPicture().getWidth(), c.width) << c.name << " back " << c.back;
    }
}

TEST(MicPositioner, SameCabinetIdentityDoesNotRedraw)
{
    PadFixture f;
    auto record = exampleCabinet();
    f.pad.setCabinet(record);
    const auto before = f.pad.getCabinetBounds();
    record.crdMicX = 0; // a changed coordinate alone is stored but not drawn ...
    f.pad.setCabinet(record);
    EXPECT_EQ(f.pad.getCabinetBounds(), before);
    f.pad.setCenter(30); // ... until something else changes
    // Once redrawn, the stored coordinate counts: 356 - 0 x 2 puts the cabinet's left edge on the
    // floor's right edge.
    EXPECT_EQ(f.pad.getCabinetBounds().getX(), 356);
}

TEST(MicPositioner, FirstRoomChangeShowsAtOnceLaterOnesFade)
{
    FixedWidgetEnvironment env;
    ScopedWidgetEnvironment scoped(env);
    MicPositioner pad(1);
    pad.setRoomImage(test::solidImage(524, 405, juce::Colours::blue));
    pad.setRoomShown(true); // before any layout: the first cross-fade
    pad.scale = 1.0f;
    pad.setBounds(0, 0, 524, 405);

    // Counts which of the first two children, the room layers that cross-fade, are visible; one
    // means a fade has finished.
    auto visibleRoomLayers = [&]
    {
        int n = 0;
        for (int i = 0; i < 2; ++i)
            if (pad.getChildComponent(i)->isVisible())
                ++n;
        return n;
    };
    // resized cross-faded back to the same picture; let it finish.
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return visibleRoomLayers() == 1; }));
    // Whichever layer stays visible must hold the room picture, and the test waits for it to reach
    // full opacity.
    auto* front = pad.getChildComponent(0)->isVisible() ? pad.getChildComponent(0) : pad.getChildComponent(1);
    EXPECT_EQ(static_cast<juce::ImageComponent*>(front)->getImage().getPixelAt(1, 1), juce::Colours::blue);
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return front->getAlpha() == 1.0f; }));

    // Hiding the room fades the layer out until it is made invisible.
    pad.setRoomShown(false);
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return ! front->isVisible(); }));
}
