// What the user does on the store page besides the try-out strip: the filter bar, the preview
// panel's buttons, the cart buttons, trying a store cabinet on the unit and rating one.
//
// Threads: all on the message thread except the two workers' ends. The preview download's
// callback runs on the download thread: it notes what the run brought (under finishedLock) and
// schedules the page's part here (a pending update dies with the page). The vote's request runs
// on the page's vote thread, which reads only its own URL and hands the reply back through a
// message that checks the page still exists.

#include "store/MarkettaPage.h"

#include "editors/EditorFlows.h"
#include "platform/LogWriter.h"
#include "web/StoreReplies.h"
#include "web/WebRequest.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
constexpr juce::int64 maxVoteReplyBytes = 64 * 1024;
} // namespace

/** One vote request; the reply goes back to the page on the message thread. */
class MarkettaPage::VoteThread : public juce::Thread
{
public:
    VoteThread(const juce::URL& u, MarkettaPage& p) : juce::Thread("Store vote"), url(u), page(&p) {}
    ~VoteThread() override { stopThread(voteStopLimitMs); }

    void run() override
    {
        auto reply = WebRequest::readWholeReply(url, this, maxVoteReplyBytes, voteTimeoutMs);
        if (threadShouldExit())
            return;
        juce::MessageManager::callAsync([target = page, reply] {
            if (auto* p = target.get())
                p->voteAnswered(reply);
        });
    }

private:
    const juce::URL url;
    juce::WeakReference<MarkettaPage> page;
};

//==================================================================================================
// Buttons of the filter bar, the preview panel and the cart. True when the button was one of them.

bool MarkettaPage::storeButtonClicked(juce::Button* button)
{
    if (button == filterToggles[0] || button == filterToggles[1])
        filter.setTypeFilter(button == filterToggles[0] ? 0 : 1, button->getToggleState());
    else if (button == filterToggles[2])
    {
        filter.setLocationFilter(locationUnit, button->getToggleState());
        filter.setLocationFilter(locationComputer, button->getToggleState());
    }
    else if (button == filterToggles[3])
        filter.setLocationFilter(locationOnline, button->getToggleState());
    else if (button == clearButton)
    {
        searchField->clear();
        searchField->repaint();
        filter.setSearchText({});
        showClearButton();
    }
    else if (button == downloadButton)
    {
        previewCabinet(currentCabinet);
        return true;
    }
    else if (button == addButton)
    {
        addToCart(currentCabinet);
        return true;
    }
    else if (button == addPackButton)
    {
        addPack();
        return true;
    }
    else if (button == emptyCartButton)
    {
        emptyCart();
        return true;
    }
    else if (button == backToListButton)
    {
        showCabinet(-1, true);
        return true;
    }
    else if (button == nextCabButton)
    {
        const int next = shownCabinetIndex + 1;
        showCabinet(next < lists.pageCabList.size() ? next : 0, false);
        return true;
    }
    else if (button == previousCabButton)
    {
        showCabinet(shownCabinetIndex < 1 ? lists.pageCabList.size() - 1 : shownCabinetIndex - 1, false);
        return true;
    }
    else
        return false;

    filterPass();
    return true;
}

void MarkettaPage::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != searchField)
        return;
    filter.setSearchText(searchField->getText());
    filterPass();
    showClearButton();
}

void MarkettaPage::showClearButton()
{
    const auto picture = loadResourceImage(searchField->isEmpty() ? "loupe_grey_png" : "remove_line4_2_png");
    clearButton->setImagePair(picture, picture);
    resized();
}

//==================================================================================================
// Trying a store cabinet on the unit.

void MarkettaPage::previewCabinet(const StoreCabinet& cabinet)
{
    if (cabinet.id < 1)
        return;
    auto* download = session.getPreviewDownloadThread();
    auto* buffer = session.getPreviewBuffer();
    if (download == nullptr || buffer == nullptr)
    {
        programLog.logPrintf("No preview download for %s", cabinet.name);
        return;
    }
    // The cabinet the unit plays already: nothing to fetch (and a download of another one still
    // running is no longer wanted). Only a download that arrived names it, so a failed one can
    // be asked for again.
    if (cabinet.name == session.getPreviewCabinetName(storeChannel()))
    {
        session.choosePreviewCabinet(cabinet.name);
        downloadProgress = 1.0;
        downloadButton->updateFrame();
        return;
    }
    // Tells the user itself when the server cannot be reached.
    if (! EditorFlows::checkInternetConnection(*this, session))
        return;

    // The choice is made before the download starts: a server that answers at once must find it.
    session.choosePreviewCabinet(cabinet.name);
    requestedPreview = cabinet.name;
    // The controller plays the cabinet on the channel the tag names: the store's.
    download->setMemoryDownload(session.getPreviewUrl(cabinet.name), cabinet.name, buffer,
                                table.twoChannel ? storeChannel() : -1);
    downloadProgress = 0.0;
    if (! downloadButton->isTimerRunning())
        downloadButton->startTimer(50);
    download->start();
    // The wait shows from the request on: a server may keep it long before its first byte. The
    // download's end replaces it.
    waitLabel->setText(connectingText, juce::dontSendNotification);
    waitLabel->setVisible(true);
}

double MarkettaPage::previewProgressOf(const juce::String& cabinetName) const
{
    auto* download = session.getPreviewDownloadThread();
    if (download != nullptr && download->isThreadRunning() && download->getItemName() == cabinetName)
        return download->getProgress();
    // A download that ended tells nothing of this unit: it may have been another unit's, or
    // have brought nothing.
    return cabinetName.isNotEmpty() && session.getPreviewCabinetName(storeChannel()) == cabinetName ? 1.0 : 0.0;
}

void MarkettaPage::downloadFinished()
{
    // What this run brought is read here, on its own thread, before another run can start; the
    // controller's callback has already played the cabinet or refused it.
    if (auto* download = session.getPreviewDownloadThread())
    {
        const auto name = download->getItemName();
        // The tag is the channel the run was asked for (the store's), read here without the
        // message thread's state.
        const bool played = download->hasSucceeded() && session.getPreviewCabinetName(download->getTag()) == name;
        const juce::ScopedLock sl(finishedLock);
        finishedName = name;
        finishedPlayed = played;
    }
    triggerAsyncUpdate();
}

void MarkettaPage::handleAsyncUpdate()
{
    auto* download = session.getPreviewDownloadThread();
    if (download == nullptr)
        return;
    juce::String name;
    bool played = false;
    {
        const juce::ScopedLock sl(finishedLock);
        name = finishedName;
        played = finishedPlayed;
    }
    if (name.isNotEmpty() && name == requestedPreview)
    {
        requestedPreview.clear();
        if (! played)
        {
            previewFailed(name);
            return;
        }
    }
    if (! session.isPreviewMode() || ! download->hasSucceeded())
        return;
    if (unit.isFileTransferActive())
    {
        waitLabel->setVisible(true);
        waitLabel->setText("Loading cabinet...", juce::dontSendNotification);
    }
    else
    {
        pageWaitIcon->setVisible(false);
        waitLabel->setVisible(false);
    }
    refreshPreviewMicSection();
    if (shownCabinetIndex == -1)
        refreshCatalogueRows();
    else
    {
        downloadButton->stopTimer();
        downloadButton->updateFrame();
    }
}

void MarkettaPage::previewFailed(const juce::String& name)
{
    pageWaitIcon->setVisible(false);
    waitLabel->setVisible(false);
    waitLabel->setText({}, juce::dontSendNotification);
    downloadProgress = 0.0;
    downloadButton->stopTimer();
    downloadButton->updateFrame();
    cabListBox->repaint();
    services.messages.showMessage({ "Download failed", "Download failed",
                                    "The cabinet \"" + name + "\" could not be downloaded.\nPlease try again." },
                                  this);
}

void MarkettaPage::refreshPreviewMicSection()
{
    const auto preview = session.getPreviewCabinet(storeChannel());
    const bool shown = preview.name.isNotEmpty();
    if (shown)
    {
        const auto microphones = session.getPreviewMicrophoneTable(storeChannel());
        for (int i = 0; i < (int) microphones.size(); ++i)
        {
            const auto& name = microphones[(size_t) i].name;
            if (micBox->getItemText(i).isEmpty())
                micBox->addItem(name.isNotEmpty() ? name : juce::String(i + 1), i + 1);
            else if (name.isNotEmpty())
                micBox->changeItemText(i + 1, name);
        }
        // Until the unit has told its microphone the box shows none (-1 selects no item).
        const int microphone = givenValueOf(table.microphone);
        micBox->setSelectedId(microphone + 1, juce::dontSendNotification);
        showPreviewMicrophone(microphone);
        refreshPreviewCabinetPicture(preview);
        cabPreviewLabel->setText(preview.name, juce::dontSendNotification);
    }
    else
        cabPicture->setImage({});
    if (table.twoChannel)
        refreshMiking(shownValue(mikingOnOff));
    else
        for (auto* c : std::initializer_list<juce::Component*> { cabPreviewLabel, micPicture, micBox, arrows[2], arrows[3] })
            c->setVisible(shown);
    repaint();
}

void MarkettaPage::refreshPreviewCabinetPicture(CabinetListEntry preview)
{
    // A preview short of any of its three pictures shows the stand-in cabinet, at that one's size.
    if (! (preview.frontImage.isValid() && preview.topImage.isValid() && preview.backImage.isValid()))
    {
        preview.hauteur = 208;
        preview.hauteurCm = 76;
        preview.offsetY = 265;
        preview.crdMicX = 120;
        preview.crdMicY = 200;
        preview.crdMicXBack = 220;
        preview.crdMicYBack = 200;
        preview.frontImage = loadResourceImage("cabimgdefault_png");
        preview.topImage = loadResourceImage("cabimgdefault_t_png");
        preview.backImage = loadResourceImage("cabimgdefault_b_png");
    }
    micPad->setCabinet(preview);
    cabPicture->setImage(preview.topImage);
}

void MarkettaPage::showPreviewMicrophone(int microphone)
{
    const auto microphones = session.getPreviewMicrophoneTable(storeChannel());
    if (! juce::isPositiveAndBelow(microphone, (int) microphones.size()))
        return;
    const int family = juce::jlimit(0, 3, microphones[(size_t) microphone].kind);
    micPad->setMicrophone(family);
    micPicture->setImage(storeMicrophonePicture(family));
}

//==================================================================================================
// Rating.

void MarkettaPage::mouseUp(const juce::MouseEvent& e)
{
    for (size_t i = 0; i < stars.size(); ++i)
        if (e.originalComponent == stars[i])
            vote((int) i + 1);
}

void MarkettaPage::vote(int value)
{
    if (currentCabinet.rated || currentCabinet.id < 1 || isVoteRunning())
        return;
    voteThread.reset();
    voteThread = std::make_unique<VoteThread>(session.getVoteUrl(value, currentCabinet.id), *this);
    voteThread->startThread();
}

bool MarkettaPage::isVoteRunning() const
{
    return voteThread != nullptr && voteThread->isThreadRunning();
}

void MarkettaPage::voteAnswered(const juce::String& reply)
{
    const auto answer = StoreVoteReply::read(reply);
    if (answer.refused)
    {
        programLog.logPrintf("Vote for cabinet %i refused by the store", currentCabinet.id);
        services.messages.showMessage({ "Error!", "Error!", "An error occurred.\n Try again later." }, this);
        return;
    }
    // No answer (no connection, a server error): nothing changes, and the stars take another vote.
    if (! answer.answered)
    {
        programLog.logPrintf("Vote for cabinet %i: no answer from the store", currentCabinet.id);
        return;
    }
    currentCabinet.rated = answer.rated;
    currentCabinet.rating = answer.rating;
    if (auto* store = session.getStoreInformationThread())
    {
        const auto catalogue = store->getStoreCabinets();
        for (int i = 0; i < catalogue.size(); ++i)
            if (catalogue.getReference(i).id == currentCabinet.id)
            {
                auto updated = catalogue.getReference(i);
                updated.rating = answer.rating;
                updated.rated = answer.rated;
                store->setStoreCabinet(i, updated);
                break;
            }
    }
    for (auto* star : stars)
        star->setVisible(false);
    repaint();
    // A store that answers without counting the vote has not registered it: saying so would
    // tell the user the opposite of what happened.
    if (! answer.rated)
    {
        programLog.logPrintf("Vote for cabinet %i not counted by the store", currentCabinet.id);
        services.messages.showMessage({ "Error!", "Error!", "An error occurred.\n Try again later." }, this);
        return;
    }
    services.messages.showMessage({ "Thank you", "Thank you", "Your rating has been registered." }, this);
}
} // namespace zavori
