/*
 * Gathers the recipes of every picture family into one list, and separately the preview families
 * for the contact sheet. Each family function is called once per call, and its recipes are moved
 * out of the temporary list it returns, in the fixed order of the braces.
 */
#include "Catalogue.h"

namespace zavori::artgen
{
PictureList allPictures()
{
    PictureList all;
    for (auto family : { buttonPictures, iconPictures, framePictures, animationPictures, knobPictures,
                         meterPictures, microphonePictures, cabinetPictures, roomPictures, switchPictures,
                         browserPictures, powerAmpPictures, simulationPagePictures, channelStatePictures,
                         memoryManagerPictures, unitPagePictures, arcadeRackPictures, arcadeCasePictures,
                         arcadeStagePictures, ztArcadeRackPictures, ztArcadeCasePictures, presetManagerPictures,
                         storePictures, storeListPictures })
        for (auto& recipe : family())
            all.push_back(std::move(recipe));
    return all;
}

PictureList stylePreviews()
{
    PictureList all;
    for (auto family : { compositionPreviews, knobPreviews, meterPreviews })
        for (auto& recipe : family())
            all.push_back(std::move(recipe));
    return all;
}
} // namespace zavori::artgen
