// The input state across frames: what each frame sees of keys, touches, mouse, controller, tilt.
#include "engine/platform/Input.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

// Beside TouchPhase (not in the unnamed namespace) so failure messages find it and print names.
static std::ostream& operator<<(std::ostream& out, TouchPhase phase) {
    // Indexed by the enum's numeric value, so the names must stay in the order TouchPhase declares
    // them. A value beyond the fifth makes at() throw instead of reading past the array.
    constexpr std::array<const char*, 5> kNames = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return out << kNames.at(static_cast<std::size_t>(phase));
}

namespace {

// What one frame sees of a key.
struct KeySeen {
    // held is the state right now, while down and up are edges that stay set until the frame ends.
    // They are independent: all three can be true at once.
    bool held, down, up;
    bool operator==(const KeySeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const KeySeen& k) {
    return out << "{held " << k.held << ", down " << k.down << ", up " << k.up << "}";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own Input, apart
// from the process-wide one. The log is shared between tests, so it is cleared first; otherwise a
// line from an earlier test could satisfy a check here.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { clearLogLines(); }

    KeySeen seen(SDL_Keycode key) const {
        return {input.getKey(key), input.getKeyDown(key), input.getKeyUp(key)};
    }

    // The phases of this frame's touches, in order, as "id:phase" pairs.
    std::vector<std::pair<int, TouchPhase>> phases() const {
        // A list of pairs, not a map, because one id can appear twice in a frame: an ended touch
        // and its successor.
        std::vector<std::pair<int, TouchPhase>> out;
        for (const Touch& t : input.touches()) {
            out.emplace_back(t.id, t.phase);
        }
        return out;
    }

    Input input;
};

using Phases = std::vector<std::pair<int, TouchPhase>>;

// The edges belong to the frame, not to the query: endFrame() clears down after the press and up
// after the release, while held changes only with the key itself.
TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
    input.pressKey(SDLK_UP);
    EXPECT_EQ(seen(SDLK_UP), (KeySeen{true, true, false}));
    EXPECT_EQ(seen(SDLK_DOWN), (KeySeen{false, false, false}));
    input.endFrame();
    EXPECT_EQ(seen(SDLK_UP), (KeySeen{true, false, false}));
    input.endFrame();
    EXPECT_EQ(seen(SDLK_UP), (KeySeen{true, false, false}));
    input.releaseKey(SDLK_UP);
    EXPECT_EQ(seen(SDLK_UP), (KeySeen{false, false, true}));
    input.endFrame();
    EXPECT_EQ(seen(SDLK_UP), (KeySeen{false, false, false}));
}

TEST_F(InputTest, KeyTappedBetweenFramesReportsDownAndUpInTheNextFrame) {
    input.pressKey(SDLK_SPACE);
    input.releaseKey(SDLK_SPACE);
    // The key is already up when the frame looks, so held alone would miss the tap. The stored
    // edges are what keep it visible.
    EXPECT_EQ(seen(SDLK_SPACE), (KeySeen{false, true, true}));
    input.endFrame();
    EXPECT_EQ(seen(SDLK_SPACE), (KeySeen{false, false, false}));

    // Press, release, press again: held at the end, and both edges still seen.
    input.pressKey(SDLK_SPACE);
    input.releaseKey(SDLK_SPACE);
    input.pressKey(SDLK_SPACE);
    EXPECT_EQ(seen(SDLK_SPACE), (KeySeen{true, true, true}));
}

// An edge needs a real change of state. Pressing a key that is already held adds no down, and
// releasing one that was not held adds no up.
TEST_F(InputTest, RepeatsAndStrayReleasesAreNotEdges) {
    input.pressKey(SDLK_w);
    input.endFrame();
    input.pressKey(SDLK_w); // the keyboard's auto-repeat
    EXPECT_EQ(seen(SDLK_w), (KeySeen{true, false, false}));

    input.releaseKey(SDLK_a); // went down before the window had focus
    EXPECT_EQ(seen(SDLK_a), (KeySeen{false, false, false}));
}

TEST_F(InputTest, KeysAreNamedAsSdlNamesThem) {
    struct Case {
        const char* name;
        SDL_Keycode key;
    };
    // Names match in any letter case. Each round presses by name and asks by keycode, then the
    // reverse, so both sets of overloads must agree on the key.
    for (auto [name, key] : {Case{"Escape", SDLK_ESCAPE}, Case{"escape", SDLK_ESCAPE}, Case{"Up", SDLK_UP},
                             Case{"Down", SDLK_DOWN}, Case{"Space", SDLK_SPACE}, Case{"W", SDLK_w},
                             Case{"w", SDLK_w}, Case{"Return", SDLK_RETURN}, Case{"Left Shift", SDLK_LSHIFT},
                             Case{"AC Back", SDLK_AC_BACK}, Case{"1", SDLK_1}}) {
        EXPECT_EQ(Input::keyFromName(name), key) << name;
        input.pressKey(name);
        EXPECT_TRUE(input.getKey(key)) << name;
        EXPECT_TRUE(input.getKeyDown(name)) << name;
        input.releaseKey(name);
        EXPECT_TRUE(input.getKeyUp(name)) << name;
        EXPECT_FALSE(input.getKey(name)) << name;
        // Clears the edges before the next round, which may use the same key: "Escape" is followed
        // by "escape", and a leftover down would let that round pass without a press.
        input.endFrame();
    }
    EXPECT_EQ(Input::keyName(SDLK_w), "W");
    EXPECT_EQ(Input::keyName(SDLK_ESCAPE), "Escape");
    EXPECT_EQ(Input::keyFromName(Input::keyName(SDLK_LEFT)), SDLK_LEFT);
}

// Three frames with a press and a query each make six lookups of the bad name, yet one log line is
// expected. Code that asks for a misspelt key every frame therefore does not flood the log.
TEST_F(InputTest, UnknownKeyNamesAreFalseAndLoggedOnce) {
    for (int frame = 0; frame < 3; ++frame) {
        input.pressKey("Turbo");
        EXPECT_FALSE(input.getKey("Turbo"));
        EXPECT_FALSE(input.getKeyDown(""));
        input.endFrame();
    }
    int reports = 0;
    for (const std::string& line : logLines()) {
        reports += line.find("'Turbo'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
    // Pressing an unknown name must not make "no key" look held.
    EXPECT_FALSE(input.getKey(SDLK_UNKNOWN));
}

// The question follows the down edge, not the hold, so one press goes back one step however long
// the key is kept down.
TEST_F(InputTest, BackIsEscapeOrThePhoneBackKeyForOneFrame) {
    EXPECT_FALSE(input.backPressed());
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        input.pressKey(back);
        EXPECT_TRUE(input.backPressed());
        input.endFrame();
        EXPECT_FALSE(input.backPressed()) << "still held, but no longer a new press";
        // Both keys count as one, so without this release the second round's press would be a
        // repeat and give no edge.
        input.releaseKey(back);
        input.endFrame();
    }
}

TEST_F(InputTest, ThePhoneBackKeyIsEscapeToEveryQuestion) {
    // Whichever of the two goes down, a binding or menu asking for either sees the same key.
    for (SDL_Keycode pressed : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        for (SDL_Keycode asked : {SDLK_ESCAPE, SDLK_AC_BACK}) {
            // All four combinations fail on the same lines, so the trace tells which pair was
            // running.
            SCOPED_TRACE(::testing::Message() << "pressed " << pressed << ", asked " << asked);
            input.pressKey(pressed);
            EXPECT_EQ(seen(asked), (KeySeen{true, true, false}));
            input.endFrame();
            // The other one going down while this is held is no second press.
            input.pressKey(pressed == SDLK_ESCAPE ? SDLK_AC_BACK : SDLK_ESCAPE);
            EXPECT_EQ(seen(asked), (KeySeen{true, false, false}));
            // The second key is never released, yet this ends the hold: the two share one state,
            // not a count of keys down.
            input.releaseKey(pressed);
            EXPECT_EQ(seen(asked), (KeySeen{false, false, true}));
            input.endFrame();
            EXPECT_EQ(seen(asked), (KeySeen{false, false, false}));
        }
    }
    input.pressKey("AC Back");
    EXPECT_TRUE(input.getKeyDown("Escape"));
    EXPECT_TRUE(input.getKey("AC Back"));
}

// An ended touch is still listed, and counted, for the frame in which it lifts, so game code can
// read its final position. The next endFrame() removes it.
TEST_F(InputTest, TouchGoesThroughItsPhasesAndIsDroppedAfterEnding) {
    input.touchDown(1, {10, 20});
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Began}}));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Stationary}}));
    input.touchMove(1, {15, 25});
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Moved}}));
    EXPECT_EQ(input.touches()[0].position, glm::vec2(15, 25));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Stationary}}));
    input.touchUp(1, {16, 26});
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Ended}}));
    EXPECT_EQ(input.touches()[0].position, glm::vec2(16, 26));
    EXPECT_EQ(input.touchCount(), 1);
    input.endFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

// A touch has one phase per frame, so a whole tap between two frames can't be shown at once. Began
// wins over the move and the lift, and Ended waits for the next frame. The position is not held
// back: it is already the lift point, (7, 7), while the phase still says Began.
TEST_F(InputTest, TapBetweenFramesIsSeenBeganThenEnded) {
    input.touchDown(1, {5, 5});
    input.touchMove(1, {6, 6});
    input.touchUp(1, {7, 7});
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Began}}));
    EXPECT_EQ(input.touches()[0].position, glm::vec2(7, 7));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Ended}}));
    input.endFrame();
    EXPECT_TRUE(phases().empty());
}

TEST_F(InputTest, SameFingerLiftingAndLandingAgainKeepsBothTouches) {
    input.touchDown(1, {0, 0});
    input.endFrame();
    input.touchUp(1, {0, 0});
    input.touchDown(1, {50, 50});
    input.touchMove(1, {60, 60}); // moves the new touch, not the one that ended
    // Id 1 is listed twice, the finished touch first. Events for an id must go to the touch still
    // down, not to the first match.
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Ended}, {1, TouchPhase::Began}}));
    EXPECT_EQ(input.touches()[1].position, glm::vec2(60, 60));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Stationary}}));
    input.touchUp(1, {0, 0});
    input.endFrame();

    // Two quick taps of one finger between two frames: both are seen, neither cuts the other short.
    input.touchDown(1, {0, 0});
    input.touchUp(1, {0, 0});
    input.touchDown(1, {5, 5});
    // The first tap has already lifted but still owes its Ended, which comes a frame later, next
    // to the second touch, by then Stationary.
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Began}, {1, TouchPhase::Began}}));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Ended}, {1, TouchPhase::Stationary}}));
}

// The order is that of landing, not of id: 2 stays ahead of 1. When finger 2 goes, the others move
// up a place, so code following a finger across frames must keep its id, not its index.
TEST_F(InputTest, SeveralFingersKeepTheOrderTheyBeganIn) {
    input.touchDown(2, {0, 0});
    input.touchDown(1, {0, 0});
    input.endFrame();
    input.touchDown(3, {0, 0});
    input.touchMove(2, {1, 1});
    EXPECT_EQ(phases(),
              (Phases{{2, TouchPhase::Moved}, {1, TouchPhase::Stationary}, {3, TouchPhase::Began}}));
    input.touchUp(2, {1, 1});
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Stationary}, {3, TouchPhase::Stationary}}));
}

// Moves and lifts of an unknown id create no touch. A second down for an id still held cancels the
// old touch and begins a new one, so the (9, 9) left at the end belongs to the new one.
TEST_F(InputTest, LostLiftsAndStrayEventsAreHandledSafely) {
    input.touchMove(7, {1, 1});
    input.touchUp(7, {1, 1});
    EXPECT_EQ(input.touchCount(), 0);

    input.touchDown(1, {0, 0});
    input.endFrame();
    input.touchDown(1, {9, 9}); // its lift never arrived
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Canceled}, {1, TouchPhase::Began}}));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{1, TouchPhase::Stationary}}));
    EXPECT_EQ(input.touches()[0].position, glm::vec2(9, 9));
}

TEST_F(InputTest, ATouchTakenAwayIsReportedCanceledAfterGameCodeSawItBegin) {
    input.touchCancel(4); // not down: nothing
    EXPECT_EQ(input.touchCount(), 0);
    input.touchDown(2, {5, 5});
    input.touchDown(3, {6, 6});
    input.endFrame();
    input.touchDown(4, {7, 7});
    input.touchCancel(2);
    input.touchCancel(4); // taken away in the frame it began
    // Touch 2 was seen in an earlier frame, so it shows Canceled at once. Touch 4 began in this
    // frame, so it shows Began first and Canceled in the next.
    EXPECT_EQ(phases(),
              (Phases{{2, TouchPhase::Canceled}, {3, TouchPhase::Stationary}, {4, TouchPhase::Began}}));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{3, TouchPhase::Stationary}, {4, TouchPhase::Canceled}}));
    // Cancelling again must not restart the phase or keep the touch for another frame.
    input.touchCancel(4); // already gone: nothing more
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{3, TouchPhase::Stationary}}));
}

// The pointer position follows every mouse call, but a touch exists only from button down to
// button up. Moves in between move that touch; moves before or after change the position alone.
TEST_F(InputTest, MouseButtonIsTouchZero) {
    input.mouseMove({100, 200});
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));
    EXPECT_EQ(input.touchCount(), 0) << "hovering is not touching";

    input.mouseButtonDown({101, 201});
    input.mouseButtonDown({101, 201}); // a second down while held is not a second touch
    EXPECT_EQ(phases(), (Phases{{Input::kMouseTouchId, TouchPhase::Began}}));
    input.endFrame();
    input.mouseMove({150, 250});
    EXPECT_EQ(phases(), (Phases{{Input::kMouseTouchId, TouchPhase::Moved}}));
    EXPECT_EQ(input.touches()[0].position, glm::vec2(150, 250));
    input.mouseButtonUp({151, 251});
    EXPECT_EQ(phases(), (Phases{{Input::kMouseTouchId, TouchPhase::Ended}}));
    EXPECT_EQ(input.mousePosition(), glm::vec2(151, 251));
    input.endFrame();
    input.mouseMove({0, 0});
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ControllerValuesAreClampedAndBadOnesIgnored) {
    input.setControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.25f);
    input.setControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.5f);
    // NaN fails every comparison, so clamping would not catch it; it has to be rejected
    // separately, and the axis keeps its 0.
    input.setControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, std::numeric_limits<float>::quiet_NaN());
    // SDL_CONTROLLER_AXIS_MAX is the number of axes, 6, so it is one past the last valid index.
    // Writes there are logged and dropped, and reads give 0.
    input.setControllerAxis(SDL_CONTROLLER_AXIS_MAX, 1.0f);
    input.setControllerAxis(-1, 1.0f);
    EXPECT_FLOAT_EQ(input.controllerAxis(SDL_CONTROLLER_AXIS_LEFTX), -0.25f);
    EXPECT_FLOAT_EQ(input.controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 1.0f);
    EXPECT_FLOAT_EQ(input.controllerAxis(SDL_CONTROLLER_AXIS_LEFTY), 0.0f);
    EXPECT_FLOAT_EQ(input.controllerAxis(SDL_CONTROLLER_AXIS_MAX), 0.0f);
    EXPECT_TRUE(logContains("axis 6 does not exist"));

    input.setControllerButton(SDL_CONTROLLER_BUTTON_A, true);
    input.setControllerButton(SDL_CONTROLLER_BUTTON_MAX, true);
    EXPECT_TRUE(input.controllerButton(SDL_CONTROLLER_BUTTON_A));
    EXPECT_FALSE(input.controllerButton(SDL_CONTROLLER_BUTTON_B));
    EXPECT_FALSE(input.controllerButton(SDL_CONTROLLER_BUTTON_MAX));
    input.endFrame();
    EXPECT_TRUE(input.controllerButton(SDL_CONTROLLER_BUTTON_A)) << "held state survives frames";
    input.setControllerButton(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(input.controllerButton(SDL_CONTROLLER_BUTTON_A));
}

TEST_F(InputTest, AccelerationIsZeroUntilSetAndIgnoresNonFiniteReadings) {
    EXPECT_EQ(input.acceleration(), glm::vec3(0));
    input.setAcceleration({0.1f, -1.0f, 0.2f});
    // One bad component rejects the whole reading. The finite zeros in y and z are not taken
    // either, so the earlier vector survives intact.
    input.setAcceleration({INFINITY, 0, 0});
    EXPECT_EQ(input.acceleration(), glm::vec3(0.1f, -1.0f, 0.2f));
    EXPECT_TRUE(logContains("non-finite accelerometer"));
}

TEST_F(InputTest, LosingFocusReleasesEverythingSoNothingStaysStuck) {
    input.pressKey(SDLK_UP);
    input.touchDown(1, {0, 0});
    input.mouseButtonDown({5, 5});
    input.endFrame();
    input.touchDown(2, {0, 0}); // began this frame: game code still gets to see it begin
    input.setControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    input.setControllerButton(SDL_CONTROLLER_BUTTON_A, true);

    input.releaseAll();
    EXPECT_EQ(seen(SDLK_UP), (KeySeen{false, false, true}));
    // Touches 1 and 0 were seen in the previous frame and are cancelled at once; touch 2 still
    // owes its Began and is cancelled a frame later. The mouse touch sits in the middle because
    // the list runs in landing order.
    EXPECT_EQ(phases(),
              (Phases{{1, TouchPhase::Canceled}, {0, TouchPhase::Canceled}, {2, TouchPhase::Began}}));
    EXPECT_FLOAT_EQ(input.controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f);
    EXPECT_FALSE(input.controllerButton(SDL_CONTROLLER_BUTTON_A));
    input.endFrame();
    EXPECT_EQ(phases(), (Phases{{2, TouchPhase::Canceled}}));
    input.endFrame();
    EXPECT_EQ(input.touchCount(), 0);

    // The mouse button counts as released: the next press is a new touch.
    input.mouseButtonDown({5, 5});
    // Had the button still counted as held, this press would be ignored as a repeat and the list
    // would be empty.
    EXPECT_EQ(phases(), (Phases{{0, TouchPhase::Began}}));
}

// Unlike releaseAll(), a reset reports nothing: the key gives no up edge and the touches vanish
// without a Canceled phase. The final press checks that the mouse button was forgotten too, since
// a button still held would add no touch.
TEST_F(InputTest, ResetForgetsEverything) {
    input.pressKey(SDLK_UP);
    input.touchDown(1, {0, 0});
    input.mouseButtonDown({3, 4});
    input.setAcceleration({0, -1, 0});
    input.setControllerAxis(0, 1.0f);
    input.reset();
    EXPECT_EQ(seen(SDLK_UP), (KeySeen{false, false, false}));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.mousePosition(), glm::vec2(0));
    EXPECT_EQ(input.acceleration(), glm::vec3(0));
    EXPECT_FLOAT_EQ(input.controllerAxis(0), 0.0f);
    input.mouseButtonDown({3, 4});
    EXPECT_EQ(input.touchCount(), 1);
}

TEST(InputCurrentTest, OneStatePerProcess) {
    Input& current = Input::current();
    EXPECT_EQ(&current, &Input::current());
    current.pressKey(SDLK_F1);
    EXPECT_TRUE(Input::current().getKeyDown(SDLK_F1));
    // This state outlives the test, so F1 would otherwise stay held for whatever runs later in the
    // same process.
    current.reset();
}

} // namespace
} // namespace engine
