/*
 * Holds a pointer to the installed links; current returns them, or a default set built on first
 * use when none is installed.
 */
#include "dialogs/QuorleLinks.h"

namespace zavori
{
namespace
{
const QuorleLinks* installedLinks = nullptr;
}

const QuorleLinks& QuorleLinks::current()
{
    static const QuorleLinks defaults;
    return installedLinks != nullptr ? *installedLinks : defaults;
}

void QuorleLinks::install(const QuorleLinks* links)
{
    installedLinks = links;
}
} // namespace zavori
