// The three downloads of the update thread. Every file arrives in a temporary file beside its
// target and takes the target's place only once it is whole and its two byte sums match the
// list's; a cut transfer never counts, whatever its sums say, and leaves the old file as it was.
// They run on the update thread.

#include "web/DownloadUpdateThread.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "web/FileChecksum.h"
#include "web/KeptContainer.h"
#include "web/WebRequest.h"

namespace zavori
{
DownloadUpdateThread::CopyResult DownloadUpdateThread::downloadItem(const UpdateItem& item,
                                                                    const std::function<void(float)>& onProgress,
                                                                    int* checksumResult)
{
    if (! juce::File::isAbsolutePath(item.localFile))
        return CopyResult::noStream; // an item that no check has filled

    const juce::File target(item.localFile);
    const auto temporary = temporaryFileFor(target);

    WebRequest request(item.url, this);
    if (! request.open())
        return CopyResult::noStream;

    // The list announced the file's size: a body that goes past it is not that file, however
    // slowly it comes. Without a length from the server the announced one measures the progress.
    const bool sizeAnnounced = item.fileSize > 0;
    const juce::int64 limit = sizeAnnounced ? juce::jmin((juce::int64) item.fileSize, maxDownloadBytes) : maxDownloadBytes;
    const auto serverLength = request.getTotalLength();
    const auto expectedLength = serverLength > 0 ? serverLength : (sizeAnnounced ? limit : (juce::int64) -1);
    auto outcome = WebRequest::Outcome::writeFailed;

    if (auto out = openTemporaryFileFor(target, WebRequest::blockSize))
    {
        outcome = request.copyTo(*out, limit, [&] {
            if (expectedLength > 0)
                onProgress(juce::jmin(1.0f, (float) request.getPosition() / (float) expectedLength));
        });
        out->flush();
        if (out->getStatus().failed())
            outcome = WebRequest::Outcome::writeFailed;
    }

    if (serverLength < 0)
        progress.store(1.0f);

    if (outcome == WebRequest::Outcome::tooLarge)
        programLog.logPrintf("Download of %s went past its %i bytes: stopped", target.getFileName(), limit);

    auto result = CopyResult::incomplete;
    if (outcome == WebRequest::Outcome::complete)
    {
        int a = 0, b = 0;
        const int sums = computeFileChecksum(temporary.getFullPathName(), a, b);
        if (checksumResult != nullptr)
            *checksumResult = sums;
        result = sums == 0 && a == item.checksumA && b == item.checksumB ? CopyResult::installed
                                                                        : CopyResult::unverified;
    }

    if (result == CopyResult::installed)
    {
        const auto placed = moveFileIntoPlace(temporary, target);
        if (placed.wasOk())
            return result;
        programLog.logPrintf("Download: %s", placed.getErrorMessage());
        result = CopyResult::incomplete;
    }
    temporary.deleteFile();
    return result;
}

void DownloadUpdateThread::downloadProgram()
{
    progress.store(0.0f);

    const auto item = getProgramItem();
    if (item.state == UpdateItem::ready)
        return;

    const auto result = downloadItem(item, [this](float fraction) { progress.store(fraction); });

    if (result == CopyResult::noStream)
    {
        progress.store(1.0f);
        programDownloadOk.store(false);
        return;
    }

    const bool verified = result == CopyResult::installed;
    setProgramItemState(verified ? UpdateItem::ready : UpdateItem::failed);
    progress.store(1.0f);
    programDownloadOk.store(verified);

    if (! verified)
        return;

    // The byte sums only catch a damaged transfer, not a forged installer, so the program never
    // runs what it downloaded: it shows the verified file and leaves installing to the user.
    const juce::File installer(item.localFile);
    programLog.logPrintf("Program update %s saved as %s", item.version, installer.getFullPathName());
    host.revealFile(installer);
    raiseAlert(programSavedTitle,
               juce::String(programSavedText).replace("%s", installer.getParentDirectory().getFullPathName()));
}

void DownloadUpdateThread::downloadFirmwareFile(int index)
{
    progress.store(0.0f);

    const auto item = getFirmwareItem(index);
    if (item.state == UpdateItem::ready)
        return;

    const auto result = downloadItem(item, [this](float fraction) { progress.store(fraction); });

    if (result != CopyResult::noStream)
    {
        const bool verified = result == CopyResult::installed;
        setFirmwareItemState(index, verified ? UpdateItem::ready : UpdateItem::failed);

        if (verified)
        {
            progress.store(1.0f);
            firmwareDownloadOk.store(true);
            return;
        }
    }

    progress.store(1.0f);
    firmwareDownloadOk.store(false);
    raiseAlert(downloadErrorTitle, downloadErrorText);
}

void DownloadUpdateThread::downloadCabinets()
{
    progress.store(0.0f);

    const auto items = getCabinetItems();
    const int count = items.size();

    if (count == 0)
    {
        nothingToDownload.store(true);
        return;
    }
    nothingToDownload.store(false);

    juce::Array<int> installed;

    for (int i = 0; i < count; ++i)
    {
        if (threadShouldExit())
            break;

        const auto& item = items.getReference(i);
        if (item.state == UpdateItem::ready)
            continue;

        const juce::File file(item.localFile);

        // A container already here (its .qvx went missing) stays this cabinet's description until
        // the new one has unpacked: a refused container must not take it with it.
        const auto kept = keptCopyOf(file);
        const bool keeping = file.existsAsFile() && file.copyFileTo(kept);
        const auto dropKept = [&] { if (keeping) kept.deleteFile(); };

        int checksumResult = 1;
        const auto result = downloadItem(item, [this, i, count](float fraction) {
            progress.store(((float) i + fraction) / (float) count);
        }, &checksumResult);

        if (result == CopyResult::noStream)
        {
            dropKept();
            continue;
        }

        if (result != CopyResult::installed)
        {
            programLog.logPrintf("Err 917 [%s] error = %i", file.getFileName(), checksumResult);
            dropKept();
            continue;
        }

        if (file.getFileExtension() != ".qlcab")
        {
            programLog.logPrintf("Err 916 [%s]", file.getFileName());
            file.deleteFile();
            dropKept();
            installed.add(i);
            continue;
        }

        // A container that does not unpack is no cabinet: it stays offered, and its remains go so
        // that the next check does not take it for installed; the one that was here comes back.
        if (host.unpackCabinetContainer(file))
        {
            installed.add(i);
            dropKept();
        }
        else if (keeping)
        {
            const auto restored = moveFileIntoPlace(kept, file);
            if (restored.failed())
                programLog.logPrintf("Download: %s", restored.getErrorMessage());
        }
        else
        {
            file.deleteFile();
        }
    }

    {
        const juce::ScopedLock sl(itemLock);
        for (int k = installed.size(); --k >= 0;)
            cabinetItems.remove(installed.getUnchecked(k));
    }
    progress.store(1.0f);

    if (! installed.isEmpty())
        host.startCabinetRefreshListing();
}
} // namespace zavori
