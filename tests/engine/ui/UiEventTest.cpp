// Listener lists: order, and changes made by listeners while the event runs.
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

TEST(UiEventTest, ListenersRunInAddOrderAndRemovedOnesStop) {
    ButtonEvent event;
    Calls calls;
    event.addListener([&] { calls.push_back("a"); });
    const int b = event.addListener([&] { calls.push_back("b"); });
    event.addListener([&] { calls.push_back("c"); });
    EXPECT_EQ(event.addListener(nullptr), 0);
    event.invoke();
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));

    calls.clear();
    event.removeListener(b);
    event.removeListener(12345); // unknown: ignored
    event.invoke();
    EXPECT_EQ(calls, (Calls{"a", "c"}));
    EXPECT_EQ(event.listenerCount(), 2);

    event.removeAllListeners();
    calls.clear();
    event.invoke();
    EXPECT_TRUE(calls.empty());
}

TEST(UiEventTest, ListenerAddedDuringInvokeRunsNextTime) {
    ButtonEvent event;
    Calls calls;
    event.addListener([&] {
        calls.push_back("first");
        // Adding many forces the list to grow while it is being walked.
        for (int i = 0; i < 20; ++i) {
            event.addListener([&calls, i] { calls.push_back("late" + std::to_string(i)); });
        }
    });
    event.invoke();
    EXPECT_EQ(calls, (Calls{"first"}));
    calls.clear();
    event.invoke();
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls.front(), "first");
    EXPECT_EQ(calls[1], "late0");
    EXPECT_EQ(calls.back(), "late19");
}

TEST(UiEventTest, RemovalDuringInvokeIsSafeAndTakesEffectAtOnce) {
    ButtonEvent event;
    Calls calls;
    int self = 0;
    int later = 0;
    self = event.addListener([&] {
        calls.push_back("once");
        event.removeListener(self); // removes itself while running
    });
    event.addListener([&] {
        calls.push_back("remover");
        event.removeListener(later); // removes one that has not run yet in this invoke
    });
    later = event.addListener([&] { calls.push_back("later"); });
    event.addListener([&] { calls.push_back("last"); });

    event.invoke();
    EXPECT_EQ(calls, (Calls{"once", "remover", "last"}));
    calls.clear();
    event.invoke();
    EXPECT_EQ(calls, (Calls{"remover", "last"}));

    // Clearing everything from inside a listener stops the rest of this invoke.
    ButtonEvent clearing;
    calls.clear();
    clearing.addListener([&] {
        calls.push_back("clear");
        clearing.removeAllListeners();
    });
    clearing.addListener([&] { calls.push_back("never"); });
    clearing.invoke();
    clearing.invoke();
    EXPECT_EQ(calls, (Calls{"clear"}));
    EXPECT_EQ(clearing.listenerCount(), 0);
}

TEST(UiEventTest, ValueEventPassesTheValueAndSurvivesNestedInvoke) {
    ValueEvent<float> event;
    std::vector<float> seen;
    int removable = 0;
    event.addListener([&](float v) {
        seen.push_back(v);
        if (v > 0.0f) {
            event.invoke(v - 1.0f); // a listener that sets the value again
        }
    });
    removable = event.addListener([&](float v) {
        seen.push_back(100.0f + v);
        event.removeListener(removable);
    });
    event.invoke(1.0f);
    // Outer: 1 -> nested 0 (both listeners; the second removes itself) -> the outer skips it.
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f, 100.0f}));
    EXPECT_EQ(event.listenerCount(), 1);
}

} // namespace
} // namespace engine
