/*
 * Runs one visit to the driving scene in a mode read from Preferences. awake() gives the scene's
 * car a start pose; start() then picks the chosen car, arranges the scene for the mode and makes
 * that car's body the one the brake buttons act on. Mode 4 also lays a stunt level and holds the
 * car until a delayed call releases it. A run ends through Level_Completed() or Level_Failed(),
 * whose delayed routines show the result and share `failed`, so only the first result requests an
 * interstitial. Pause() saves what ResumeGame() restores.
 */
#include "game/levelplay/Gamplay.h"

#include "game/garage/ColorPicker.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/AdCalls.h"
#include "game/garage/ColorPicker.h"
#include "game/levelplay/Carblast.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Dialough.h"
#include "game/levelplay/Links.h"
#include "game/levelplay/noscontroller.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace game {
namespace {

using engine::Preferences;

/// Top speed of the car in a stunt level, km/h.
constexpr float kStuntTopSpeed = 170.0f;
/// Drag of the car's body with the brake button held, and released.
constexpr float kBrakeDrag = 1.0f;
constexpr float kRollingDrag = 0.05f;
/// The child of a car that holds its sounds; hiding it silences the car.
constexpr const char* kCarSounds = "All Audio Sources";

// The body colours are the colour picker's six: what the player bought is what they drive.
constexpr const auto& kBodyColours = ColorPicker::kColors;

} // namespace

ENGINE_REFLECT(Gamplay) {
    r.field("newcar", &Gamplay::newcar);
    r.field("newcar_sieren", &Gamplay::newcar_sieren);
    r.field("pause", &Gamplay::pause);
    r.field("carnumb", &Gamplay::carnumb);
    r.field("stuntLevels", &Gamplay::stuntLevels);
    r.field("onn", &Gamplay::onn);
    r.field("off", &Gamplay::off);
    r.field("check", &Gamplay::check);
    r.field("HondaCar", &Gamplay::HondaCar);
    r.field("SpawnedCar", &Gamplay::SpawnedCar);
    r.field("PoliceCar", &Gamplay::PoliceCar);
    r.field("PoliceTakeDown", &Gamplay::PoliceTakeDown);
    r.field("Map", &Gamplay::Map);
    r.field("LevelCompleteDialogue", &Gamplay::LevelCompleteDialogue);
    r.field("LevelFailDG", &Gamplay::LevelFailDG);
    r.field("GamePlay_UI", &Gamplay::GamePlay_UI);
    r.field("PolicePositions", &Gamplay::PolicePositions);
    r.field("StuntPositions", &Gamplay::StuntPositions);
    r.field("Levels", &Gamplay::Levels);
    r.field("TerrainEnv", &Gamplay::TerrainEnv);
    r.field("stuntTimer", &Gamplay::stuntTimer);
    r.field("ControlObject", &Gamplay::ControlObject);
    r.field("ItsSpawn", &Gamplay::ItsSpawn);
    r.field("ITSMangaer", &Gamplay::ITSMangaer);
    r.field("GameRunning", &Gamplay::GameRunning);
    r.field("Score", &Gamplay::Score);
    r.field("HighScore", &Gamplay::HighScore);
    r.field("LvLfailCoins", &Gamplay::LvLfailCoins);
    r.field("front_cam", &Gamplay::front_cam);
    r.field("env_game", &Gamplay::env_game);
    r.field("speed_cam_hide", &Gamplay::speed_cam_hide);
    r.field("Instruction", &Gamplay::Instruction);
    r.field("mission_circle", &Gamplay::mission_circle);
    r.field("speed_cam", &Gamplay::speed_cam);
    r.field("thief_car_hit", &Gamplay::thief_car_hit);
    r.field("traffic_spawner", &Gamplay::traffic_spawner);
    r.field("trafic_manager", &Gamplay::trafic_manager);
    r.field("drv_canvas", &Gamplay::drv_canvas);
    r.field("double_cash_btn", &Gamplay::double_cash_btn);
    r.field("coinbar_", &Gamplay::coinbar_);
    r.field("timeres_", &Gamplay::timeres_);
    r.field("police_mission_hide", &Gamplay::police_mission_hide);
    r.field("speedycamera", &Gamplay::speedycamera);
    r.field("police_cars", &Gamplay::police_cars);
    r.field("car_pos", &Gamplay::car_pos);
    r.field("police_missions", &Gamplay::police_missions);
    r.field("map", &Gamplay::map);
    r.field("police_sound", &Gamplay::police_sound);
    r.field("mission_freemode", &Gamplay::mission_freemode);
    r.field("hide_Volumeon", &Gamplay::hide_Volumeon);
    r.field("hide_Volumeoff", &Gamplay::hide_Volumeoff);
    r.field("failed", &Gamplay::failed);
    r.field("_nosObject", &Gamplay::_nosObject);
    r.field("isMuted", &Gamplay::isMuted);
    r.field("policeCarPrefab", &Gamplay::policeCarPrefab);
    r.field("lastUnlockingLevel", &Gamplay::lastUnlockingLevel);
    r.field("policeSpawnMinDistance", &Gamplay::policeSpawnMinDistance);
    r.op("Level_Completed", &Gamplay::Level_Completed);
    r.op("Level_Failed", &Gamplay::Level_Failed);
    r.op("SpawnPoliceCar", &Gamplay::SpawnPoliceCar);
    r.op("PoliceRun", &Gamplay::PoliceRun);
    r.op("StuntMode", &Gamplay::StuntMode);
    r.op("stuntPos", &Gamplay::stuntPos);
    r.op("delayStunt", &Gamplay::delayStunt);
    r.op("CheckColor", &Gamplay::CheckColor);
    r.op("DoubleCash", &Gamplay::DoubleCash);
    r.op("dbl_cash", &Gamplay::dbl_cash);
    r.op("NextLevel", &Gamplay::NextLevel);
    r.op("menu", &Gamplay::menu);
    r.op("Restart", &Gamplay::Restart);
    r.op("Pause", &Gamplay::Pause);
    r.op("ResumeGame", &Gamplay::ResumeGame);
    r.op("stering_controller", &Gamplay::stering_controller);
    r.op("tilt_controller", &Gamplay::tilt_controller);
    r.op("arrow_controller", &Gamplay::arrow_controller);
    r.op("ApplyBrake", &Gamplay::ApplyBrake);
    r.op("ReleaseBrake", &Gamplay::ReleaseBrake);
    r.op("Voulme", &Gamplay::Voulme);
    r.op("OpenLink", &Gamplay::OpenLink);
    r.op("BacktoMenu", &Gamplay::BacktoMenu);
    r.op("Death_Complete", &Gamplay::startDeathComplete);
    r.op("Death_Delay", &Gamplay::startDeathDelay);
}

// Returns false and leaves `out` untouched for an index outside the palette, so a caller must test
// the result before it reads the colour.
bool Gamplay::colorFor(int index, engine::Vec4& out) {
    if (index < 0 || index >= static_cast<int>(kBodyColours.size())) {
        return false;
    }
    out = kBodyColours[static_cast<size_t>(index)];
    return true;
}

// ---- lifecycle ----

void Gamplay::awake() {
    // Joining makes this controller reachable for the doubled-cash reward, which arrives in
    // rewardDoubleCash(). onDestroy() has to undo it, or the list would still name a controller
    // that is gone.
    RewardTargets<DoubleCashReward>::join(*this, *this);
    stuntPos();
}

void Gamplay::onDestroy() {
    RewardTargets<DoubleCashReward>::leave(*this);
}

// Called from awake(), before start() loads the stored level, so the index used then is the one
// the scene gave the field. StuntMode() places the chosen car again once the stored level is
// known.
void Gamplay::stuntPos() {
    world().setTimeScale(1.0f);
    if (!HondaCar) {
        links::reportMissing(*this, "HondaCar");
        return;
    }
    if (stuntLevels < 0 || stuntLevels >= static_cast<int>(StuntPositions.size()) ||
        !StuntPositions[static_cast<size_t>(stuntLevels)]) {
        engine::log().warn("Gamplay: no stunt start pose {} among {}; the scene's car stays where it is",
                           stuntLevels, StuntPositions.size());
        return;
    }
    placeAt(HondaCar->gameObject(), *StuntPositions[static_cast<size_t>(stuntLevels)]);
}

void Gamplay::start() {
    CheckColor();
    show(front_cam, false, "front_cam");
    // The stored level and car must be read before the switch below: chosenCar() depends on
    // carnumb, and StuntMode() on stuntLevels.
    stuntLevels = Preferences::getInt(keys::stuntLevels);
    carnumb = Preferences::getInt(keys::selectedCar);
    // The index is clamped to the list: with 5 cars, a stored 9 drives car 4 and a stored -2
    // drives car 0. The correction stays in carnumb and is not written back to Preferences. An
    // empty list skips this and leaves chosenCar() null.
    if (!police_cars.empty() && (carnumb < 0 || carnumb >= static_cast<int>(police_cars.size()))) {
        // A stored index the car list does not hold would leave the player without a car.
        const int nearest = carnumb < 0 ? 0 : static_cast<int>(police_cars.size()) - 1;
        engine::log().warn("Gamplay: stored car {} is not among the {} cars; driving car {}", carnumb,
                           police_cars.size(), nearest);
        carnumb = nearest;
    }
    const int mode = Preferences::getInt(keys::mode);
    engine::GameObject* car = chosenCar();

    // Modes 1 to 3 are set up here and end with commonEnd(). Mode 4 falls to the default and is
    // handled after the switch by StuntMode(), which calls commonEnd() itself. Another value
    // changes no mode objects.
    switch (mode) {
    case 1:
        engine::VehicleSettings::setHandlingPreset(engine::VehicleSettings::kSimulation);
        if (car && car_pos) {
            placeAt(*car, *car_pos);
        }
        show(mission_circle, true, "mission_circle");
        show(speed_cam, true, "speed_cam");
        show(traffic_spawner, true, "traffic_spawner");
        show(trafic_manager, true, "trafic_manager");
        show(police_missions, false, "police_missions");
        commonEnd();
        break;
    case 2:
        show(traffic_spawner, false, "traffic_spawner");
        show(trafic_manager, false, "trafic_manager");
        // The car goes to the start first: the opening reinforcement is picked near the player,
        // and car 0 still stands on the stunt start it was given when the scene was made.
        engine::VehicleSettings::setHandlingPreset(engine::VehicleSettings::kSimulation);
        if (car && car_pos) {
            placeAt(*car, *car_pos);
        }
        PoliceRun();
        show(police_mission_hide, false, "police_mission_hide");
        show(speedycamera, true, "speedycamera");
        show(police_missions, true, "police_missions");
        // `Map` and `map` are two separate fields: PoliceRun() has just shown the first, and this
        // hides the second.
        show(map, false, "map");
        commonEnd();
        break;
    case 3:
        engine::VehicleSettings::setHandlingPreset(engine::VehicleSettings::kSimulation);
        // The bomb component is switched on only in this mode. Its score is what update()
        // displays, so a car without one leaves the score text unchanged.
        if (Carblast* bomb = car ? car->getComponent<Carblast>() : nullptr) {
            bomb->setEnabled(true);
        } else {
            engine::log().warn("Gamplay: the chosen car carries no bomb; the bomb run cannot end");
        }
        showParentOf(Score, "Score");
        showParentOf(HighScore, "HighScore");
        // Opens the gate in update(), which does nothing until this flag is set.
        GameRunning = true;
        if (car && car_pos) {
            placeAt(*car, *car_pos);
        }
        show(mission_circle, false, "mission_circle");
        show(speed_cam, false, "speed_cam");
        show(traffic_spawner, true, "traffic_spawner");
        show(trafic_manager, true, "trafic_manager");
        show(police_mission_hide, false, "police_mission_hide");
        show(police_missions, false, "police_missions");
        commonEnd();
        break;
    default:
        break;
    }
    if (mode == 4) {
        StuntMode();
    }
    // The mission clock is found by type and disabled whatever the mode, since this step follows
    // the switch and no branch returns early.
    if (auto* clock = world().findObjectOfType<Countdown_Timer>()) {
        clock->setEnabled(false);
    } else {
        engine::log().warn("Gamplay: the scene holds no shown mission clock");
    }
    if (car == nullptr) {
        engine::log().warn("Gamplay: no car {} among the {} player cars", carnumb, police_cars.size());
        return;
    }
    // From here the brake buttons act on the chosen car. Until this point HondaCar is the body the
    // scene linked, and it stays so if the chosen car has no body.
    if (auto* body = car->getComponent<engine::Rigidbody>()) {
        HondaCar = body;
    } else {
        engine::log().warn("Gamplay: car '{}' has no rigid body", car->path());
    }
    // Activation comes last, so a car that was inactive appears already placed and configured for
    // its mode.
    car->setActive(true);
}

void Gamplay::update() {
    if (!GameRunning) {
        return;
    }
    engine::GameObject* car = chosenCar();
    const Carblast* bomb = car ? car->getComponent<Carblast>() : nullptr;
    if (Score && bomb) {
        // The cast drops the fraction, so a score of 12.9 shows as 12.
        Score->text = std::to_string(static_cast<int>(bomb->score));
    }
    if (HighScore) {
        // Read again on each update, so a record stored during the run shows without further
        // signalling.
        HighScore->text = std::to_string(Preferences::getInt(keys::highscore));
    }
}

// ---- set-up ----

void Gamplay::CheckColor() {
    const int index = Preferences::getInt(keys::selectedcolor);
    engine::Vec4 colour;
    if (!colorFor(index, colour)) {
        engine::log().info("Incorrect intelligence level.");
        return;
    }
    if (!newcar) {
        links::reportMissing(*this, "newcar");
        return;
    }
    engine::MeshRenderer* renderer = newcar->getComponent<engine::MeshRenderer>();
    // The renderer may sit on the car object itself or on a child; the object's own one wins.
    if (renderer == nullptr) {
        renderer = newcar->getComponentInChildren<engine::MeshRenderer>(true);
    }
    if (renderer == nullptr || renderer->material() == nullptr) {
        engine::log().warn("Gamplay: '{}' has no painted material", newcar->path());
        return;
    }
    renderer->material()->color = colour;
}

// Shows the map before the spawn, so it appears even when the police template cannot be found.
void Gamplay::PoliceRun() {
    show(Map, true, "Map");
    SpawnPoliceCar();
}

void Gamplay::SpawnPoliceCar() {
    show(mission_circle, false, "mission_circle");
    show(speed_cam, false, "speed_cam");
    const engine::Prefab prefab = engine::PrefabRegistry::find(policeCarPrefab);
    if (!prefab.valid()) {
        engine::log().warn("Gamplay: no police car template '{}'; no reinforcement", policeCarPrefab);
        return;
    }
    engine::GameObject* player = playerCar();
    // With no player car the distances are measured from the world origin.
    const engine::Vec3 playerPos = player ? player->transform().position() : engine::Vec3(0.0f);
    // The nearest spawn point far enough away, else the farthest one: reinforcements arrive on a
    // road, never on top of the player.
    const engine::GameObject* from = nullptr;
    float best = std::numeric_limits<float>::max();
    const engine::GameObject* farthest = nullptr;
    // Starting below zero lets even a point at distance 0 become the fallback.
    float farthestDistance = -1.0f;
    for (const ObjectRef& p : PolicePositions) {
        if (!p) {
            continue;
        }
        const float d = glm::length(p->transform().position() - playerPos);
        // With a minimum of 60 and points at 20, 80 and 150, the one at 80 is chosen. With points
        // at 20 and 45 none qualifies, and the farthest, 45, is used instead.
        if (d >= policeSpawnMinDistance && d < best) {
            best = d;
            from = p.get();
        }
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = p.get();
        }
    }
    if (from == nullptr) {
        from = farthest;
    }
    engine::Vec3 position;
    if (from) {
        position = from->transform().position();
    } else {
        // With no usable spawn point the car appears behind the player, 10 units beyond the
        // minimum distance: a minimum of 60 puts it 70 units back. Without a player, the world's
        // forward axis stands in for the player's.
        const engine::Vec3 back = player ? -player->transform().forward() : -engine::kForward;
        position = playerPos + back * (policeSpawnMinDistance + 10.0f);
    }
    engine::Vec3 toPlayer = playerPos - position;
    // Dropping the height difference keeps the police car level when its spawn point is above or
    // below the player.
    toPlayer.y = 0.0f;
    const engine::Quat facing = engine::lookRotation(toPlayer);
    // Only the latest car is remembered here; spawning another replaces the reference and does not
    // destroy the earlier car.
    SpawnedCar = world().instantiate(prefab, position, facing);
    engine::log().info("police reinforcement {} joins the pursuit", SpawnedCar ? SpawnedCar->path() : "");
}

// Sets the stunt run up in a held state: controls hidden, countdown shown, car locked.
// delayStunt() reverses exactly these after 5.5 s, so anything else held back here must be
// released there too.
void Gamplay::StuntMode() {
    show(GamePlay_UI, false, "GamePlay_UI");
    show(speed_cam_hide, false, "speed_cam_hide");
    show(ITSMangaer, false, "ITSMangaer");
    show(ItsSpawn, false, "ItsSpawn");
    // The chosen car is the one that drives the level (the scene's own car may not be it).
    engine::GameObject* car = chosenCar();
    if (auto* controller = car ? car->getComponent<engine::CarController>() : nullptr) {
        controller->maxspeed = kStuntTopSpeed;
        // Held on its start with the brakes on until "GO!": the keyboard and a game controller
        // drive it too, not only the on-screen controls hidden below.
        controller->canControl = false;
    }
    show(stuntTimer, true, "stuntTimer");
    show(ControlObject, false, "ControlObject");
    show(env_game, false, "env_game");
    // Yields -1 when there are no levels; the range test below then skips both the template and
    // the placement, while the countdown still runs and gives control back.
    const int level = validStuntLevel(stuntLevels);
    if (level >= 0 && level < static_cast<int>(Levels.size())) {
        const engine::Prefab prefab = engine::PrefabRegistry::find(Levels[static_cast<size_t>(level)]);
        if (prefab.valid()) {
            // The level is laid at the world origin with the identity rotation, so the start poses
            // in StuntPositions have to match templates built around that origin.
            world().instantiate(prefab, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        } else {
            engine::log().warn("Gamplay: stunt level template '{}' does not exist",
                               Levels[static_cast<size_t>(level)]);
        }
        // The pose index is the same as the level index, which ties the order of StuntPositions to
        // the order of Levels.
        if (car && level < static_cast<int>(StuntPositions.size()) &&
            StuntPositions[static_cast<size_t>(level)]) {
            placeAt(*car, *StuntPositions[static_cast<size_t>(level)]);
        }
    }
    // Scheduled whether or not a level was laid; without this call the car would stay locked and
    // the driving controls hidden.
    invoke("delayStunt", 5.5f, &Gamplay::delayStunt);
    show(mission_circle, false, "mission_circle");
    show(speed_cam, false, "speed_cam");
    commonEnd();
}

// The limit is the highest level whose completion may open another. With 10 levels it is at most
// 8, since completing index 8 opens index 9, the last one. A smaller designed limit wins.
int Gamplay::lastUnlockingLevelOf(int levelCount) {
    return std::min(kDesignedLastUnlockingLevel, levelCount - 2);
}

int Gamplay::validStuntLevel(int index) const {
    // A level needs both a template and a start pose, so the shorter list sets the count. With 12
    // templates and 10 poses, a stored 11 plays level 9.
    const size_t count = std::min(Levels.size(), StuntPositions.size());
    if (count == 0) {
        engine::log().warn("Gamplay: the scene has no stunt levels");
        return -1;
    }
    if (index >= 0 && static_cast<size_t>(index) < count) {
        return index;
    }
    const int nearest = index < 0 ? 0 : static_cast<int>(count) - 1;
    engine::log().warn("Gamplay: stored stunt level {} is not among the {} levels; playing level {}", index,
                       count, nearest);
    return nearest;
}

// Ends the held start of StuntMode(). The car is looked up again through carnumb, and a car
// without a controller simply gets no control change.
void Gamplay::delayStunt() {
    show(GamePlay_UI, true, "GamePlay_UI");
    show(stuntTimer, false, "stuntTimer");
    show(ControlObject, true, "ControlObject");
    engine::GameObject* car = chosenCar();
    if (auto* controller = car ? car->getComponent<engine::CarController>() : nullptr) {
        controller->canControl = true;
    }
}

// The last step shared by the four mode set-ups: the siren sound and the nitro component come on
// together.
void Gamplay::commonEnd() {
    show(police_sound, true, "police_sound");
    if (_nosObject) {
        _nosObject->setEnabled(true);
    } else {
        links::reportMissing(*this, "_nosObject");
    }
}

// ---- the end of a run ----

void Gamplay::Level_Completed() {
    // Slow motion for the finish, until Death_Complete() restores normal time. The wait runs in
    // scaled time, so its 1 s lasts about two real seconds at this scale.
    world().setTimeScale(0.5f);
    const int unlocked = Preferences::getInt(keys::unlockedStuntLevel);
    if (unlocked <= lastUnlockingLevel) {
        // Only finishing the highest open level pays. With level 4 open and played, 5 opens and
        // the bonus is paid; replaying 2 changes nothing. A repeated call in the same run finds 4
        // against 5 and pays no second bonus.
        if (Preferences::getInt(keys::stuntLevels) == unlocked) {
            Preferences::setInt(keys::unlockedStuntLevel, unlocked + 1);
            Wallet::pay(keys::GoldAmount, kCompletionBonus);
            // The sum is kept for this run alone, so that a doubling reward can pay the same
            // amount once more.
            m_bonusPaid += kCompletionBonus;
        }
        show(hide_Volumeon, false, "hide_Volumeon");
        show(hide_Volumeoff, false, "hide_Volumeoff");
    }
    // The doubled-cash ad is offered only when this run paid a bonus it has not doubled yet: a
    // rewarded ad watched for nothing would waste the player's time.
    show(double_cash_btn, m_bonusPaid > 0 && !m_doubled, "double_cash_btn");
    startDeathComplete(1.0f);
}

engine::Routine Gamplay::Death_Complete(float duration) {
    co_await engine::wait_seconds(duration);
    show(LevelCompleteDialogue, true, "LevelCompleteDialogue");
    show(GamePlay_UI, false, "GamePlay_UI");
    world().setTimeScale(1.0f);
    // Despite its name, `failed` is set by both result routines and means that a result has been
    // shown. A completion and a failure in the same run therefore request one interstitial between
    // them.
    if (!failed) {
        interstitial();
    }
    failed = true;
}

void Gamplay::Level_Failed() {
    show(hide_Volumeon, false, "hide_Volumeon");
    show(hide_Volumeoff, false, "hide_Volumeoff");
    // The short wait happens at whatever time scale is in force; unlike a completion, a failure
    // does not slow the game first.
    startDeathDelay(0.2f);
}

engine::Routine Gamplay::Death_Delay(float duration) {
    co_await engine::wait_seconds(duration);
    show(LevelFailDG, true, "LevelFailDG");
    // Also ends the slow motion if a completion had begun before the failure.
    world().setTimeScale(1.0f);
    if (!failed) {
        interstitial();
    }
    failed = true;
}

// The ad manager is optional: without one the call only logs, and the result screens and the pause
// work as before.
void Gamplay::interstitial() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->Korva_Tessen();
    } else {
        engine::log().info("Gamplay: no ad manager; no interstitial");
    }
}

// ---- buttons ----

void Gamplay::DoubleCash() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("doublecash");
    } else {
        engine::log().info("Gamplay: no ad manager; no doubled cash");
    }
}

void Gamplay::rewardDoubleCash() {
    if (m_bonusPaid > 0 && !m_doubled) {
        // The flag is set before the payment, so a second reward in this run pays nothing. If the
        // run paid 500, this adds 500 for a total of 1000; a run without a bonus has nothing to
        // double.
        m_doubled = true;
        Wallet::pay(keys::GoldAmount, m_bonusPaid);
        engine::log().info("Gamplay: doubled cash, +{}", m_bonusPaid);
    } else {
        engine::log().info("Gamplay: nothing to double in this run");
    }
    show(double_cash_btn, false, "double_cash_btn");
}

// Closes the offer without paying and without marking the bonus as doubled.
void Gamplay::dbl_cash() {
    show(double_cash_btn, false, "double_cash_btn");
}

void Gamplay::NextLevel() {
    Preferences::setInt(keys::gotolevel, 1);
    // The next index is only stored here: playing 3 stores 4. It takes effect when the driving
    // scene starts again, where an index past the end is brought back into range by
    // validStuntLevel().
    Preferences::setInt(keys::stuntLevels, stuntLevels + 1);
    menu();
}

void Gamplay::menu() {
    if (m_paused) {
        // The pause ends with the run: the menus never start frozen.
        m_paused = false;
        world().setTimeScale(1.0f);
    }
    // The target name must be set before the load, because the scene loaded is the intermediate
    // one and not the menu itself.
    LoadScene::SceneName = "MainMenu";
    world().loadScene("LoadingScene");
}

void Gamplay::Restart() {
    m_paused = false;
    // Unlike menu(), this resets the scale even when not paused, so a restart during the finish's
    // slow motion begins at normal speed.
    world().setTimeScale(1.0f);
    LoadScene::SceneName = "Gameplay";
    world().loadScene("LoadingScene");
}

void Gamplay::Pause() {
    show(pause, true, "pause");
    if (!m_paused) {
        // A press while the panel is already up keeps what the first one saved, so the resume
        // gives back the run as it was (a speed camera's photo stays frozen at 0).
        m_paused = true;
        // The scale must be read before it is set to 0. Pausing during the finish saves 0.5, and
        // ResumeGame() then returns to slow motion instead of full speed.
        m_scaleBeforePause = world().timeScale();
        world().setTimeScale(0.0f);
        engine::GameObject* sounds = carSounds();
        // Remembered so that a car whose sounds were already off does not become audible on
        // resume.
        m_soundsBeforePause = sounds != nullptr && sounds->activeSelf();
        if (m_soundsBeforePause) {
            sounds->setActive(false);
        }
    }
    // Outside the guard above, so each press requests an interstitial, even with the panel already
    // up.
    interstitial();
    show(timeres_, false, "timeres_");
}

void Gamplay::ResumeGame() {
    // Without a pause in force there is no saved scale to give back, so only the panel and
    // timeres_ change.
    if (m_paused) {
        m_paused = false;
        world().setTimeScale(m_scaleBeforePause);
        if (engine::GameObject* sounds = carSounds(); sounds && m_soundsBeforePause) {
            sounds->setActive(true);
        }
    }
    show(pause, false, "pause");
    show(timeres_, true, "timeres_");
}

// Each of the three control choices sets the input mode and then closes the pause panel through
// ResumeGame(), so choosing a control also continues the run.
void Gamplay::stering_controller() {
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kSteeringWheel);
    ResumeGame();
}

void Gamplay::tilt_controller() {
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kTilt);
    ResumeGame();
}

void Gamplay::arrow_controller() {
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kTouchButtons);
    ResumeGame();
}

void Gamplay::ApplyBrake() {
    if (HondaCar) {
        // Braking here means raising the body's drag from 0.05 to 1, which slows it in whatever
        // direction it moves. ReleaseBrake() sets the fixed rolling value and does not restore an
        // earlier one.
        HondaCar->drag = kBrakeDrag;
    } else {
        links::reportMissing(*this, "HondaCar");
    }
}

void Gamplay::ReleaseBrake() {
    if (HondaCar) {
        HondaCar->drag = kRollingDrag;
    } else {
        links::reportMissing(*this, "HondaCar");
    }
}

void Gamplay::Voulme() {
    isMuted = !isMuted;
    // Acts on the listener and not on single sources, so it is independent of the car sounds that
    // Pause() hides.
    engine::AudioListener::setPause(isMuted);
}

void Gamplay::OpenLink(std::string link) {
    engine::DeviceServices::current().openUrl(link);
}

// ---- helpers ----

engine::GameObject* Gamplay::chosenCar() const {
    // The null result covers an index outside the list as well as an empty slot in it, so callers
    // must test for it.
    if (carnumb < 0 || carnumb >= static_cast<int>(police_cars.size())) {
        return nullptr;
    }
    return police_cars[static_cast<size_t>(carnumb)].get();
}

engine::GameObject* Gamplay::playerCar() const {
    // Falls back to the object of the linked body, which lets the pause and the police spawn work
    // when no chosen car exists.
    if (engine::GameObject* car = chosenCar()) {
        return car;
    }
    return HondaCar ? &HondaCar->gameObject() : nullptr;
}

engine::GameObject* Gamplay::carSounds() const {
    engine::GameObject* car = playerCar();
    return car ? car->findChild(kCarSounds) : nullptr;
}

void Gamplay::placeAt(engine::GameObject& car, const engine::GameObject& pose) {
    // Moves the transform only; the body's velocity is not changed here.
    car.transform().setPosition(pose.transform().position());
    car.transform().setRotation(pose.transform().rotation());
}

void Gamplay::show(const ObjectRef& object, bool shown, const char* field) {
    links::setShown(object, shown, *this, field);
}

void Gamplay::showParentOf(const engine::Ref<engine::Text>& text, const char* field) {
    if (!text) {
        links::reportMissing(*this, field);
        return;
    }
    // The text's container is what gets shown, so label and background appear together. A text
    // without a parent is left as it is.
    if (engine::GameObject* parent = text->gameObject().parent()) {
        parent->setActive(true);
    }
}

} // namespace game
