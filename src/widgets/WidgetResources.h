#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace zavori
{
/** The embedded block of that name (resource names end in "_png", "_jpg", ...), or nullptr with
    size 0 when the program carries no such resource. */
const void* findResourceData(const char* name, int& size);

/** The embedded picture of that name; a null image when the resource is missing or is not a
    picture. Widgets draw nothing (or a plain stand-in) for a null picture. A picture is decoded
    when first asked for and shared by everyone who asks while anyone still holds it (the same
    image, so widgets can tell pictures apart by identity); releaseUnusedResourceImages lets the
    ones nobody holds go. A large picture's pixels are a mapping of their own (MappedImageType),
    given back to the system as it goes. Any thread. */
juce::Image loadResourceImage(const char* name);

/** The size of the embedded picture of that name, read from its header where it is a PNG or a
    JPEG (without decoding it); 0 x 0 when the program lacks it. Any thread. */
juce::Point<int> resourcePictureSize(const char* name);

/** The embedded picture of that name, cut into `frames` equal frames side by side or one above
    the other (1: the whole picture), with each frame drawn into a frame of frameSize as
    Graphics::drawImage draws it there with that placement; the frames keep their order. A page
    drawn at a smaller window size holds this rather than the design picture, which is decoded
    only to draw it and then let go unless someone holds it. Shared and let go as
    loadResourceImage's pictures are. A null image when the program lacks the picture. Any
    thread. */
juce::Image loadResourcePictureAtSize(const char* name, int frames, bool vertical, juce::Point<int> frameSize,
                                      juce::RectanglePlacement placement);

/** The embedded picture of that name cut to the rectangle that holds every pixel of it that is
    not wholly clear, and in offset where that rectangle lies in the picture: drawn there, it
    shows what the whole picture shows. A large backdrop that is mostly clear margin (the road
    case behind the two-channel arcade page's racks) is held so where it is drawn at design
    size. The whole picture, offset (0, 0), when a cut would not save a quarter of it. Shared and
    let go as loadResourceImage's pictures are. A null image when the program lacks the picture.
    Any thread. */
juce::Image loadResourcePictureTrimmed(const char* name, juce::Point<int>& offset);

/** A strip of at least this many bytes of pixels is held a frame at a time where it is drawn at
    design size (DrawnPicture): the arcade pages' module strips, a whole module a frame, are 6 to
    7 MB each in the largest window, and only one frame of each shows. */
inline constexpr juce::int64 largeStripBytes = 2 * 1024 * 1024;

/** How long the strip loadResourceFrame read last stays decoded after its last frame was asked
    for on the message thread. */
inline constexpr int lastResourceFrameStripKeptMs = 2000;

/** Frame k of the embedded strip of that name (frames side by side, or one above the other), at
    design size, in a picture of its own: the pixels of the frame cut from the design strip. The
    strip is decoded for it and let go, but for the strip asked for last, which stays decoded
    until another one is asked for, or no frame has been asked for on the message thread for
    lastResourceFrameStripKeptMs (or forgetLastResourceFrameStrip), so that a knob turned
    through its frames decodes its strip once. A null image when the program lacks the picture.
    Any thread. */
juce::Image loadResourceFrame(const char* name, int frames, bool vertical, int frame);

/** Lets the strip loadResourceFrame keeps go, decoded picture and all unless someone else holds
    it (a page that went, a knob at rest). Any thread. */
void forgetLastResourceFrameStrip();
/** Forgets every decoded picture that only this cache still holds (a page that went took its
    pictures with it). Any thread. */
void releaseUnusedResourceImages();

/** Every picture the cache holds decoded now, at every size, but the strip loadResourceFrame
    keeps: those a page holds and those its paints decoded and let go. Holding them keeps them
    decoded through releaseUnusedResourceImages, until the list goes and that runs again. Any
    thread. */
std::vector<juce::Image> decodedResourcePictures();

/** Forgets the picture of that name, at design size and at every drawn size, wherever only this
    cache still holds it (a widget that stopped drawing one size of it). Any thread. */
void releaseUnusedResourcePicture(const char* name);

/** One line a picture the cache holds from 0.5 MB of pixels up, the largest first: resource
    name, size, MB and how many hold it besides the cache (the memory bench lists them). */
juce::StringArray describeHeldResourcePictures();

/** How many decoded pictures the cache holds. */
int decodedResourceImageCount();
/** How many pictures the cache has decoded since the program started, at design size and drawn
    at a size: a picture decoded again counts again. */
juce::int64 resourcePicturesDecodedSoFar();
/** True while the cache holds the picture of that name decoded at design size. */
bool isResourcePictureDecoded(const char* name);

/** The embedded picture of that name or, while the program lacks it, a plain stand-in of the
    picture's known size (a grey panel with the text, if any, in its middle), so that layouts and
    buttons keep working. A missing picture is logged once. */
juce::Image loadResourceImageOrStandIn(const char* name, int width, int height, const juce::String& text = {});

/** A copy of the picture with every alpha multiplied by factor (a button's "over" picture made
    from its normal one); a null image for a null picture. */
juce::Image imageWithAlphaScaled(const juce::Image& picture, float factor);

/** The embedded typeface of that name ("corvane_sans_0" regular, "corvane_sans_1" bold, ...), or
    nullptr when it is missing or cannot be read. Decoded once and kept for the run. */
juce::Typeface::Ptr loadResourceTypeface(const char* name);

/** A font of the given height on the embedded typeface; the default sans-serif font of that
    height when the typeface is missing. */
juce::Font makeResourceFont(const char* name, float height);
} // namespace zavori
