/*
 * Puts a cabinet record back to its member defaults, except userPath, picture, studio, microphones
 * and categories, which keep what they held.
 */
#include "web/CabinetDescription.h"

namespace zavori
{
void resetCabinetDescription(CabinetDescription& record)
{
    record.name.clear();
    record.sizeName.clear();
    record.description.clear();
    record.isCabinet = false;
    record.favourite = false;
    record.sizeIndex = -1;
    record.type = -1;
    record.userBank = -1;
    record.location = -1;
    record.index = -1;
    record.computerIndex = -1;
    record.storeId = -1;
    record.listIndex = -1;
}
} // namespace zavori
