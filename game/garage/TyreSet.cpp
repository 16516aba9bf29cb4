/*
 * Copies the local pose of listed wheels onto this object's children, paired by index, on enabling
 * and in each late update.
 */
#include "game/garage/TyreSet.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game {

ENGINE_REFLECT(TyreSet) {
    r.field("wheels", &TyreSet::wheels);
}

void TyreSet::onEnable() {
    follow();
}

void TyreSet::lateUpdate() {
    follow();
}

void TyreSet::follow() {
    engine::GameObject& self = gameObject();
    // The shorter list sets the limit; a null wheel leaves its child untouched without shifting
    // later pairs.
    const size_t n = std::min(wheels.size(), self.childCount());
    for (size_t k = 0; k < n; ++k) {
        if (!wheels[k]) {
            continue;
        }
        const engine::Transform& wheel = wheels[k]->transform();
        engine::Transform& mine = self.child(k)->transform();
        mine.setLocalPosition(wheel.localPosition());
        mine.setLocalRotation(wheel.localRotation());
    }
}

} // namespace game
