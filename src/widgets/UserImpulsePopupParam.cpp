/*
 * Supplies the user-impulse parameter's file patterns from one fixed array, whose count std::size
 * keeps in step with its entries.
 */
#include "widgets/UserImpulsePopupParam.h"

namespace zavori
{
namespace
{
const juce::String impulsePatterns[] = { "*.tur", "*.wav", "*.aif", "*.aiff" };
}

int UserImpulsePopupParam::getNumFilePatterns()
{
    return (int) std::size(impulsePatterns);
}

const juce::String* UserImpulsePopupParam::getFilePatterns()
{
    return impulsePatterns;
}
} // namespace zavori
