// The app's lifecycle: which SDL events mean the background, the foreground and low memory, and
// what the listeners hear (each change once, in order, synchronously; low memory every time).
#include "engine/platform/AppLifecycle.h"

#include "engine/core/ProcessState.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

// Checks how SDL events translate into lifecycle events and how listeners hear of them. The tests
// share one AppLifecycle, reached through current(), so the fixture resets its state before and
// after a test and removes the listeners registered through its own listen helper. Those listeners
// capture the test's local variables by reference and must not outlive it. The translation by
// fromSdl is tested alone; the other tests feed events straight into post.
class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { AppLifecycle::current().resetState(); }
    void TearDown() override {
        for (int id : m_ids) {
            // A test may have removed a listener already, so unlisten has to accept an id that is
            // no longer registered.
            AppLifecycle::current().unlisten(id);
        }
        AppLifecycle::current().resetState();
    }
    int listen(AppLifecycle::Listener l) {
        m_ids.push_back(AppLifecycle::current().listen(std::move(l)));
        return m_ids.back();
    }

private:
    std::vector<int> m_ids;
};

TEST_F(AppLifecycleTest, SdlEventsMeanTheirLifecycleEvent) {
    using E = LifecycleEvent;
    struct Case {
        Uint32 type;
        // Read only when type is SDL_WINDOWEVENT; the other rows put 0 here.
        Uint8 windowEvent;
        // Empty when the event says nothing about the lifecycle.
        std::optional<E> expected;
    };
    // Both the "will" and the "did" of going to the background translate to EnterBackground. The
    // translation keeps no state; dropping the repeat is left to post.
    const Case cases[] = {
        {SDL_APP_WILLENTERBACKGROUND, 0, E::EnterBackground},
        {SDL_APP_DIDENTERBACKGROUND, 0, E::EnterBackground},
        {SDL_APP_WILLENTERFOREGROUND, 0, std::nullopt}, // not back yet: its "did" follows
        {SDL_APP_DIDENTERFOREGROUND, 0, E::EnterForeground},
        {SDL_APP_LOWMEMORY, 0, E::LowMemory},
        {SDL_APP_TERMINATING, 0, std::nullopt},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, E::EnterBackground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, E::EnterBackground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, E::EnterForeground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, E::EnterForeground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, E::EnterForeground},
        // Focus goes to another window while this one stays in sight: still the foreground.
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, std::nullopt},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, std::nullopt},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, std::nullopt},
        {SDL_KEYDOWN, 0, std::nullopt},
        {SDL_QUIT, 0, std::nullopt},
    };
    for (const auto& [type, windowEvent, expected] : cases) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the window field may only be filled in for window events; in
        // others it would overwrite their own data.
        if (type == SDL_WINDOWEVENT) {
            e.window.event = windowEvent;
        }
        EXPECT_EQ(AppLifecycle::fromSdl(e), expected) << "event type " << type << " / " << int(windowEvent);
    }
}

TEST_F(AppLifecycleTest, ListenersHearEachChangeOnceInOrderAndLowMemoryEveryTime) {
    using E = LifecycleEvent;
    // Pairs each event with the number of the listener that heard it, so the comparison also
    // covers the order between listeners.
    std::vector<std::pair<int, E>> heard;
    listen([&](E e) { heard.emplace_back(1, e); });
    listen([&](E e) {
        heard.emplace_back(2, e);
        // Told synchronously: the state is already the new one.
        if (e == E::EnterBackground) {
            EXPECT_TRUE(AppLifecycle::current().inBackground());
        }
    });
    AppLifecycle& life = AppLifecycle::current();
    EXPECT_FALSE(life.inBackground()) << "an app starts on screen";
    // Of the seven posts, three repeat the current state and are dropped: this one, the second
    // EnterBackground and the last EnterForeground. The other four reach both listeners, which
    // makes eight entries.
    life.post(E::EnterForeground); // already there
    life.post(E::EnterBackground);
    life.post(E::EnterBackground); // the "did" after the "will"
    life.post(E::LowMemory);
    life.post(E::LowMemory);
    life.post(E::EnterForeground);
    life.post(E::EnterForeground);
    const std::vector<std::pair<int, E>> expected = {
        {1, E::EnterBackground}, {2, E::EnterBackground}, {1, E::LowMemory},       {2, E::LowMemory},
        {1, E::LowMemory},       {2, E::LowMemory},       {1, E::EnterForeground}, {2, E::EnterForeground},
    };
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(life.inBackground());
}

TEST_F(AppLifecycleTest, AListenerRemovedWhileTheOthersAreToldHearsNothingMore) {
    using E = LifecycleEvent;
    // Captured by reference because the first listener is created before the second one's id is
    // known.
    int second = 0;
    int secondHeard = 0;
    int firstHeard = 0;
    listen([&](E) {
        ++firstHeard;
        // Runs while post is still going through the listeners, so the list changes in the middle
        // of delivery. On the second post the id is already gone and the call must do nothing.
        AppLifecycle::current().unlisten(second);
    });
    second = listen([&](E) { ++secondHeard; });
    AppLifecycle::current().post(E::LowMemory);
    AppLifecycle::current().post(E::LowMemory);
    EXPECT_EQ(firstHeard, 2);
    EXPECT_EQ(secondHeard, 0) << "removed before its turn";
}

TEST_F(AppLifecycleTest, ANewLaunchIsOnScreenAndKeepsItsListeners) {
    int heard = 0;
    listen([&](LifecycleEvent) { ++heard; });
    AppLifecycle::current().post(LifecycleEvent::EnterBackground);
    ASSERT_TRUE(AppLifecycle::current().inBackground());
    ProcessState::resetAll();
    EXPECT_FALSE(AppLifecycle::current().inBackground());
    AppLifecycle::current().post(LifecycleEvent::EnterBackground);
    // The count would stay at 1 if the reset had dropped the listener, and also if it had kept the
    // background state, since post would then ignore the second EnterBackground as a repeat.
    EXPECT_EQ(heard, 2) << "told of the new launch's background too";
}

} // namespace
} // namespace engine
