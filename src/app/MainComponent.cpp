#include "app/MainComponent.h"

#include "app/PageTable.h"
#include "app/PaintAhead.h"
#include "dialogs/QuorleDialogWindow.h"
#include "managers/ManagerDialogs.h"
#include "services/PageBatch.h"
#include "platform/FreedMemory.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/HoverTooltips.h"
#include "widgets/IdleComponent.h"
#include "widgets/WidgetResources.h"

#include <mutex>
#include <utility>

namespace zavori
{
//==================================================================================================
// Worker threads call their listeners without a lock, so a callback may run while the main
// component is being deleted. The callbacks therefore look the object up here first: the
// destructor removes it under the same lock before anything is freed.
namespace
{
std::mutex liveLock;
juce::Array<MainComponent*> liveMainComponents;
} // namespace

void MainComponent::runIfAlive(MainComponent* component, const std::function<void(MainComponent&)>& fn)
{
    const std::lock_guard<std::mutex> guard(liveLock);
    if (liveMainComponents.contains(component))
        fn(*component);
}

//==================================================================================================
MainComponent::MainComponent(juce::DocumentWindow* ownerWindow)
    : shell(*MainTraitement::getInstance()), owner(ownerWindow)
{
    {
        const std::lock_guard<std::mutex> guard(liveLock);
        liveMainComponents.add(this);
    }
    PageShell::install(this);

    scale = shell.getGuiScale();
    auto& lookAndFeel = CorvaneLookAndFeel::getInstance();
    lookAndFeel.scale = scale;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

    tooltips = std::make_unique<HoverTooltips>(*this, 500);

    if (auto* updateThread = shell.getUpdateThread())
        updateThread->addListener(this);

    showPage(PageNumber::idle);

    addKeyListener(this);
    shell.getController().addListener(this);
    globalConnectThread().addListener(this);

    statePace.start(100);
    addMouseListener(&userActivityWake, true);
    unitProgressTrigger.onProgress = [this] { runStateStepForUnitProgress(); };
    // Called on the reader thread: they only post.
    shell.unit().setProgressListener([this] { unitProgressTrigger.triggerAsyncUpdate(); });
    shell.unit().setChangeListener([] { PollPace::wakeAll(); });
    // The first tick as soon as the message loop runs: a unit found at start has its page at
    // once, not a tick later.
    juce::MessageManager::callAsync([self = juce::Component::SafePointer<MainComponent>(this)] {
        if (self != nullptr && ! ShellController::isQuitting())
            self->timerCallback();
    });
}

MainComponent::~MainComponent()
{
    shell.unit().setProgressListener({});
    shell.unit().setChangeListener({});
    removeMouseListener(&userActivityWake);
    unitProgressTrigger.cancelPendingUpdate();
    stopTimer();
    {
        const std::lock_guard<std::mutex> guard(liveLock);
        liveMainComponents.removeFirstMatchingValue(this);
    }
    if (PageShell::installed() == this)
        PageShell::install(nullptr);

    if (auto* updateThread = shell.getUpdateThread())
        updateThread->removeListener(this);
    globalConnectThread().removeListener(this);
    shell.getController().removeListener(this);
    removeKeyListener(this);

    if (page != nullptr)
        page->removeComponentListener(this);
    idlePage = nullptr;
    dialog.reset();
    serialPage.reset();
    page.reset();
    waitOverlay.reset();
    tooltips.reset();
}

//==================================================================================================
namespace
{
/** The pages a player opens from the editor and comes back from. */
bool isVisitFromTheEditor(PageNumber number)
{
    return number == PageNumber::memoryManager || number == PageNumber::presetManager || number == PageNumber::setup;
}
} // namespace

void MainComponent::showPage(PageNumber number)
{
    if (number != currentPageNumber)
    {
        juce::MouseCursor::showWaitCursor();
        const auto previous = currentPageNumber;
        currentPageNumber = number;
        if (page != nullptr)
            page->removeComponentListener(this);
        idlePage = nullptr;
        if (page != nullptr)
        {
            if (previous == PageNumber::editor && isVisitFromTheEditor(number))
                editorPicturesKept = decodedResourcePictures();
            else if (! isVisitFromTheEditor(number) && number != PageNumber::editor)
                editorPicturesKept.clear();
            page.reset();
            // The page's pictures went with it (but those kept for the editor's return): decoded
            // again if the next page needs them.
            releaseUnusedResourceImages();
        }
    }

    const auto family = pageFamilyOf(shell.deviceType());
    if (family == PageFamily::none && number != PageNumber::idle)
        return;
    if (page != nullptr)
        return;

    page = createPage(number, family);
    if (page == nullptr)
        return;
    if (number == PageNumber::idle)
        idlePage = dynamic_cast<IdleComponent*>(page.get());

    addAndMakeVisible(*page);
    page->setWantsKeyboardFocus(true);
    if (isShowing())
        page->grabKeyboardFocus();
    // The page's first paint, which decodes its pictures, happens before the window takes the
    // page's size: until then the screen keeps the old page whole.
    paintAhead(*page);
    setSize(page->getWidth(), page->getHeight());
    page->addComponentListener(this);
    // The editor holds what it draws again; what its paints decode and let go stays in the cache
    // until the next page comes, as it did the first time.
    if (number == PageNumber::editor)
        editorPicturesKept.clear();

    // A fresh overlay above the new page: whatever the old page left showing is gone with it.
    waitOverlay = std::make_unique<juce::Component>("Transparent Top Component");
    addChildComponent(*waitOverlay);
    waitOverlay->setMouseCursor(juce::MouseCursor::WaitCursor);
    waitOverlay->setBounds(getLocalBounds());
    // After the build, not before: decoding the new page's pictures leaves garbage of its own.
    giveFreedMemoryBack();
    if (number != PageNumber::idle)
        showNoticesForUnitPage();
}

void MainComponent::showWithNextUnitPage(const juce::String& title, const juce::String& message)
{
    noticesForUnitPage.emplace_back(title, message);
}

void MainComponent::showNoticesForUnitPage()
{
    const auto notices = std::exchange(noticesForUnitPage, {});
    for (const auto& [title, message] : notices)
        CorvaneManagerDialogs::showLeftNotice(*this, title, message);
}

bool MainComponent::isPageBatchUnderWay() const
{
    return PageBatch::isUnderWayOn(page.get());
}

void MainComponent::setWaitOverlayVisible(bool visible)
{
    if (waitOverlay == nullptr)
        return;
    waitOverlay->setVisible(visible);
    if (visible)
        waitOverlay->toFront(false);
}

void MainComponent::endRequestFor(PageRequest request)
{
    stateMachine.getPageRequests().end(request);
}

//==================================================================================================
void MainComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffc4c5ca));
}

void MainComponent::resized()
{
    if (waitOverlay != nullptr)
        waitOverlay->setBounds(getLocalBounds());
    recentreDialog();
}

void MainComponent::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    if (page != nullptr && &component == page.get() && wasResized)
        setSize(page->getWidth(), page->getHeight());
}

//==================================================================================================
void MainComponent::downloadUpdateFinished()
{
    runIfAlive(this, [](MainComponent& main) { main.stateMachine.updateResultsArrived(); });
    PollPace::wakeAll();
}
} // namespace zavori
