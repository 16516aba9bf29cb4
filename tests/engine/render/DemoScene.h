/*
 * Fills a caller's world with one fixed scene and hands back the few parts a test wants to move,
 * press or recolour. Placement, size and colour come from constants and loop indexes alone, so
 * equal counts give an equal layout. Sky, ambient light and fog go through static RenderSettings
 * calls rather than into the world. Meshes are kept in function statics and reused by later calls,
 * while materials are created afresh per call.
 */
#pragma once
// A test ground for the renderer's tests and benchmark: sky, sun, ground, the player's car, optional
// traffic cars and boxes, a chase-style camera and a small interface with a title and a button.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CarModel.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiBuilder.h"

#include <cmath>

namespace render_test {

// The raw pointers refer to things made in the world given to buildDemoScene, so they are of use
// only while that world keeps them. The paint is shared with the player car's body, so changing it
// here recolours the car.
struct DemoScene {
    engine::GameObject* car = nullptr;
    engine::Camera* camera = nullptr;
    engine::Button* button = nullptr;
    engine::Text* title = nullptr;
    std::shared_ptr<engine::Material> paint;
};

/// The button's colour and rect, for tests that look for it in the picture.
inline constexpr engine::Vec4 kButtonColour{1.0f, 0.55f, 0.05f, 1.0f};
// In the HUD's 1280-wide layout, as x, y, width and height: the button covers x 1040 to 1240 and y
// 600 to 680.
inline constexpr engine::Rect kButtonRect{1040.0f, 600.0f, 200.0f, 80.0f};

// With both counts left at zero the scene still has its car, ramp, camera and HUD. The player's
// car is given no position and so stays at the origin, which the camera and the traffic rows are
// placed around.
inline DemoScene buildDemoScene(engine::World& world, int trafficCars = 0, int boxes = 0) {
    using namespace engine;
    DemoScene s;
    // Stays open until the function returns, so it spans the creation of all the objects and
    // components below.
    World::ConstructionScope scope(world);

    RenderSettings::setSkybox(Material::createSky("Sky", {0.10f, 0.30f, 0.70f, 1}, {0.72f, 0.82f, 0.92f, 1},
                                                  {0.30f, 0.30f, 0.29f, 1}));
    RenderSettings::setAmbientLight({0.36f, 0.39f, 0.46f, 1});
    RenderSettings::setFog(true);
    RenderSettings::setFogColor({0.70f, 0.80f, 0.90f, 1});
    RenderSettings::setFogDensity(0.006f);

    GameObject* sun = world.createObject("Sun");
    sun->transform().setEulerAngles({45.0f, 160.0f, 0.0f});
    auto* light = sun->addComponent<Light>();
    light->color = {1.0f, 0.95f, 0.85f, 1.0f};
    light->intensity = 1.15f;

    // Static, so repeated builds share one mesh; 8 divisions make 9 by 9 vertices.
    static const auto ground = Mesh::plane({800.0f, 800.0f}, 8);
    auto asphalt = Material::create("Asphalt", {0.24f, 0.25f, 0.26f, 1});
    asphalt->gridSpacing = 5.0f;
    asphalt->gridColor = {0.85f, 0.85f, 0.80f, 0.35f};
    asphalt->smoothness = 0.05f;
    world.createObject("Ground")->addComponent<MeshRenderer>(ground, asphalt);

    const CarModel& model = CarModel::standard();
    s.paint = Material::create("CarPaint", {0.80f, 0.06f, 0.05f, 1});
    s.paint->smoothness = 0.75f;
    s.car = world.createObject("PlayerCar");
    model.build(world, s.car, s.paint);

    static const auto ramp = Mesh::wedge({4.0f, 1.2f, 6.0f});
    auto rampPaint = Material::create("Ramp", {0.95f, 0.75f, 0.10f, 1});
    GameObject* r = world.createObject("Ramp");
    // A wedge's base is at y 0, so no lift is needed. It covers x -8 to -4, between the traffic
    // lanes at -9 and -3.
    r->transform().setPosition({-6.0f, 0.0f, 14.0f});
    r->addComponent<MeshRenderer>(ramp, rampPaint);

    const Vec4 trafficColours[5] = {{0.1f, 0.3f, 0.8f, 1},
                                    {0.9f, 0.9f, 0.9f, 1},
                                    {0.1f, 0.6f, 0.2f, 1},
                                    {0.15f, 0.15f, 0.17f, 1},
                                    {0.9f, 0.8f, 0.2f, 1}};
    // Five paints serve however many cars are asked for: car 5 takes paint 0 again.
    std::shared_ptr<Material> trafficPaint[5];
    for (int i = 0; i < 5; ++i) {
        trafficPaint[i] = Material::create("TrafficPaint" + std::to_string(i), trafficColours[i]);
        trafficPaint[i]->smoothness = 0.7f;
    }
    for (int i = 0; i < trafficCars; ++i) {
        GameObject* t = world.createObject("Traffic " + std::to_string(i));
        // Cars fill rows of four, lanes 0 and 1 facing one way and 2 and 3 the other. Car 6 is in
        // lane 2 of row 1: x 3, z 21, turned 180 degrees.
        const int lane = i % 4;
        t->transform().setPosition({-9.0f + 6.0f * float(lane), 0.0f, 12.0f + 9.0f * float(i / 4)});
        t->transform().setEulerAngles({0.0f, lane < 2 ? 0.0f : 180.0f, 0.0f});
        model.build(world, t, trafficPaint[i % 5]);
    }

    static const auto box = Mesh::box();
    const Vec4 boxColours[4] = {{0.75f, 0.45f, 0.25f, 1},
                                {0.55f, 0.55f, 0.60f, 1},
                                {0.30f, 0.50f, 0.75f, 1},
                                {0.80f, 0.80f, 0.75f, 1}};
    std::shared_ptr<Material> boxPaint[4];
    for (int i = 0; i < 4; ++i) {
        boxPaint[i] = Material::create("Crate" + std::to_string(i), boxColours[i]);
    }
    for (int i = 0; i < boxes; ++i) {
        // Two rows of stacks either side of the road, receding into the fog.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // Boxes 2k and 2k+1 share a slot on opposite sides. After 80 slots z starts over and the
        // column moves 3 further out: box 161 has slot 80, so x 19, z -20, size 2.4 and a yaw of
        // 17 degrees.
        const int slot = i / 2;
        const float z = -20.0f + 3.5f * float(slot % 80);
        const float x = side * (16.0f + 3.0f * float(slot / 80));
        const float size = 1.2f + 0.6f * float((i * 7) % 3);
        GameObject* b = world.createObject("Box " + std::to_string(i));
        // The box mesh is centred on its origin, so it is raised by half its size to stand on the
        // ground.
        b->transform().setPosition({x, size * 0.5f, z});
        b->transform().setEulerAngles({0.0f, float((i * 37) % 90), 0.0f});
        b->transform().setLocalScale(Vec3(size));
        b->addComponent<MeshRenderer>(box, boxPaint[i % 4]);
    }

    GameObject* cam = world.createObject("Main Camera");
    // Camera::main() finds its camera by this tag.
    cam->setTag("MainCamera");
    cam->transform().setPosition({3.2f, 2.6f, -6.8f});
    cam->transform().lookAt({0.0f, 0.9f, 1.5f});
    s.camera = cam->addComponent<Camera>();
    s.camera->fieldOfView = 60.0f;
    s.camera->farClipPlane = 600.0f;

    Canvas* hud = makeCanvas(world, "HUD");
    Image* bar = makePanel(world, hud, "TopBar", {0, 0, 1280, 72}, {0.05f, 0.07f, 0.10f, 0.65f});
    s.title = makeText(world, bar, "Title", {24, 8, 400, 56}, "TARMAC", 40, kWhite, TextAlign::Left);
    s.title->bold = true;
    makeText(world, bar, "Gold", {900, 8, 356, 56}, "Gold 12500", 32, {1.0f, 0.85f, 0.3f, 1.0f},
             TextAlign::Right);
    s.button = makeButton(world, hud, "Play", kButtonRect, "PLAY", kButtonColour);
    Image* gauge = makePanel(world, hud, "Boost", {40, 580, 110, 110}, {0.2f, 0.8f, 1.0f, 0.9f});
    gauge->fillMethod = FillMethod::Radial360;
    gauge->setFillAmount(0.7f);
    // Half of the 110 side, which rounds the square panel into a disc for the radial fill.
    gauge->cornerRadius = 55.0f;
    makeSlider(world, hud, "Volume", {180, 630, 260, 24}, 0.0f, 1.0f, 0.6f);
    return s;
}

} // namespace render_test
