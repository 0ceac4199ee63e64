/*
 * Holds the installed main window in a file-local pointer and routes the static calls to it. Each
 * call does nothing when no window is installed, and leaveNoticeForNextUnitPage reports that case
 * by returning false.
 */
#include "services/PageShell.h"

namespace zavori
{
namespace
{
PageShell* installedShell = nullptr;
} // namespace

PageShell* PageShell::installed() noexcept
{
    return installedShell;
}

void PageShell::install(PageShell* shell) noexcept
{
    installedShell = shell;
}

PageShell* PageShell::holding(juce::Component& page)
{
    // The page may be the main window itself, so the cast is tried before the search through its
    // parents.
    if (auto* shell = dynamic_cast<PageShell*>(&page))
        return shell;
    return page.findParentComponentOfClass<PageShell>();
}

void PageShell::showWaitOverlay()
{
    if (installedShell != nullptr)
        installedShell->setWaitOverlayVisible(true);
}

void PageShell::hideWaitOverlay()
{
    if (installedShell != nullptr)
        installedShell->setWaitOverlayVisible(false);
}

void PageShell::endPageRequest(PageRequest request)
{
    if (installedShell != nullptr)
        installedShell->endRequestFor(request);
}

bool PageShell::leaveNoticeForNextUnitPage(const juce::String& title, const juce::String& message)
{
    if (installedShell == nullptr)
        return false;
    installedShell->showWithNextUnitPage(title, message);
    return true;
}
} // namespace zavori
