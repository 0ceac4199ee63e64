#pragma once

#include <juce_events/juce_events.h>

namespace zavori
{
/** A control with one numeric value that a page timer reads and sets without knowing the widget's
    type. */
class CorvaneEditorComponent
{
public:
    virtual double getValue() = 0;
    virtual void setValue(double value, juce::NotificationType notification) = 0;

protected:
    ~CorvaneEditorComponent() = default;
};
} // namespace zavori
