// Arbitrary bytes as the store address file ("VadareLocalConfig.txt") in the program folder,
// and every address the program builds on the root it gives. The first byte is the length of
// a name (a cabinet, a path from the update list, a login), the rest the file's content; an
// empty content stands for no file at all.

#include "FuzzHarness.h"

#include "web/StoreAddress.h"
#include "web/StoreSession.h"
#include "web/UntrustedText.h"

#include <cstdint>

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::silenceLog();

    const size_t nameLength = std::min<size_t>(data[0], size - 1);
    // Names reach the addresses from the server's replies, read as every reply is.
    const auto name = textFromUntrustedBytes(data + 1, nameLength);
    const auto* content = data + 1 + nameLength;
    const auto contentSize = size - 1 - nameLength;

    const auto& folder = fuzz::scratchFolder();
    const auto file = folder.getChildFile(StoreAddress::localConfigFileName);
    if (contentSize > 0)
        file.replaceWithData(content, contentSize);
    else
        file.deleteFile();

    const auto address = StoreAddress::load(folder);
    (void) address.getUpdateListUrl(name).toString(true);
    (void) address.getApiUrl(name).toString(true);
    (void) address.getListedFileUrl(name).toString(true);
    (void) address.getPreviewCabinetUrl(name).toString(true);

    const StoreSession session { address, "4.0.3", name, name };
    (void) session.accountRequest(name).toString(true);
    (void) session.publicRequest(name).toString(true);
    (void) session.versionQuery("gbv").toString(true);
    (void) session.cabinetInfoFile(name).toString(true);
    return 0;
}
