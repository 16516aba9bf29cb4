/*
 * Puts tyres, spoiler and body colour on one car model, leaving storage lookups and the showing of
 * a single list entry to StoredLook. Enabling the model applies the whole stored look. In the
 * shop, activeTyresID selects the set that updateTyres previews and buyTyres stores, while
 * checkTyres returns to the stored set.
 */
#include "game/garage/PlayerCustomization.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/StoredLook.h"
#include "game/garage/TyreManager.h"
#include "game/state/Keys.h"

namespace game {

engine::Ref<PlayerCustomization> PlayerCustomization::instance;

ENGINE_REFLECT(PlayerCustomization) {
    r.staticField("instance", &PlayerCustomization::instance);
    r.field("playerID", &PlayerCustomization::playerID);
    r.field("defaultColor", &PlayerCustomization::defaultColor);
    r.field("tyresModels", &PlayerCustomization::tyresModels);
    r.field("activeTyresID", &PlayerCustomization::activeTyresID);
    r.field("defaultTyres", &PlayerCustomization::defaultTyres);
    r.field("_defaultModel", &PlayerCustomization::_defaultModel);
    r.field("gamePlay", &PlayerCustomization::gamePlay);
    r.field("allSpoiler", &PlayerCustomization::allSpoiler);
    r.op("checkTyres", &PlayerCustomization::checkTyres);
    r.op("updateTyres", &PlayerCustomization::updateTyres);
    r.op("buyTyres", &PlayerCustomization::buyTyres);
    r.op("checkSpolier", &PlayerCustomization::checkSpolier);
}

void PlayerCustomization::awake() {
    // With several models, the one that woke last is the one `instance` refers to.
    instance = this;
    // Alpha 0 means no colour was set. The paint is read here because onEnable applies the stored
    // look, and a later read could take a chosen colour for the car's own.
    if (defaultColor.w == 0.0f) {
        if (auto* body = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
            body && body->material()) {
            defaultColor = body->color();
        }
    }
}

void PlayerCustomization::onEnable() {
    // The whole stored look, in the showroom as in the driving scene: a colour or spoiler chosen in
    // the garage must be on the car wherever it is shown, also right after a restart.
    StoredLook::apply(*this);
}

void PlayerCustomization::showStockTyres() {
    if (TyreManager* own = _defaultModel.get()) {
        own->resetyres();
    }
}

void PlayerCustomization::checkTyres() {
    const int shown = StoredLook::showOnly(tyresModels, StoredLook::tyresOf(playerID), "tyre set");
    // Set 0 is stock, so a result of 0 or below brings back the model's own tyres.
    if (shown <= 0) {
        showStockTyres();
    }
}

// Nothing is stored here, so a later checkTyres goes back to the saved set.
void PlayerCustomization::updateTyres() {
    StoredLook::showOnly(tyresModels, activeTyresID, "tyre set");
    if (defaultTyres) {
        showStockTyres();
    }
}

// The choice is stored under playerID, but the purchase key uses the tyre set alone, so one
// purchase counts for all cars. No balance is read or charged here.
void PlayerCustomization::buyTyres() {
    StoredLook::showOnly(tyresModels, activeTyresID, "tyre set");
    StoredLook::storeTyres(playerID, activeTyresID);
    engine::Preferences::setInt(keys::tyrePurchased(activeTyresID), 2);
}

void PlayerCustomization::checkSpolier() {
    StoredLook::showOnly(allSpoiler, StoredLook::spoilerOf(playerID), "spoiler");
}

} // namespace game
