#include "scenes/CityBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/traffic/TrafficLane.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"
#include "game/world/LightAdjuster.h"
#include "game/world/Missions_Trigger.h"
#include "game/world/Rotate.h"
#include "game/world/Rotation_off.h"
#include "game/world/Rotator.h"
#include "game/world/SpeedCapture.h"
#include "game/world/WaypointController.h"
#include "game/world/rotateit.h"
#include "scenes/SceneKit.h"

#include <cmath>

namespace scenes::gameplay {

using engine::GameObject;
using engine::Material;
using engine::Vec3;
using engine::Vec4;

namespace {

/// A repeatable number in [0, 1) for grid cell (a, b): the city looks the same on every run.
float hash(int a, int b, int salt) {
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 10000u) / 10000.0f;
}

/// True when `v` lies within an intersection of the grid along one axis.
bool atCrossing(float v) {
    for (float line : kRoadLines) {
        if (std::fabs(v - line) < kRoadHalfWidth + 1.0f) {
            return true;
        }
    }
    return false;
}

constexpr float kGridMin = -240.0f;
constexpr float kGridMax = 240.0f;
constexpr float kSpan = kGridMax - kGridMin + 2.0f * kRoadHalfWidth;

/// Centres of the sixteen blocks along one axis.
constexpr std::array<float, 4> kBlockCentres{-180.0f, -60.0f, 60.0f, 180.0f};
constexpr float kBlockSize = 120.0f - 2.0f * kRoadHalfWidth;

} // namespace

void buildCityGround(Parts& p) {
    engine::World& w = *p.world;
    engine::RenderSettings::setSkybox(Material::createSky("Gameplay sky", {0.22f, 0.42f, 0.78f, 1.0f},
                                                          {0.78f, 0.86f, 0.95f, 1.0f},
                                                          {0.36f, 0.38f, 0.35f, 1.0f}));
    // The boost returns the ambient light to this grey when it ends; the city starts in it too.
    engine::RenderSettings::setAmbientLight({197.0f / 255.0f, 197.0f / 255.0f, 197.0f / 255.0f, 0.0f});
    engine::RenderSettings::setFog(true);
    engine::RenderSettings::setFogColor({0.78f, 0.85f, 0.93f, 1.0f});
    engine::RenderSettings::setFogDensity(0.0022f);

    GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({52.0f, -38.0f, 0.0f});
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 0.95f;
    light->color = {1.0f, 0.95f, 0.86f, 1.0f};

    p.env = w.createObject("env_game");
    p.ground = w.createObject("Ground", p.env);
    p.ground
        ->addComponent<engine::MeshRenderer>(
            engine::Mesh::plane({2.0f * kCityHalf + 40.0f, 2.0f * kCityHalf + 40.0f}, 8),
            newMaterial("Grass", {.colour = {0.26f, 0.46f, 0.22f, 1.0f}, .smoothness = 0.1f}))
        ->castShadows = false;
    solidBox(w, p.ground, "Surface", {0.0f, -1.0f, 0.0f},
             {2.0f * kCityHalf + 40.0f, 2.0f, 2.0f * kCityHalf + 40.0f});

    GameObject* roads = w.createObject("Roads", p.env);
    MeshBatch asphalt;
    for (float line : kRoadLines) {
        asphalt.addBox({line, 0.012f, 0.0f}, {2.0f * kRoadHalfWidth, 0.02f, kSpan});
        asphalt.addBox({0.0f, 0.014f, line}, {kSpan, 0.02f, 2.0f * kRoadHalfWidth});
    }
    asphalt.build(w, roads, "Asphalt",
                  newMaterial("Asphalt", {.colour = {0.17f, 0.17f, 0.19f, 1.0f}, .smoothness = 0.25f}),
                  false);

    MeshBatch white;
    MeshBatch yellow;
    for (float line : kRoadLines) {
        for (float t = kGridMin; t < kGridMax; t += 6.0f) {
            const float mid = t + 1.5f;
            if (atCrossing(mid)) {
                continue;
            }
            // Centre dashes, 3 m on and 3 m off, each way.
            yellow.addBox({line, 0.03f, mid}, {0.18f, 0.01f, 3.0f});
            yellow.addBox({mid, 0.031f, line}, {3.0f, 0.01f, 0.18f});
        }
        for (float side : {-1.0f, 1.0f}) {
            const float edge = line + side * (kRoadHalfWidth - 0.35f);
            for (size_t k = 0; k + 1 < kRoadLines.size(); ++k) {
                const float from = kRoadLines[k] + kRoadHalfWidth + 1.0f;
                const float to = kRoadLines[k + 1] - kRoadHalfWidth - 1.0f;
                white.addBox({edge, 0.03f, 0.5f * (from + to)}, {0.15f, 0.01f, to - from});
                white.addBox({0.5f * (from + to), 0.031f, edge}, {to - from, 0.01f, 0.15f});
            }
        }
    }
    // Zebra crossings on every approach to every crossing.
    for (float x : kRoadLines) {
        for (float z : kRoadLines) {
            for (float side : {-1.0f, 1.0f}) {
                for (int s = 0; s < 6; ++s) {
                    const float across = -kRoadHalfWidth + 1.0f + 2.0f * static_cast<float>(s);
                    white.addBox({x + across, 0.032f, z + side * (kRoadHalfWidth + 3.0f)},
                                 {0.9f, 0.01f, 3.0f});
                    white.addBox({x + side * (kRoadHalfWidth + 3.0f), 0.033f, z + across},
                                 {3.0f, 0.01f, 0.9f});
                }
            }
        }
    }
    white.build(w, roads, "Markings",
                newMaterial("Road paint", {.colour = {0.93f, 0.93f, 0.90f, 1.0f}, .smoothness = 0.4f}),
                false);
    yellow.build(w, roads, "Centre lines",
                 newMaterial("Centre paint", {.colour = {0.98f, 0.78f, 0.12f, 1.0f}, .smoothness = 0.4f}),
                 false);

    // A low wall round the city so nobody drives off the edge of the world.
    GameObject* walls = w.createObject("CityWalls", p.env);
    MeshBatch wall;
    const float r = kGridMax + 22.0f;
    for (int k = 0; k < 4; ++k) {
        const bool alongX = k < 2;
        const float at = (k % 2 == 0 ? -r : r);
        const Vec3 c = alongX ? Vec3(0.0f, 0.6f, at) : Vec3(at, 0.6f, 0.0f);
        const Vec3 s = alongX ? Vec3(2.0f * r, 1.2f, 1.0f) : Vec3(1.0f, 1.2f, 2.0f * r);
        wall.addBox(c, s);
        solidBox(w, walls, "Wall " + std::to_string(k), c, s);
    }
    wall.build(w, walls, "Barrier", newMaterial("Barrier", {.colour = {0.75f, 0.75f, 0.72f, 1.0f}}));
}

void buildCityBlocks(Parts& p) {
    engine::World& w = *p.world;
    GameObject* blocks = w.createObject("Blocks", p.env);
    GameObject* colliders = w.createObject("BuildingColliders", blocks);
    const std::array<std::shared_ptr<Material>, 4> facades{
        newMaterial("Concrete", {.colour = {0.72f, 0.69f, 0.63f, 1.0f}, .smoothness = 0.2f}),
        newMaterial("Brick", {.colour = {0.62f, 0.33f, 0.26f, 1.0f}, .smoothness = 0.15f}),
        newMaterial("Glass tower", {.colour = {0.30f, 0.44f, 0.58f, 1.0f}, .smoothness = 0.85f}),
        newMaterial("Render", {.colour = {0.86f, 0.84f, 0.80f, 1.0f}, .smoothness = 0.2f})};
    std::array<MeshBatch, 4> bodies;
    MeshBatch windows;
    MeshBatch roofs;
    MeshBatch pavements;
    MeshBatch grass;
    MeshBatch trunks;
    MeshBatch leaves;

    for (int bx = 0; bx < 4; ++bx) {
        for (int bz = 0; bz < 4; ++bz) {
            const float cx = kBlockCentres[size_t(bx)];
            const float cz = kBlockCentres[size_t(bz)];
            pavements.addBox({cx, kKerb * 0.5f, cz}, {kBlockSize, kKerb, kBlockSize});
            solidBox(w, colliders, "Block " + std::to_string(bx) + "," + std::to_string(bz),
                     {cx, kKerb * 0.5f, cz}, {kBlockSize, kKerb, kBlockSize});
            // The block north-east of the centre is a park with trees and a fountain.
            if (bx == 2 && bz == 2) {
                grass.addBox({cx, kKerb + 0.01f, cz},
                             {kBlockSize - 2.0f * kPavement, 0.02f, kBlockSize - 2.0f * kPavement});
                for (int t = 0; t < 24; ++t) {
                    const float tx = cx - 42.0f + 84.0f * hash(t, 1, 7);
                    const float tz = cz - 42.0f + 84.0f * hash(t, 2, 7);
                    if (std::fabs(tx - cx) < 10.0f && std::fabs(tz - cz) < 10.0f) {
                        continue;
                    }
                    const float h = 4.0f + 3.0f * hash(t, 3, 7);
                    trunks.addCylinder({tx, kKerb, tz}, 0.3f, h);
                    leaves.addBox({tx, kKerb + h + 1.2f, tz}, {3.6f, 3.2f, 3.6f}, 45.0f * hash(t, 4, 7));
                    solidBox(w, colliders, "Tree " + std::to_string(t), {tx, kKerb + h * 0.5f, tz},
                             {0.6f, h, 0.6f});
                }
                continue;
            }
            for (int lot = 0; lot < 4; ++lot) {
                const float lx = cx + (lot % 2 == 0 ? -26.0f : 26.0f);
                const float lz = cz + (lot / 2 == 0 ? -26.0f : 26.0f);
                const float centreWeight = 1.0f - std::min(1.0f, std::hypot(lx, lz) / 340.0f);
                const float width = 26.0f + 14.0f * hash(bx * 4 + lot, bz, 1);
                const float depth = 26.0f + 14.0f * hash(bx * 4 + lot, bz, 2);
                const float height = 10.0f + (18.0f + 60.0f * centreWeight) * hash(bx * 4 + lot, bz, 3);
                const int facade = static_cast<int>(hash(bx * 4 + lot, bz, 4) * 4.0f) % 4;
                const Vec3 centre{lx, kKerb + height * 0.5f, lz};
                bodies[size_t(facade)].addBox(centre, {width, height, depth});
                // Bands of windows round every floor.
                for (float y = 3.0f; y < height - 1.5f; y += 3.5f) {
                    windows.addBox({lx, kKerb + y, lz}, {width + 0.12f, 1.3f, depth + 0.12f});
                }
                // Roof kit: a plant room and a water tank.
                roofs.addBox({lx - width * 0.2f, kKerb + height + 1.2f, lz + depth * 0.15f},
                             {width * 0.3f, 2.4f, depth * 0.25f});
                roofs.addCylinder({lx + width * 0.25f, kKerb + height, lz - depth * 0.2f}, 1.6f, 3.0f);
                solidBox(w, colliders,
                         "Building " + std::to_string(bx) + "," + std::to_string(bz) + "," +
                             std::to_string(lot),
                         centre, {width, height, depth});
            }
        }
    }
    pavements.build(w, blocks, "Pavements",
                    newMaterial("Pavement", {.colour = {0.40f, 0.40f, 0.40f, 1.0f}, .smoothness = 0.15f}),
                    false);
    grass.build(w, blocks, "Park lawn",
                newMaterial("Lawn", {.colour = {0.30f, 0.55f, 0.25f, 1.0f}, .smoothness = 0.1f}), false);
    for (size_t k = 0; k < bodies.size(); ++k) {
        bodies[k].build(w, blocks, "Buildings " + std::to_string(k), facades[k]);
    }
    windows.build(w, blocks, "Windows",
                  newMaterial("Window glass", {.colour = {0.55f, 0.70f, 0.85f, 1.0f}, .smoothness = 0.95f}));
    roofs.build(w, blocks, "Roof kit",
                newMaterial("Roof kit", {.colour = {0.45f, 0.46f, 0.48f, 1.0f}, .smoothness = 0.3f}));
    trunks.build(w, blocks, "Tree trunks",
                 newMaterial("Bark", {.colour = {0.36f, 0.25f, 0.16f, 1.0f}, .smoothness = 0.1f}));
    leaves.build(w, blocks, "Tree tops",
                 newMaterial("Leaves", {.colour = {0.20f, 0.48f, 0.20f, 1.0f}, .smoothness = 0.1f}));

    // The park's fountain turns slowly: its jets are a spinning cross.
    GameObject* fountain = w.createObject("Fountain", blocks);
    fountain->transform().setPosition({kBlockCentres[2], kKerb, kBlockCentres[2]});
    fountain->addComponent<engine::MeshRenderer>(
        engine::Mesh::cylinder(5.0f, 0.8f, 32),
        newMaterial("Fountain stone", {.colour = {0.8f, 0.78f, 0.72f, 1.0f}}));
    solidBox(w, fountain, "Basin", {0.0f, 0.4f, 0.0f}, {9.0f, 0.8f, 9.0f});
    GameObject* jets = w.createObject("Jets", fountain);
    jets->transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    MeshBatch jet;
    jet.addBox({0.0f, 0.0f, 0.0f}, {7.0f, 0.4f, 0.4f});
    jet.addBox({0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 7.0f});
    jet.build(w, jets, "Water",
              newMaterial("Water", {.colour = {0.45f, 0.70f, 0.95f, 1.0f}, .smoothness = 0.9f}));
    jets->addComponent<game::rotateit>();
    jets->addComponent<game::Rotate>();
}

void buildCityLife(Parts& p) {
    engine::World& w = *p.world;
    GameObject* lamps = w.createObject("StreetLights", p.env);
    MeshBatch poles;
    MeshBatch heads;
    int n = 0;
    // Lamps on both pavements of every road, between the crossings, every 40 m.
    for (float line : kRoadLines) {
        for (size_t k = 0; k + 1 < kRoadLines.size(); ++k) {
            for (float t = kRoadLines[k] + 20.0f; t < kRoadLines[k + 1] - 10.0f; t += 40.0f) {
                for (float side : {-1.0f, 1.0f}) {
                    for (int axis = 0; axis < 2; ++axis) {
                        const float off = line + side * (kRoadHalfWidth + 1.2f);
                        const Vec3 base = axis == 0 ? Vec3(off, kKerb, t) : Vec3(t, kKerb, off);
                        const Vec3 toRoad = axis == 0 ? Vec3(-side, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, -side);
                        poles.addCylinder(base, 0.14f, 7.0f, 8);
                        poles.addBox(base + Vec3(0.0f, 7.0f, 0.0f) + toRoad * 0.9f,
                                     axis == 0 ? Vec3(1.8f, 0.12f, 0.12f) : Vec3(0.12f, 0.12f, 1.8f));
                        const Vec3 head = base + Vec3(0.0f, 6.85f, 0.0f) + toRoad * 1.7f;
                        heads.addBox(head, {0.7f, 0.18f, 0.7f});
                        GameObject* lamp = solidBox(w, lamps, "Lamp " + std::to_string(n++),
                                                    base + Vec3(0.0f, 3.5f, 0.0f), {0.3f, 7.0f, 0.3f});
                        GameObject* bulb = w.createObject("Bulb", lamp);
                        bulb->transform().setPosition(head - Vec3(0.0f, 0.4f, 0.0f));
                        auto* l = bulb->addComponent<engine::Light>();
                        l->type = engine::LightType::Point;
                        l->range = 16.0f;
                        l->intensity = 0.9f;
                        l->color = {1.0f, 0.82f, 0.55f, 1.0f};
                    }
                }
            }
        }
    }
    poles.build(w, lamps, "Poles",
                newMaterial("Lamp post", {.colour = {0.20f, 0.22f, 0.25f, 1.0f}, .smoothness = 0.5f}));
    heads.build(w, lamps, "Lamp heads", glowMaterial("Lamp glow", {1.0f, 0.90f, 0.62f, 1.0f}), false);

    // Neon signs over the central crossings: they pulse and shift colour (light animators).
    GameObject* signs = w.createObject("NeonSigns", p.env);
    const Vec4 colours[4][2] = {{{1.0f, 0.2f, 0.6f, 1.0f}, {0.2f, 0.9f, 1.0f, 1.0f}},
                                {{1.0f, 0.6f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.1f, 1.0f}},
                                {{0.4f, 1.0f, 0.3f, 1.0f}, {0.1f, 0.4f, 1.0f, 1.0f}},
                                {{1.0f, 1.0f, 0.3f, 1.0f}, {0.9f, 0.3f, 1.0f, 1.0f}}};
    const std::array<Vec3, 8> signSpots{Vec3(-14.0f, 9.0f, -14.0f),   Vec3(14.0f, 9.0f, -14.0f),
                                        Vec3(-14.0f, 9.0f, 14.0f),    Vec3(14.0f, 11.0f, 14.0f),
                                        Vec3(106.0f, 9.0f, 106.0f),   Vec3(134.0f, 12.0f, 106.0f),
                                        Vec3(-134.0f, 9.0f, -106.0f), Vec3(-106.0f, 10.0f, 134.0f)};
    for (int k = 0; k < 8; ++k) {
        const float x = signSpots[size_t(k)].x;
        const float z = signSpots[size_t(k)].z;
        GameObject* sign = w.createObject("Sign " + std::to_string(k), signs);
        sign->transform().setPosition({x, signSpots[size_t(k)].y, z});
        sign->transform().setEulerAngles({0.0f, 45.0f * static_cast<float>(k % 4), 0.0f});
        sign->addComponent<engine::MeshRenderer>(
            engine::Mesh::box({4.0f, 1.6f, 0.3f}),
            glowMaterial("Neon " + std::to_string(k), colours[k % 4][0]));
        auto* l = sign->addComponent<engine::Light>();
        l->type = engine::LightType::Point;
        l->range = 14.0f;
        auto* adjust = sign->addComponent<game::LightAdjuster>();
        adjust->changeColors = true;
        adjust->repeatColor = true;
        adjust->colorSpeed = 1.2f + 0.2f * static_cast<float>(k);
        adjust->startColor = colours[k % 4][0];
        adjust->endColor = colours[k % 4][1];
        adjust->changeIntensity = true;
        adjust->repeatIntensity = true;
        adjust->intensitySpeed = 1.5f;
        adjust->maxIntensity = 2.0f;
        adjust->changeRange = true;
        adjust->repeatRange = true;
        adjust->rangeSpeed = 6.0f;
        adjust->maxRange = 18.0f;
    }

    // Two blimps drift round the skyline on waypoint loops.
    GameObject* sky = w.createObject("SkyTraffic", p.env);
    auto blimpSkin = newMaterial("Blimp", {.colour = {0.92f, 0.92f, 0.95f, 1.0f}, .smoothness = 0.6f});
    auto blimpBand = glowMaterial("Blimp band", {1.0f, 0.55f, 0.10f, 1.0f});
    for (int b = 0; b < 2; ++b) {
        const float r = b == 0 ? 160.0f : 210.0f;
        const float y = b == 0 ? 85.0f : 110.0f;
        GameObject* path = w.createObject("BlimpPath " + std::to_string(b), sky);
        GameObject* blimp = w.createObject("Blimp " + std::to_string(b), sky);
        blimp->transform().setPosition({r, y, 0.0f});
        MeshBatch hull;
        hull.addBox({0.0f, 0.0f, 0.0f}, {7.0f, 7.0f, 26.0f});
        hull.addBox({0.0f, 0.0f, 0.0f}, {9.0f, 5.0f, 22.0f});
        hull.addBox({0.0f, 0.0f, -12.0f}, {0.5f, 6.0f, 4.0f});
        hull.build(w, blimp, "Hull", blimpSkin);
        GameObject* band = w.createObject("Band", blimp);
        band->addComponent<engine::MeshRenderer>(engine::Mesh::box({9.2f, 1.4f, 14.0f}), blimpBand);
        auto* mover = blimp->addComponent<game::WaypointController>();
        mover->movementSpeed = 9.0f + 3.0f * static_cast<float>(b);
        mover->rotationSpeed = 0.6f;
        mover->minDistance = 2.0f;
        for (int k = 0; k < 8; ++k) {
            const float a = (b == 0 ? 1.0f : -1.0f) * static_cast<float>(k) * 0.785398f;
            GameObject* wp = w.createObject("Waypoint " + std::to_string(k), path);
            wp->transform().setPosition({r * std::cos(a), y + 6.0f * std::sin(2.0f * a), r * std::sin(a)});
            mover->waypoints.push_back(wp);
        }
    }

    // Rooftop fans and a turning billboard on the tallest block.
    GameObject* props = w.createObject("RooftopProps", p.env);
    auto fanPaint = newMaterial("Fan", {.colour = {0.6f, 0.62f, 0.66f, 1.0f}, .smoothness = 0.6f});
    for (int k = 0; k < 4; ++k) {
        GameObject* fan = w.createObject("Fan " + std::to_string(k), props);
        fan->transform().setPosition({kBlockCentres[size_t(1 + k % 2)] + 14.0f, 52.0f + 4.0f * float(k),
                                      kBlockCentres[size_t(1 + k / 2)] - 12.0f});
        MeshBatch blades;
        blades.addBox({0.0f, 0.0f, 0.0f}, {6.0f, 0.2f, 0.8f});
        blades.addBox({0.0f, 0.0f, 0.0f}, {0.8f, 0.2f, 6.0f});
        blades.build(w, fan, "Blades", fanPaint);
        fan->addComponent<game::Rotate>();
    }
    GameObject* billboard = w.createObject("Billboard", props);
    billboard->transform().setPosition({kBlockCentres[1], 40.0f, kBlockCentres[1]});
    MeshBatch board;
    board.addBox({0.0f, 0.0f, 0.0f}, {12.0f, 5.0f, 0.5f});
    board.build(w, billboard, "Board", glowMaterial("Billboard", {0.95f, 0.30f, 0.20f, 1.0f}));
    auto* swing = billboard->addComponent<game::Rotator>();
    swing->curve = engine::AnimationCurve::easeInOut(0.0f, 0.0f, 30.0f, 1.5f);
    swing->speed = 1.0f;
}

void buildCityPlay(Parts& p) {
    engine::World& w = *p.world;

    // ---- traffic: loops round the middle ring and the outer ring, each way ----
    GameObject* lanes = w.createObject("TrafficLanes", p.env);
    int laneNo = 0;
    for (float ring : {120.0f, 240.0f}) {
        for (bool clockwise : {true, false}) {
            // Right-hand traffic: clockwise (seen from above, north up) keeps to the inner side.
            const float r = ring + (clockwise ? -kLaneOffset : kLaneOffset);
            GameObject* laneObject = w.createObject("Lane " + std::to_string(laneNo++), lanes);
            auto* lane = laneObject->addComponent<engine::TrafficLane>();
            lane->speedLimit = ring < 200.0f ? 45.0f : 60.0f;
            // Corners cut a little so the cars turn smoothly.
            const std::array<Vec3, 4> corners{Vec3(-r, 0.0f, -r), Vec3(-r, 0.0f, r), Vec3(r, 0.0f, r),
                                              Vec3(r, 0.0f, -r)};
            for (size_t k = 0; k < 4; ++k) {
                const size_t i = clockwise ? k : 3 - k;
                const Vec3 c = corners[i];
                const Vec3 prev = corners[clockwise ? (i + 3) % 4 : (i + 1) % 4];
                const Vec3 next = corners[clockwise ? (i + 1) % 4 : (i + 3) % 4];
                lane->points.push_back(c + glm::normalize(prev - c) * 6.0f);
                lane->points.push_back(c + glm::normalize(next - c) * 6.0f);
            }
        }
    }
    p.trafficManager = w.createObject("trafic_manager");
    p.trafficManager->addComponent<engine::TrafficManager>();
    p.trafficSpawner = w.createObject("traffic_spawner");
    auto* spawner = p.trafficSpawner->addComponent<engine::TrafficSpawner>();
    spawner->manager = p.trafficManager->getComponent<engine::TrafficManager>();
    spawner->maxCars = 18;
    spawner->spawnRadius = 170.0f;
    spawner->despawnRadius = 230.0f;
    spawner->minPlayerDistance = 35.0f;
    spawner->prefabName = kTrafficPrefab;
    // Shown by the level controller in the modes that have traffic.
    p.trafficSpawner->setActive(false);
    p.trafficManager->setActive(false);

    // ---- speed cameras: a head on a pole by the road, its trigger reaching across it ----
    p.speedCameras = w.createObject("SpeedCameras");
    p.freeRoamCameras = w.createObject("FreeRoam", p.speedCameras);
    p.pursuitCamera = w.createObject("Pursuit", p.speedCameras);
    p.pursuitCamera->setActive(false);
    auto poleMat = newMaterial("Camera pole", {.colour = {0.30f, 0.32f, 0.35f, 1.0f}, .smoothness = 0.5f});
    auto headMat = newMaterial("Camera box", {.colour = {0.95f, 0.80f, 0.15f, 1.0f}, .smoothness = 0.6f});
    auto lensMat = glowMaterial("Camera lens", {0.9f, 0.15f, 0.1f, 1.0f});
    struct CameraSpot {
        Vec3 road;       ///< a point on the road's centre line
        bool northSouth; ///< the road runs along z
        float required;
        GameObject* group;
    };
    const std::vector<CameraSpot> spots{
        {{0.0f, 0.0f, -60.0f}, true, 60.0f, p.freeRoamCameras},
        {{-60.0f, 0.0f, 120.0f}, false, 80.0f, p.freeRoamCameras},
        {{120.0f, 0.0f, -180.0f}, true, 100.0f, p.freeRoamCameras},
        {{240.0f, 0.0f, 180.0f}, true, 90.0f, p.pursuitCamera},
    };
    for (size_t k = 0; k < spots.size(); ++k) {
        const CameraSpot& s = spots[k];
        const Vec3 side =
            s.northSouth ? Vec3(kRoadHalfWidth + 1.5f, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, kRoadHalfWidth + 1.5f);
        const Vec3 base = s.road + side + Vec3(0.0f, kKerb, 0.0f);
        GameObject* site = w.createObject("SpeedCamera " + std::to_string(k), s.group);
        GameObject* pole = solidBox(w, site, "Pole", base + Vec3(0.0f, 2.5f, 0.0f), {0.3f, 5.0f, 0.3f});
        pole->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(0.15f, 5.0f, 10), poleMat);
        GameObject* head = w.createObject("Head", site);
        head->setTag("speedcheck");
        head->transform().setPosition(base + Vec3(0.0f, 5.3f, 0.0f));
        head->addComponent<engine::MeshRenderer>(engine::Mesh::box({0.8f, 0.7f, 1.4f}), headMat);
        GameObject* lens = w.createObject("Lens", head);
        lens->transform().setLocalPosition({0.0f, 0.0f, -0.72f});
        lens->addComponent<engine::MeshRenderer>(engine::Mesh::box({0.4f, 0.4f, 0.05f}), lensMat);
        addSphereTrigger(*head, 12.0f);
        auto* capture = head->addComponent<game::SpeedCapture>();
        capture->RequiredSpeed = s.required;
        p.cameraHeads.push_back(head);
        // Drivers slowing down in front of a camera keep it from turning (a quiet zone).
        const Vec3 approach =
            s.northSouth ? Vec3(kLaneOffset, 1.0f, -24.0f) : Vec3(-24.0f, 1.0f, -kLaneOffset);
        GameObject* zone = triggerBox(w, site, "QuietZone", "Untagged", s.road + approach,
                                      s.northSouth ? Vec3(2.0f * kRoadHalfWidth, 2.0f, 14.0f)
                                                   : Vec3(14.0f, 2.0f, 2.0f * kRoadHalfWidth));
        zone->addComponent<game::Rotation_off>()->mytrigger = head;
    }

    // ---- the mission circle: a glowing ring with a beam, on the avenue north of the centre ----
    p.missionCircle = w.createObject("MissionCircle");
    p.missionCircle->transform().setPosition(kMissionCircle + Vec3(0.0f, 0.05f, 0.0f));
    GameObject* ring = w.createObject("Ring", p.missionCircle);
    ring->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(5.0f, 0.08f, 40),
                                             glowMaterial("Mission ring", {1.0f, 0.8f, 0.1f, 1.0f}))
        ->castShadows = false;
    GameObject* beam = w.createObject("Beam", p.missionCircle);
    beam->transform().setLocalPosition({0.0f, 12.0f, 0.0f});
    auto beamMat = newMaterial(
        "Mission beam", {.colour = {1.0f, 0.85f, 0.2f, 0.28f}, .shading = engine::Shading::Transparent});
    beam->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(4.6f, 24.0f, 32), beamMat)->castShadows =
        false;
    beam->addComponent<game::rotateit>();
    addSphereTrigger(*p.missionCircle, 5.0f);
    p.mission = p.missionCircle->addComponent<game::Missions_Trigger>();
    p.missionCircle->setActive(false);

    // Arrows on the avenue that point the way to the circle (free roam only).
    p.missionSigns = w.createObject("MissionSigns", p.env);
    MeshBatch arrows;
    for (float z : {-150.0f, -100.0f, 20.0f}) {
        arrows.addBox({kLaneOffset, 0.04f, z}, {0.6f, 0.01f, 5.0f});
        arrows.addBox({kLaneOffset - 0.9f, 0.041f, z + 1.8f}, {0.5f, 0.01f, 2.2f}, 40.0f);
        arrows.addBox({kLaneOffset + 0.9f, 0.041f, z + 1.8f}, {0.5f, 0.01f, 2.2f}, -40.0f);
    }
    arrows.build(w, p.missionSigns, "Arrows", glowMaterial("Mission arrow", {1.0f, 0.8f, 0.1f, 1.0f}), false);

    // Where a thief may be released: on the middle ring's clockwise lane, far from the circle.
    GameObject* thiefSpots = w.createObject("ThiefPositions", p.env);
    for (Vec3 at : {Vec3(-117.0f, kCarOnRoad, -60.0f), Vec3(117.0f, kCarOnRoad, 60.0f),
                    Vec3(60.0f, kCarOnRoad, -117.0f), Vec3(-60.0f, kCarOnRoad, 117.0f)}) {
        GameObject* s = w.createObject("ThiefSpot", thiefSpots);
        s->transform().setPosition(at);
        p.thiefSpots.push_back(s);
    }
    // Where police reinforcements come from: every crossing of the grid.
    GameObject* policeSpots = w.createObject("PolicePositions", p.env);
    for (float x : kRoadLines) {
        for (float z : kRoadLines) {
            GameObject* s = w.createObject("PoliceSpot", policeSpots);
            s->transform().setPosition({x - kLaneOffset, kCarOnRoad, z});
            p.policeSpots.push_back(s);
        }
    }

    // ---- the pursuit map: the escape point and the spike strips the police laid ----
    p.pursuitMap = w.createObject("PursuitMap");
    p.escape = w.createObject("Escape", p.pursuitMap);
    p.escape->transform().setPosition(kEscape);
    auto archMat = glowMaterial("Escape arch", {0.2f, 1.0f, 0.35f, 1.0f});
    MeshBatch arch;
    arch.addBox({-7.0f, 4.0f, 0.0f}, {0.8f, 8.0f, 0.8f});
    arch.addBox({7.0f, 4.0f, 0.0f}, {0.8f, 8.0f, 0.8f});
    arch.addBox({0.0f, 8.2f, 0.0f}, {14.8f, 0.8f, 0.8f});
    arch.build(w, p.escape, "Arch", archMat);
    GameObject* flag = w.createObject("Flag", p.escape);
    flag->transform().setLocalPosition({0.0f, 11.0f, 0.0f});
    flag->addComponent<engine::MeshRenderer>(engine::Mesh::box({3.0f, 2.0f, 0.1f}), archMat);
    flag->addComponent<game::rotateit>();
    triggerBox(w, p.escape, "FinishLine", "Finish", {0.0f, 1.5f, 0.0f}, {14.0f, 3.0f, 14.0f});
    auto spikeMat = newMaterial("Spike strip", {.colour = {0.1f, 0.1f, 0.1f, 1.0f}, .smoothness = 0.5f});
    auto spikeWarn = glowMaterial("Spike warning", {1.0f, 0.75f, 0.1f, 1.0f});
    int strip = 0;
    // Off the straight way to the escape, so the player has to pick a route.
    for (Vec3 at : {Vec3(60.0f, 0.0f, -120.0f), Vec3(120.0f, 0.0f, 60.0f), Vec3(-120.0f, 0.0f, 180.0f),
                    Vec3(180.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 150.0f)}) {
        const bool alongX = std::fmod(std::fabs(at.x), 120.0f) > 1.0f; // on an east-west road
        GameObject* s = w.createObject("SpikeStrip " + std::to_string(strip++), p.pursuitMap);
        s->transform().setPosition(at);
        s->transform().setEulerAngles({0.0f, alongX ? 90.0f : 0.0f, 0.0f});
        GameObject* teeth = w.createObject("Teeth", s);
        teeth->addComponent<engine::MeshRenderer>(engine::Mesh::box({2.0f * kRoadHalfWidth, 0.12f, 0.8f}),
                                                  spikeMat);
        teeth->transform().setLocalPosition({0.0f, 0.06f, 0.0f});
        GameObject* warn = w.createObject("Warning", s);
        warn->transform().setLocalPosition({0.0f, 0.07f, 0.6f});
        warn->addComponent<engine::MeshRenderer>(engine::Mesh::box({2.0f * kRoadHalfWidth, 0.02f, 0.3f}),
                                                 spikeWarn);
        triggerBox(w, s, "Hazard", "GameOver", {0.0f, 0.6f, 0.0f}, {2.0f * kRoadHalfWidth, 1.2f, 1.0f});
    }
    p.pursuitMap->setActive(false);

    // The siren and city ambience the level switches on.
    p.siren = w.createObject("police_sound");
    auto* siren = p.siren->addComponent<engine::AudioSource>();
    siren->clip = engine::ClipSynth::siren();
    siren->loop = true;
    siren->volume = 0.18f;
    p.siren->setActive(false);
}

} // namespace scenes::gameplay
