/*
 * Scripted dialog and desktop services: each call is recorded, then answered from the front of its
 * queue. An empty queue means cancel or noAnswer, and the desktop calls always return answer.
 */
#include "support/FakePlatform.h"

namespace zavori::test
{
std::optional<juce::File> FakeDialogService::runChooser(const FileChooserRequest& request)
{
    chooserRequests.push_back(request);
    if (chooserAnswers.empty())
        return std::nullopt;
    auto answer = chooserAnswers.front();
    chooserAnswers.pop_front();
    return answer;
}

int FakeDialogService::showMessageBox(const MessageBoxRequest& request)
{
    messageBoxes.push_back(request);
    if (buttonAnswers.empty())
        return noAnswer;
    const int answer = buttonAnswers.front();
    buttonAnswers.pop_front();
    return answer;
}

void FakeDialogService::showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed)
{
    // Going through showMessageBox records the box and consumes a button answer; onClosed runs
    // before this returns.
    const int answer = showMessageBox(request);
    if (onClosed)
        onClosed(answer);
}

bool FakeDesktopService::openUrl(const juce::String& url)
{
    openedUrls.add(url);
    return answer;
}

bool FakeDesktopService::openFile(const juce::File& file)
{
    openedFiles.add(file);
    return answer;
}

bool FakeDesktopService::revealFile(const juce::File& file)
{
    revealedFiles.add(file);
    return answer;
}
} // namespace zavori::test
