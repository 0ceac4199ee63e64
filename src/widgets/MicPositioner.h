#pragma once

#include "widgets/MicCabinet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The pad on which the player places the microphone in front of the virtual cabinet. From back to
    front: a room layer (the chosen reverb room, or a picture for the room switched off), the floor
    and a render layer with the cabinet, the microphone and its stand. The microphone is dragged
    inside a floor trapezoid whose right edge is the cabinet's microphone axis; the pad turns the
    point into center (across the cabinet, 0 on the axis) and distance (away from it), both 0..1,
    and tells its listeners after each drag step. The pages drive it the other way with the
    setters, which never call the listeners.

    The page writes scale (design-to-screen factor) before it sets the bounds; nothing is drawn
    while scale is 0. The cabinet pictures come from the cabinets folder of the widget environment
    (name + "F" front, name + "B" back, PNG without extension), else from the embedded defaults.
    Message thread only. */
class MicPositioner : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Read positioner->center and positioner->distance. */
        virtual void micPositionChanged(MicPositioner* positioner) = 0;
    };

    /** The floor trapezoid in pixels of the pad. */
    struct Floor
    {
        int rightX = 0, topY = 0, bottomY = 0, bottomLeftX = 0, topLeftX = 0;
        int topWidth = 0, bottomWidth = 0, height = 0;

        /** The trapezoid's width at row y. */
        int widthAt(int y) const;
    };

    /** withRoom lays out the room and floor layers; without it they stay empty. */
    explicit MicPositioner(int withRoom);
    ~MicPositioner() override;

    /** Keeps a copy of the record; the pictures are loaded again and the pad redrawn only when the
        cabinet's name, size, instrument or open flag changed. */
    void setCabinet(const CabinetListEntry& record);
    void setCabinet(const MicCabinet& record);
    /** 0 front, 1 back. */
    void setBackView(int back);
    /** 0 condenser, 1 dynamic, 2 ribbon, 3 default; clamped into that range. */
    void setMicrophone(int index);
    /** percent / 100, clamped to 0..1. */
    void setCenter(int percent);
    void setDistance(int percent);
    void setRoomImage(const juce::Image& picture);
    void setRoomShown(bool shown);
    void setCabinetShown(bool shown);
    /** A null listener is ignored; a listener is added once. */
    void addListener(Listener* listener);

    float center = 0.0f;
    float distance = 0.0f;
    float scale = 0.0f;

    // What the pad shows, for the pages' and the tests' eyes.
    const Floor& getFloor() const noexcept { return floor; }
    juce::Point<int> getMicPoint() const noexcept { return { micX, micY }; }
    juce::Point<int> getGrabCentre() const;
    int getGrabHalfSide() const;
    float getMicZoom() const noexcept { return micZoom; }
    float getMicTurn() const noexcept { return micTurn; }
    juce::Rectangle<int> getStandBounds() const noexcept { return { standX, standY, standW, standH }; }
    /** Where the cabinet picture was last drawn; empty when none was. */
    juce::Rectangle<int> getCabinetBounds() const noexcept { return cabinetBounds; }
    const juce::Image& getRenderImage() const noexcept { return renderImage; }
    const juce::Image& getCabinetPicture() const noexcept { return cabinetPicture; }
    int getMicrophone() const noexcept { return micIndex; }
    bool isDragging() const noexcept { return dragging; }

    void mouseMove(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override {}
    void mouseExit(const juce::MouseEvent&) override {}
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override {}
    void resized() override;

private:
    float pictureScale() const;
    float floorShift() const;
    void computeFloor();
    bool isInGrabSquare(juce::Point<int> p) const;
    void loadCabinetPicture();
    void updateGeometry();
    void placeMicrophone();
    void updateFromDrag();
    void renderPad();
    void crossFadeRoom();
    void sendPositionChanged();

    juce::ListenerList<Listener> listeners;

    bool cacheValid = false;
    juce::String cachedName;
    int cachedSize = 0, cachedInstrument = 0;
    bool cachedOpen = false;
    MicCabinet cabinet;

    juce::ImageComponent roomLayerA, roomLayerB, floorLayer, renderLayer;
    juce::ImageComponent* frontRoomLayer = &roomLayerA;
    juce::Image roomPicture, noReverbPicture, renderImage, standPicture, cabinetPicture, micPicture;
    bool roomShown = false;
    juce::ComponentAnimator animator;

    int micIndex = 1;
    float micTurn = 0.0f, micZoom = 0.0f;
    juce::AffineTransform micTransform;
    int backView = 0;
    bool dragging = false;
    int dragOffsetX = 0, dragOffsetY = 0;
    Floor floor;
    int micX = 0, micY = 0;
    int standX = 0, standY = 0, standW = 0, standH = 0;
    juce::Rectangle<int> cabinetBounds;
    const bool withRoom;
    bool cabinetShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MicPositioner)
};
} // namespace zavori
