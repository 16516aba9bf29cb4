/*
 * Takes a tenth off a UI bar's fill each time an object tagged "Player" hits this one, and runs a
 * wreck sequence once the bar is empty. The bar's fill amount is the health itself, so no separate
 * number has to be kept in step with it. Collisions feed onCollisionEnter, which calls wreck at
 * most once, guarded by dead. The wrecked object stays in the world for a few more seconds, so
 * wreck takes it out of play by hand: engine off, lights black, gone from the active list.
 */
#include "game/world/HealthBar.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"
#include "game/world/PoliceStars.h"

#include <algorithm>

namespace game {

ENGINE_REFLECT(HealthBar) {
    r.field("carBody", &HealthBar::carBody);
    r.field("Blast", &HealthBar::Blast);
    r.field("Health", &HealthBar::Health);
    r.field("dead", &HealthBar::dead);
    r.field("game", &HealthBar::game);
    r.field("_policestar", &HealthBar::_policestar);
}

void HealthBar::start() {
    game = world().findObjectOfType<Gamplay>();
    _policestar = world().findObjectOfType<PoliceStars>();
}

void HealthBar::onCollisionEnter(const engine::Collision& collision) {
    if (!Health) {
        links::reportMissing(*this, "Health");
        return;
    }
    if (collision.gameObject && collision.gameObject->compareTag("Player")) {
        Health->setFillAmount(Health->fillAmount() - 0.1f);
    }
    // Ten hits empty a full bar. 0.1f has no exact binary value, so the fill may step past zero
    // instead of landing on it, which <= also accepts. The wreck can still be hit until it is
    // removed; dead stops a second payout.
    if (Health->fillAmount() <= 0.0f && !dead) {
        wreck();
    }
}

void HealthBar::wreck() {
    dead = true;
    if (_policestar) {
        _policestar->StarUpdate();
    }
    if (auto* car = gameObject().getComponent<engine::CarController>()) {
        // MiniMap skips police whose controller has its engine off, so the radar mark goes now and
        // not with the object.
        car->engineRunning = false;
    }
    if (carBody) {
        // Materials are shared by every police car; this car gets its own copies before its lights
        // go out, so the others keep theirs.
        auto& materials = carBody->materials;
        for (size_t i = 0; i < std::min<size_t>(2, materials.size()); ++i) {
            if (!materials[i]) {
                continue;
            }
            const engine::Material& shared = *materials[i];
            auto own = engine::Material::create(shared.name + " (wrecked)", shared.color, shared.shading);
            own->smoothness = shared.smoothness;
            own->color = {0.0f, 0.0f, 0.0f, 1.0f};
            own->emissionColor = {0.0f, 0.0f, 0.0f, 1.0f};
            // Must stay last in the loop: shared refers to the material this slot still holds.
            materials[i] = std::move(own);
        }
    }
    links::setShown(Blast, true, *this, "Blast");
    if (_policestar) {
        // Matches by object identity.
        std::erase_if(_policestar->activecars,
                      [this](const engine::Ref<engine::GameObject>& c) { return c.get() == &gameObject(); });
    }
    world().destroy(&gameObject(), 5.0f);
    Wallet::pay(keys::Cash, 100);
    if (game) {
        links::setShown(game->PoliceTakeDown, true, *game, "PoliceTakeDown");
    }
    engine::log().info("HealthBar: police car '{}' wrecked", gameObject().path());
}

} // namespace game
