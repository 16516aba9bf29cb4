/*
 * Builds the driving scene as a row of steps that share one Parts object. The early steps create
 * the cameras, the city, the player's cars and the level controller and leave raw pointers in
 * Parts; the next two add the driving screen and the panels. The last step, wire, mostly copies
 * those pointers into the fields of the game components and then ties keys to buttons. A step can
 * therefore read only what an earlier one has stored, and a pointer that wire hands on has to be
 * filled before it runs.
 */
#include "scenes/GameplayScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/content/Document.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Customs.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/KeyBinding.h"
#include "game/levelplay/noscontroller.h"
#include "game/world/ChaseCameraLens.h"
#include "game/world/Missions_Trigger.h"
#include "game/world/PhotoCamera.h"
#include "game/world/PoliceStars.h"
#include "game/world/SpeedCamera.h"
#include "game/world/realSpeedOMeter.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityContent.h"
#include "scenes/GameplayCars.h"
#include "scenes/GameplayHud.h"
#include "scenes/GameplayParts.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StuntLevels.h"

#include <memory>

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using namespace gameplay;

namespace {

// Makes the three cameras and the post-processing volume. The photo and mission cameras get an
// explicit depth (5 and 3), while the chase camera keeps the default one. Only the mission camera
// is switched off here.
void buildCameras(Parts& p) {
    engine::World& w = *p.world;
    p.driveCamera = w.createObject("DriveCamera");
    p.driveCamera->setTag("MainCamera");
    p.driveCamera->transform().setPosition(citySpawn() + Vec3(0.0f, 2.5f, -7.0f));
    auto* camera = p.driveCamera->addComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 900.0f;
    p.driveCamera->addComponent<engine::ChaseCamera>();
    p.driveCamera->addComponent<game::ChaseCameraLens>();
    p.driveCamera->addComponent<engine::AudioListener>();
    // The boost widens the view while it pushes, and the camera settles back when it ends.
    auto* zoom = p.driveCamera->addComponent<engine::Animation>();
    // Both clips animate the field of view between 60 and 74 degrees: out in 0.4 s, back in 0.6 s.
    // The 60 is the chase camera's own fieldOfView set above, so change all three together or the
    // view jumps when a clip starts.
    zoom->addClip("zoomIn").track(engine::AnimatedProperty::FieldOfView,
                                  engine::AnimationCurve::easeInOut(0.0f, 60.0f, 0.4f, 74.0f));
    zoom->addClip("zoomOut").track(engine::AnimatedProperty::FieldOfView,
                                   engine::AnimationCurve::easeInOut(0.0f, 74.0f, 0.6f, 60.0f));
    zoom->addTransition("zoomIn", "zoomIn");
    zoom->addTransition("zoomOut", "zoomOut");

    p.photoCamera = w.createObject("FrontCamera");
    auto* photo = p.photoCamera->addComponent<engine::Camera>();
    photo->depth = 5.0f;
    photo->fieldOfView = 45.0f;
    p.photoCamera->addComponent<game::PhotoCamera>();

    p.missionCamera = w.createObject("MissionCamera");
    // The view over the city while the mission is briefed: from where the file says, at what it says.
    if (const engine::content::ObjectItem* view = cityObject("MissionCamera")) {
        // A missing position falls back to the world's origin. The first child of the file's
        // object is the point looked at; without a child the camera keeps its default rotation,
        // and without the object it also stays where it was created.
        p.missionCamera->transform().setPosition(view->position.value_or(Vec3(0.0f)));
        if (!view->children.empty()) {
            p.missionCamera->transform().lookAt(view->children.front().position.value_or(Vec3(0.0f)));
        }
    }
    auto* overview = p.missionCamera->addComponent<engine::Camera>();
    overview->depth = 3.0f;
    overview->fieldOfView = 55.0f;
    // Stays off until the mission's trigger needs it: wireMission hands this object over as
    // Drv_cam.
    p.missionCamera->setActive(false);

    GameObject* fx = w.createObject("PostFX");
    p.postFx = fx->addComponent<engine::PostProcessVolume>();
    p.postFx->profile = engine::PostProcessProfile::withAllEffects();
}

// Creates the stunt starts and the object that carries the level logic. References between these
// components and the rest of the scene are not set here, because the screens they point to are
// built in later steps.
void buildController(Parts& p) {
    engine::World& w = *p.world;
    GameObject* starts = w.createObject("StuntPositions");
    // One start per level file, where the car stands on the level's start platform.
    for (const StuntLevel& level : stuntLevels()) {
        // The name takes the list's size before the push, so the first start is "StuntStart 0" and
        // the number equals its index in both lists.
        GameObject* s = w.createObject("StuntStart " + std::to_string(p.stuntStarts.size()), starts);
        s->transform().setPosition(level.start);
        // stuntStarts and stuntPrefabs grow together: entry k of one belongs to entry k of the
        // other, and wire copies them by that shared index.
        p.stuntStarts.push_back(s);
        p.stuntPrefabs.push_back(level.prefab);
    }
    p.controller = w.createObject("GameplayController");
    p.gamplay = p.controller->addComponent<game::Gamplay>();
    p.clock = p.controller->addComponent<game::Countdown_Timer>();
    p.boost = p.controller->addComponent<game::noscontroller>();
    p.boost->setEnabled(false); // the level controller switches it on in every mode
    w.createObject("Opening")->addComponent<game::Customs>();
}

// Gives null for a null root, for a path that leads nowhere and for an object without a Button.
// bindKeys drops such nulls, so a renamed panel or button costs its key silently instead of
// stopping the build.
engine::Button* buttonAt(GameObject* root, const char* path) {
    GameObject* o = root ? root->findChild(path) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
}

// Adds one KeyBinding per key, each with the list of buttons that key may press. It needs the
// controller, the pause panel, the driving screen and the on-screen controls, so it comes at the
// end of wire.
void bindKeys(Parts& p) {
    engine::World& w = *p.world;
    GameObject* keys = w.createObject("Keys", p.controller);
    // The panels share one parent, and the paths below start from it: "Pause/Card/Resume" is
    // looked up under that parent, not under the pause panel.
    GameObject* panels = p.pausePanel->parent();
    auto bind = [&](const char* key, std::vector<engine::Button*> buttons, bool hold = false) {
        auto* b = keys->addComponent<game::KeyBinding>();
        b->key = key;
        b->hold = hold;
        for (engine::Button* button : buttons) {
            if (button) {
                b->buttons.emplace_back(button);
            }
        }
    };
    // The order inside each list is kept in the binding, with nulls left out. Here the panel's
    // Resume comes ahead of the driving screen's Pause.
    bind("Escape", {buttonAt(panels, "Pause/Card/Resume"), buttonAt(p.drivingUi, "Pause")});
    bind("Return",
         {buttonAt(panels, "SpeedCaptured/Card/Continue"), buttonAt(panels, "TooSlow/Card/Ok"),
          buttonAt(panels, "Busted/Card/Continue"), buttonAt(panels, "MissionFailed/Card/Retry"),
          buttonAt(panels, "Briefing/Card/Start"), buttonAt(panels, "MissionOffer/Card/Accept"),
          buttonAt(panels, "LevelComplete/Card/Next"), buttonAt(panels, "LevelFailed/Card/Restart")});
    bind("R", {buttonAt(panels, "LevelComplete/Card/Restart"), buttonAt(panels, "LevelFailed/Card/Restart"),
               buttonAt(panels, "Pause/Card/Restart")});
    bind("M", {buttonAt(panels, "LevelComplete/Card/Menu"), buttonAt(panels, "LevelFailed/Card/Menu"),
               buttonAt(panels, "Pause/Card/Menu")});
    bind("D", {buttonAt(panels, "LevelComplete/Card/DoubleCash")});
    bind("V", {buttonAt(p.drivingUi, "SoundOn"), buttonAt(p.drivingUi, "SoundOff")});
    // Boost and brake are the two bindings with hold set; the others leave it false.
    bind("Left Shift", {buttonAt(p.drivingUi, "Boost")}, true);
    bind("X", {p.controls->brakeButton.get()}, true);
}

/// The mission circle's trigger (the thieves it sends are in the city's file).
void wireMission(Parts& p) {
    // The caller has checked that the mission exists, so it is dereferenced without another test.
    game::Missions_Trigger& m = *p.mission;
    m.Mission_1 = p.offer;
    m.mission_window = p.offer;
    m.mytrigger = p.missionCircle;
    m.mission_circle = p.missionCircle;
    m.dialogue = p.briefing;
    m.Instruction = p.briefingText;
    for (GameObject* s : p.thiefSpots) {
        m.ThiefPositions.emplace_back(s);
    }
    m.minimap = p.chaseRadar;
    m.cruzer = p.chasePanel;
    m.timetext = p.clockText;
    m.missionfailed = p.missionFailed;
    // Both camera fields take the free-roam cameras. The pursuit's camera is a different object
    // and goes to Gamplay in wire.
    m.speed_cam = p.freeRoamCameras;
    m.speedycam = p.freeRoamCameras;
    m.traffic_car = p.trafficSpawner;
    m.volumeOn = p.soundOn;
    m.volumeOff = p.soundOff;
    m.Drv_cam = p.missionCamera;
}

// Connects what the earlier steps built. Apart from the mission, the parts dereferenced here are
// required, so a step that leaves one of them null breaks the scene at this point.
void wire(Parts& p) {
    engine::World& w = *p.world;
    // The pursuit's first police cars wait where the city's file puts them.
    for (const CityPlacement& start : cityPlacements("PursuitPolice")) {
        // These cars join pursuitPolice before the next loop copies that list into the stars'
        // activecars; added later, they would be missing from it.
        GameObject* police = buildPoliceCar(w, p.markers, p.pursuitMap);
        police->setName(start.name);
        police->transform().setPosition(start.position);
        police->transform().setEulerAngles(start.rotation);
        p.pursuitPolice.push_back(police);
    }
    for (GameObject* police : p.pursuitPolice) {
        p.stars->activecars.emplace_back(police);
    }

    GameObject* controls = &p.controls->gameObject();
    game::Gamplay& g = *p.gamplay;
    // The first player car is the one the level controller starts with, so playerCars must not be
    // empty.
    g.newcar = p.playerCars.front()->findChild("Body");
    g.newcar_sieren = p.siren;
    g.pause = p.pausePanel;
    g.onn = p.soundOn;
    g.off = p.soundOff;
    g.HondaCar = p.playerCars.front()->getComponent<engine::Rigidbody>();
    g.PoliceTakeDown = p.takedown;
    g.Map = p.pursuitMap;
    g.LevelCompleteDialogue = p.completePanel;
    g.LevelFailDG = p.failedPanel;
    g.GamePlay_UI = p.drivingUi;
    for (GameObject* s : p.policeSpots) {
        g.PolicePositions.emplace_back(s);
    }
    for (size_t k = 0; k < p.stuntStarts.size(); ++k) {
        g.StuntPositions.emplace_back(p.stuntStarts[k]);
        g.Levels.push_back(p.stuntPrefabs[k]);
    }
    // Derived from the number of levels, so it has to follow the loop that fills Levels.
    g.lastUnlockingLevel = game::Gamplay::lastUnlockingLevelOf(static_cast<int>(g.Levels.size()));
    g.TerrainEnv = p.ground;
    g.stuntTimer = p.stuntTimer;
    g.ControlObject = p.controlPad;
    g.ItsSpawn = p.trafficSpawner;
    g.ITSMangaer = p.trafficManager;
    g.Score = p.score;
    g.HighScore = p.highScore;
    g.LvLfailCoins = p.failedCash;
    g.front_cam = p.photoCamera;
    g.env_game = p.env;
    g.speed_cam_hide = p.speedCameras;
    g.Instruction = p.briefingText;
    g.mission_circle = p.missionCircle;
    g.speed_cam = p.freeRoamCameras;
    g.traffic_spawner = p.trafficSpawner;
    g.trafic_manager = p.trafficManager;
    // This is the whole canvas object that carries MobileControls, while ControlObject above is
    // only the pad inside it.
    g.drv_canvas = controls;
    g.double_cash_btn = p.doubleCash;
    g.coinbar_ = p.cashPill;
    g.timeres_ = p.clocks;
    g.police_mission_hide = p.missionSigns;
    g.speedycamera = p.pursuitCamera;
    for (GameObject* car : p.playerCars) {
        // Despite its name, this list takes the player's cars, in the order of playerCars; the
        // pursuit's police are in activecars.
        g.police_cars.emplace_back(car);
    }
    g.car_pos = p.carPos;
    g.police_missions = p.pursuitHud;
    g.map = p.cityRadar;
    g.police_sound = p.siren;
    g.mission_freemode = p.missionCircle;
    g.hide_Volumeon = p.soundOn;
    g.hide_Volumeoff = p.soundOff;
    g._nosObject = p.boost;
    g.policeCarPrefab = kPolicePrefab;
    g.policeSpawnMinDistance = 40.0f;

    game::Countdown_Timer& c = *p.clock;
    c.timer = p.clockLabel;
    c.lvlfailed = p.missionFailed;
    c.timertxt = p.clockText;
    c.cruser = p.chasePanel;
    c.mission_1 = p.missionCircle;
    c.busted_car = p.bustedPanel;
    c.mini_map = p.chaseRadar;
    c.mission_circle = p.missionCircle;
    c.police_mission = p.pursuitHud;
    c.speedycam = p.freeRoamCameras;
    c.police_sound = p.siren;

    // A city without a mission circle leaves this null, and the scene then runs without the
    // mission.
    if (p.mission != nullptr) {
        wireMission(p);
    }

    game::noscontroller& n = *p.boost;
    n.nos_button = p.boostButton;
    n.nos_button1 = p.boostGlow;
    n._img = p.boostGauge;
    n._gas = &p.controls->throttleButton->gameObject();
    n._drvCam = p.driveCamera;
    GameObject* nitroSound = w.createObject("NitroSound", p.controller);
    n.nosaudio = nitroSound->addComponent<engine::AudioSource>();
    // With playOnAwake off and its object inactive, the nitrous source makes no sound during
    // loading.
    n.nosaudio->playOnAwake = false;
    nitroSound->setActive(false);
    n.nosaudio1 = engine::ClipSynth::nitrous();
    n.vol = p.postFx;
    for (GameObject* t : p.trailsLeft) {
        n.trails.emplace_back(t);
    }
    for (GameObject* t : p.trailsRight) {
        n.trails1.emplace_back(t);
    }
    n.fireparticles = {p.boostFlames};
    for (GameObject* flame : p.boostBurn) {
        n.burnFlames.emplace_back(flame);
    }
    n.cameraObject = p.driveCamera;

    for (GameObject* car : p.playerCars) {
        // Each player car has to carry SpeedCamera and realSpeedOMeter. All of them write to the
        // same notices and the same speedometer text.
        auto* check = car->getComponent<game::SpeedCamera>();
        check->high = p.speedHigh;
        check->slow = p.speedSlow;
        check->_currentspeed = p.speedCaught;
        check->req_speed = p.speedNeeded;
        check->main_cam = p.driveCamera;
        check->front_cam = p.photoCamera;
        check->controlsCanvas = controls;
        car->getComponent<game::realSpeedOMeter>()->SpeedText = p.speedometer;
    }
    bindKeys(p);
}

} // namespace

// Queues the steps in the order in which they depend on each other. Each lambda copies the shared
// pointer, so Parts outlives this function and goes away once the last step is released.
void buildGameplay(engine::SceneBuild& build) {
    engine::World& w = build.world();
    auto p = std::make_shared<Parts>();
    p->world = &w;
    registerCarPrefabs();
    build.step([p] {
        buildCameras(*p);
        buildCityGround(*p);
    });
    build.step([p] { buildCityBlocks(*p); });
    build.step([p] { buildCityLife(*p); });
    build.step([p] { buildCityPlay(*p); });
    build.step([p] {
        buildPlayerCars(*p);
        buildController(*p);
    });
    build.step([p] { buildDrivingScreen(*p); });
    build.step([p] { buildPanels(*p); });
    build.step([p] { wire(*p); });
}

} // namespace scenes
