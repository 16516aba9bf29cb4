/*
 * Builds the cars of the driving scene and the effects they carry. The police, thief and traffic
 * builders and the sparkle are registered as prefabs to be made by name while the game runs,
 * whereas buildPlayerCars makes the player's five cars at once and leaves them in Parts. Each car
 * goes the same way: a CarSetup recipe, buildCar for the object, dress for the model, then any
 * game components. Police and thief tie themselves to the interface by path, so those objects have
 * to exist first; without them the cars are built but lack their bars.
 */
#include "scenes/GameplayCars.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/EngineSound.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CarModel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarPrefab.h"
#include "game/levelplay/Carblast.h"
#include "game/world/EngineNote.h"
#include "game/world/FollowPlayerCar.h"
#include "game/world/HealthBar.h"
#include "game/world/Health_freemode.h"
#include "game/world/LightAdjuster.h"
#include "game/world/PoliceTrigger.h"
#include "game/world/PursuitDriver.h"
#include "game/world/ScreenMarker.h"
#include "game/world/SpeedCamera.h"
#include "game/world/destroy.h"
#include "game/world/realSpeedOMeter.h"
#include "scenes/CarEffects.h"
#include "scenes/CityContent.h"
#include "scenes/SceneKit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace scenes::gameplay {

using engine::GameObject;
using engine::Material;
using engine::Vec3;
using engine::Vec4;

namespace {

const engine::CarModel& model() {
    return engine::CarModel::standard();
}

/// The interface objects the prefab builders hang labels on, found by path when a car is made
/// while the game runs.
constexpr const char* kMarkersPath = "GameplayHUD/Markers";
constexpr const char* kThiefHealthPath = "GameplayHUD/DrivingUI/ChasePanel/ThiefHealth/Fill";

/// Copies sub-mesh `index` of `from` into `to` (as plain triangles, transformed by `m`).
void appendSubMesh(engine::Mesh& to, const engine::Mesh& from, size_t index, const engine::Mat4& m) {
    // Gives each index its own vertex, so a sub-mesh of 36 indices becomes 36 vertices numbered 0
    // to 35. This cuts the part free of the rest of from's vertex list at the cost of shared
    // corners. Vertices without a uv get (0, 0), which keeps the arrays equally long.
    const engine::Mesh::SubMesh sub = from.subMesh(index);
    engine::Mesh part;
    for (uint32_t i = 0; i < sub.indexCount; ++i) {
        const uint32_t v = from.indices[sub.firstIndex + i];
        part.vertices.push_back(from.vertices[v]);
        part.normals.push_back(from.normals[v]);
        part.uvs.push_back(v < from.uvs.size() ? from.uvs[v] : engine::Vec2(0.0f));
        part.indices.push_back(i);
    }
    to.append(part, m);
}

/// The police body: a two-colour light bar (material slots 0 and 1, the lights the wreck puts
/// out) on the standard car body (slots 2 to 5).
std::shared_ptr<engine::Mesh> policeBody() {
    // Made on the first call and shared by every police car after that, so nothing may change the
    // returned mesh for one car alone.
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "PoliceBody";
        m->append(*engine::Mesh::box({0.62f, 0.16f, 0.34f}),
                  glm::translate(engine::Mat4(1.0f), Vec3(-0.34f, 1.56f, -0.15f)));
        // Each closeSubMesh ends one material slot, so the order of appends fixes the slot
        // numbers: the two lights must come before the body.
        m->closeSubMesh();
        m->append(*engine::Mesh::box({0.62f, 0.16f, 0.34f}),
                  glm::translate(engine::Mat4(1.0f), Vec3(0.34f, 1.56f, -0.15f)));
        m->closeSubMesh();
        const engine::Mesh& body = *model().body;
        // The body's own sub-meshes keep their order and land two slots higher, which the material
        // list in buildPoliceCar has to follow.
        for (size_t s = 0; s < body.subMeshCount(); ++s) {
            appendSubMesh(*m, body, s, engine::Mat4(1.0f));
            m->closeSubMesh();
        }
        return m;
    }();
    return mesh;
}

/// Puts the car model on a car built by buildCar: the body under "Body", a wheel on each wheel.
void dress(GameObject* root, const engine::CarSetup& recipe, std::shared_ptr<engine::Mesh> bodyMesh,
           std::vector<std::shared_ptr<Material>> materials, Vec3 bodyScale = Vec3(1.0f)) {
    // root must come from buildCar: the body and the four wheels are looked up by name and used
    // straight away. The shift below brings the model's wheel centres, wheelRadius above its
    // ground, to wheelHeight: a height of 0.1 and a radius of 0.35, for instance, would move the
    // body down by 0.25.
    GameObject* body = root->findChild("Body");
    // The model stands on the ground; its wheel centres meet the car's at rest.
    body->transform().setLocalPosition({0.0f, recipe.wheelHeight - model().wheelRadius, 0.0f});
    body->transform().setLocalScale(bodyScale);
    auto* r = body->addComponent<engine::MeshRenderer>();
    r->mesh = std::move(bodyMesh);
    r->materials = std::move(materials);
    for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
        auto* wr = root->findChild(name)->addComponent<engine::MeshRenderer>();
        wr->mesh = model().wheel;
        wr->materials = {model().tyre, model().rim};
    }
}

/// A fireball and smoke, shown (and so played) by the one who sets it off.
GameObject* explosion(engine::World& w, GameObject* parent, const std::string& name) {
    // The turn below points the object's local z axis straight up.
    GameObject* o = w.createObject(name, parent);
    o->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* fire = o->addComponent<engine::ParticleSystem>();
    fire->looping = false;
    fire->duration = 1.2f;
    // 90 a second for 1.2 s makes 108 particles, within the limit of 160, and each grows from 1.3
    // to 3.9.
    fire->rateOverTime = 90.0f;
    fire->startLifetime = 1.4f;
    fire->startSpeed = 7.0f;
    fire->startSize = 1.3f;
    fire->endSizeFactor = 3.0f;
    fire->startColor = {1.0f, 0.62f, 0.15f, 1.0f};
    fire->endColor = {0.25f, 0.22f, 0.2f, 0.0f};
    fire->coneAngle = 70.0f;
    fire->shapeRadius = 1.0f;
    fire->gravityModifier = -0.15f;
    fire->additive = true;
    fire->maxParticles = 160;
    auto* bang = o->addComponent<engine::AudioSource>();
    bang->clip = engine::ClipSynth::explosion();
    o->setActive(false);
    return o;
}

/// A health label over a car: a dark bar with a fill in `colour`, following `car` on screen.
engine::Image* healthLabel(engine::World& w, GameObject* markers, GameObject* car, Vec4 colour) {
    if (markers == nullptr) {
        return nullptr;
    }
    engine::Image* back =
        engine::makePanel(w, markers, car->name() + " health", {0, 0, 110, 14}, {0.0f, 0.0f, 0.0f, 0.6f});
    back->cornerRadius = 4.0f;
    back->raycastTarget = false;
    // Inset by 2 on each side of the 110 by 14 back. Horizontal filling lets the fill amount alone
    // shorten the bar, without touching its rectangle.
    engine::Image* fill = engine::makePanel(w, back, "Fill", {2, 2, 106, 10}, colour);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* marker = back->gameObject().addComponent<game::ScreenMarker>();
    marker->target = car;
    marker->offset = {0.0f, 2.3f, 0.0f};
    return fill;
}

GameObject* buildThiefCar(engine::World& w) {
    engine::CarSetup recipe;
    recipe.name = "ThiefCar";
    recipe.tag = "Thief";
    recipe.maxspeed = 140.0f;
    recipe.engineForce = 7000.0f;
    GameObject* car = engine::buildCar(w, recipe);
    dress(car, recipe, model().body,
          {sharedMaterial("Thief paint", {.colour = {0.10f, 0.10f, 0.12f, 1.0f}, .smoothness = 0.9f}),
           sharedMaterial("Thief stripe", {.colour = {0.85f, 0.1f, 0.1f, 1.0f}, .smoothness = 0.6f}),
           model().headLights, model().tailLights},
          {1.02f, 0.9f, 1.06f});
    // The getaway: the city file's route (round the middle ring), as fast as the corners allow.
    auto* driver = car->addComponent<engine::AiDriver>();
    driver->cruiseSpeed = 72.0f;
    driver->cornerSpeed = 32.0f;
    std::vector<Vec3> route;
    for (const CityPlacement& waypoint : cityPlacements("ThiefRoute")) {
        route.push_back(waypoint.position);
    }
    // cityPlacements gives an empty list, already logged, when the route is not in the file; the
    // driver is then left as it was made instead of being handed a route without points.
    if (!route.empty()) {
        driver->setWaypoints(route, true);
    }
    auto* health = car->addComponent<game::Health_freemode>();
    // Every thief made takes over the same bar in the chase panel, so it is put back to full here.
    if (GameObject* fill = w.findByPath(kThiefHealthPath)) {
        health->Health = fill->getComponent<engine::Image>();
        health->Health->setFillAmount(1.0f);
    } else {
        engine::log().warn("thief car: the chase panel's health bar is missing");
    }
    if (GameObject* markers = w.findByPath(kMarkersPath)) {
        engine::Text* tag = engine::makeText(w, markers, "Thief marker", {0, 0, 160, 34}, "THIEF", 26,
                                             {1.0f, 0.3f, 0.25f, 1.0f});
        tag->bold = true;
        auto* marker = tag->gameObject().addComponent<game::ScreenMarker>();
        marker->target = car;
        marker->maxDistance = 400.0f;
    }
    auto* engineSound =
        w.createObject("Engine", car->findChild("All Audio Sources"))->addComponent<engine::AudioSource>();
    engineSound->clip = engine::ClipSynth::engineLoop();
    engineSound->loop = true;
    engineSound->volume = 0.5f;
    return car;
}

GameObject* buildTrafficCar(engine::World& w) {
    static int count = 0;
    static const Vec4 kPalette[6] = {{0.8f, 0.1f, 0.1f, 1.0f},   {0.1f, 0.3f, 0.8f, 1.0f},
                                     {0.9f, 0.9f, 0.9f, 1.0f},   {0.15f, 0.6f, 0.25f, 1.0f},
                                     {0.95f, 0.75f, 0.1f, 1.0f}, {0.35f, 0.35f, 0.38f, 1.0f}};
    // Goes through the six colours in turn for the whole run of the program, across scene
    // rebuilds: the seventh car is red again.
    const int k = count++ % 6;
    engine::CarSetup recipe;
    recipe.name = "TrafficCar";
    recipe.tag = "Traffic";
    recipe.maxspeed = 110.0f;
    GameObject* car = engine::buildCar(w, recipe);
    // The colour number is part of the material's name, which keeps the six paints apart. k % 3
    // and k % 2 give every colour its own pair of width and length: k = 4 gives 0.98 and 0.95.
    dress(car, recipe, model().body,
          {sharedMaterial("Traffic paint " + std::to_string(k), {.colour = kPalette[k], .smoothness = 0.7f}),
           model().trim, model().headLights, model().tailLights},
          {0.95f + 0.03f * float(k % 3), 1.0f, 0.95f + 0.04f * float(k % 2)});
    return car;
}

// Registered under the name the player's cars put into PoliceTrigger's CheckPointPick. It is a
// single burst: 120 a second for 0.6 s, so 72 particles.
GameObject* buildSparkle(engine::World& w) {
    GameObject* o = w.createObject("Sparkle");
    o->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* p = o->addComponent<engine::ParticleSystem>();
    p->looping = false;
    p->duration = 0.6f;
    p->rateOverTime = 120.0f;
    p->startLifetime = 1.0f;
    p->startSpeed = 5.0f;
    p->startSize = 0.35f;
    p->startColor = {1.0f, 0.85f, 0.25f, 1.0f};
    p->endColor = {1.0f, 1.0f, 0.6f, 0.0f};
    p->coneAngle = 60.0f;
    p->gravityModifier = 0.6f;
    p->additive = true;
    auto* chime = o->addComponent<engine::AudioSource>();
    chime->clip = engine::ClipSynth::coin();
    o->addComponent<game::destroy>();
    return o;
}

} // namespace

engine::CarSetup playerRecipe(int index) {
    // An index outside the five is pulled to the nearest: -1 gives the hatch, 7 the racer. The
    // tables below and kShapes in buildPlayerCars go by the same index and must be changed
    // together.
    index = std::clamp(index, 0, 4);
    engine::CarSetup recipe;
    recipe.name = "PlayerCar" + std::to_string(index);
    recipe.tag = "Player";
    recipe.playerInput = true;
    // The shop's hatch, sedan, coupe, wagon and racer, each a little quicker than the last.
    constexpr float kTop[5] = {165.0f, 180.0f, 195.0f, 185.0f, 215.0f};
    constexpr float kForce[5] = {6200.0f, 6600.0f, 7200.0f, 7600.0f, 8200.0f};
    constexpr float kPower[5] = {95000.0f, 110000.0f, 130000.0f, 125000.0f, 165000.0f};
    constexpr float kMass[5] = {1100.0f, 1250.0f, 1200.0f, 1450.0f, 1150.0f};
    recipe.maxspeed = kTop[index];
    recipe.engineForce = kForce[index];
    recipe.enginePower = kPower[index];
    recipe.mass = kMass[index];
    // The wagon, index 3, is the heaviest and the one with all wheels driven; its top speed of 185
    // stays under the coupe's 195 while its force is higher.
    recipe.driveType = index == 3 ? engine::DriveType::All : engine::DriveType::Rear;
    return recipe;
}

// Serves both a direct call, where the caller can hand over marker layer and parent, and the
// prefab, which passes null for both; a null layer is then looked up by path.
GameObject* buildPoliceCar(engine::World& w, GameObject* markers, GameObject* parent) {
    engine::World::ConstructionScope scope(w);
    engine::CarSetup recipe;
    recipe.name = kPolicePrefab;
    recipe.tag = "Police";
    recipe.mass = 1400.0f;
    recipe.maxspeed = 185.0f;
    recipe.engineForce = 7800.0f;
    recipe.enginePower = 145000.0f;
    GameObject* car = engine::buildCar(w, recipe, parent);
    auto red = sharedMaterial(
        "Siren red",
        {.colour = {1.0f, 0.1f, 0.1f, 1.0f}, .smoothness = 0.9f, .emission = {1.0f, 0.05f, 0.05f, 1.0f}});
    auto blue = sharedMaterial(
        "Siren blue",
        {.colour = {0.1f, 0.25f, 1.0f, 1.0f}, .smoothness = 0.9f, .emission = {0.05f, 0.2f, 1.0f, 1.0f}});
    // Six materials for policeBody's six slots, in its order: the two lights, then paint, trim,
    // head lights and tail lights.
    dress(car, recipe, policeBody(),
          {red, blue,
           sharedMaterial("Police paint", {.colour = {0.94f, 0.95f, 0.97f, 1.0f}, .smoothness = 0.8f}),
           model().trim, model().headLights, model().tailLights});
    // Flashing lights on the roof: red and blue pulsing out of step.
    for (int k = 0; k < 2; ++k) {
        // The lamps hang on the car, not on Body, so their height of 1.3 counts from the car's
        // origin while the light bar's 1.56 counts from the model's ground.
        GameObject* lamp = w.createObject(k == 0 ? "Red light" : "Blue light", car);
        lamp->transform().setLocalPosition({k == 0 ? -0.35f : 0.35f, 1.3f, -0.15f});
        auto* l = lamp->addComponent<engine::Light>();
        l->type = engine::LightType::Point;
        l->range = 10.0f;
        l->color = k == 0 ? Vec4(1.0f, 0.1f, 0.1f, 1.0f) : Vec4(0.1f, 0.3f, 1.0f, 1.0f);
        auto* pulse = lamp->addComponent<game::LightAdjuster>();
        pulse->changeIntensity = true;
        pulse->repeatIntensity = true;
        pulse->intensitySpeed = k == 0 ? 9.0f : 11.0f;
        pulse->maxIntensity = 3.0f;
    }
    auto* driver = car->addComponent<engine::AiDriver>();
    driver->cornerSpeed = 35.0f;
    car->addComponent<game::PursuitDriver>();
    auto* health = car->addComponent<game::HealthBar>();
    // Finds a renderer only because dress has already put one on Body, so this must stay after it.
    health->carBody = car->findChild("Body")->getComponent<engine::MeshRenderer>();
    health->Blast = explosion(w, car, "Blast");
    if (markers == nullptr) {
        markers = w.findByPath(kMarkersPath);
    }
    // markers may still be null after the lookup; healthLabel then returns null and the car goes
    // without a bar.
    health->Health = healthLabel(w, markers, car, {0.95f, 0.25f, 0.2f, 1.0f});
    auto* siren =
        w.createObject("Siren", car->findChild("All Audio Sources"))->addComponent<engine::AudioSource>();
    siren->clip = engine::ClipSynth::siren();
    siren->loop = true;
    siren->volume = 0.45f;
    return car;
}

void registerCarPrefabs() {
    // The police builder takes three arguments and needs the lambda to fit the registry's
    // one-argument form; the others fit as they are. The registration has to run before anything
    // asks for these prefabs by name.
    engine::PrefabRegistry::add(
        {kPolicePrefab, [](engine::World& w) { return buildPoliceCar(w, nullptr, nullptr); }});
    engine::PrefabRegistry::add({kThiefPrefab, buildThiefCar});
    engine::PrefabRegistry::add({kTrafficPrefab, buildTrafficCar});
    engine::PrefabRegistry::add({kCheckpointPrefab, buildSparkle});
}

// Makes all five cars in recipe order, so playerCars, trailsLeft and trailsRight share one index,
// and leaves each inactive: none is driven or seen until it is activated. At the end it adds one
// set of boost flames for all.
void buildPlayerCars(Parts& p) {
    engine::World& w = *p.world;
    // Without a start in the city's file the cars start at the origin.
    p.carPos = buildCityObject(w, "car_pos");
    if (p.carPos == nullptr) {
        p.carPos = w.createObject("car_pos");
    }
    const Vec3 spawn = p.carPos->transform().position();
    GameObject* garage = w.createObject("police_cars");
    // One paint for all five: the colour the player chose in the garage is put on it at the start.
    auto paint = newMaterial("Player paint", {.colour = {1.0f, 1.0f, 1.0f, 1.0f}, .smoothness = 0.85f});
    struct Shape {
        engine::CarBodyStyle body;
        Vec3 scale;
        bool spoiler;
        bool roofRack;
    };
    // The same five shapes as the car shop shows.
    using engine::CarBodyStyle;
    constexpr Shape kShapes[5] = {{CarBodyStyle::Hatchback, {0.92f, 0.96f, 0.86f}, false, false},
                                  {CarBodyStyle::Saloon, {1.0f, 1.0f, 1.0f}, false, false},
                                  {CarBodyStyle::Coupe, {1.0f, 0.86f, 1.05f}, true, false},
                                  {CarBodyStyle::Suv, {1.06f, 1.12f, 1.06f}, false, true},
                                  {CarBodyStyle::Racer, {1.06f, 0.78f, 1.14f}, true, false}};
    auto trailHot = Vec4(1.0f, 0.55f, 0.15f, 0.9f);
    for (int i = 0; i < 5; ++i) {
        const engine::CarSetup recipe = playerRecipe(i);
        GameObject* car = engine::buildCar(w, recipe, garage);
        const std::shared_ptr<engine::Mesh> bodyMesh = engine::carBody(kShapes[i].body);
        // The list follows the slots of the body meshes, with the shared paint first, so one
        // colour change shows on all five.
        dress(car, recipe, bodyMesh, {paint, model().trim, model().headLights, model().tailLights},
              kShapes[i].scale);
        GameObject* body = car->findChild("Body");
        if (kShapes[i].spoiler) {
            GameObject* wing = w.createObject("Spoiler", body);
            // The wing is a child of the body, so the body's scale applies too: on the racer it
            // ends up 1.18 * 0.78 = 0.92 high and 1.85 * 1.14 = 2.11 back.
            wing->transform().setLocalPosition({0.0f, 1.18f, -1.85f});
            wing->addComponent<engine::MeshRenderer>(engine::Mesh::box({1.6f, 0.06f, 0.34f}), model().trim);
        }
        if (kShapes[i].roofRack) {
            // The mesh bounds used below are unscaled, which fits here: the rack hangs under the
            // scaled body, so its height is stretched along with the roof's.
            GameObject* rack = w.createObject("RoofRack", body);
            // On the roof of whichever body carries it.
            rack->transform().setLocalPosition({0.0f, bodyMesh->boundsMax().y + 0.02f, -0.2f});
            rack->addComponent<engine::MeshRenderer>(engine::Mesh::box({1.2f, 0.08f, 1.6f}), model().trim);
        }
        // All five stand on the same spot, which works out because each is switched off at the end
        // of its turn and one is driven at a time.
        car->transform().setPosition(spawn);
        // Exhaust streaks for the boost.
        for (float side : {-0.45f, 0.45f}) {
            GameObject* t = w.createObject(side < 0.0f ? "Trail L" : "Trail R", car);
            t->transform().setLocalPosition({side, -0.25f, -2.15f});
            auto* trail = t->addComponent<engine::TrailRenderer>();
            trail->emitting = false;
            trail->time = 0.45f;
            trail->startWidth = 0.28f;
            trail->startColor = trailHot;
            trail->endColor = {0.3f, 0.5f, 1.0f, 0.0f};
            (side < 0.0f ? p.trailsLeft : p.trailsRight).push_back(t);
        }
        GameObject* sounds = car->findChild("All Audio Sources");
        GameObject* engineObject = w.createObject("Engine", sounds);
        auto* engineSource = engineObject->addComponent<engine::AudioSource>();
        engineSource->clip = engine::ClipSynth::engineLoop();
        engineSource->loop = true;
        engineSource->volume = 0.55f;
        auto* note = car->addComponent<game::EngineNote>();
        note->car = car->getComponent<engine::CarController>();
        note->sound = engineObject->addComponent<engine::EngineSound>();

        auto* trigger = car->addComponent<game::PoliceTrigger>();
        trigger->CheckPointPick = kCheckpointPrefab;
        auto* bomb = car->addComponent<game::Carblast>();
        // One source for two sounds, the beep and the bang, so it gets no clip of its own here and
        // must not play on waking.
        bomb->audios = w.createObject("Bomb", sounds)->addComponent<engine::AudioSource>();
        bomb->audios->playOnAwake = false;
        bomb->BeepSound = engine::ClipSynth::beep();
        bomb->BombSound = engine::ClipSynth::explosion();
        bomb->BombParticles = explosion(w, car, "BombParticles");
        bomb->wreckLook = addWreck(w, *car);
        // Every player car carries the bomb, but disabled; it needs enabling before it takes part.
        bomb->setEnabled(false);
        addSlideEffects(w, *car);
        car->addComponent<game::SpeedCamera>();
        car->addComponent<game::realSpeedOMeter>();
        car->setActive(false);
        p.playerCars.push_back(car);
    }

    // One pair of boost flames that rides on whichever car is driven.
    p.boostFlames = w.createObject("BoostFlames");
    auto* follow = p.boostFlames->addComponent<game::FollowPlayerCar>();
    // Sits 2.2 behind the car's origin; the half turn about y points local z backwards, away from
    // the car.
    follow->localPosition = {0.0f, -0.25f, -2.2f};
    follow->localEuler = {0.0f, 180.0f, 0.0f};
    for (float side : {-0.45f, 0.45f}) {
        GameObject* flame = w.createObject(side < 0.0f ? "Flame L" : "Flame R", p.boostFlames);
        flame->transform().setLocalPosition({side, 0.0f, 0.0f});
        auto* fire = flame->addComponent<engine::ParticleSystem>();
        fire->rateOverTime = 120.0f;
        fire->startLifetime = 0.18f;
        fire->startSpeed = 9.0f;
        fire->startSize = 0.35f;
        fire->endSizeFactor = 0.3f;
        fire->startColor = {0.5f, 0.7f, 1.0f, 1.0f};
        fire->endColor = {1.0f, 0.5f, 0.1f, 0.0f};
        fire->coneAngle = 8.0f;
        fire->shapeRadius = 0.05f;
        fire->simulationSpace = engine::SimulationSpace::Local;
        fire->additive = true;
        flame->setActive(false);
    }
    // After the burst's two flames (the boost's burst shows the first two children only).
    p.boostBurn = addBurnFlames(w, *p.boostFlames, {-0.45f, 0.45f});
}

} // namespace scenes::gameplay
