/*
 * Each StarUpdate raises the wanted level, lights that level's star and counts the police cars
 * still alive. While few are left it asks for one car at once and for another five seconds later
 * through Spawn. Both requests end in reinforce, which has the level controller spawn a car and
 * adds it to activecars, the list the next count reads.
 */
#include "game/world/PoliceStars.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levelplay/Gamplay.h"

#include <algorithm>

namespace game {

ENGINE_REFLECT(PoliceStars) {
    r.field("starNum", &PoliceStars::starNum);
    r.field("Stars", &PoliceStars::Stars);
    r.field("game", &PoliceStars::game);
    r.field("activecars", &PoliceStars::activecars);
    r.op("StarUpdate", &PoliceStars::StarUpdate);
    r.op("Spawn", &PoliceStars::Spawn);
}

void PoliceStars::start() {
    game = world().findObjectOfType<Gamplay>();
}

void PoliceStars::StarUpdate() {
    // The first wreck gives level 1 and lights index 1; from the fifth on, the level stays at 4.
    starNum = std::clamp(starNum + 1, 0, kMaxStars);
    if (starNum < static_cast<int>(Stars.size()) && Stars[static_cast<size_t>(starNum)]) {
        Stars[static_cast<size_t>(starNum)]->setActive(true);
    } else {
        engine::log().warn("PoliceStars: no star object {}", starNum);
    }
    // Cars destroyed some other way leave a dead entry; they are not in play.
    std::erase_if(activecars, [](const engine::Ref<engine::GameObject>& c) { return !c; });
    if (static_cast<int>(activecars.size()) <= kReinforceBelow) {
        reinforce();
        invoke("Spawn", 5.0f, &PoliceStars::Spawn);
    }
}

void PoliceStars::Spawn() {
    reinforce();
}

void PoliceStars::reinforce() {
    if (!game) {
        engine::log().warn("PoliceStars: no level controller; no reinforcement");
        return;
    }
    game->SpawnPoliceCar();
    if (game->SpawnedCar) {
        activecars.push_back(game->SpawnedCar);
    }
}

} // namespace game
