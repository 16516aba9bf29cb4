/*
 * Turns a car into its wreck in one pass: swaps the materials under body, switches off the lights
 * and shows the smoke. The wrecked flag guards the pass, and the two wreck materials are looked up
 * by name before one is created, so several wrecks can share a pair.
 */
#include "game/levelplay/CarWreck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENGINE_REFLECT(CarWreck) {
    r.field("body", &CarWreck::body);
    r.field("smoke", &CarWreck::smoke);
    r.field("wrecked", &CarWreck::wrecked);
    r.op("wreck", &CarWreck::wreck);
}

namespace {

/// A lamp glows (emission) or ignores the light (unlit); a dead one is dark glass.
bool isLamp(const engine::Material& m) {
    return m.shading == engine::Shading::Unlit ||
           m.emissionColor.x + m.emissionColor.y + m.emissionColor.z > 0.0f;
}

} // namespace

void CarWreck::wreck() {
    if (wrecked) {
        return;
    }
    wrecked = true;
    if (!soot) {
        soot = engine::Material::findByName("Wreck soot");
        if (!soot) {
            soot = engine::Material::create("Wreck soot", {0.05f, 0.045f, 0.04f, 1.0f});
            soot->smoothness = 0.05f;
        }
    }
    if (!deadLamp) {
        deadLamp = engine::Material::findByName("Wreck lamp");
        if (!deadLamp) {
            deadLamp = engine::Material::create("Wreck lamp", {0.1f, 0.1f, 0.1f, 1.0f});
            deadLamp->smoothness = 0.6f;
        }
    }
    if (body) {
        for (engine::MeshRenderer* r : body->getComponentsInChildren<engine::MeshRenderer>(true)) {
            for (std::shared_ptr<engine::Material>& m : r->materials) {
                // An empty slot takes soot too: the null test comes before isLamp, which
                // dereferences its argument.
                m = m && isLamp(*m) ? deadLamp : soot;
            }
        }
    } else {
        engine::log().warn("CarWreck on '{}': no body to char", gameObject().path());
    }
    // Searched from the component's own object, not from body, so lamps are put out even when body
    // is unset.
    for (engine::Light* light : gameObject().getComponentsInChildren<engine::Light>(true)) {
        light->setEnabled(false);
    }
    if (smoke) {
        smoke->setActive(true);
    }
}

} // namespace game
