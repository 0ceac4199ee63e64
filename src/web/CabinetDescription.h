#pragma once

#include "data/DeviceTables.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** One entry of the cabinet lists every page shows: a cabinet of the unit, the computer or the
    store, or a user impulse. A plain value: pages copy entries, they never keep pointers into
    a list. */
struct CabinetDescription
{
    juce::String name;
    bool isCabinet = false;         // false for a user impulse
    int sizeIndex = -1;             // speaker-configuration index
    juce::String sizeName;          // speaker-configuration name
    int type = -1;                  // a CabinetType
    int userBank = -1;              // bank 0..3 of a user impulse in the unit
    int location = -1;              // a CabinetLocation
    int index = -1;                 // slot or position in its source
    int computerIndex = -1;         // position of the name in the computer's name list
    int storeId = -1;               // store cabinet id
    juce::File userPath;            // file of a user impulse on the computer
    bool favourite = false;
    juce::String description;
    juce::Image picture;
    int listIndex = -1;             // position in the filter's merged list when it was added
    juce::String studio;            // whom the cabinet is credited to
    juce::StringArray microphones;
    juce::StringArray categories;

    /** Every field alike (the picture the same image). Written beside the fields, so that a field
        added to the record is compared too. */
    bool operator==(const CabinetDescription& o) const
    {
        return name == o.name && isCabinet == o.isCabinet && sizeIndex == o.sizeIndex && sizeName == o.sizeName
               && type == o.type && userBank == o.userBank && location == o.location && index == o.index
               && computerIndex == o.computerIndex && storeId == o.storeId && userPath == o.userPath
               && favourite == o.favourite && description == o.description && picture == o.picture
               && listIndex == o.listIndex && studio == o.studio && microphones == o.microphones
               && categories == o.categories;
    }
    bool operator!=(const CabinetDescription& o) const { return ! (*this == o); }
};

/** Sorts cabinet records by name, letter case ignored. Equal names may come out in any order. */
struct CabinetNameComparator
{
    static int compareElements(const CabinetDescription& a, const CabinetDescription& b)
    {
        return a.name.compareIgnoreCase(b.name);
    }
};
} // namespace zavori
