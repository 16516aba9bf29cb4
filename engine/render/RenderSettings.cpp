/*
 * Keeps the world's ambient light, sky and fog in one process-wide State, which the static getters
 * and setters reach through state(). The first access creates it and hooks reset() to the process
 * reset.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    Vec4 ambient{0.45f, 0.48f, 0.55f, 1.0f};
    std::shared_ptr<Material> sky;
    bool fog = false;
    Vec4 fogColor{0.75f, 0.82f, 0.90f, 1.0f};
    float fogDensity = 0.004f;
};

State& state() {
    static State s;
    // The static initialiser runs once, so repeated access does not add more reset callbacks; the
    // comma expression merely supplies a value to store.
    static const bool registered = (ProcessState::onReset([] { RenderSettings::reset(); }), true);
    (void)registered;
    return s;
}

} // namespace

Vec4 RenderSettings::ambientLight() {
    return state().ambient;
}
void RenderSettings::setAmbientLight(const Vec4& c) {
    state().ambient = c;
}
std::shared_ptr<Material> RenderSettings::skybox() {
    return state().sky;
}
void RenderSettings::setSkybox(std::shared_ptr<Material> m) {
    state().sky = std::move(m);
}
bool RenderSettings::fog() {
    return state().fog;
}
void RenderSettings::setFog(bool on) {
    state().fog = on;
}
Vec4 RenderSettings::fogColor() {
    return state().fogColor;
}
void RenderSettings::setFogColor(const Vec4& c) {
    state().fogColor = c;
}
float RenderSettings::fogDensity() {
    return state().fogDensity;
}
void RenderSettings::setFogDensity(float d) {
    // Negative densities become 0: -0.01 is stored as 0.
    state().fogDensity = std::max(0.0f, d);
}

void RenderSettings::reset() {
    // Replacing the whole struct restores every default and releases this reference to the sky
    // material.
    state() = State{};
}

} // namespace engine
