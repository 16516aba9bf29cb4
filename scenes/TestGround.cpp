/*
 * Lays a small drivable scene in two steps handed to the scene build: first the sky, light,
 * ground, ramp, car and camera, then a canvas with the title, the cash display and the driving
 * controls. The steps share nothing but the World, which they hold by reference, so it must
 * outlive them.
 */
#include "scenes/TestGround.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CarModel.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/CarPrefab.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "game/state/CoinsAmount.h"
#include "game/world/ChaseCameraLens.h"
#include "scenes/SceneKit.h"

namespace scenes {
namespace {

using namespace engine;

void buildWorld(World& world) {
    RenderSettings::setSkybox(Material::createSky("TestGroundSky", {0.10f, 0.30f, 0.70f, 1},
                                                  {0.72f, 0.82f, 0.92f, 1}, {0.30f, 0.30f, 0.29f, 1}));
    RenderSettings::setAmbientLight({0.36f, 0.39f, 0.46f, 1});
    RenderSettings::setFog(true);
    RenderSettings::setFogColor({0.70f, 0.80f, 0.90f, 1});
    RenderSettings::setFogDensity(0.004f);

    GameObject* sun = world.createObject("Sun");
    sun->transform().setEulerAngles({45.0f, 160.0f, 0.0f});
    auto* light = sun->addComponent<Light>();
    light->color = {1.0f, 0.95f, 0.85f, 1.0f};
    light->intensity = 1.15f;

    // A wide paved square with a ramp to jump from.
    static const auto groundMesh = Mesh::plane({600.0f, 600.0f}, 8);
    auto asphalt = newMaterial("TestGroundAsphalt", {.colour = {0.24f, 0.25f, 0.26f, 1}});
    asphalt->gridSpacing = 5.0f;
    asphalt->gridColor = {0.85f, 0.85f, 0.80f, 0.35f};
    GameObject* ground = world.createObject("Ground");
    ground->addComponent<MeshRenderer>(groundMesh, asphalt);
    auto* floor = ground->addComponent<BoxCollider>();
    // The box is 1 unit thick and centred at y = -0.5, so its top face lies at -0.5 + 0.5 = 0,
    // level with the drawn plane. Change the thickness and the centre together, or the car will
    // float over the ground or sink into it.
    floor->setSize({600.0f, 1.0f, 600.0f});
    floor->setCenter({0.0f, -0.5f, 0.0f});

    // Static, like the ground mesh: made on the first build and used again by later ones.
    static const auto rampMesh = Mesh::wedge({6.0f, 1.6f, 10.0f});
    GameObject* ramp = world.createObject("Ramp");
    ramp->transform().setPosition({0.0f, 0.0f, 40.0f});
    ramp->addComponent<MeshRenderer>(rampMesh,
                                     newMaterial("TestGroundRamp", {.colour = {0.95f, 0.75f, 0.10f, 1}}));
    // The collider takes the very mesh that is drawn, so a new ramp size needs changing in one
    // place only.
    addMeshCollider(*ramp, *rampMesh);

    // The player's car: the vehicle package's car with the standard body on it.
    CarSetup carSetup;
    carSetup.name = "PlayerCar";
    carSetup.tag = "Player";
    carSetup.playerInput = true;
    GameObject* car = buildCar(world, carSetup);
    // The start height comes from the same setup the car was built with, so it follows when that
    // setup changes.
    car->transform().setPosition({0.0f, carSetup.rideHeight(), 0.0f});
    auto paint = newMaterial("TestGroundCarPaint", {.colour = {0.80f, 0.06f, 0.05f, 1}, .smoothness = 0.75f});
    CarModel::standard().build(world, car, paint);

    GameObject* cam = world.createObject("MainCamera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->fieldOfView = 60.0f;
    cam->addComponent<ChaseCamera>();
    cam->addComponent<game::ChaseCameraLens>();
    // The camera starts 7 units behind the car's start at the origin and 3 above the ground,
    // looking towards the ramp at z = 40 if left unturned.
    cam->transform().setPosition({0.0f, 3.0f, -7.0f});
}

void buildInterface(World& world) {
    Canvas* hud = makeCanvas(world, "HUD", 0);
    makeText(world, hud, "Title", {20, 20, 600, 50}, "Tarmac test ground", 36, kWhite, TextAlign::Left);
    Image* bar = makePanel(world, hud, "CashBar", {1000, 20, 260, 60}, {0.0f, 0.0f, 0.0f, 0.55f});
    Text* cash =
        makeText(world, bar, "Cash", {10, 5, 240, 50}, "0", 32, {1.0f, 0.85f, 0.2f, 1.0f}, TextAlign::Right);
    // The component is given the text it sits on, so the "0" above is only what shows until it
    // writes an amount.
    cash->gameObject().addComponent<game::CoinsAmount>()->CashAmount = cash;
    MobileControls::build(world);
}

} // namespace

void buildTestGround(SceneBuild& build) {
    World& world = build.world();
    build.step([&world] { buildWorld(world); });
    build.step([&world] { buildInterface(world); });
}

} // namespace scenes
