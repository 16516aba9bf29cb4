/*
 * Checks two clocks that tick once per second: a mission countdown that can fail the mission, and
 * a simpler one that ends in a game over text. The Clock fixture wires the countdown to its text,
 * failure panel and sound and leaves it disabled; enabling it starts the ticks, and the running
 * flag decides whether reaching zero fails anything. Because the first tick comes with the
 * enabling itself, the order of flag and enabling matters. Tests move time with advance and read
 * the text, the panels and the remaining value.
 */
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Timer.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using game::Countdown_Timer;
using testing_support::TestWorld;

namespace {

/// A mission clock with its failure panel, display group and sound, disabled as the level leaves it.
struct Clock {
    Countdown_Timer* timer = nullptr;
    engine::Text* text = nullptr;
    GameObject* failed = nullptr;
    GameObject* display = nullptr;
    GameObject* sound = nullptr;

    // Everything is wired inside one build call, and the panel starts hidden, so a visible panel
    // later can be put down to the clock.
    Clock(TestWorld& w, float start) {
        w.build([&] {
            GameObject* o = w.make("Clock");
            timer = o->addComponent<Countdown_Timer>();
            timer->countstartvalue = start;
            display = w.make("TimerText", o);
            text = display->addComponent<engine::Text>();
            timer->timer = text;
            timer->timertxt = display;
            failed = w.make("MissionFailed");
            failed->setActive(false);
            timer->lvlfailed = failed;
            sound = w.make("Siren");
            timer->police_sound = sound;
            // Disabled here, the clock does not tick until a test enables it, so the start value
            // is still whole at that moment.
            timer->setEnabled(false);
        });
    }
    /// As the mission trigger starts a mission: enabled, then marked running.
    void startMission() {
        timer->setEnabled(true);
        // The flag comes after the enabling, so the first tick still sees a mission that is not
        // running. That makes a difference for a start value of 0.
        timer->timerunnig = true;
    }
};

} // namespace

TEST(Countdown_Timer, ClockTextDropsHoursAndPadsOnlyTheMinutes) {
    struct Case {
        float remaining;
        const char* text;
    };
    // Fractions are cut, not rounded: 10.5 shows 10. 3700 s is 1 h 1 min 40 s, and without the
    // hour it reads 01:40.
    for (auto [remaining, text] : {Case{240, "04:0"},
                                   {239, "03:59"},
                                   {65, "01:5"},
                                   {9, "00:9"},
                                   {10.5f, "00:10"},
                                   {3700, "01:40"},
                                   {0.5f, "00:0"}}) {
        EXPECT_EQ(Countdown_Timer::clockText(remaining), text) << remaining;
    }
}

TEST(Countdown_Timer, CountsDownOncePerScaledSecondAndFailsTheRunningMission) {
    TestWorld w;
    Clock c(w, 240.0f);
    w.step();
    c.startMission();
    EXPECT_EQ(c.text->text, "04:0"); // the first tick comes at once
    w.advance(1.0f);
    EXPECT_EQ(c.text->text, "03:59");
    // 239 s have now passed, so the text shows the last whole second; the tick at 240 s finds zero
    // and fails the mission.
    w.advance(238.0f);
    EXPECT_EQ(c.text->text, "00:1");
    EXPECT_FALSE(c.failed->activeSelf());
    w.advance(1.0f);
    EXPECT_TRUE(c.failed->activeSelf());
    EXPECT_FALSE(c.display->activeSelf());
    EXPECT_FALSE(c.sound->activeSelf());
    // The failing tick does not write the text, so the last value shown stays at one second, not
    // zero.
    EXPECT_EQ(c.text->text, "00:1");
}

TEST(Countdown_Timer, TimeScaleStretchesAndStopsTheClock) {
    TestWorld w;
    Clock c(w, 240.0f);
    w.step();
    c.startMission();
    w->setTimeScale(0.0f);
    w.advance(10.0f);
    EXPECT_EQ(c.text->text, "04:0");
    w->setTimeScale(0.5f);
    // Two seconds at half speed make one scaled second, hence a single tick.
    w.advance(2.0f);
    EXPECT_EQ(c.text->text, "03:59");
}

TEST(Countdown_Timer, ReachingZeroWithoutARunningMissionShowsNothing) {
    TestWorld w;
    Clock c(w, 3.0f);
    w.step();
    c.timer->setEnabled(true);
    w.advance(5.0f);
    EXPECT_FALSE(c.failed->activeSelf());
    EXPECT_TRUE(c.display->activeSelf());
    EXPECT_EQ(c.text->text, "00:1");
}

TEST(Countdown_Timer, FractionalStartFailsAfterTheLastWholeValue) {
    TestWorld w;
    Clock c(w, 10.5f);
    w.step();
    c.startMission();
    EXPECT_EQ(c.text->text, "00:10");
    // Ticks show 10.5, 9.5 and so on down to 0.5, which reads 00:0. That value is still above
    // zero, so the failure waits for the tick after it.
    w.advance(10.0f);
    EXPECT_EQ(c.text->text, "00:0");
    EXPECT_FALSE(c.failed->activeSelf());
    w.advance(1.0f);
    EXPECT_TRUE(c.failed->activeSelf());
}

TEST(Countdown_Timer, AnEmptyClockFailsAtOnceOnlyIfAlreadyRunning) {
    {
        TestWorld w;
        Clock c(w, 0.0f);
        w.step();
        c.startMission(); // enabled before it is marked running: no failure
        w.advance(3.0f);
        EXPECT_FALSE(c.failed->activeSelf());
    }
    TestWorld w;
    Clock c(w, 0.0f);
    w.step();
    c.timer->timerunnig = true;
    c.timer->setEnabled(true);
    // There is no step in between: the tick made by the enabling finds zero with the flag already
    // set and fails the mission within the call.
    EXPECT_TRUE(c.failed->activeSelf());
}

TEST(Countdown_Timer, ARetriedMissionRunsOneClockFromTheStart) {
    TestWorld w;
    Clock c(w, 240.0f);
    w.step();
    c.startMission();
    // Stopping halfway between two ticks would expose a leftover tick of the first attempt, which
    // would come half a second early in the second.
    w.advance(30.5f);
    // Retry: the trigger disables the clock and enables it again for the next attempt.
    c.timer->setEnabled(false);
    c.timer->setEnabled(true);
    EXPECT_EQ(c.text->text, "04:0");
    w.advance(1.0f);
    EXPECT_EQ(c.text->text, "03:59");
    w.advance(10.0f);
    // A tick shows the value and then takes one off, so the field is one ahead of the text. 11 s
    // after the restart there have been 12 ticks, counting the one at once: 240 - 12 = 228.
    EXPECT_FLOAT_EQ(c.timer->time_remaining, 240.0f - 12.0f);
    // A won mission: disabled with the flag cleared, it never fails afterwards.
    c.timer->setEnabled(false);
    c.timer->timerunnig = false;
    w.advance(300.0f);
    EXPECT_FALSE(c.failed->activeSelf());
}

TEST(Countdown_Timer, ContinueAfterTheBustHidesTheChaseAndInPursuitSwapsTheMissions) {
    for (int mode : {1, 2}) {
        TestWorld w;
        engine::Preferences::setInt(game::keys::mode, mode);
        Clock c(w, 240.0f);
        GameObject* busted = w.make("Busted");
        GameObject* minimap = w.make("MiniMap");
        GameObject* cruiser = w.make("Cruiser");
        GameObject* circle = w.make("Circle");
        GameObject* pursuit = w.make("Pursuit");
        pursuit->setActive(false);
        c.timer->busted_car = busted;
        c.timer->mini_map = minimap;
        c.timer->cruser = cruiser;
        c.timer->mission_circle = circle;
        c.timer->police_mission = pursuit;
        // The bust is taken to have stopped time; continuing has to set the scale back to 1.
        w->setTimeScale(0.0f);
        c.timer->continue_game();
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
        EXPECT_FALSE(busted->activeSelf());
        EXPECT_FALSE(minimap->activeSelf());
        EXPECT_FALSE(cruiser->activeSelf());
        // In mode 2 the mission circle gives way to the police mission; in mode 1 the circle stays
        // and the police mission remains hidden.
        EXPECT_EQ(circle->activeSelf(), mode != 2);
        EXPECT_EQ(pursuit->activeSelf(), mode == 2);
    }
}

TEST(Timer, CountsFromTwoMinutesToGameOver) {
    TestWorld w;
    game::Timer* timer = nullptr;
    engine::Text* text = nullptr;
    w.build([&] {
        GameObject* o = w.make("Timer");
        text = o->addComponent<engine::Text>();
        timer = o->addComponent<game::Timer>();
        timer->UITimer = text;
    });
    w.step();
    EXPECT_EQ(text->text, "2:0");
    // From 120 s, 61 s leave 59. The seconds are not padded, so a full minute reads 2:0.
    w.advance(61.0f);
    EXPECT_EQ(text->text, "0:59");
    w.advance(59.0f);
    EXPECT_EQ(text->text, "0:0");
    // Zero is still shown as 0:0 for a second; the tick after it writes the final text, which then
    // stays.
    w.advance(1.0f);
    EXPECT_EQ(text->text, "GameOver...!");
    w.advance(5.0f);
    EXPECT_EQ(text->text, "GameOver...!");
}
