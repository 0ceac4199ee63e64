#pragma once

// A manager's batch of erases in the assembled program: the preset manager resetting presets,
// the memory manager erasing the user impulses of its first bank (which needs no account), and
// the unit made to hold its answer so that the batch waits at a known request, and the notice
// of a batch stopped.

#include "AssembledProgram.h"

#include "managers/ImpulseManagerPage.h"
#include "managers/PresetManagerPage.h"
#include "usb/UnitProtocol.h"

namespace zavori::test
{
/** The unit as the window's title and the manager pages name it ("Corvane Pelka - 3A000001"). */
inline juce::String unitTitle(const EmulatedUnit& unit)
{
    const auto name = unit.getDisplayName().isNotEmpty() ? unit.getDisplayName() : unit.getSerial();
    return "Corvane " + juce::String(unit.getFamily().displayName) + " - " + name;
}
/** What the player is told of a batch to that unit that another unit's choice stopped. */
inline juce::String otherUnitChosenText(const EmulatedUnit& unit)
{
    return "Another Corvane device was selected.\nThe transfer to the " + unitTitle(unit) + " has been stopped.";
}
/** ... and of one that the unit's going away stopped. */
inline juce::String connectionLostText(const EmulatedUnit& unit)
{
    return "The connection with the " + unitTitle(unit) + " was lost.\nThe transfer has been stopped.";
}

enum class Manager
{
    presets,
    memory
};

/** The unit's erase commands of the manager's kind taken so far. */
inline int erasesTaken(const EmulatedUnit& unit, Manager manager)
{
    const auto code = manager == Manager::presets ? UnitCommand::erasePreset : UnitCommand::eraseCabinet;
    int n = 0;
    for (const auto& r : unit.getReceivedReports())
        n += r.bytes[0] == HostReportKind::command && r.bytes[1] == code ? 1 : 0;
    return n;
}

/** The unit leaves unsaid that it finished an operation after the first `finished` ones: the
    manager then waits with its request (or its batch's end) sent until the unit tells it
    (tellOperationFinished) or another unit comes. */
inline void holdTheAnswerAfter(EmulatedUnit& unit, int finished)
{
    ReportFault fault;
    fault.direction = ReportFault::Direction::unitToHost;
    fault.action = ReportFault::Action::drop;
    fault.code = UnitMessage::status;
    fault.subCode = UnitStatus::operationFinished;
    fault.skip = finished;
    unit.addFault(fault);
}

/** The answer held back comes after all. */
inline void tellOperationFinished(EmulatedUnit& unit)
{
    UsbReport report {};
    report[0] = UnitMessage::status;
    report[1] = UnitStatus::operationFinished;
    unit.sendReport(report);
}

/** The names the unit holds where the manager's batch works: its first user bank's, or its
    presets'; the empty ones left out. */
inline juce::StringArray namesOnTheUnit(const EmulatedUnit& unit, Manager manager)
{
    juce::StringArray names;
    if (manager == Manager::memory)
    {
        for (int slot = 0; slot < 128; ++slot)
            if (const auto entry = unit.getUserImpulseEntry(0, slot); entry[0] == 1)
                names.add(juce::String(reinterpret_cast<const char*>(entry.data() + 3), 58).trim());
    }
    else
    {
        for (int slot = 0; slot < unit.getFamily().presetCount; ++slot)
            if (const auto name = unit.getPreset(slot).name.trim(); name.isNotEmpty())
                names.add(name);
    }
    return names;
}

/** A manager's tick, as its timer runs it. */
inline void tickTheManager(juce::Component* page)
{
    if (auto* memory = dynamic_cast<ImpulseManagerPage*>(page))
        memory->timerCallback(ImpulseManagerPage::tickTimer);
    else if (auto* presets = dynamic_cast<PresetManagerPage*>(page))
        presets->timerCallback();
    else
        ADD_FAILURE() << "no manager's page";
}

/** The manager page the window shows, on the list a batch of `rows` erases works on: the memory
    manager on its first user bank, the preset manager on the unit's presets. `ready` once the
    list shows at least `rows` rows and takes gestures (the unit holds them from the start). */
struct ManagerOnScreen
{
    ManagerOnScreen(AssembledProgram& program, Manager manager, int rows) : manager(manager), rows(rows)
    {
        page = program.main().getPage();
        if (auto* presets = dynamic_cast<PresetManagerPage*>(page.getComponent()))
        {
            list = presets->mUnitList.get();
        }
        else if (auto* memory = dynamic_cast<ImpulseManagerPage*>(page.getComponent()))
        {
            list = memory->mUnitList.get();
            clickByTrigger(*memory->mUserBankButtons.front());
        }
        ready = list != nullptr && program.waitFor([&] { return list->usedCount >= rows && list->isEnabled(); });
    }

    /** The rows selected and Delete pressed in the unit list, the question answered "Yes". */
    void eraseTheRows()
    {
        AlertAnswers yes("Yes");
        list->selectRangeOfRows(0, rows - 1);
        dynamic_cast<juce::KeyListener*>(page.getComponent())->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), list);
        runMessageLoopUntil([&] { return ! yes.titles.isEmpty(); }, 20000);
    }

    /** The request under way and the requests queued. */
    std::pair<int, int> progress() const
    {
        if (auto* presets = dynamic_cast<PresetManagerPage*>(page.getComponent()))
            return { presets->mCurrentRequest, presets->mTransferQueue.size() };
        if (auto* memory = dynamic_cast<ImpulseManagerPage*>(page.getComponent()))
            return { memory->mCurrentRequest, memory->mTransferQueue.size() };
        return {};
    }

    /** The page's close button ("QUIT"). */
    juce::Button* closeButton() const
    {
        if (auto* presets = dynamic_cast<PresetManagerPage*>(page.getComponent()))
            return presets->mCloseButton.get();
        if (auto* memory = dynamic_cast<ImpulseManagerPage*>(page.getComponent()))
            return memory->mCloseButton.get();
        return nullptr;
    }

    /** Requests are queued: the batch has not ended. */
    bool isBatchUnderWay() const { return progress().second > 0; }

    /** The names the unit list shows, the empty rows left out. */
    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (const auto& item : list->items)
            if (! item.isPlaceholder() && item.name.trim().isNotEmpty())
                names.add(item.name.trim());
        return names;
    }

    Manager manager;
    int rows;
    juce::Component::SafePointer<juce::Component> page;
    CorvaneListBox* list = nullptr;
    bool ready = false;
};

/** Watches, from inside whatever loop runs, for the message that a batch stopped (its text
    holding `text`): notes the page it first shows over, and whether that page is one the window
    made after the watch began; once the page of the unit selected is up and the program rests,
    closes it as the player does. A notice run in a page's own loop holds the test's wait below
    it: after giveUpMs the notice is closed all the same, and closed stays false. */
struct StoppedBatchNotice : private juce::Timer
{
    static constexpr juce::uint32 giveUpMs = 30000;

    StoppedBatchNotice(AssembledProgram& p, juce::String page, juce::String noticeText)
        : program(p), laterPage(std::move(page)), text(std::move(noticeText)), pageBefore(p.main().getPage())
    {
        startTimer(10);
    }

    void timerCallback() override
    {
        auto* alert = dynamic_cast<CorvaneAlertWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
        if (juce::Time::getMillisecondCounter() - startMs > giveUpMs)
        {
            stopTimer();
            if (alert != nullptr)
                if (auto* ok = alert->getButton("Ok"))
                    ok->triggerClick();
            return;
        }
        if (alert == nullptr || ! alert->isShowing() || ! alert->getMessageLabel().getText().contains(text))
            return;
        if (! seen)
        {
            seen = true;
            firstOver = program.pageClass();
            firstOverNewPage = pageBefore == nullptr;
            firstIdleText = program.idleText();
        }
        if (program.pageClass() != laterPage || ! program.main().isStateTimerResting())
            return;
        showsOverLaterPage = true;
        if (auto* ok = alert->getButton("Ok"))
        {
            stopTimer();
            ok->triggerClick();
            closed = true;
        }
    }

    /** It first showed over the page of the unit selected, made after the switch. */
    bool cameWithLaterPage() const { return seen && firstOverNewPage && firstOver == laterPage; }

    juce::String describe() const
    {
        return "seen " + juce::String((int) seen) + ", first over " + firstOver + (firstOverNewPage ? " (new)" : " (old)")
               + (firstIdleText.isNotEmpty() ? " saying \"" + firstIdleText + "\"" : juce::String()) + ", over " + laterPage
               + " when closed " + juce::String((int) showsOverLaterPage);
    }

    AssembledProgram& program;
    juce::String laterPage, text;
    juce::Component::SafePointer<juce::Component> pageBefore;
    const juce::uint32 startMs = juce::Time::getMillisecondCounter();
    bool seen = false, showsOverLaterPage = false, closed = false;
    juce::String firstOver;
    bool firstOverNewPage = false;
    /** What the idle page said when it first showed over it. */
    juce::String firstIdleText;
};
} // namespace zavori::test
