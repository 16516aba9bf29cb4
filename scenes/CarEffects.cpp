/*
 * Assembles particle systems and trail ribbons under a car and hands them to whatever runs them:
 * addSlideEffects() fills a SkidEffects, addWreck() gives its smoke to a CarWreck, and
 * addBurnFlames() returns its flames to the caller. The three do not depend on each other. Each
 * effect starts quiet, either through its playOnAwake or emitting setting or through an inactive
 * object.
 */
#include "scenes/CarEffects.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/CarWreck.h"
#include "game/world/SkidEffects.h"

#include <string>

namespace scenes {

namespace {

/// Marks per tyre kept on the road at once: a slide takes the oldest over.
constexpr int kMarksPerTyre = 3;

} // namespace

void addSlideEffects(engine::World& w, engine::GameObject& car) {
    const auto* controller = car.getComponent<engine::CarController>();
    // The wheel positions come from the controller, so a car without one is left unchanged.
    if (controller == nullptr) {
        return;
    }
    auto* skid = car.addComponent<game::SkidEffects>();
    // Wheel 2 is the left rear and wheel 3 the right. Smoke and marks are appended in this same
    // order, so equal positions in the two lists belong to the same tyre.
    for (size_t wheel : {size_t{2}, size_t{3}}) {
        const engine::Vec3 centre = controller->wheelPositions[wheel];
        // Where the tyre meets the road with the car standing: each spring sags under a quarter
        // of the car. A few centimetres up so the marks never sink into the road.
        const float sag = 9.81f / (4.0f * controller->suspensionStiffness);
        // The sag is added because the body sinks towards its wheels, which therefore sit higher
        // in the car's own axes. Mass does not appear in the formula, so the stiffness counts as
        // per unit of mass: at 30, the sag is 9.81 / 120 = 0.08 m.
        const engine::Vec3 contact{centre.x, centre.y + sag - controller->wheelRadius + 0.03f, centre.z};
        const std::string side = wheel == 2 ? "L" : "R";

        engine::GameObject* smoke = w.createObject("TyreSmoke " + side, &car);
        smoke->transform().setLocalPosition(contact + engine::Vec3(0.0f, 0.15f, -0.2f));
        // Blown backwards and up, out from under the car.
        smoke->transform().setLocalEulerAngles({-25.0f, 180.0f, 0.0f});
        auto* ps = smoke->addComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 28.0f;
        ps->startLifetime = 1.6f;
        ps->startSpeed = 1.4f;
        ps->startSize = 0.7f;
        ps->endSizeFactor = 4.0f;
        ps->startColor = {0.86f, 0.86f, 0.84f, 0.55f};
        ps->endColor = {0.8f, 0.8f, 0.8f, 0.0f};
        ps->coneAngle = 35.0f;
        ps->shapeRadius = 0.2f;
        ps->gravityModifier = -0.04f;
        // 28 puffs a second living 1.6 s make about 45 at once, so the cap is not reached; raising
        // the rate or lifetime means raising it too.
        ps->maxParticles = 60;
        // World space leaves the puffs behind on the road instead of dragging them along with the
        // car.
        ps->simulationSpace = engine::SimulationSpace::World;
        skid->smoke.emplace_back(ps);

        engine::GameObject* marks = w.createObject("SkidMarks " + side, &car);
        marks->transform().setLocalPosition(contact);
        for (int k = 0; k < kMarksPerTyre; ++k) {
            engine::GameObject* mark = w.createObject("Mark " + std::to_string(k), marks);
            auto* trail = mark->addComponent<engine::TrailRenderer>();
            trail->emitting = false;
            trail->time = 8.0f;
            trail->minVertexDistance = 0.35f;
            trail->startWidth = 0.24f;
            trail->endWidth = 0.24f;
            trail->startColor = {0.04f, 0.04f, 0.04f, 0.75f};
            trail->endColor = {0.04f, 0.04f, 0.04f, 0.0f};
            trail->additive = false;
        }
        // The group is handed over, with its ribbons as children.
        skid->marks.emplace_back(marks);
    }
}

game::CarWreck* addWreck(engine::World& w, engine::GameObject& car) {
    engine::GameObject* smoke = w.createObject("WreckSmoke", &car);
    smoke->transform().setLocalPosition({0.0f, 1.0f, 0.6f});
    // Tips the emitter's forward axis upwards, so the smoke rises as a column.
    smoke->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* ps = smoke->addComponent<engine::ParticleSystem>();
    ps->rateOverTime = 14.0f;
    ps->startLifetime = 3.5f;
    ps->startSpeed = 2.2f;
    ps->startSize = 0.9f;
    ps->endSizeFactor = 4.5f;
    ps->startColor = {0.12f, 0.11f, 0.1f, 0.85f};
    ps->endColor = {0.35f, 0.34f, 0.33f, 0.0f};
    ps->coneAngle = 12.0f;
    ps->shapeRadius = 0.5f;
    // 14 a second for 3.5 s is 49 puffs, within the cap.
    ps->maxParticles = 60;
    ps->simulationSpace = engine::SimulationSpace::World;
    // Embers glowing under the smoke where the engine was.
    engine::GameObject* embers = w.createObject("Embers", smoke);
    auto* fire = embers->addComponent<engine::ParticleSystem>();
    fire->rateOverTime = 22.0f;
    fire->startLifetime = 0.6f;
    fire->startSpeed = 1.2f;
    fire->startSize = 0.45f;
    fire->endSizeFactor = 0.4f;
    fire->startColor = {1.0f, 0.45f, 0.1f, 0.9f};
    fire->endColor = {0.6f, 0.1f, 0.0f, 0.0f};
    fire->coneAngle = 30.0f;
    fire->shapeRadius = 0.4f;
    fire->maxParticles = 20;
    fire->additive = true;
    fire->simulationSpace = engine::SimulationSpace::World;
    // The embers are a child of the smoke, so this one switch hides both, and the wreck needs only
    // the one reference.
    smoke->setActive(false);

    auto* wreck = car.addComponent<game::CarWreck>();
    wreck->body = &car;
    wreck->smoke = smoke;
    return wreck;
}

std::vector<engine::GameObject*> addBurnFlames(engine::World& w, engine::GameObject& flames,
                                               const std::vector<float>& sides) {
    std::vector<engine::GameObject*> out;
    for (float side : sides) {
        // Zero counts as the right side.
        engine::GameObject* flame = w.createObject(side < 0.0f ? "Burn L" : "Burn R", &flames);
        flame->transform().setLocalPosition({side, 0.0f, 0.0f});
        // A hot blue core licking out of the pipe, turning orange as it thins.
        auto* core = flame->addComponent<engine::ParticleSystem>();
        core->rateOverTime = 150.0f;
        core->startLifetime = 0.15f;
        core->startSpeed = 8.5f;
        core->startSize = 0.34f;
        core->endSizeFactor = 0.4f;
        core->startColor = {0.55f, 0.75f, 1.0f, 1.0f};
        core->endColor = {1.0f, 0.55f, 0.15f, 0.0f};
        core->coneAngle = 5.0f;
        core->shapeRadius = 0.03f;
        core->maxParticles = 40;
        // Local space keeps the flame attached to the pipe at speed, unlike the smoke above. At
        // 8.5 m/s for 0.15 s it is about 1.3 m long.
        core->simulationSpace = engine::SimulationSpace::Local;
        core->additive = true;
        flame->setActive(false);
        // The list follows the order of the given sides.
        out.push_back(flame);
    }
    return out;
}

} // namespace scenes
