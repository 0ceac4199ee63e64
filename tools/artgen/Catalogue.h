#pragma once

#include "Picture.h"

// Every picture the generator makes, by family. Each family lives in a file of its own whose
// list names its pictures one line each; adding a picture is adding a line there.
namespace zavori::artgen
{
PictureList buttonPictures();      // ButtonPictures.cpp: push buttons and their states
PictureList iconPictures();        // IconPictures.cpp: small symbols
PictureList framePictures();       // FramePictures.cpp: dialog frames, panels, backgrounds
PictureList animationPictures();   // AnimationPictures.cpp: wait and download film strips
PictureList knobPictures();        // KnobPictures.cpp: knob and slider film strips
PictureList meterPictures();       // MeterPictures.cpp: LEDs and meters
PictureList microphonePictures();  // MicrophonePictures.cpp: microphones and stand
PictureList cabinetPictures();     // CabinetPictures.cpp: loudspeaker cabinets
PictureList roomPictures();        // RoomPictures.cpp: rooms, stage floor
PictureList switchPictures();      // SwitchPictures.cpp: lamp and state buttons, levers, arrows
PictureList browserPictures();     // BrowserPictures.cpp: cabinet browser buttons and symbols, store buttons
PictureList powerAmpPictures();    // PowerAmpPictures.cpp: the power-amp models' tubes
PictureList simulationPagePictures(); // SimulationPagePictures.cpp: the simulation pages' backgrounds and overlays
PictureList channelStatePictures();  // ChannelStatePictures.cpp: the two-channel page's plates of a channel without a cabinet
PictureList memoryManagerPictures(); // MemoryManagerPictures.cpp: the memory manager's background, display, bank buttons
PictureList unitPagePictures();    // UnitPagePictures.cpp: setup, firmware-update and manager page backgrounds, quit button
PictureList arcadeRackPictures();  // ArcadeRackPictures.cpp: the single-channel arcade page's rack and power amp
PictureList arcadeCasePictures();  // ArcadeCasePictures.cpp: its fly case, drawer, preset block, room sign, arrows
PictureList arcadeStagePictures(); // ArcadeStagePictures.cpp: its rooms and the microphone on its stand
PictureList ztArcadeRackPictures(); // ZtArcadeRackPictures.cpp: the two-channel arcade page's racks
PictureList ztArcadeCasePictures(); // ZtArcadeCasePictures.cpp: its road case, fly cases and search block
PictureList presetManagerPictures(); // PresetManagerPictures.cpp: the preset manager's panels and drag-and-drop picture
PictureList storePictures();       // StorePictures.cpp: the store pages' backgrounds, buttons, stars, nameplates
PictureList storeListPictures();   // StoreListPictures.cpp: the store lists' row symbols (info, add, bought, in cart, remove)

/** All embedded pictures, family after family. */
PictureList allPictures();

/** Samples of the families that no page uses yet, for the contact sheet only. */
PictureList knobPreviews();
PictureList meterPreviews();
PictureList compositionPreviews();
PictureList stylePreviews();
} // namespace zavori::artgen
