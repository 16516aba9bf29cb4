// SDL's finger events as touches: each finger its own touch id, positions converted to the canvas,
// lost lifts and stray events handled, and a relaunch forgetting the fingers.
#include "engine/platform/FingerTracker.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

struct Seen {
    int id;
    TouchPhase phase;
    Vec2 position;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    constexpr std::array<const char*, 5> kNames = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return out << "{" << s.id << " " << kNames.at(static_cast<std::size_t>(s.phase)) << " (" << s.position.x
               << ", " << s.position.y << ")}";
}

class FingerTrackerTest : public ::testing::Test {
protected:
    /// One SDL finger event at (x, y), fractions of a 1000 x 500 surface.
    void send(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_TouchFingerEvent e{};
        e.type = type;
        e.touchId = device;
        e.fingerId = finger;
        e.x = x;
        e.y = y;
        fingers.handle(e, [](Vec2 f) { return f * Vec2(1000, 500); });
    }
    /// What this frame reports, then the frame ends.
    std::vector<Seen> frame() {
        std::vector<Seen> out;
        for (const Touch& t : input.touches()) {
            out.push_back({t.id, t.phase, t.position});
        }
        input.endFrame();
        return out;
    }

    Input input;
    FingerTracker fingers{input};
};

using Frame = std::vector<Seen>;

TEST_F(FingerTrackerTest, EachFingerIsItsOwnTouchAtItsCanvasPoint) {
    send(SDL_FINGERDOWN, 1, 0, 0.1f, 0.5f);
    send(SDL_FINGERDOWN, 1, 5, 0.9f, 0.8f);
    EXPECT_EQ(frame(), (Frame{{1, TouchPhase::Began, {100, 250}}, {2, TouchPhase::Began, {900, 400}}}));
    EXPECT_EQ(fingers.touchIdOf(1, 5), 2);
    send(SDL_FINGERMOTION, 1, 5, 0.5f, 0.8f);
    EXPECT_EQ(frame(), (Frame{{1, TouchPhase::Stationary, {100, 250}}, {2, TouchPhase::Moved, {500, 400}}}));
    send(SDL_FINGERUP, 1, 0, 0.2f, 0.5f);
    EXPECT_EQ(frame(), (Frame{{1, TouchPhase::Ended, {200, 250}}, {2, TouchPhase::Stationary, {500, 400}}}));
    EXPECT_FALSE(fingers.isDown(1, 0));
    EXPECT_EQ(fingers.touchIdOf(1, 0), -1);
    // The same finger down again is a new touch with a new id: a lifted finger's id is never reused.
    send(SDL_FINGERDOWN, 1, 0, 0.3f, 0.5f);
    EXPECT_EQ(frame(), (Frame{{2, TouchPhase::Stationary, {500, 400}}, {3, TouchPhase::Began, {300, 250}}}));
    EXPECT_EQ(fingers.fingersDown(), 2);
}

TEST_F(FingerTrackerTest, FingersOfTwoTouchDevicesAreApartEvenWithTheSameFingerId) {
    send(SDL_FINGERDOWN, 1, 0, 0.1f, 0.1f);
    send(SDL_FINGERDOWN, 2, 0, 0.2f, 0.2f);
    send(SDL_FINGERUP, 2, 0, 0.2f, 0.2f);
    EXPECT_TRUE(fingers.isDown(1, 0));
    EXPECT_FALSE(fingers.isDown(2, 0));
    // The tap on the second device is seen whole, over two frames, beside the first finger.
    EXPECT_EQ(frame(), (Frame{{1, TouchPhase::Began, {100, 50}}, {2, TouchPhase::Began, {200, 100}}}));
    EXPECT_EQ(frame(), (Frame{{1, TouchPhase::Stationary, {100, 50}}, {2, TouchPhase::Ended, {200, 100}}}));
}

TEST_F(FingerTrackerTest, StrayAndRepeatedEventsAreHandled) {
    // A motion or an up of a finger that never went down here (it went down before the window
    // had the focus) is nothing.
    send(SDL_FINGERMOTION, 1, 3, 0.5f, 0.5f);
    send(SDL_FINGERUP, 1, 3, 0.5f, 0.5f);
    EXPECT_EQ(frame(), Frame{});
    // Events that are not about fingers are ignored.
    send(SDL_MOUSEMOTION, 1, 3, 0.5f, 0.5f);
    EXPECT_EQ(frame(), Frame{});
    // A second down without an up: the lift was lost, the old touch is taken away and a new one begins.
    send(SDL_FINGERDOWN, 1, 3, 0.5f, 0.5f);
    frame();
    send(SDL_FINGERDOWN, 1, 3, 0.6f, 0.5f);
    EXPECT_EQ(frame(), (Frame{{1, TouchPhase::Canceled, {500, 250}}, {2, TouchPhase::Began, {600, 250}}}));
    EXPECT_EQ(fingers.touchIdOf(1, 3), 2);
    // Focus lost: the input state cancels the touches and the tracker forgets the fingers, whose
    // ups will never come; a late up then changes nothing.
    input.releaseAll();
    fingers.forgetAll();
    send(SDL_FINGERUP, 1, 3, 0.6f, 0.5f);
    EXPECT_EQ(frame(), (Frame{{2, TouchPhase::Canceled, {600, 250}}}));
    EXPECT_EQ(frame(), Frame{});
}

TEST(FingerTrackerProcess, ARelaunchForgetsTheFingersDown) {
    FingerTracker& fingers = FingerTracker::current();
    SDL_TouchFingerEvent e{};
    e.type = SDL_FINGERDOWN;
    e.touchId = 1;
    e.fingerId = 4;
    fingers.handle(e, {});
    ASSERT_TRUE(fingers.isDown(1, 4));
    EXPECT_EQ(Input::current().touchCount(), 1);
    ProcessState::resetAll();
    Input::current().reset();
    EXPECT_FALSE(fingers.isDown(1, 4));
    EXPECT_EQ(fingers.fingersDown(), 0);
}

} // namespace
} // namespace engine
