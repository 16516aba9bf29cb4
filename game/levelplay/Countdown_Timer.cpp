/*
 * Drives a mission clock with a self-rescheduling call. Enabling the component refills the count
 * and ticks at once; a tick writes the text, takes off a second and schedules the next, until the
 * count is used up and the failure panel may open. The remaining methods switch linked scene
 * objects on and off for the mission's screens and do not touch the count.
 */
#include "game/levelplay/Countdown_Timer.h"

#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"

#include <fmt/core.h>

#include <cmath>

namespace game {
namespace {
// Name the tick is scheduled under. invoke and both cancelInvoke calls must use the same one, or
// an old tick would survive a restart.
constexpr const char* kTick = "Mytime";
} // namespace

ENGINE_REFLECT(Countdown_Timer) {
    r.field("countstartvalue", &Countdown_Timer::countstartvalue);
    r.field("time_remaining", &Countdown_Timer::time_remaining);
    r.field("timer", &Countdown_Timer::timer);
    r.field("lvlfailed", &Countdown_Timer::lvlfailed);
    r.field("timertxt", &Countdown_Timer::timertxt);
    r.field("cruser", &Countdown_Timer::cruser);
    r.field("mission_1", &Countdown_Timer::mission_1);
    r.field("busted_car", &Countdown_Timer::busted_car);
    r.field("timerunnig", &Countdown_Timer::timerunnig);
    r.field("mini_map", &Countdown_Timer::mini_map);
    r.field("mission_circle", &Countdown_Timer::mission_circle);
    r.field("police_mission", &Countdown_Timer::police_mission);
    r.field("speedycam", &Countdown_Timer::speedycam);
    r.field("police_sound", &Countdown_Timer::police_sound);
    r.op("Mytime", &Countdown_Timer::Mytime);
    r.op("timer_txt", &Countdown_Timer::timer_txt);
    r.op("busted", &Countdown_Timer::busted);
    r.op("mission_particle", &Countdown_Timer::mission_particle);
    r.op("continue_game", &Countdown_Timer::continue_game);
    r.op("timerEnded", &Countdown_Timer::timerEnded);
    r.op("Hide_time", &Countdown_Timer::Hide_time);
}

std::string Countdown_Timer::clockText(float seconds) {
    // Whole units taken from the value as it stands; hours fall away, as the clock never shows them.
    const auto minutes = static_cast<long long>(std::floor(seconds / 60.0f)) % 60;
    // For 3725 s, 62 whole minutes leave 2 within the hour and 5 seconds remain, which gives
    // "02:5".
    const auto secs = static_cast<long long>(std::floor(seconds)) % 60;
    return fmt::format("0{}:{}", minutes, secs);
}

void Countdown_Timer::onEnable() {
    cancelInvoke(kTick);
    time_remaining = countstartvalue;
    Mytime();
}

void Countdown_Timer::onDisable() {
    cancelInvoke(kTick);
}

void Countdown_Timer::Mytime() {
    if (time_remaining > 0.0f) {
        const std::string text = clockText(time_remaining);
        // The text was taken before this step, so a start value of 3 shows 3, 2 and 1 a second
        // apart, and the fourth call finds zero.
        time_remaining -= 1.0f;
        if (timer) {
            timer->text = text;
        } else {
            links::reportMissing(*this, "timer");
        }
        invoke(kTick, 1.0f, &Countdown_Timer::Mytime);
        return;
    }
    // No tick is scheduled on this path, so the count rests until the next enable; setting
    // timerunnig afterwards does not fail the mission by itself.
    if (timerunnig) {
        links::setShown(lvlfailed, true, *this, "lvlfailed");
        links::setShown(timertxt, false, *this, "timertxt");
        links::setShown(police_sound, false, *this, "police_sound");
    }
}

void Countdown_Timer::timer_txt() {
    links::setShown(timertxt, false, *this, "timertxt");
}

void Countdown_Timer::busted() {
    links::setShown(busted_car, true, *this, "busted_car");
}

void Countdown_Timer::mission_particle() {
    links::setShown(mission_circle, true, *this, "mission_circle");
    links::setShown(speedycam, true, *this, "speedycam");
}

void Countdown_Timer::continue_game() {
    world().setTimeScale(1.0f);
    links::setShown(busted_car, false, *this, "busted_car");
    links::setShown(mini_map, false, *this, "mini_map");
    links::setShown(cruser, false, *this, "cruser");
    // In other modes the mission circle and the police mission stay as they are.
    if (engine::Preferences::getInt(keys::mode) == 2) {
        links::setShown(mission_circle, false, *this, "mission_circle");
        links::setShown(police_mission, true, *this, "police_mission");
    }
}

} // namespace game
