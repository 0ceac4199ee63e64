#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** What the widgets read of the controller: the window-scale factor, the selected unit's device
    type and the folder of cabinet pictures. The application installs an implementation over the
    controller; the widgets never reach the controller themselves, so they can be built and tested
    without one. Until something is installed they see factor 1.0 (design pixels), no unit
    (type 0) and no cabinets folder. Message thread only. */
class WidgetEnvironment
{
public:
    virtual ~WidgetEnvironment() = default;

    /** 0.5, 0.75 or 1.0: the size of the editor window the user chose. */
    virtual float getGuiScale() const = 0;
    /** 1 ZT-515 ... 6 Halvo; 0 when no unit is selected. */
    virtual DeviceType getDeviceType() const = 0;
    /** Where the cabinet pictures lie; an empty File when there is none. */
    virtual juce::File getCabinetsFolder() const = 0;

    /** The installed environment, or the default one. */
    static const WidgetEnvironment& current();

    /** Makes env the current environment (not owned: it must outlive its installation);
        nullptr restores the default. */
    static void install(const WidgetEnvironment* env);
};

/** An environment holding plain values: the default one, and handy for tools and tests. */
class FixedWidgetEnvironment : public WidgetEnvironment
{
public:
    float guiScale = 1.0f;
    DeviceType deviceType = DeviceType::none;
    juce::File cabinetsFolder;

    float getGuiScale() const override { return guiScale; }
    DeviceType getDeviceType() const override { return deviceType; }
    juce::File getCabinetsFolder() const override { return cabinetsFolder; }
};

/** Installs an environment for the lifetime of this object and restores the previous one. */
class ScopedWidgetEnvironment
{
public:
    explicit ScopedWidgetEnvironment(const WidgetEnvironment& env);
    ~ScopedWidgetEnvironment();
    ScopedWidgetEnvironment(const ScopedWidgetEnvironment&) = delete;
    ScopedWidgetEnvironment& operator=(const ScopedWidgetEnvironment&) = delete;

private:
    const WidgetEnvironment* previous;
};
} // namespace zavori
