#include "game/world/realSpeedOMeter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/levelplay/Links.h"

#include <string>

namespace game {

ENGINE_REFLECT(realSpeedOMeter) {
    r.field("car", &realSpeedOMeter::car);
    r.field("speedo", &realSpeedOMeter::speedo);
    r.field("SpeedText", &realSpeedOMeter::SpeedText);
}

void realSpeedOMeter::start() {
    car = gameObject().getComponent<engine::CarController>();
}

void realSpeedOMeter::update() {
    speedo = car ? car->speed() : 0.0f;
    engine::log().debug("speed {}", speedo);
    if (SpeedText) {
        SpeedText->text = std::to_string(static_cast<int>(speedo));
    }
}

void realSpeedOMeter::onTriggerEnter(engine::Collider& other) {
    // The designers' check, kept as it was: it tests a misspelt tag and acts on nothing.
    [[maybe_unused]] const bool player = links::objectOf(other).compareTag("Plyer");
}

} // namespace game
