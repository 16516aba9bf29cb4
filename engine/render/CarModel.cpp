#include "engine/render/CarModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <vector>

namespace engine {
namespace {

// A convex side profile (z, y) extruded across x = -halfWidth .. +halfWidth. Side faces are fans;
// each edge of the profile becomes one quad facing away from the profile's centre.
void extrude(Mesh& mesh, const std::vector<Vec2>& profile, float halfWidth, bool withSides = true) {
    Vec2 centre(0.0f);
    for (const Vec2& p : profile) {
        centre += p;
    }
    centre /= float(profile.size());
    auto at = [&](const Vec2& p, float x) { return Vec3(x, p.y, p.x); };
    for (size_t i = 0; i < profile.size(); ++i) {
        const Vec2 a = profile[i];
        const Vec2 b = profile[(i + 1) % profile.size()];
        Vec2 n(b.y - a.y, -(b.x - a.x));
        if (glm::dot(n, (a + b) * 0.5f - centre) < 0.0f) {
            n = -n;
        }
        mesh.addQuad(at(a, -halfWidth), at(b, -halfWidth), at(b, halfWidth), at(a, halfWidth),
                     glm::normalize(Vec3(0.0f, n.y, n.x)));
    }
    if (withSides) {
        for (size_t i = 1; i + 1 < profile.size(); ++i) {
            mesh.addTriangle(at(profile[0], halfWidth), at(profile[i], halfWidth),
                             at(profile[i + 1], halfWidth), kRight);
            mesh.addTriangle(at(profile[0], -halfWidth), at(profile[i], -halfWidth),
                             at(profile[i + 1], -halfWidth), -kRight);
        }
    }
}

/// A body's side view: the lower body and the glasshouse (convex profiles, (z, y) metres), the
/// flat of the roof, and where the bumpers and lights sit at the two ends.
struct BodyShape {
    std::vector<Vec2> lower;
    std::vector<Vec2> cabin;
    float roofBack, roofFront, roofY; ///< the roof panel's length and its height
    float front, back;                ///< z of the nose and of the tail, the bumpers just inside
    float bumperY, headY, tailY;      ///< heights of the bumpers' and the lights' centres
};

BodyShape shapeOf(CarBodyStyle style) {
    switch (style) {
    case CarBodyStyle::Hatchback:
        // Short at both ends, its roof running back to an upright tailgate.
        return {{{-1.86f, 0.32f},
                 {-1.84f, 0.94f},
                 {1.15f, 0.97f},
                 {1.9f, 0.8f},
                 {1.96f, 0.38f},
                 {1.82f, 0.26f},
                 {-1.76f, 0.26f}},
                {{-1.8f, 0.95f}, {-1.72f, 1.5f}, {0.18f, 1.53f}, {1.08f, 0.97f}},
                -1.77f,
                0.23f,
                1.545f,
                1.96f,
                -1.86f,
                0.36f,
                0.68f,
                0.82f};
    case CarBodyStyle::Coupe:
        // Low, with a long bonnet and a fastback sloping down to a short tail.
        return {{{-2.08f, 0.32f},
                 {-2.06f, 0.8f},
                 {-1.55f, 0.88f},
                 {1.05f, 0.86f},
                 {2.08f, 0.66f},
                 {2.12f, 0.36f},
                 {1.95f, 0.25f},
                 {-1.95f, 0.25f}},
                {{-1.95f, 0.85f}, {-0.62f, 1.3f}, {0.05f, 1.32f}, {1.02f, 0.86f}},
                -0.67f,
                0.1f,
                1.345f,
                2.12f,
                -2.08f,
                0.36f,
                0.58f,
                0.7f};
    case CarBodyStyle::Suv:
        // Tall and square: high sills, an upright nose and a long roof to a flat back.
        return {{{-2.05f, 0.42f},
                 {-2.04f, 1.06f},
                 {1.3f, 1.1f},
                 {2.02f, 0.94f},
                 {2.08f, 0.46f},
                 {1.92f, 0.32f},
                 {-1.92f, 0.32f}},
                {{-1.98f, 1.05f}, {-1.9f, 1.6f}, {0.6f, 1.62f}, {1.3f, 1.09f}},
                -1.95f,
                0.65f,
                1.635f,
                2.08f,
                -2.05f,
                0.46f,
                0.82f,
                0.92f};
    case CarBodyStyle::Racer:
        // A wedge: the nose low to the road, the cockpit well forward, a long deck behind it.
        return {{{-2.16f, 0.3f},
                 {-2.14f, 0.8f},
                 {-1.1f, 0.86f},
                 {0.55f, 0.82f},
                 {2.16f, 0.5f},
                 {2.22f, 0.3f},
                 {2.02f, 0.22f},
                 {-2.0f, 0.22f}},
                {{-1.15f, 0.84f}, {-0.45f, 1.2f}, {0.3f, 1.21f}, {1.25f, 0.74f}},
                -0.5f,
                0.35f,
                1.225f,
                2.22f,
                -2.16f,
                0.32f,
                0.44f,
                0.66f};
    case CarBodyStyle::Saloon:
    default:
        return {{{-2.1f, 0.32f},
                 {-2.05f, 0.88f},
                 {-1.65f, 0.99f},
                 {1.15f, 0.96f},
                 {2.05f, 0.76f},
                 {2.1f, 0.38f},
                 {1.95f, 0.26f},
                 {-1.95f, 0.26f}},
                {{-1.55f, 0.98f}, {-1.05f, 1.47f}, {0.3f, 1.49f}, {1.1f, 0.96f}},
                -1.095f,
                0.355f,
                1.5f,
                2.1f,
                -2.1f,
                0.37f,
                0.66f,
                0.78f};
    }
}

std::shared_ptr<Mesh> buildBody(CarBodyStyle style) {
    const BodyShape shape = shapeOf(style);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "CarBody";

    // Slot 0, paint: the lower body and the roof panel.
    extrude(*mesh, shape.lower, 0.9f);
    // The roof sits a little above and outside the glasshouse below, so the two never fight.
    const float roofW = 0.74f;
    mesh->append(*Mesh::box({2.0f * roofW + 0.06f, 0.05f, shape.roofFront - shape.roofBack}),
                 glm::translate(Mat4(1.0f), {0.0f, shape.roofY, 0.5f * (shape.roofFront + shape.roofBack)}));
    mesh->closeSubMesh();

    // Slot 1, trim: the glasshouse (windscreen, rear window, side windows) and the bumpers.
    extrude(*mesh, shape.cabin, roofW);
    mesh->append(*Mesh::box({1.84f, 0.22f, 0.18f}),
                 glm::translate(Mat4(1.0f), {0.0f, shape.bumperY - 0.01f, shape.front - 0.03f}));
    mesh->append(*Mesh::box({1.84f, 0.22f, 0.18f}),
                 glm::translate(Mat4(1.0f), {0.0f, shape.bumperY + 0.01f, shape.back + 0.02f}));
    // Dark wheel arches so the wheels read as set into the body.
    for (float x : {-0.91f, 0.91f}) {
        for (float z : {-1.3f, 1.3f}) {
            mesh->append(*Mesh::box({0.04f, 0.5f, 0.95f}), glm::translate(Mat4(1.0f), {x, 0.5f, z}));
        }
    }
    mesh->closeSubMesh();

    // Slot 2, head lights; slot 3, tail lights: thin plates just proud of the body.
    for (float x : {-0.62f, 0.62f}) {
        mesh->append(*Mesh::box({0.38f, 0.14f, 0.06f}),
                     glm::translate(Mat4(1.0f), {x, shape.headY, shape.front - 0.02f}));
    }
    mesh->closeSubMesh();
    for (float x : {-0.66f, 0.66f}) {
        mesh->append(*Mesh::box({0.34f, 0.14f, 0.06f}),
                     glm::translate(Mat4(1.0f), {x, shape.tailY, shape.back + 0.02f}));
    }
    mesh->closeSubMesh();
    return mesh;
}

std::shared_ptr<Mesh> buildWheel(float radius) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "CarWheel";
    // Cylinders stand along +Y; turn them so the axle runs along X.
    const Mat4 axle = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1));
    mesh->append(*Mesh::cylinder(radius, 0.24f, 18), axle);
    mesh->closeSubMesh();
    mesh->append(*Mesh::cylinder(radius * 0.58f, 0.26f, 10), axle);
    mesh->closeSubMesh();
    return mesh;
}

} // namespace

const CarModel& CarModel::standard() {
    static const CarModel model = [] {
        CarModel m;
        m.body = carBody(CarBodyStyle::Saloon);
        m.wheel = buildWheel(m.wheelRadius);
        const float x = 0.8f;
        const float y = m.wheelRadius;
        m.wheelPositions = {Vec3(-x, y, 1.3f), Vec3(x, y, 1.3f), Vec3(-x, y, -1.3f), Vec3(x, y, -1.3f)};
        m.trim = Material::create("CarTrim", {0.08f, 0.09f, 0.11f, 1.0f});
        m.trim->smoothness = 0.8f;
        m.headLights = Material::create("CarHeadLights", {1.0f, 0.97f, 0.85f, 1.0f});
        m.headLights->emissionColor = {0.9f, 0.88f, 0.75f, 1.0f};
        m.tailLights = Material::create("CarTailLights", {0.7f, 0.05f, 0.05f, 1.0f});
        m.tailLights->emissionColor = {0.6f, 0.02f, 0.02f, 1.0f};
        m.tyre = Material::create("CarTyre", {0.06f, 0.06f, 0.06f, 1.0f});
        m.tyre->smoothness = 0.1f;
        m.rim = Material::create("CarRim", {0.75f, 0.76f, 0.78f, 1.0f});
        m.rim->smoothness = 0.7f;
        return m;
    }();
    return model;
}

GameObject* CarModel::build(World& world, GameObject* parent, std::shared_ptr<Material> paint) const {
    GameObject* bodyObject = world.createObject("Body", parent);
    auto* r = bodyObject->addComponent<MeshRenderer>();
    r->mesh = body;
    r->materials = {std::move(paint), trim, headLights, tailLights};
    static const char* const kNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (size_t i = 0; i < 4; ++i) {
        GameObject* w = world.createObject(kNames[i], parent);
        w->transform().setLocalPosition(wheelPositions[i]);
        auto* wr = w->addComponent<MeshRenderer>();
        wr->mesh = wheel;
        wr->materials = {tyre, rim};
    }
    return bodyObject;
}

std::shared_ptr<Mesh> makeCarBody() {
    return CarModel::standard().body;
}

std::shared_ptr<Mesh> carBody(CarBodyStyle style) {
    static const std::array<std::shared_ptr<Mesh>, size_t(CarBodyStyle::Count)> bodies = [] {
        std::array<std::shared_ptr<Mesh>, size_t(CarBodyStyle::Count)> made;
        for (size_t k = 0; k < made.size(); ++k) {
            made[k] = buildBody(CarBodyStyle(k));
        }
        return made;
    }();
    const auto k = static_cast<size_t>(style);
    return k < bodies.size() ? bodies[k] : bodies[0];
}

} // namespace engine
