/*
 * Builds the parts of a driving scene around the track: drivable car prefabs, sky and sun, chase
 * camera, and the screen with its panels and keys. carModels registers prefabs whose build step
 * copies a shop model and adds input, sound and detection to it, so a car comes into being when
 * its prefab is instantiated. That step looks up the speed text by path in the world, so the
 * screen has to be built before the car or the meter is left without its text. buildScreen reads
 * the options in Screen, writes the objects it makes back into it and into the GameManager, and
 * binds keys last, to finished buttons.
 */
#include "scenes/LevelListDriving.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/EngineSound.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "game/levelplay/GameManager.h"
#include "game/levelplay/KeyBinding.h"
#include "game/state/Keys.h"
#include "game/world/ChaseCameraLens.h"
#include "game/world/EngineNote.h"
#include "game/world/PlayerDetection.h"
#include "game/world/realSpeedOMeter.h"
#include "scenes/ButtonCalls.h"
#include "scenes/MenuStyle.h"
#include "scenes/TemplateCars.h"
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

namespace scenes::levellist {

using engine::GameObject;
using engine::Ref;
using engine::TextAlign;
namespace st = style;

namespace {

// The HUD lies lowest at 5, the panels at 20, and pause at 21. Pause is defined relative to the
// panels so that moving their value keeps it one step above them.
constexpr int kHudSortOrder = 5;
constexpr int kPanelsSortOrder = 20;
constexpr int kPauseSortOrder = kPanelsSortOrder + 1;

// Reuses the model's "All Audio Sources" child if there is one and creates it otherwise, so models
// with and without it end up with the same path to "Engine". The looping source and the
// EngineSound share that child object, while the EngineNote sits on the car itself and links the
// sound to the car's controller.
void addEngineNote(engine::World& w, GameObject& car) {
    GameObject* sounds = car.findChild("All Audio Sources");
    if (sounds == nullptr) {
        sounds = w.createObject("All Audio Sources", &car);
    }
    GameObject* engineObject = w.createObject("Engine", sounds);
    auto* source = engineObject->addComponent<engine::AudioSource>();
    source->clip = engine::ClipSynth::engineLoop();
    source->loop = true;
    source->volume = 0.55f;
    auto* note = car.addComponent<game::EngineNote>();
    note->car = car.getComponent<engine::CarController>();
    note->sound = engineObject->addComponent<engine::EngineSound>();
}

/// A copy of the shop's car model `model` ready to drive, for the prefab of that car.
GameObject* buildDrivenCar(engine::World& w, const std::string& model) {
    // The model is looked up at each build, not when the driven prefab is registered, so it needs
    // to be in the registry only by the time a car is made. An unknown model and a prefab that
    // builds nothing end the same way: a warning and a null car, which callers must expect.
    const engine::Prefab prefab = engine::PrefabRegistry::find(model);
    GameObject* car = prefab.valid() ? w.instantiate(prefab) : nullptr;
    if (car == nullptr) {
        engine::log().warn("level list: car model \"{}\" builds nothing", model);
        return nullptr;
    }
    // Known by its model's name, as the shop calls it.
    car->setName(model);
    car->setTag("Player");
    car->addComponent<engine::CarInput>();
    car->addComponent<game::PlayerDetection>();
    addEngineNote(w, *car);
    auto* meter = car->addComponent<game::realSpeedOMeter>();
    // Resolved once, here. If the path finds nothing the car is still complete and drives, but
    // SpeedText is not set.
    if (GameObject* speed = w.findByPath(kSpeedPath)) {
        meter->SpeedText = speed->getComponent<engine::Text>();
    }
    return car;
}

// Returns null for a null root, a path that leads nowhere, or an object without a Button. Callers
// can therefore name buttons of panels that this screen was built without.
engine::Button* buttonAt(GameObject* root, const char* path) {
    GameObject* o = root ? root->findChild(path) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
}

// Gives each key its own KeyBinding component holding the buttons it stands for, in the order
// listed. Missing buttons are dropped: on a screen without result panels, "Return" ends up with an
// empty list, and "R" and "M" keep just their pause buttons.
void bindKeys(engine::World& w, GameObject* owner, GameObject* panels, GameObject* hud) {
    GameObject* keys = w.createObject("Keys", owner);
    auto bind = [&](const char* key, std::vector<engine::Button*> buttons) {
        auto* b = keys->addComponent<game::KeyBinding>();
        b->key = key;
        for (engine::Button* button : buttons) {
            if (button) {
                b->buttons.emplace_back(button);
            }
        }
    };
    // Resuming and pausing share one key, so both buttons go into a single binding rather than two
    // that would react to the same press.
    bind("Escape", {buttonAt(panels, "Pause/Card/Resume"), buttonAt(hud, "Pause")});
    bind("Return",
         {buttonAt(panels, "LevelComplete/Card/Next"), buttonAt(panels, "LevelFailed/Card/Restart")});
    bind("R", {buttonAt(panels, "LevelFailed/Card/Restart"), buttonAt(panels, "Pause/Card/Restart")});
    bind("M", {buttonAt(panels, "LevelComplete/Card/Menu"), buttonAt(panels, "LevelFailed/Card/Menu"),
               buttonAt(panels, "Pause/Card/Menu")});
    bind("Space", {buttonAt(hud, "Boost")});
}

} // namespace

// Returns the cars in shop order with CarModel changed to the name of the driven prefab, not the
// shop model. A record for "Coupe" comes back as "LevelList Coupe", its other values untouched.
// Code that needs the plain model name must not take it from this result.
std::vector<game::CarStats> carModels() {
    std::vector<game::CarStats> shop;
    // The existence test lets a content folder without a shop file fall through to the template
    // cars below instead of asking the library for a file that is not there.
    if (std::filesystem::exists(engine::content::ContentLibrary::root() / kShopCarsFile)) {
        if (const auto doc = engine::content::ContentLibrary::get(kShopCarsFile)) {
            for (const engine::content::ObjectItem& object : doc->objects()) {
                for (const engine::content::ComponentItem& c : object.components) {
                    // The contains test must come before the indexing below: reading a missing key
                    // from a const JSON object is undefined in nlohmann::json.
                    if (c.kind != "CarsManager" || !c.fields.contains("carsStatsValue")) {
                        continue;
                    }
                    for (const auto& car : c.fields["carsStatsValue"]) {
                        // Checked against the record's fields when the file was read.
                        shop.push_back({.CarModel = car.value("CarModel", std::string()),
                                        .Acceleration = car.value("Acceleration", 0.0f),
                                        .Handling = car.value("Handling", 0.0f),
                                        .Grip = car.value("Grip", 0.0f),
                                        .TopSpeed = car.value("TopSpeed", 0.0f),
                                        .Price = car.value("Price", 0)});
                    }
                }
            }
        }
    }
    // Reached when the file is absent, cannot be read or lists no cars. Only the model name is
    // filled in then; the remaining fields keep the defaults of CarStats.
    if (shop.empty()) {
        for (const vt::TemplateCar& car : vt::templateCars()) {
            shop.push_back({.CarModel = car.prefab});
        }
    } else {
        vt::templateCars(); // the shop's models are the stunt garage's prefabs
    }
    for (game::CarStats& car : shop) {
        // Copied before the field is overwritten, and captured by value below, because the build
        // function runs long after this loop and needs the unprefixed name to find the model.
        const std::string model = car.CarModel;
        car.CarModel = "LevelList " + model;
        // Makes repeated calls harmless and lets two records with the same model share one prefab,
        // since a name already registered is not added again.
        if (!engine::PrefabRegistry::find(car.CarModel).valid()) {
            engine::PrefabRegistry::add(
                {car.CarModel, [model](engine::World& w) { return buildDrivenCar(w, model); }});
        }
    }
    return shop;
}

// Sky, ambient light and fog are set through static RenderSettings calls, not on the world passed
// in; only the sun is an object of that world. The fog colour repeats the sky's second colour, so
// change both together or distant ground will stand out against the sky.
void buildSky(engine::World& w) {
    engine::RenderSettings::setSkybox(
        engine::Material::createSky("LevelList sky", {0.25f, 0.50f, 0.85f, 1.0f}, {0.85f, 0.90f, 0.95f, 1.0f},
                                    {0.35f, 0.45f, 0.35f, 1.0f}));
    engine::RenderSettings::setAmbientLight({0.75f, 0.75f, 0.78f, 0.0f});
    engine::RenderSettings::setFog(true);
    engine::RenderSettings::setFogColor({0.85f, 0.90f, 0.95f, 1.0f});
    engine::RenderSettings::setFogDensity(0.0018f);
    GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({48.0f, -35.0f, 0.0f});
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 1.0f;
    light->color = {1.0f, 0.96f, 0.9f, 1.0f};
}

// Places the camera 2.5 m above and 7 m behind the given point along z, so the first frame already
// looks from about the right place: a start at (0, 12, 0) gives (0, 14.5, -7). The car to follow
// is not assigned here.
GameObject* buildCamera(engine::World& w, const engine::Vec3& at) {
    GameObject* camera = w.createObject("DriveCamera");
    camera->setTag("MainCamera");
    camera->transform().setPosition(at + engine::Vec3(0.0f, 2.5f, -7.0f));
    auto* lens = camera->addComponent<engine::Camera>();
    lens->fieldOfView = 60.0f;
    lens->farClipPlane = 900.0f;
    camera->addComponent<engine::ChaseCamera>();
    camera->addComponent<game::ChaseCameraLens>();
    camera->addComponent<engine::AudioListener>();
    return camera;
}

void buildScreen(engine::World& w, game::GameManager& game, Screen& screen) {
    const Ref<game::GameManager> gm(&game);
    screen.controls = &engine::MobileControls::build(w)->gameObject();
    engine::Canvas* hud = engine::makeCanvas(w, kHudCanvas, kHudSortOrder);
    screen.drivingUi = engine::makeUiObject(w, hud, "DrivingUI");
    GameObject* ui = screen.drivingUi;
    st::button(w, ui, "Pause", {20, 20, 76, 76}, "II", st::kSlate, call(gm, &game::GameManager::Pause), 34);
    engine::Image* mode = st::card(w, ui, "Mode", {110, 28, 330, 60}, {0.0f, 0.0f, 0.0f, 0.55f});
    mode->raycastTarget = false;
    st::heading(w, mode, "Caption", {0, 6, 330, 48}, screen.caption, 30, st::kOrange, TextAlign::Center);
    engine::Text* cash = st::levelCashPill(w, ui, {1016, 20, 244, 60});
    // Shows the saved balance from the start, or 0 if none has been stored. The same text is
    // handed to the manager below as gameCoins.
    cash->text = std::to_string(engine::Preferences::getInt(game::keys::Cash, 0));
    engine::Image* meter = st::card(w, ui, "Speedometer", {1096, 92, 164, 96}, {0.0f, 0.0f, 0.0f, 0.55f});
    meter->raycastTarget = false;
    st::heading(w, meter, "Speed", {0, 4, 164, 60}, "0", 52, engine::kWhite, TextAlign::Center);
    st::body(w, meter, "Unit", {0, 60, 164, 30}, "KM/H", 20, st::kMuted, TextAlign::Center);
    // Above the pedals, in the right thumb's reach.
    engine::MobileControls::dressNitroButton(w, *st::button(w, ui, "Boost", {1110, 330, 150, 80}, "BOOST",
                                                            st::kBlue, call(gm, &game::GameManager::carNos),
                                                            28));
    // Without this option distanceLabel is not touched, so it holds whatever the caller put there.
    if (screen.distance) {
        engine::Image* card = st::card(w, ui, "Distance", {540, 18, 200, 96}, {0.0f, 0.0f, 0.0f, 0.6f});
        card->raycastTarget = false;
        st::body(w, card, "Label", {0, 6, 200, 24}, "DISTANCE", 18, st::kMuted, TextAlign::Center);
        screen.distanceLabel =
            &st::heading(w, card, "Metres", {0, 30, 200, 60}, "0 m", 46, st::kGold, TextAlign::Center)
                 ->gameObject();
    }
    // The manager gets the "DrivingUI" object rather than its whole canvas, and the touch controls
    // separately, so the two can be switched independently.
    game.gameplayCanvas = ui;
    game.DrvCanvas = screen.controls;
    game.gameCoins = cash;

    engine::Canvas* panels = engine::makeCanvas(w, kPanelsCanvas, kPanelsSortOrder);
    GameObject* pause = engine::makeUiObject(w, panels, "Pause");
    st::dimmer(w, pause, "Shade");
    engine::Image* card = st::card(w, pause, "Card", {390, 130, 500, 380});
    st::heading(w, card, "Title", {0, 24, 500, 60}, "PAUSED", 54, engine::kWhite, TextAlign::Center);
    st::button(w, card, "Resume", {100, 110, 300, 70}, "RESUME", st::kOrange,
               call(gm, &game::GameManager::Resume), 32, st::kInk);
    st::button(w, card, "Restart", {100, 196, 300, 60}, "RESTART", st::kBlue,
               call(gm, &game::GameManager::Restart), 28);
    st::button(w, card, "Menu", {100, 272, 300, 60}, "MAIN MENU", st::kSlate,
               call(gm, &game::GameManager::MainMenu), 28);
    // A nested canvas with its own order lifts pause over its siblings on the panels canvas, which
    // are created after it.
    pause->addComponent<engine::Canvas>()->sortOrder = kPauseSortOrder;
    pause->setActive(false);
    game.PausePanel = pause;

    // With results off, the manager's two result panels and its levelCompleteText are left as they
    // were.
    if (screen.results) {
        GameObject* done = engine::makeUiObject(w, panels, "LevelComplete");
        st::dimmer(w, done, "Shade");
        engine::Image* c = st::card(w, done, "Card", {390, 130, 500, 400});
        st::heading(w, c, "Title", {0, 26, 500, 70}, "LEVEL COMPLETE", 52, st::kGold, TextAlign::Center);
        st::body(w, c, "Level", {0, 96, 500, 34}, screen.caption, 24, st::kMuted, TextAlign::Center);
        st::body(w, c, "CashLabel", {0, 136, 250, 40}, "CASH", 26, st::kMuted, TextAlign::Right);
        // Kept by the manager so the amount can replace the "0". The label ends right-aligned at
        // 250 and the amount starts left-aligned at 262, so the pair stays 12 units apart however
        // many digits it has.
        game.levelCompleteText =
            st::heading(w, c, "Cash", {262, 130, 238, 48}, "0", 40, st::kGold, TextAlign::Left);
        st::button(w, c, "Next", {100, 196, 300, 70}, "NEXT LEVEL", st::kOrange,
                   call(gm, &game::GameManager::NextBtn), 30, st::kInk);
        st::button(w, c, "Menu", {100, 284, 300, 60}, "MAIN MENU", st::kSlate,
                   call(gm, &game::GameManager::MainMenu), 28);
        done->setActive(false);
        game.levelCompletePanel = done;

        GameObject* lost = engine::makeUiObject(w, panels, "LevelFailed");
        st::dimmer(w, lost, "Shade");
        engine::Image* l = st::card(w, lost, "Card", {390, 150, 500, 340});
        st::heading(w, l, "Title", {0, 30, 500, 70}, "LEVEL FAILED", 52, st::kRed, TextAlign::Center);
        st::body(w, l, "Text", {0, 100, 500, 34}, "Keep to the road. Try it again!", 24, st::kMuted,
                 TextAlign::Center);
        st::button(w, l, "Restart", {100, 160, 300, 70}, "RESTART", st::kOrange,
                   call(gm, &game::GameManager::Restart), 30, st::kInk);
        st::button(w, l, "Menu", {100, 246, 300, 60}, "MAIN MENU", st::kSlate,
                   call(gm, &game::GameManager::MainMenu), 28);
        lost->setActive(false);
        game.levelFailedPanel = lost;
    }
    // The note of a payment, under the cash and beside the speedometer, over the result cards.
    st::cashToast(w, panels, {896, 96, 190, 48});
    // Has to follow the building of both button groups: buttons are looked up once, and one
    // created later would get no key.
    bindKeys(w, &game.gameObject(), &panels->gameObject(), ui);
}

} // namespace scenes::levellist
