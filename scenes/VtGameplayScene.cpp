#include "scenes/VtGameplayScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Document.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/KeyBinding.h"
#include "game/levelplay/VT_GameController.h"
#include "game/world/ChaseCameraLens.h"
#include "game/world/DrivenCarFitting.h"
#include "scenes/AdPlacements.h"
#include "scenes/CityContent.h"
#include "scenes/TemplateCars.h"
#include "scenes/TemplateLevels.h"
#include "scenes/VtGameplayHud.h"
#include "scenes/VtGameplayWorld.h"

#include <memory>

namespace scenes {

using engine::GameObject;
using namespace vtplay;

namespace {

/// The stunt courses are laid for cars up to this speed (the main game's stunt mode holds its cars
/// to it too): faster, a car overflies the landings.
constexpr float kStuntTopSpeed = 170.0f;

/// The scene's level records, its start poses and the level controller that holds them.
constexpr const char* kLevelsFile = "template/levels.json";

void buildCamera(Parts& p) {
    p.camera = p.world->createObject("DriveCamera");
    p.camera->setTag("MainCamera");
    p.camera->transform().setPosition(p.start + engine::Vec3(0.0f, 2.5f, -7.0f));
    auto* camera = p.camera->addComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 900.0f;
    p.camera->addComponent<engine::ChaseCamera>();
    p.camera->addComponent<game::ChaseCameraLens>();
    p.camera->addComponent<engine::AudioListener>();
}

/// The level controller with its records (one per template level: each run keeps the stored one,
/// "CurrentLevel"; its limit runs the level clock and its reward is paid when the drift free ride is
/// finished, the stunt levels paying through their own result screens) and the start poses of the
/// free ride and the test drive, from the levels file. Built in one construction scope with the
/// car list, so that the controller awakes with everything filled and spawns the stored garage car.
void buildLevelController(Parts& p) {
    engine::World& w = *p.world;
    storedCar();
    engine::World::ConstructionScope scope(w);
    if (const auto doc = engine::content::ContentLibrary::get(kLevelsFile)) {
        engine::content::Report report(doc->file());
        const std::vector<GameObject*> roots = engine::content::build(*doc, w, report);
        p.controller = roots.empty() ? nullptr : roots.front();
    }
    p.level = p.controller ? p.controller->getComponent<game::VT_GameController>() : nullptr;
    if (p.level == nullptr) {
        // Logged by the file: the scene still runs, with no level records (no clock, no reward).
        engine::log().warn("VT_Gameplay: {} gives no level controller; the levels run without records",
                           kLevelsFile);
        if (p.controller) {
            w.destroy(p.controller);
        }
        p.controller = w.createObject("VtGameplayController");
        p.level = p.controller->addComponent<game::VT_GameController>();
    }
    auto pose = [&](const char* name) {
        GameObject* o = p.controller->findChild(name);
        if (o == nullptr) {
            engine::log().warn("VT_Gameplay: {} has no \"{}\"; it stands at the city's spawn", kLevelsFile,
                               name);
            o = w.createObject(name, p.controller);
            o->transform().setPosition(p.start);
        }
        return o;
    };
    GameObject* carPos = pose("car_pos");
    GameObject* carPos1 = pose("carpos_1");
    if (onCourse(p.mode)) {
        // On a course the car starts on the level's start point.
        carPos->transform().setPosition(p.start);
        carPos1->transform().setPosition(p.start);
    }
    for (const vt::TemplateCar& car : vt::templateCars()) {
        p.level->players.push_back(car.prefab);
    }
    if (p.mode == DriveMode::TestDrive) {
        // A test drive comes from the garage's showroom and goes back there when it ends.
        p.level->MainMenu = game::Scenes::VT_PlayerSelection;
    }
    // After the controller, so it awakes with the car spawned.
    p.fitting = p.controller->addComponent<game::DrivenCarFitting>();
    p.fitting->chaseCamera = p.camera->getComponent<engine::ChaseCamera>();
    p.fitting->startPoint = carPos;
    p.fitting->topSpeed = onCourse(p.mode) ? kStuntTopSpeed : 0.0f;

    GameObject* stunt = w.createObject("StuntController", p.controller);
    p.custom = stunt->addComponent<game::Custom>();
    p.custom->car_pos = carPos;
    p.custom->carpos_1 = carPos1;
}

engine::Button* buttonAt(GameObject* root, const char* path) {
    GameObject* o = root ? root->findChild(path) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
}

void bindKeys(Parts& p) {
    GameObject* keys = p.world->createObject("Keys", p.controller);
    GameObject* panels = p.pausePanel->parent();
    GameObject* intro = p.intro;
    auto bind = [&](const char* key, std::vector<engine::Button*> buttons) {
        auto* b = keys->addComponent<game::KeyBinding>();
        b->key = key;
        for (engine::Button* button : buttons) {
            if (button) {
                b->buttons.emplace_back(button);
            }
        }
    };
    bind("Escape", {buttonAt(panels, "Pause/Card/Resume"), buttonAt(p.drivingUi, "Pause")});
    bind("Return", {buttonAt(panels, "LevelComplete/Card/Next"), buttonAt(panels, "LevelFailed/Card/Retry"),
                    buttonAt(panels, "Continue/Card/Watch"), buttonAt(intro, "Skip")});
    bind("R", {buttonAt(panels, "LevelFailed/Card/Retry"), buttonAt(panels, "Pause/Card/Restart"),
               buttonAt(p.drivingUi, "Respawn")});
    bind("M", {buttonAt(panels, "LevelComplete/Card/Menu"), buttonAt(panels, "LevelFailed/Card/Menu"),
               buttonAt(panels, "Pause/Card/Menu"), buttonAt(panels, "DriftResults/Card/Menu")});
    bind("F", {buttonAt(p.drivingUi, "FinishRide")});
}

/// Hands the stunt controller every object it switches.
void wireStuntController(Parts& p) {
    engine::World& w = *p.world;
    game::Custom& c = *p.custom;
    c.skyboxes = {"Gameplay sky", "Stunt sky"};
    c.Levels.clear();
    for (const gameplay::StuntLevel& level : templateLevels()) {
        c.Levels.push_back(level.prefab);
    }
    GameObject* sun = p.sun;
    if (sun == nullptr) {
        // The stunt world's sun; the free-ride world is lit by its sky and turns it off.
        sun = w.createObject("Sun");
        sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
        sun->addComponent<engine::Light>();
    }
    c.dlight = sun;
    c.env_other_mode = w.createObject("FreeRideWorld", p.controller);
    c.env_stunts_mode = w.createObject("StuntWorld", p.controller);
    c.env_stunts_mode->setActive(false);
    c.its1 = p.city.trafficManager;
    c.its2 = p.city.trafficSpawner;

    GameObject* intro = p.intro;
    GameObject* ui = p.drivingUi;
    c.uibuttons = ui->findChild("Wallet");
    c.upsdown = intro->findChild("Bars");
    c.fadeobj = intro->findChild("Fade");
    c.stuntTimer = intro->findChild("Countdown");
    if (GameObject* skip = intro->findChild("Skip")) {
        c.animskipbutton = skip->getComponent<engine::Button>();
    }
    c.controlbuttons = ui;
    c.pause_button = ui->findChild("Pause");
    c.levelstext = ui->findChild("Mode");
    c.respawnbutton = ui->findChild("Respawn");
    c.reeedembutton = ui->findChild("FinishRide");
    c.levelbutton = ui->findChild("Menu");
    c.driftsystem = ui->findChild("DriftSystem");
    c.time = p.clockLabel;
    if (p.controls != nullptr) {
        c.ControlObject = &p.controls->gameObject();
    }
    if (p.mode == DriveMode::StuntLevels) {
        // The intro is a picture of the course: the driving screen and its pedals come with the
        // end of the start countdown (or the skip).
        ui->setActive(false);
        if (c.ControlObject) {
            c.ControlObject->setActive(false);
        }
    }
    c.continuebutton = p.continuePanel;
    c.infinite_screen = p.endlessPanel;
    c.levelfailed1 = p.driftFailedPanel;
    c.LevelCompleteDialogue = p.completePanel;
    c.LevelFailDG = p.failedPanel;
    c.double_cash_btn = p.completePanel->findChild("Card/Double");
    c.cameradrv = p.camera;
    c.cameraobject = p.camera;
    c.CameraObj = p.camera->getComponent<engine::Camera>();

    GameObject* sounds = w.createObject("Sounds", p.controller);
    c.coinsa = w.createObject("Coin", sounds)->addComponent<engine::AudioSource>();
    c.coinssound = engine::ClipSynth::coin();
    c.positions = w.createObject("SavePoint", sounds)->addComponent<engine::AudioSource>();
    c.positionsound = engine::ClipSynth::beep();
    for (engine::AudioSource* source : {c.coinsa.get(), c.positions.get()}) {
        source->playOnAwake = false;
    }
    p.fitting->speedText = p.speed;
    bindKeys(p);
}

} // namespace

void buildVtGameplay(engine::SceneBuild& build) {
    engine::World& w = build.world();
    auto p = std::make_shared<Parts>();
    p->world = &w;
    p->mode = storedMode();
    build.step([p] { buildGround(*p); });
    build.step([p] { buildCityLife(*p); });
    build.step([p] { buildTraffic(*p); });
    build.step([p] {
        buildCamera(*p);
        buildLevelController(*p);
    });

    build.step([p] { buildDrivingScreen(*p); });
    build.step([p] { buildPanels(*p); });
    build.step([p] {
        wireStuntController(*p);
        // The continue offer, the doublings and the skip are rewarded videos of either network.
        buildNetworkB(*p->world);
    });
}

} // namespace scenes
