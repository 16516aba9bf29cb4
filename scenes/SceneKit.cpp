/*
 * Makes materials and colliders from plain descriptions, so that scene builders need not set up
 * the components themselves. The shared and glowing materials both fall back on newMaterial, and a
 * trigger box is a solid box changed afterwards, so an edit to either base reaches the helpers
 * built on it. The collider helpers draw nothing.
 */
#include "scenes/SceneKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"

namespace scenes {

std::shared_ptr<engine::Material> newMaterial(const std::string& name, const Paint& paint) {
    auto m = engine::Material::create(name, paint.colour, paint.shading);
    m->smoothness = paint.smoothness;
    m->emissionColor = paint.emission;
    return m;
}

std::shared_ptr<engine::Material> sharedMaterial(const std::string& name, const Paint& paint) {
    // Matches by name alone and does not compare the paint, so two different looks need two names.
    if (auto existing = engine::Material::findByName(name)) {
        return existing;
    }
    return newMaterial(name, paint);
}

std::shared_ptr<engine::Material> glowMaterial(const std::string& name, const engine::Vec4& colour) {
    return newMaterial(name, {.colour = colour, .shading = engine::Shading::Unlit, .emission = colour});
}

engine::GameObject* solidBox(engine::World& world, engine::GameObject* parent, const std::string& name,
                             const engine::Vec3& centre, const engine::Vec3& size, float yawDegrees,
                             Frame frame) {
    engine::GameObject* o = world.createObject(name, parent);
    // With an unturned, unscaled parent at x 10, a centre of x 2 lands at world x 12 in the Parent
    // frame and at world x 2 in the World frame.
    if (frame == Frame::Parent) {
        o->transform().setLocalPosition(centre);
        o->transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    } else {
        o->transform().setPosition(centre);
        o->transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
    }
    // The size goes to the collider and not to the object's scale, so children added later are not
    // stretched.
    o->addComponent<engine::BoxCollider>()->setSize(size);
    return o;
}

engine::GameObject* triggerBox(engine::World& world, engine::GameObject* parent, const std::string& name,
                               const std::string& tag, const engine::Vec3& centre, const engine::Vec3& size,
                               float yawDegrees, Frame frame) {
    engine::GameObject* o = solidBox(world, parent, name, centre, size, yawDegrees, frame);
    o->setTag(tag);
    // The collider is there to find because solidBox has just added it.
    o->getComponent<engine::BoxCollider>()->isTrigger = true;
    return o;
}

engine::SphereCollider* addSphereTrigger(engine::GameObject& object, float radius) {
    auto* trigger = object.addComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->setRadius(radius);
    return trigger;
}

// Adds no renderer, so a ramp that should be seen must be drawn separately.
engine::MeshCollider* addMeshCollider(engine::GameObject& object, const engine::Mesh& mesh) {
    auto* collider = object.addComponent<engine::MeshCollider>();
    collider->setMesh(mesh.vertices, mesh.indices);
    return collider;
}

} // namespace scenes
