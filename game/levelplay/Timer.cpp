/*
 * Drives a clock text by a method that shows the time, takes one second off and schedules itself
 * again until the count is below zero.
 */
#include "game/levelplay/Timer.h"

#include "game/levelplay/Links.h"

#include <fmt/core.h>

#include <cmath>
#include <string>

namespace game {

ENGINE_REFLECT(Timer) {
    r.field("counttimer", &Timer::counttimer);
    r.field("UITimer", &Timer::UITimer);
    r.op("countdownimer", &Timer::countdownimer);
}

void Timer::start() {
    countdownimer();
}

void Timer::countdownimer() {
    std::string text;
    if (counttimer >= 0.0f) {
        const auto minutes = static_cast<long long>(std::floor(counttimer / 60.0f));
        // Seconds are the remainder after whole minutes: 65 gives "1:5".
        const auto seconds = static_cast<long long>(std::floor(counttimer)) % 60;
        text = fmt::format("{}:{}", minutes, seconds);
        counttimer -= 1.0f;
        // Not scheduling in the other branch is what ends the clock.
        invoke("countdownimer", 1.0f, &Timer::countdownimer);
    } else {
        text = "GameOver...!";
    }
    if (UITimer) {
        UITimer->text = text;
    } else {
        links::reportMissing(*this, "UITimer");
    }
}

} // namespace game
