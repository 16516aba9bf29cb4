/*
 * Drains a UI bar when an object tagged "Player" hits this one and, once it is empty, runs bust to
 * end the mission in the player's favour. The bar's fill amount is the health, and dead makes bust
 * run once. Missions_Trigger starts the Countdown_Timer that bust stops here.
 */
#include "game/world/Health_freemode.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

namespace game {

ENGINE_REFLECT(Health_freemode) {
    r.field("Health", &Health_freemode::Health);
    r.field("dead", &Health_freemode::dead);
    r.field("game", &Health_freemode::game);
}

void Health_freemode::start() {
    game = world().findObjectOfType<Gamplay>();
}

void Health_freemode::onCollisionEnter(const engine::Collision& collision) {
    if (!Health) {
        links::reportMissing(*this, "Health");
        return;
    }
    if (collision.gameObject && collision.gameObject->compareTag("Player")) {
        // Two steps of 0.1 for one hit: a bar at 0.8 drops to 0.6.
        Health->setFillAmount(Health->fillAmount() - 0.1f);
        Health->setFillAmount(Health->fillAmount() - 0.1f);
        engine::log().info("Health_freemode: thief health {}", Health->fillAmount());
    }
    if (Health->fillAmount() == 0.0f && !dead) {
        bust();
    }
}

void Health_freemode::bust() {
    // Set before anything else, because the car stays for another half second and can be rammed
    // again in that time.
    dead = true;
    if (game) {
        links::setShown(game->hide_Volumeon, false, *game, "hide_Volumeon");
        links::setShown(game->hide_Volumeoff, false, *game, "hide_Volumeoff");
    }
    Countdown_Timer* clock = world().findObjectOfType<Countdown_Timer>();
    if (clock) {
        clock->setEnabled(false);
        // busted() is called before timerunnig is cleared and timer_txt() after it; keep this
        // order if either reads the flag.
        clock->busted();
        clock->timerunnig = false;
        clock->timer_txt();
    }
    world().destroy(&gameObject(), 0.5f);
    // Outside the clock checks, so the reward is paid even in a scene without a Countdown_Timer.
    Wallet::pay(keys::GoldAmount, 1000);
    if (clock) {
        clock->mission_particle();
        links::setShown(clock->police_sound, false, *clock, "police_sound");
    } else {
        engine::log().warn("Health_freemode: the scene has no mission clock");
    }
    engine::log().info("Health_freemode: thief busted");
}

} // namespace game
