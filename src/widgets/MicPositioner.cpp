/*
 * Turns a cabinet record, a microphone type, center and distance into one rendered picture, and
 * turns drags back into center and distance. The setters store a value and call placeMicrophone,
 * which builds the floor trapezoid from scale and the cabinet's floor shift, puts the microphone
 * point on it and calls updateGeometry. updateGeometry derives the microphone transform and the
 * stand box, then renderPad redraws cabinet, microphone and stand into renderImage. A drag runs
 * the other way: mouseDrag clamps the point into the trapezoid and updateFromDrag recomputes
 * center and distance, tells the listeners and redraws. Two room layers take turns being in front
 * and are crossfaded by a component animator.
 */
#include "widgets/MicPositioner.h"

#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "platform/SafePngDecoder.h"
#include "web/SafeFileName.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// A picture resource name and the side length passed as both width and height to
// loadResourceImageOrStandIn.
struct MicPicture
{
    const char* name;
    int size;
};

// The pictures drawn for each microphone type.
constexpr MicPicture micPictures[] = {
    { "mic_cond2_png", 60 },
    { "mic_dyn2_png", 60 },
    { "mic_ribb2_png", 60 },
    { "mic_def2_png", 128 },
};
// setMicrophone clamps indices to 0..micTypeCount-1, so the table's order is the microphone index
// order.
constexpr int micTypeCount = (int) std::size(micPictures);

constexpr int padWidth = 524, padHeight = 405;
constexpr int defaultCabinetWidth = 341, defaultCabinetHeight = 360;
// The turn, in radians, given to the dynamic microphone at center 1.
constexpr float fiftyDegrees = 0.87266463f;
constexpr int fadeMilliseconds = 200;

juce::Image loadMicPicture(int index)
{
    const auto& p = micPictures[index];
    return loadResourceImageOrStandIn(p.name, p.size, p.size);
}
} // namespace

int MicPositioner::Floor::widthAt(int y) const
{
    // A flat trapezoid has the top width at every row, which avoids dividing by zero.
    if (height == 0)
        return topWidth;
    // Interpolates linearly between the top and bottom widths. At scale 1 the floor has topWidth
    // 54, bottomWidth 286 and height 88, so the row topY + 44 gives 232 * 44 / 88 + 54 = 170.
    return juce::roundToInt((float) (bottomWidth - topWidth) * (float) (y - topY) / (float) height + (float) topWidth);
}

MicPositioner::MicPositioner(int room) : withRoom(room != 0)
{
    noReverbPicture = loadResourceImageOrStandIn("reverb_off_simu_png", padWidth, padHeight);
    standPicture = loadResourceImageOrStandIn("mic_stand_png", 129, 109);
    micPicture = loadMicPicture(micIndex);

    // A is added hidden and B visible, while frontRoomLayer starts at A, so the first crossfade
    // sets and fades in B.
    roomLayerA.setImage(noReverbPicture);
    roomLayerB.setImage(noReverbPicture);
    floorLayer.setImage(loadResourceImageOrStandIn("trapeze_png", padWidth, padHeight));

    addChildComponent(roomLayerA);
    addAndMakeVisible(roomLayerB);
    addAndMakeVisible(floorLayer);
    addAndMakeVisible(renderLayer);
    // The render layer lies on top and receives the mouse; forwarding its events to this component
    // lets the handlers below act on them.
    renderLayer.addMouseListener(this, false);

    setBufferedToImage(true);
}

MicPositioner::~MicPositioner()
{
    // Stops the fades without finishing them, before the layers are destroyed.
    animator.cancelAllAnimations(false);
    // renderLayer outlives this body, so it is unhooked from this component explicitly.
    renderLayer.removeMouseListener(this);
}

//==============================================================================
void MicPositioner::setCabinet(const CabinetListEntry& record)
{
    setCabinet(MicCabinet::from(record));
}

void MicPositioner::setCabinet(const MicCabinet& record)
{
    // The record is stored even when its key matches, so changes to its other fields show at the
    // next redraw rather than immediately.
    cabinet = record;
    // Only name, size, instrument and open form the cache key.
    if (cacheValid && record.name == cachedName && record.size == cachedSize && record.instrument == cachedInstrument
        && record.open == cachedOpen)
        return;

    cacheValid = true;
    cachedName = record.name;
    cachedSize = record.size;
    cachedInstrument = record.instrument;
    cachedOpen = record.open;
    loadCabinetPicture();
    placeMicrophone();
}

void MicPositioner::setBackView(int back)
{
    // Only 1 draws the back; any other value draws the front.
    if (back == backView)
        return;
    backView = back;
    // The other view has its own picture and its own microphone row, which changes the floor
    // shift.
    loadCabinetPicture();
    placeMicrophone();
}

void MicPositioner::setMicrophone(int index)
{
    // For example, 7 becomes 3 and -1 becomes 0.
    index = juce::jlimit(0, micTypeCount - 1, index);
    if (index == micIndex)
        return;
    micIndex = index;
    micPicture = loadMicPicture(index);
    // Only the microphone picture changes and the point stays where it is, so geometry is rebuilt
    // without placing the point again.
    updateGeometry();
}

void MicPositioner::setCenter(int percent)
{
    // For example, 150 gives 1, -20 gives 0 and 45 gives 0.45; an unchanged value skips the
    // redraw.
    const float value = juce::jlimit(0.0f, 1.0f, (float) percent / 100.0f);
    if (value == center)
        return;
    center = value;
    placeMicrophone();
}

void MicPositioner::setDistance(int percent)
{
    const float value = juce::jlimit(0.0f, 1.0f, (float) percent / 100.0f);
    if (value == distance)
        return;
    distance = value;
    placeMicrophone();
}

void MicPositioner::setRoomImage(const juce::Image& picture)
{
    // While the room is hidden, the picture is kept and shown at the next setRoomShown(true).
    roomPicture = picture;
    if (roomShown)
        crossFadeRoom();
}

void MicPositioner::setRoomShown(bool shown)
{
    if (shown == roomShown)
        return;
    roomShown = shown;
    crossFadeRoom();
}

void MicPositioner::setCabinetShown(bool shown)
{
    cabinetShown = shown;
    renderPad();
}

void MicPositioner::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners.add(listener);
}

//==============================================================================
float MicPositioner::pictureScale() const
{
    // Design pixels per cabinet-picture pixel, at 1.6 design pixels per centimetre. A record
    // without a height has no scale: it draws no cabinet.
    if (cabinet.hauteur <= 0)
        return 0.0f;
    // For example, hauteurCm 50 and hauteur 400 give 50 / 400 * 1.6 = 0.2.
    return (float) cabinet.hauteurCm / (float) cabinet.hauteur * 1.6f;
}

float MicPositioner::floorShift() const
{
    const float k = pictureScale();
    if (k == 0.0f)
        return 0.0f;
    const int micRefY = backView == 1 ? cabinet.crdMicYBack : cabinet.crdMicY;
    // This is subtracted from the floor's design rows in computeFloor and used as the stand pole's
    // length. For example, k 0.2, offsetY 380 and micRefY 200 give 76 - 30 - 40 = 6.
    return (float) cabinet.offsetY * k - 30.0f - (float) micRefY * k;
}

void MicPositioner::computeFloor()
{
    // Design coordinates of the 524 by 405 pad are scaled by s, and the +20 and +40 offsets are
    // added unscaled. At s 1 and m 6, topY is 282, bottomY is 370 and height is 88.
    const float s = scale;
    const float m = floorShift();
    floor.rightX = juce::roundToInt(356.0f * s);
    floor.topLeftX = juce::roundToInt(302.0f * s);
    floor.bottomLeftX = juce::roundToInt(70.0f * s);
    floor.topY = juce::roundToInt((268.0f - m) * s) + 20;
    floor.bottomY = juce::roundToInt((336.0f - m) * s) + 40;
    floor.topWidth = floor.rightX - floor.topLeftX;
    floor.bottomWidth = floor.rightX - floor.bottomLeftX;
    floor.height = floor.bottomY - floor.topY;
}

juce::Point<int> MicPositioner::getGrabCentre() const
{
    // Centred on the drawn microphone head rather than on the floor point, using the same lift by
    // distance as the microphone transform.
    return { micX - juce::roundToInt(20.0f * scale),
             micY - 10 - juce::roundToInt(20.0f * scale) - juce::roundToInt(20.0f * distance) };
}

int MicPositioner::getGrabHalfSide() const
{
    return juce::roundToInt(100.0f * scale);
}

bool MicPositioner::isInGrabSquare(juce::Point<int> p) const
{
    const auto c = getGrabCentre();
    const int r = getGrabHalfSide();
    // The bounds are inclusive, so the square has sides of 2r + 1 pixels.
    return std::abs(p.x - c.x) <= r && std::abs(p.y - c.y) <= r;
}

void MicPositioner::placeMicrophone()
{
    computeFloor();
    // Distance 0 is the top row and 1 the bottom row; center 0 is the right edge. With topY 282,
    // height 88 and distance 0.5, micY is 326; widthAt(326) is 170, so center 0.5 gives micX 356 -
    // 85 = 271.
    micY = floor.topY + juce::roundToInt(distance * (float) floor.height);
    micX = floor.rightX - juce::roundToInt((float) floor.widthAt(micY) * center);
    updateGeometry();
}

void MicPositioner::updateFromDrag()
{
    // Inverts placeMicrophone; a zero height or width gives 0 instead of dividing by zero.
    distance = floor.height != 0 ? (float) (micY - floor.topY) / (float) floor.height : 0.0f;
    const int width = floor.widthAt(micY);
    center = width != 0 ? (float) (floor.rightX - micX) / (float) width : 0.0f;

    // A listener may delete the pad; the SafePointer then turns null and the redraw is skipped.
    juce::Component::SafePointer<MicPositioner> alive(this);
    sendPositionChanged();
    if (alive != nullptr)
        updateGeometry();
}

void MicPositioner::sendPositionChanged()
{
    juce::Component::BailOutChecker checker(this);
    // callChecked stops calling further listeners once the checker sees this component deleted.
    listeners.callChecked(checker, [this](Listener& l) { l.micPositionChanged(this); });
}

void MicPositioner::updateGeometry()
{
    computeFloor();
    const float s = scale;
    const float m = floorShift();

    // Only index 1, the dynamic microphone, turns.
    micTurn = micIndex == 1 ? center * fiftyDegrees : 0.0f;
    // At s 1, distance 0 gives 0.8, distance 0.5 gives 1.0 and distance 1 gives 1.2.
    micZoom = s * (0.2f * distance + 0.4f) * 2.0f;
    const float halfW = (float) micPicture.getWidth() * 0.5f;
    const float halfH = (float) micPicture.getHeight() * 0.5f;
    // Rotates about the picture's centre, then scales it. The translation puts the picture's
    // horizontal centre on micX and lifts it above the floor point by an amount that grows with
    // distance.
    micTransform = juce::AffineTransform::rotation(micTurn, halfW, halfH)
                       .scaled(micZoom)
                       .translated((float) micX - halfW * micZoom,
                                   (float) (micY - 10 - juce::roundToInt(20.0f * distance)) - 0.55f * micZoom * halfH
                                       - 10.0f);

    standX = micX - juce::roundToInt((50.0f * distance + 100.0f) * s);
    // The stand's top follows design row 230 less the floor shift, moving up to 48 design rows
    // lower with distance, and does not follow micY.
    standY = juce::roundToInt(((float) (230 - juce::roundToInt(m)) + 48.0f * distance) * s);
    standW = juce::roundToInt((float) standPicture.getWidth() * micZoom);
    standH = juce::roundToInt((float) standPicture.getHeight() * micZoom);

    renderPad();
}

void MicPositioner::renderPad()
{
    // With no size yet there is nothing to draw; the render image is created lazily at the current
    // size.
    if (getWidth() == 0 || getHeight() == 0)
        return;
    if (! renderImage.isValid())
        renderImage = juce::Image(juce::Image::ARGB, getWidth(), getHeight(), true);
    // Cleared on every pass, and cabinetBounds emptied, so a pass that draws no cabinet reports
    // empty bounds.
    renderImage.clear(renderImage.getBounds());
    cabinetBounds = {};

    const float s = scale;
    // Returns before handing the image to the render layer.
    if (s == 0.0f)
        return;

    if (cabinet.name.isNotEmpty() && cabinetShown)
    {
        juce::Graphics g(renderImage);
        const float k = pictureScale();
        const int shift = juce::roundToInt(2.0f * s);

        const bool back = backView == 1;
        // A picture carried in the record takes precedence over the one loaded from file or the
        // embedded default.
        const auto& picture = back ? (cabinet.backImage.isValid() ? cabinet.backImage : cabinetPicture)
                                   : (cabinet.frontImage.isValid() ? cabinet.frontImage : cabinetPicture);
        if (k > 0.0f && picture.isValid())
        {
            int x;
            if (back)
            {
                // Places the picture so that its microphone column lands on design column 356, the
                // floor's right edge, plus a two-design-pixel shift.
                x = juce::roundToInt((356.0f - (float) cabinet.crdMicXBack * k) * s) + shift;
            }
            else
            {
                const DeviceType deviceType = WidgetEnvironment::current().getDeviceType();
                // The front view takes the shift only for two-channel devices.
                x = juce::roundToInt((356.0f - (float) cabinet.crdMicX * k) * s)
                    + (UnitFamily::isTwoChannel(deviceType) ? shift : 0);
            }
            // The picture's floor row lands on design row 290.
            const int y = juce::roundToInt((290.0f - (float) cabinet.offsetY * k) * s);
            cabinetBounds = { x, y, juce::roundToInt((float) picture.getWidth() * s * k),
                              juce::roundToInt((float) picture.getHeight() * s * k) };
            g.drawImage(picture, cabinetBounds.getX(), cabinetBounds.getY(), cabinetBounds.getWidth(),
                        cabinetBounds.getHeight(), 0, 0, picture.getWidth(), picture.getHeight());
        }

        if (micPicture.isValid())
            g.drawImageTransformed(micPicture, micTransform);

        // The stand's top 63 rows are its head, row 63 the pole (stretched to reach the floor),
        // the rest its foot.
        const int sw = standPicture.getWidth(), sh = standPicture.getHeight();
        // The picture needs more than 64 rows so the foot part is not empty.
        if (standPicture.isValid() && sh > 64)
        {
            const float m = floorShift();
            const float head = 63.0f * micZoom;
            g.drawImage(standPicture, standX, standY, standW, juce::roundToInt(head), 0, 0, sw, 63);
            // The pole is drawn only when its stretched length is positive; otherwise the foot is
            // placed s * m from the head's end.
            if (s * m > 0.0f)
                g.drawImage(standPicture, standX, standY + juce::roundToInt(head), standW, juce::roundToInt(s * m), 0,
                            63, sw, 1);
            // The foot's height is the stand's zoomed height less the zoomed 64 rows of head and
            // pole.
            g.drawImage(standPicture, standX, standY + juce::roundToInt(s * m + head), standW,
                        standH - juce::roundToInt(64.0f * micZoom), 0, 64, sw, sh - 64);
        }
    }

    renderLayer.setImage(renderImage);
    renderLayer.repaint();
}

//==============================================================================
void MicPositioner::loadCabinetPicture()
{
    // Cleared first, so every failed path below ends at the embedded default; an empty name leaves
    // it null.
    cabinetPicture = {};
    if (cachedName.isEmpty())
        return;

    const bool back = backView == 1;
    // The file name is the cabinet name with F or B appended and no extension.
    const auto stem = cachedName + (back ? "B" : "F");
    const auto folder = WidgetEnvironment::current().getCabinetsFolder();

    // Without a cabinets folder, loading goes straight to the embedded defaults.
    if (folder != juce::File())
    {
        // A cabinet name names one file of the cabinets folder, never a path out of it.
        if (! isSingleFileName(stem))
        {
            programLog.logPrintf("MicPositioner: cabinet name %s is not a file name", cachedName);
        }
        else if (auto file = childFileNamed(folder, stem); file.existsAsFile())
        {
            cabinetPicture = decodePngFileSafely(file); // logs a picture it refuses
        }
    }

    // A bad name, a missing file or a refused decode all end here, with the default picture for
    // the current view.
    if (! cabinetPicture.isValid())
        cabinetPicture = loadResourceImageOrStandIn(back ? "cabimgdefault_b_png" : "cabimgdefault_png",
                                                    defaultCabinetWidth, defaultCabinetHeight);
}

void MicPositioner::crossFadeRoom()
{
    // The hidden layer takes the new picture and fades in while the current one fades out; then
    // the two swap roles.
    auto* back = frontRoomLayer == &roomLayerA ? &roomLayerB : &roomLayerA;
    back->setImage(roomShown ? roomPicture : noReverbPicture);

    // Any fade still running is moved to its end first, so the new fades start from settled
    // layers.
    animator.cancelAnimation(&roomLayerA, true);
    animator.cancelAnimation(&roomLayerB, true);
    animator.fadeOut(frontRoomLayer, fadeMilliseconds);
    animator.fadeIn(back, fadeMilliseconds);
    frontRoomLayer = back;
}

void MicPositioner::resized()
{
    computeFloor();
    const auto area = getLocalBounds();
    if (withRoom)
    {
        roomLayerA.setBounds(area);
        roomLayerB.setBounds(area);
        floorLayer.setBounds(area);
    }
    renderLayer.setBounds(area);

    // A resize makes a new blank render image at the new size; empty bounds leave it null, so
    // renderPad draws nothing.
    renderImage = area.isEmpty() ? juce::Image() : juce::Image(juce::Image::ARGB, getWidth(), getHeight(), true);
    // The cabinet picture is reloaded from file on every resize.
    loadCabinetPicture();
    placeMicrophone();

    // Replays the room fade, showing the current room state on the resized layers.
    if (withRoom)
        crossFadeRoom();
}

//==============================================================================
void MicPositioner::mouseMove(const juce::MouseEvent& e)
{
    // Events arrive from renderLayer, so they are converted to this component's coordinates.
    const auto p = e.getEventRelativeTo(this).getPosition();
    renderLayer.setMouseCursor(isEnabled() && isInGrabSquare(p) ? juce::MouseCursor::PointingHandCursor
                                                                : juce::MouseCursor::NormalCursor);
}

void MicPositioner::mouseDown(const juce::MouseEvent& e)
{
    if (! isEnabled() || ! e.mods.isLeftButtonDown())
        return;
    const auto p = e.getEventRelativeTo(this).getPosition();
    // The offset keeps the microphone from jumping to the cursor; it is taken on every press but
    // used only when a drag started inside the grab square.
    dragOffsetX = micX - p.x;
    dragOffsetY = micY - p.y;
    if (isInGrabSquare(p))
        dragging = true;
}

void MicPositioner::mouseDrag(const juce::MouseEvent& e)
{
    if (! isEnabled() || ! dragging)
        return;
    const auto p = e.getEventRelativeTo(this).getPosition();
    // Clamps to the floor's rows first, then x to that row's span. For example, a row width of 170
    // with rightX 356 allows 186..356.
    const int y = juce::jlimit(floor.topY, floor.bottomY, dragOffsetY + p.y);
    micY = y;
    micX = juce::jlimit(floor.rightX - floor.widthAt(y), floor.rightX, dragOffsetX + p.x);
    updateFromDrag();
}

void MicPositioner::mouseUp(const juce::MouseEvent&)
{
    if (isEnabled())
        dragging = false;
}
} // namespace zavori
