/*
 * Switches a model between two lists of tyre objects, on enabling outside gameplay or on request
 * through the reflected operation.
 */
#include "game/garage/TyreManager.h"

#include "engine/core/GameObject.h"

namespace game {

engine::Ref<TyreManager> TyreManager::instance;

ENGINE_REFLECT(TyreManager) {
    r.staticField("instance", &TyreManager::instance);
    r.field("OtherTyres", &TyreManager::OtherTyres);
    r.field("thisModelTyres", &TyreManager::thisModelTyres);
    r.field("GAMEPLAY", &TyreManager::GAMEPLAY);
    r.op("resetyres", &TyreManager::resetyres);
}

void TyreManager::awake() {
    // A later manager replaces an earlier one here.
    instance = this;
}

void TyreManager::onEnable() {
    if (!GAMEPLAY) {
        resetyres();
    }
}

void TyreManager::resetyres() {
    for (const auto& tyres : OtherTyres) {
        if (tyres) {
            tyres->setActive(false);
        }
    }
    // Showing comes second, so an object in both lists ends up visible.
    for (const auto& tyres : thisModelTyres) {
        if (tyres) {
            tyres->setActive(true);
        }
    }
}

} // namespace game
