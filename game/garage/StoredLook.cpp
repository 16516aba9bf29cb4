/*
 * Maps a car id to preference keys, reads or writes the chosen indices there, and turns an index
 * into a visible part or a paint colour. The functions are static and keep no state of their own,
 * so the preferences are the shared record between the garage and the scenes. An index is checked
 * against the list in use when it is applied, not when it is stored, because a stored number may
 * not fit the list of the car on show.
 */
#include "game/garage/StoredLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/PlayerCustomization.h"
#include "game/state/Keys.h"

namespace game {

using engine::Preferences;

namespace {

/// The per-car key, else the older key all cars shared, else 0.
int readWithFallback(const std::string& perCar, const char* shared) {
    // The key's presence decides, not its value: a per-car 0 is a real choice and wins over a
    // shared 3.
    if (Preferences::hasKey(perCar)) {
        return Preferences::getInt(perCar, 0);
    }
    return Preferences::getInt(shared, 0);
}

} // namespace

int StoredLook::colorOf(int carId) {
    return readWithFallback(keys::PlayerColor(carId), keys::PlayerColorplayerStats);
}

int StoredLook::spoilerOf(int carId) {
    return readWithFallback(keys::PlayerSpoiler(carId), keys::PlayerSpoilerplayerStats);
}

// Tyres have no older shared key to consult, so this bypasses readWithFallback().
int StoredLook::tyresOf(int carId) {
    return Preferences::getInt(keys::PlayerTyres(carId), 0);
}

// The index is written as given; colorAt() does the range check when the colour is applied.
void StoredLook::storeColor(int carId, int index) {
    Preferences::setInt(keys::PlayerColor(carId), index);
}

void StoredLook::storeSpoiler(int carId, int index) {
    Preferences::setInt(keys::PlayerSpoiler(carId), index);
}

void StoredLook::storeTyres(int carId, int index) {
    Preferences::setInt(keys::PlayerTyres(carId), index);
}

int StoredLook::showOnly(const std::vector<engine::Ref<engine::GameObject>>& parts, int index,
                         const char* what) {
    if (parts.empty()) {
        return -1;
    }
    // With three parts, index 5 is logged and becomes 0. The corrected index is returned but not
    // stored, so the preference still holds 5.
    if (index < 0 || index >= static_cast<int>(parts.size())) {
        engine::log().warn("{} {} does not exist on this car ({} fitted); showing the stock one", what, index,
                           parts.size());
        index = 0;
    }
    // Hiding everything before showing one part leaves the chosen object visible even if the list
    // names it twice.
    for (const auto& part : parts) {
        if (part) {
            part->setActive(false);
        }
    }
    if (const auto& shown = parts[static_cast<size_t>(index)]) {
        shown->setActive(true);
    }
    return index;
}

bool StoredLook::colorAt(const std::vector<engine::Vec4>& colors, int index, engine::Vec4& out) {
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        return false;
    }
    out = colors[static_cast<size_t>(index)];
    return true;
}

int StoredLook::paint(const std::vector<std::string>& materialNames, const engine::Vec4& colour) {
    int painted = 0;
    for (const std::string& name : materialNames) {
        // A missing name does not end the loop: two names with one loaded give a result of 1.
        if (const auto material = engine::Material::findByName(name)) {
            material->color = colour;
            ++painted;
        } else {
            engine::log().warn("car paint '{}' is not loaded; nothing painted", name);
        }
    }
    return painted;
}

bool StoredLook::apply(engine::GameObject& model, const std::vector<engine::Vec4>& colors) {
    PlayerCustomization* car = model.getComponentInChildren<PlayerCustomization>(true);
    if (car == nullptr) {
        engine::log().warn("car '{}' has no customization; its stored look is not applied", model.name());
        return false;
    }
    apply(*car, colors);
    return true;
}

void StoredLook::apply(PlayerCustomization& pc, const std::vector<engine::Vec4>& colors) {
    PlayerCustomization* car = &pc;
    car->checkTyres();
    car->checkSpolier();

    const int index = colorOf(car->playerID);
    engine::Vec4 colour = car->defaultColor;
    // Index 0 skips the table, so the body gets the model's own colour instead of the white in
    // entry 0 of kColors. With six colours, index 2 takes entry 2, while index 9 is logged and
    // falls back to defaultColor.
    if (index != 0 && !colorAt(colors, index, colour)) {
        engine::log().warn("colour {} of car {} is not in the colour list; keeping its own colour", index,
                           car->playerID);
        colour = car->defaultColor;
    }
    if (auto* body = car->gameObject().getComponentInChildren<engine::MeshRenderer>(true);
        body && body->material()) {
        body->setColor(colour);
    }
}

std::vector<engine::Vec4> StoredLook::palette() {
    return {kColors.begin(), kColors.end()};
}

} // namespace game
