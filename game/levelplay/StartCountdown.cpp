/*
 * Restarts a countdown on each enable and rewrites its label on every update.
 */
#include "game/levelplay/StartCountdown.h"

#include "engine/core/World.h"

#include <cmath>
#include <string>

namespace game {

ENGINE_REFLECT(StartCountdown) {
    r.field("seconds", &StartCountdown::seconds);
    r.field("label", &StartCountdown::label);
    r.field("remaining", &StartCountdown::remaining);
}

void StartCountdown::onEnable() {
    remaining = seconds;
    show();
}

void StartCountdown::update() {
    remaining -= engine::Time::deltaTime();
    show();
}

void StartCountdown::show() {
    if (!label) {
        return;
    }
    // Rounding up keeps "1" on screen at 0.2 s left, so "GO!" waits for zero.
    label->text = remaining > 0.0f ? std::to_string(static_cast<int>(std::ceil(remaining))) : "GO!";
}

} // namespace game
