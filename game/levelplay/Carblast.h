#pragma once
// The bomb of the bomb run: armed once the car passes 10 km/h, beeping faster as it slows, and
// exploding (once) when it drops below 5 km/h; the run's score, a point per 10 m driven armed, is
// banked into "GoldAmount" and "highscore", and the level then fails.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/CarWreck.h"

#include <memory>
#include <string>

namespace game {

class Carblast : public engine::Component {
    ENGINE_COMPONENT(Carblast, engine::Component)

    engine::Ref<engine::CarController> car;  ///< the car's controller, fetched when it starts
    float carSpeed = 0.0f;                   ///< last speed read, km/h
    bool onetime = false;                    ///< armed
    float beeptemp = 0.0f;                   ///< beep interval now, seconds
    float beepDelay = 0.0f;                  ///< seconds to the next beep
    engine::Ref<engine::AudioSource> audios; ///< plays the beeps and the explosion
    std::shared_ptr<engine::AudioClip> BeepSound, BombSound;
    engine::Ref<engine::GameObject> BombParticles; ///< explosion effect
    float score = 0.0f;                            ///< score of this run

    // ---- added for this game ----
    float metresPerPoint = 10.0f;    ///< the score grows by one point per this many metres driven armed
    float failDelay = 2.0f;          ///< seconds from the explosion to the failed level
    bool exploded = false;           ///< the bomb went off (it goes off once per run)
    engine::Ref<CarWreck> wreckLook; ///< turned into a wreck when the bomb goes off (may be unset)

    void start() override;
    void update() override;

    /// The beep interval at `kmh`: 2 s above 50, 1 s between 30 and 50, 0.3 s below 30; at exactly
    /// 30 or 50 it stays `current`.
    static float beepInterval(float kmh, float current);

private:
    void explode();
    void fail();
    std::string beepName() const { return BeepSound ? BeepSound->name() : ""; }
    void setBeepName(std::string name);
    std::string bombName() const { return BombSound ? BombSound->name() : ""; }
    void setBombName(std::string name);
};

} // namespace game
