/*
 * Runs a speed bomb on a car, frame by frame. update reads the speed, arms the bomb, adds to the
 * score, and then either sets off the explosion or counts down to the next beep. explode plays the
 * effects, pushes the car, banks the score and schedules fail, which tells the level controller.
 * The exploded flag makes later updates return at once, so the score is banked once.
 */
#include "game/levelplay/Carblast.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

namespace game {

ENGINE_REFLECT(Carblast) {
    r.field("car", &Carblast::car);
    r.field("carSpeed", &Carblast::carSpeed);
    r.field("onetime", &Carblast::onetime);
    r.field("beeptemp", &Carblast::beeptemp);
    r.field("beepDelay", &Carblast::beepDelay);
    r.field("audios", &Carblast::audios);
    r.property("BeepSound", &Carblast::beepName, &Carblast::setBeepName);
    r.property("BombSound", &Carblast::bombName, &Carblast::setBombName);
    r.field("BombParticles", &Carblast::BombParticles);
    r.field("score", &Carblast::score);
    r.field("metresPerPoint", &Carblast::metresPerPoint);
    r.field("failDelay", &Carblast::failDelay);
    r.field("exploded", &Carblast::exploded);
    r.field("wreckLook", &Carblast::wreckLook);
}

void Carblast::setBeepName(std::string name) {
    // A name that yields no clip leaves the present one in place.
    if (auto clip = engine::ClipSynth::byName(name)) {
        BeepSound = std::move(clip);
    }
}

void Carblast::setBombName(std::string name) {
    if (auto clip = engine::ClipSynth::byName(name)) {
        BombSound = std::move(clip);
    }
}

float Carblast::beepInterval(float kmh, float current) {
    if (kmh > 50.0f) {
        return 2.0f;
    }
    if (kmh > 30.0f && kmh < 50.0f) {
        return 1.0f;
    }
    if (kmh < 30.0f) {
        return 0.3f;
    }
    return current;
}

void Carblast::start() {
    car = gameObject().getComponent<engine::CarController>();
    if (!car) {
        engine::log().warn("Carblast on '{}': no car controller; the bomb reads no speed",
                           gameObject().path());
    }
}

void Carblast::update() {
    if (exploded) {
        // A bomb that went off neither beeps nor goes off again.
        return;
    }
    carSpeed = car ? car->speed() : 0.0f;
    // onetime latches: the bomb arms above 10 km/h and slowing down does not disarm it. Without
    // the latch a car starting from rest would explode at once.
    if (carSpeed > 10.0f && !onetime) {
        onetime = true;
    }
    beeptemp = beepInterval(carSpeed, beeptemp);
    const float dt = engine::Time::deltaTime();
    if (onetime && metresPerPoint > 0.0f) {
        // Km/h over 3.6 gives m/s: at 36 km/h and a 0.02 s frame the car covers 0.2 m, worth 0.02
        // points at 10 m per point.
        score += carSpeed / 3.6f * dt / metresPerPoint;
    }
    if (carSpeed < 5.0f && onetime) {
        explode();
        return;
    }
    if (beepDelay <= 0.0f) {
        if (audios && BeepSound) {
            audios->playOneShot(BeepSound);
        }
        // A new interval counts only from the next beep: a 2 s delay begun above 50 km/h runs out
        // before 0.3 s takes over.
        beepDelay = beeptemp;
    } else {
        beepDelay -= dt;
    }
}

void Carblast::explode() {
    exploded = true;
    if (audios && BombSound) {
        audios->playOneShot(BombSound);
    }
    links::setShown(BombParticles, true, *this, "BombParticles");
    if (wreckLook) {
        wreckLook->wreck();
    }
    if (car) {
        car->engineRunning = false;
    }
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) {
        body->drag = 0.8f;
        body->addForce(engine::kUp * 1000.0f);
        body->addTorque(engine::kRight * 1000.0f);
    }
    // The fraction is cut: a score of 12.9 banks 12 points and 120 gold.
    const int points = static_cast<int>(score);
    if (engine::Preferences::getInt(keys::highscore) < points) {
        engine::Preferences::setInt(keys::highscore, points);
    }
    Wallet::pay(keys::GoldAmount, 10 * static_cast<int64_t>(points));
    engine::log().info("Carblast: the bomb went off; score {}", points);
    invoke("fail", failDelay, &Carblast::fail);
}

void Carblast::fail() {
    if (auto* controller = world().findObjectOfType<Gamplay>()) {
        controller->Level_Failed();
    } else {
        engine::log().warn("Carblast: no level controller to fail the run");
    }
}

} // namespace game
