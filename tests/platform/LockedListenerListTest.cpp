/*
 * Tests LockedListenerList, which holds listener pointers without null or duplicate entries and
 * calls a function on each, either in order or last first. Recorder notes its id in a shared
 * vector and can run onCall to change the list in the middle of a call.
 */
#include <gtest/gtest.h>

#include "platform/LockedListenerList.h"

#include <functional>
#include <vector>

using namespace zavori;

namespace
{
struct Recorder
{
    int id;
    std::vector<int>* calls;
    std::function<void()> onCall;

    void called()
    {
        calls->push_back(id);
        if (onCall)
            onCall();
    }
};
} // namespace

TEST(LockedListenerList, CallsInEitherOrderOnceEachAndIgnoresNullAndRepeats)
{
    std::vector<int> calls;
    Recorder a { 1, &calls, {} }, b { 2, &calls, {} }, c { 3, &calls, {} };
    LockedListenerList<Recorder> list;
    // The null pointer and the second &a are ignored, so three entries remain in insertion order
    // a, b, c.
    for (auto* r : { &a, &b, static_cast<Recorder*>(nullptr), &a, &c })
        list.add(r);

    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.get(0), &a);
    // An index past the end or below zero gives nullptr.
    EXPECT_EQ(list.get(3), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);

    list.callInOrder([](Recorder& r) { r.called(); });
    EXPECT_EQ(calls, (std::vector<int> { 1, 2, 3 }));
    calls.clear();
    list.callLastFirst([](Recorder& r) { r.called(); });
    EXPECT_EQ(calls, (std::vector<int> { 3, 2, 1 }));

    list.remove(&b);
    // Removing a listener that is no longer there has no effect.
    list.remove(&b);
    EXPECT_FALSE(list.contains(&b));
    EXPECT_TRUE(list.contains(&c));
    EXPECT_EQ(list.size(), 2);
}

TEST(LockedListenerList, ListenersMayChangeTheListFromInsideTheirCall)
{
    std::vector<int> calls;
    LockedListenerList<Recorder> list;
    Recorder a { 1, &calls, {} }, b { 2, &calls, {} }, c { 3, &calls, {} }, d { 4, &calls, {} };

    // One removed before its turn is not called; one added during the call is.
    a.onCall = [&] { list.remove(&c); list.add(&d); };
    for (auto* r : { &a, &b, &c })
        list.add(r);
    list.callInOrder([](Recorder& r) { r.called(); });
    EXPECT_EQ(calls, (std::vector<int> { 1, 2, 4 }));

    // Last first, a listener removing itself leaves the rest to be called.
    calls.clear();
    a.onCall = {};
    // Last first, d is called first and removes itself; b and a are still called.
    d.onCall = [&] { list.remove(&d); };
    list.callLastFirst([](Recorder& r) { r.called(); });
    EXPECT_EQ(calls, (std::vector<int> { 4, 2, 1 }));
    EXPECT_FALSE(list.contains(&d));
}
