/*
 * Holds a speed threshold and the latest measurement, writes both to a display, and turns away
 * from a car each frame. SpeedCamera sets CapturedSpeed and then calls UpdateSpeedValue(), as the
 * display is not refreshed by update(). The target first comes from the controller's list in
 * awake(), and update() replaces it once HondaCar is active.
 */
#include "game/world/SpeedCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/levelplay/Gamplay.h"
#include "game/state/Keys.h"

#include <fmt/core.h>

#include <glm/geometric.hpp>

namespace game {

ENGINE_REFLECT(SpeedCapture) {
    r.field("RequiredSpeed", &SpeedCapture::RequiredSpeed);
    r.field("CapturedSpeed", &SpeedCapture::CapturedSpeed);
    r.field("RequiredSpeedText", &SpeedCapture::RequiredSpeedText);
    r.field("CapturedSpeedText", &SpeedCapture::CapturedSpeedText);
    r.field("rotateIt", &SpeedCapture::rotateIt);
    r.field("target", &SpeedCapture::target);
    r.field("x", &SpeedCapture::x);
    r.field("gp1", &SpeedCapture::gp1);
    r.op("UpdateSpeedValue", &SpeedCapture::UpdateSpeedValue);
}

std::string SpeedCapture::speedText(float kmh) {
    // Seven significant digits hide float rounding: 80.9f is held as about 80.9000015 and prints
    // as 80.9.
    return fmt::format("{:.7g}", kmh);
}

void SpeedCapture::awake() {
    x = engine::Preferences::getInt(keys::selectedVehicle);
    gp1 = world().findObjectOfType<Gamplay>(true);
    // An index outside the list leaves target as it was. The check for negatives comes before the
    // cast, which would turn -1 into a huge index.
    if (gp1 && x >= 0 && x < static_cast<int>(gp1->police_cars.size())) {
        target = gp1->police_cars[static_cast<size_t>(x)];
    }
}

void SpeedCapture::start() {
    UpdateSpeedValue();
}

void SpeedCapture::update() {
    // "selectedVehicle" is never written, so the stored index names the first car whichever the
    // player drives; the camera turns relative to the driven car instead.
    if (gp1 && gp1->HondaCar && gp1->HondaCar->gameObject().activeInHierarchy()) {
        target = &gp1->HondaCar->gameObject();
    }
    if (!rotateIt || !target) {
        return;
    }
    const engine::Vec3 away = transform().position() - target->transform().position();
    // This is a squared length, so the limit is a millionth of a unit; closer than that there is
    // no usable direction and the rotation is kept.
    if (glm::dot(away, away) > 1e-12f) {
        transform().setRotation(engine::lookRotation(away));
    }
}

void SpeedCapture::UpdateSpeedValue() {
    if (RequiredSpeedText) {
        RequiredSpeedText->text = speedText(RequiredSpeed);
    }
    if (CapturedSpeedText) {
        // The cast drops the fraction instead of rounding: 87.9 shows as 87.
        CapturedSpeedText->text = std::to_string(static_cast<int>(CapturedSpeed));
    }
}

} // namespace game
