#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** Paints the component and its children once into a scratch picture that is thrown away, band
    by band, so that whatever their paint makes the first time (pictures decoded at the size they
    show at, glyphs) is made now.

    The main window takes a new page's size from the X server's window manager, which answers at
    once, while the program's first paint of a page could take long on a busy machine: meanwhile
    the screen showed the old page's pixels and, where the window grew, nothing. Painted ahead,
    before the window changes size, the page's first paint on the screen only copies what it
    holds.

    Message thread only. */
void paintAhead(juce::Component& component);
} // namespace zavori
