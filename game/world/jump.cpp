#include "game/world/jump.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levelplay/Custom.h"

#include <string>

namespace game {
namespace {

constexpr float kSlowScale = 0.5f;
constexpr float kSlowFor = 3.0f;

} // namespace

ENGINE_REFLECT(jump) {
    r.field("distance", &jump::distance);
}

engine::GameObject* jump::ramp() {
    const Custom* stunt = Custom::instance.get();
    engine::GameObject* level = stunt ? stunt->laidLevel.get() : nullptr;
    if (level == nullptr) {
        return nullptr;
    }
    // The level actually laid (the endless run lays 35 whatever "stuntLevels" holds), so the ramp
    // read is the one the car drives over.
    const std::string path = "Mission " + std::to_string(stunt->stuntLevels) + "/ramp";
    engine::GameObject* found = level->findChild(path);
    if (found == nullptr && !m_warned) {
        m_warned = true;
        engine::log().warn("jump: stunt level '{}' has no '{}'; no slow motion under its ramp", level->name(),
                           path);
    }
    return found;
}

void jump::update() {
    const engine::GameObject* r = ramp();
    if (r == nullptr) {
        return;
    }
    distance = r->transform().position().y - transform().position().y;
    if (distance >= kSlowBelow) {
        world().setTimeScale(kSlowScale);
        // One wait, begun again every frame below: full speed comes back 3 s after the last one,
        // not in the middle of the fall while later frames still ask for slow motion.
        stopRoutine("backToFullSpeed");
        startRoutine("backToFullSpeed", backToFullSpeed());
    }
}

engine::Routine jump::backToFullSpeed() {
    co_await engine::wait_seconds(kSlowFor);
    world().setTimeScale(1.0f);
}

} // namespace game
