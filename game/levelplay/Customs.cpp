/*
 * A single delayed call, armed when the component starts, reveals the driving controls and the
 * siren and destroys the object that carried it, so the opening runs once.
 */
#include "game/levelplay/Customs.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Links.h"

namespace game {

ENGINE_REFLECT(Customs) {
    r.field("gameplay", &Customs::gameplay);
    r.op("cutscene", &Customs::cutscene);
}

void Customs::start() {
    gameplay = world().findObjectOfType<Gamplay>();
    invoke("cutscene", 4.0f, &Customs::cutscene);
}

void Customs::cutscene() {
    // Without a controller only the driving controls are skipped: the siren is still switched on
    // and this object still goes away.
    if (gameplay) {
        links::setShown(gameplay->drv_canvas, true, *gameplay, "drv_canvas");
    } else {
        engine::log().warn("Customs: no level controller in the scene; the driving controls stay hidden");
    }
    world().destroy(&gameObject());
    if (auto* clock = world().findObjectOfType<Countdown_Timer>(true)) {
        links::setShown(clock->police_sound, true, *clock, "police_sound");
    }
}

} // namespace game
