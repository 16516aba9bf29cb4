/*
 * Sets up and runs the driving scene for the sub-mode stored under "modes". start finds the
 * player's car first, then lays a stunt level, opens the free ride, or begins the endless run or
 * the test drive, which update counts down. A stunt run goes from a frozen car through a timed
 * countdown to the release, and ends in the completed or failed dialogue after a short routine; a
 * hazard can put a continue offer in between. Most steps act on two linked fields, My_corolla_car
 * for the pose and corolla_car for freezing, so both must be filled before a level is laid.
 */
#include "game/levelplay/Custom.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/DriftScorer.h"
#include "game/levelplay/Links.h"
#include "game/levelplay/StuntCarTriggers.h"
#include "game/levelplay/VT_GameController.h"
#include "game/levelplay/animcontroller.h"
#include "game/levelplay/noscontroller.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <algorithm>

namespace game {
namespace {

using engine::Preferences;

/// Far view limit of the main camera in the stunt levels and the endless run, metres.
constexpr float kStuntViewLimit = 350.0f;
/// The start countdown: the car is let go at 5.01 s and the controls come at 5.5 s; 0.5 s in the
/// body is frozen once more so that nothing moves it before the go.
constexpr float kCountdownRelease = 5.01f;
// Must stay above kCountdownRelease, so that the car is already loose when the controls appear,
// 0.49 s later.
constexpr float kCountdownEnd = 5.5f;
constexpr float kRefreeze = 0.5f;
/// The continue offer steps once a second from 3; it closes after showing -1.
constexpr int kContinueFrom = 3;
// The shown values are 3, 2, 1, 0 and -1, one second apart. The count is lowered after it is
// shown, so it reaches -2 in the same step that shows -1, four seconds after the offer opened.
constexpr int kContinueClosesAt = -2;
/// How long the endless run's reward screen animates.
constexpr float kRewardAnimation = 1.3f;
/// The endless run pays this garage car.
constexpr int kEndlessRunCar = 3;
/// Cars the free-ride jump buttons drive ("carnum").
constexpr int kJumpToCar = 7, kJumptoCar = 2;

// The constant exists for its initialiser, which runs once at program start and registers the
// callback. The static instance outlives a scene, so a process reset has to clear it explicitly.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { Custom::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<Custom> Custom::instance;

ENGINE_REFLECT(Custom) {
    r.staticField("instance", &Custom::instance);
    r.field("skyboxes", &Custom::skyboxes);
    r.field("cameraobject", &Custom::cameraobject);
    r.field("uibuttons", &Custom::uibuttons);
    r.field("fadeobj", &Custom::fadeobj);
    r.field("upsdown", &Custom::upsdown);
    r.field("continuebutton", &Custom::continuebutton);
    r.field("infinite_screen", &Custom::infinite_screen);
    r.field("its1", &Custom::its1);
    r.field("its2", &Custom::its2);
    r.field("levelfailed1", &Custom::levelfailed1);
    r.field("car_pos", &Custom::car_pos);
    r.field("corolla_car", &Custom::corolla_car);
    r.field("My_corolla_car", &Custom::My_corolla_car);
    r.field("Levels", &Custom::Levels);
    r.field("stuntLevels", &Custom::stuntLevels);
    r.field("PolicePositions", &Custom::PolicePositions);
    r.field("env_other_mode", &Custom::env_other_mode);
    r.field("env_stunts_mode", &Custom::env_stunts_mode);
    r.field("stuntTimer", &Custom::stuntTimer);
    r.field("ControlObject", &Custom::ControlObject);
    r.field("LevelCompleteDialogue", &Custom::LevelCompleteDialogue);
    r.field("LevelFailDG", &Custom::LevelFailDG);
    r.field("SpawnedCar", &Custom::SpawnedCar);
    r.field("policeCar", &Custom::policeCar);
    r.field("double_cash_btn", &Custom::double_cash_btn);
    r.field("failed", &Custom::failed);
    r.field("objectl", &Custom::objectl);
    r.field("currentlevel", &Custom::currentlevel);
    r.field("dlight", &Custom::dlight);
    r.field("wing", &Custom::wing);
    r.field("driftsystem", &Custom::driftsystem);
    r.field("controlbuttons", &Custom::controlbuttons);
    r.field("carpos_1", &Custom::carpos_1);
    r.field("time", &Custom::time);
    r.field("levelbutton", &Custom::levelbutton);
    r.field("timee2", &Custom::timee2);
    r.field("reeedembutton", &Custom::reeedembutton);
    r.field("levelstext", &Custom::levelstext);
    r.field("coinsa", &Custom::coinsa);
    // Exposed as a property because the scene data names a clip, while the field holds the clip
    // object; the setter turns one into the other. positionsound works the same way.
    r.property("coinssound", &Custom::coinClip, &Custom::setCoinClip);
    r.field("positions", &Custom::positions);
    r.property("positionsound", &Custom::positionClip, &Custom::setPositionClip);
    r.field("pause_button", &Custom::pause_button);
    r.field("iscontinue", &Custom::iscontinue);
    r.field("timetocontinue", &Custom::timetocontinue);
    r.field("respawnbutton", &Custom::respawnbutton);
    r.field("CameraObj", &Custom::CameraObj);
    r.field("animskipbutton", &Custom::animskipbutton);
    r.field("cameradrv", &Custom::cameradrv);
    r.field("onetime", &Custom::onetime);
    r.field("isinfinity", &Custom::isinfinity);
    r.field("isskipanim", &Custom::isskipanim);
    r.field("i", &Custom::i);
    r.field("mode", &Custom::mode);
    r.field("car", &Custom::car);
    r.field("StuntPositions", &Custom::StuntPositions);
    r.field("mini_map", &Custom::mini_map);
    r.field("camneraa", &Custom::camneraa);
    r.field("spawner", &Custom::spawner);
    r.field("distance", &Custom::distance);
    r.field("finishend", &Custom::finishend);
    r.field("cameraaa", &Custom::cameraaa);
    r.field("driftscore", &Custom::driftscore);
    r.field("driftcoins", &Custom::driftcoins);
    r.field("levelfailecoins", &Custom::levelfailecoins);
    r.field("levelscom", &Custom::levelscom);
    r.field("laidLevel", &Custom::laidLevel);
    r.op("Level_Completed", &Custom::Level_Completed);
    r.op("Level_Failed", &Custom::Level_Failed);
    r.op("continueif", &Custom::continueif);
    r.op("continuead", &Custom::continuead);
    r.op("continuefunc", &Custom::continuefunc);
    r.op("second11", &Custom::second11);
    r.op("infinite_complete", &Custom::infinite_complete);
    r.op("ohhyeah", &Custom::ohhyeah);
    r.op("coinsoundd", &Custom::coinsoundd);
    r.op("positionsoundd", &Custom::positionsoundd);
    r.op("respawnner", &Custom::respawnner);
    r.op("stuntmode1", &Custom::stuntmode1);
    r.op("skipanimation", &Custom::skipanimation);
    r.op("delayStunt", &Custom::delayStunt);
    r.op("carkine", &Custom::carkine);
    r.op("thisfunc", &Custom::thisfunc);
    r.op("driftfail", &Custom::driftfail);
    r.op("jump_to", &Custom::jump_to);
    r.op("jumpto", &Custom::jumpto);
    r.op("DoubleCash", &Custom::DoubleCash);
    r.op("dbl_cash", &Custom::dbl_cash);
    r.op("stering_controller", &Custom::stering_controller);
    r.op("tilt_controller", &Custom::tilt_controller);
    r.op("arrow_controller", &Custom::arrow_controller);
    r.op("PoliceRun", &Custom::PoliceRun);
    r.op("SpawnPoliceCar", &Custom::SpawnPoliceCar);
    r.op("StuntMode", &Custom::StuntMode);
    r.op("stuntPos", &Custom::stuntPos);
    // These two ops carry the names of the routines but are bound to their start functions:
    // calling a coroutine directly would hand back a Routine instead of running it on the
    // component.
    r.op("Death_Complete", &Custom::startDeathComplete);
    r.op("Death_Delay", &Custom::startDeathDelay);
}

// ---- lifecycle ----

void Custom::awake() {
    // Reachable from the first moment: the level's own components (the intro camera, the triggers)
    // may wake inside the set-up below.
    instance = this;
    // Paired with leave in onDestroy; without that, a reward could be delivered to a component
    // that no longer exists.
    RewardTargets<RespawnContinueReward>::join(*this, *this);
}

void Custom::onDestroy() {
    RewardTargets<RespawnContinueReward>::leave(*this);
    // Another Custom may have taken the slot in its own awake before this one is destroyed;
    // clearing it unconditionally would lose the live one.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void Custom::start() {
    timetocontinue = kContinueFrom;
    isskipanim = false;
    iscontinue = false;
    isinfinity = false;
    i = 0;
    Preferences::setInt(keys::coinscount, 0);
    // Must come before the switch below: placeCar and freezeCar work on the car and body found
    // here.
    findPlayerCar();
    fillBoostLists();
    // A stored value of zero or less mutes the listener; a positive one gives full volume.
    engine::AudioListener::setVolume(Preferences::getInt(keys::sound) <= 0 ? 0.0f : 1.0f);
    // This is the last valid index, not the count: 36 levels store 35, and an empty list stores
    // -1.
    Preferences::setInt(keys::Playablelevels, static_cast<int>(Levels.size()) - 1);
    instance = this;
    onetime = true;
    stuntLevels = Preferences::getInt(keys::stuntLevels);

    switch (Preferences::getInt(keys::modes)) {
    case kStuntLevels:
        setSky(1);
        show(levelstext, true, "levelstext");
        if (CameraObj) {
            CameraObj->farClipPlane = kStuntViewLimit;
        }
        // StuntMode comes first because it lays the level and sets objectl, the start point at
        // which stuntPos then places the car.
        StuntMode();
        stuntPos();
        break;
    case kDriftFreeRide:
        setSky(0);
        show(reeedembutton, true, "reeedembutton");
        show(its1, true, "its1");
        show(its2, true, "its2");
        show(dlight, false, "dlight");
        show(driftsystem, true, "driftsystem");
        show(levelbutton, true, "levelbutton");
        placeCar(car_pos, "car_pos");
        break;
    case kEndlessRun:
        setSky(1);
        if (CameraObj) {
            CameraObj->farClipPlane = kStuntViewLimit;
        }
        show(respawnbutton, true, "respawnbutton");
        isinfinity = true;
        // Only the field changes, before StuntMode picks the template by it. The stored level is
        // kept, and newfunction1 goes on from that one.
        stuntLevels = kEndlessLevel;
        StuntMode();
        stuntPos();
        // Hidden for the countdown only; delayStunt shows it again 5.5 s after stuntmode1.
        show(ControlObject, false, "ControlObject");
        // With no intro to wait for, the start countdown runs at once and hands over the pedals.
        stuntmode1();
        break;
    case kTestDrive:
        setSky(0);
        show(pause_button, false, "pause_button");
        if (time) {
            time->gameObject().setActive(true);
        } else {
            links::reportMissing(*this, "time");
        }
        timee2 = kTestDriveSeconds;
        show(dlight, false, "dlight");
        placeCar(carpos_1, "carpos_1");
        // The test car is already on the road; the menus get back the car chosen before it.
        Preferences::setInt(keys::carnum, Preferences::getInt(keys::precar));
        // Changing the number here is harmless to this run, as findPlayerCar has already used the
        // old value to find the test car.
        break;
    default:
        engine::log().info("Custom: \"modes\" {} is no sub-mode of this scene; only the common set-up ran",
                           Preferences::getInt(keys::modes));
        break;
    }
}

void Custom::update() {
    if (Preferences::getInt(keys::modes) != kTestDrive) {
        return;
    }
    if (time) {
        // The fraction is cut and the seconds are not padded: 59.9 reads "00:59" and 9.5 reads
        // "00:9".
        time->text = "00:" + std::to_string(static_cast<int>(timee2));
    }
    timee2 -= world().deltaTime();
    // The text above keeps being written after time is up, but the steps below run once, guarded
    // by m_testDriveOver.
    if (timee2 > 0.0f || m_testDriveOver) {
        return;
    }
    // Once: a menu scene that cannot be loaded must not ask for an interstitial every frame.
    m_testDriveOver = true;
    VT_SaveData::Instance().showAd();
    VT_GameController* controller = VT_GameController::instance.get();
    if (controller == nullptr) {
        engine::log().warn("Custom: the test drive is over but the scene has no template controller");
        return;
    }
    links::setShown(controller->Game_Elements.LoadingScreen, true, *controller,
                    "Game_Elements.LoadingScreen");
    world().loadScene(sceneName(controller->MainMenu));
}

// ---- set-up ----

void Custom::findPlayerCar() {
    VT_GameController* controller = VT_GameController::instance.get();
    const int carnum = Preferences::getInt(keys::carnum);
    // The number comes from the preferences, so it is checked against the list before it is used
    // as an index. When it does not fit, the car linked in the scene stays in use.
    if (controller == nullptr || carnum < 0 || carnum >= static_cast<int>(controller->players.size())) {
        engine::log().warn("Custom: no template car {} to drive (controller {}); keeping the scene's car",
                           carnum, controller ? "without that car" : "missing");
    } else {
        // The car is looked up as a spawned copy: for a players entry "A" the name sought is
        // "A(Clone)". If the search by name finds nothing, the same text is tried as a path.
        const std::string name = controller->players[static_cast<size_t>(carnum)] + "(Clone)";
        engine::GameObject* found = world().find(name);
        if (found == nullptr) {
            found = world().findByPath(name);
        }
        if (found) {
            My_corolla_car = found;
        } else {
            engine::log().warn("Custom: the player car '{}' is not in the scene; keeping the scene's car",
                               name);
        }
    }
    // Runs for the scene's own car as well as for a found one, so that corolla_car is taken from
    // the same object as My_corolla_car whenever that object has a body.
    if (My_corolla_car) {
        if (auto* body = My_corolla_car->getComponent<engine::Rigidbody>()) {
            corolla_car = body;
        } else {
            engine::log().warn("Custom: the player car '{}' has no rigid body", My_corolla_car->path());
        }
    }
}

void Custom::fillBoostLists() {
    noscontroller* boost = noscontroller::instance.get();
    if (boost == nullptr) {
        // A boost button hidden until the countdown ends has not woken yet.
        boost = world().findObjectOfType<noscontroller>(true);
    }
    if (boost == nullptr) {
        engine::log().info("Custom: the scene has no boost; no trails to hand over");
        return;
    }
    auto tagged = [&](const char* tag) {
        std::vector<engine::Ref<engine::GameObject>> out;
        for (engine::GameObject* o : world().findAllWithTag(tag)) {
            out.emplace_back(o);
        }
        return out;
    };
    // The tags "trials" and "trails" differ only in letter order and fill two different lists, so
    // a mistyped tag in the scene moves an object to the other list.
    boost->trails = tagged("trials");
    boost->trails1 = tagged("trails");
    boost->fireparticles = tagged("fireparticles");
}

void Custom::setSky(size_t index) {
    // The index is unsigned, so this one test also covers an empty list. A missing sky is only
    // logged and the rest of the set-up goes on.
    if (index >= skyboxes.size()) {
        engine::log().warn("Custom: no sky {} among the {} skyboxes; the sky stays", index, skyboxes.size());
        return;
    }
    if (auto sky = engine::Material::findByName(skyboxes[index])) {
        engine::RenderSettings::setSkybox(std::move(sky));
    } else {
        engine::log().warn("Custom: no sky material '{}'; the sky stays", skyboxes[index]);
    }
}

void Custom::StuntMode() {
    show(env_other_mode, false, "env_other_mode");
    show(env_stunts_mode, true, "env_stunts_mode");
    if (Levels.empty()) {
        engine::log().warn("Custom: the scene has no stunt levels; nothing to lay");
        return;
    }
    if (stuntLevels < 0 || stuntLevels >= static_cast<int>(Levels.size())) {
        // Clamped to the nearest end: with 10 levels, a stored 12 plays index 9 and a stored -1
        // plays index 0. The empty list was turned away above, since the upper bound would then be
        // -1.
        const int nearest = std::clamp(stuntLevels, 0, static_cast<int>(Levels.size()) - 1);
        engine::log().warn("Custom: stunt level {} is not among the {} levels; playing level {}", stuntLevels,
                           Levels.size(), nearest);
        stuntLevels = nearest;
    }
    const std::string& templateName = Levels[static_cast<size_t>(stuntLevels)];
    const engine::Prefab prefab = engine::PrefabRegistry::find(templateName);
    // Levels are counted from zero inside and from one for the player: index 9 is shown as "Level
    // 10".
    currentlevel = stuntLevels + 1;
    if (levelstext) {
        // The caption is the Text on the first child of levelstext. If the child or its Text is
        // missing the caption is skipped without a warning, and the level is still laid.
        engine::GameObject* caption = levelstext->childCount() > 0 ? levelstext->child(0) : nullptr;
        if (auto* text = caption ? caption->getComponent<engine::Text>() : nullptr) {
            text->text = "Level " + std::to_string(currentlevel);
        }
    }
    if (!prefab.valid()) {
        engine::log().warn("Custom: stunt level template '{}' does not exist", templateName);
    } else {
        // Laid at the world origin with no rotation, so the start point inside the template
        // decides where the car goes.
        laidLevel = world().instantiate(prefab, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* intro = laidLevel ? laidLevel->getComponentInChildren<animcontroller>(true) : nullptr;
        if (intro && Preferences::getInt(keys::modes) != kEndlessRun) {
            // The level's intro waits for a run to be laid. The endless run has none: its car is
            // the player's from the first frame, and an intro would take the view away from it.
            intro->setEnabled(true);
        }
        // The order of children in a level template matters: the first one is the start pose that
        // stuntPos reads through objectl.
        if (laidLevel && laidLevel->childCount() > 0) {
            objectl = laidLevel->child(0);
        } else {
            engine::log().warn("Custom: stunt level '{}' has no start point (first child)", templateName);
        }
    }
    // The skip button belongs to the intro, which the endless run does not have. cameradrv is
    // hidden meanwhile, and stuntmode1 or delayStunt brings it back.
    if (Preferences::getInt(keys::modes) != kEndlessRun) {
        if (animskipbutton) {
            animskipbutton->gameObject().setActive(true);
        } else {
            links::reportMissing(*this, "animskipbutton");
        }
        show(cameradrv, false, "cameradrv");
    }
}

void Custom::stuntPos() {
    world().setTimeScale(1.0f);
    placeCar(objectl, "objectl");
    // Other levels hold the car still until the countdown or a skip lets it go. The endless level
    // leaves it loose here, and carkine freezes it half a second into the countdown.
    if (stuntLevels != kEndlessLevel) {
        freezeCar(true);
    }
}

// ---- the start of a stunt level ----

void Custom::stuntmode1() {
    show(cameradrv, true, "cameradrv");
    // Three timers start together here. carkine freezes the car at 0.5 s, startgame frees it at
    // 5.01 s and delayStunt hands over the controls at 5.5 s. The freeze has to come before the
    // release, or the car would stay stuck once the controls appear.
    startRoutine("startgame", startgame());
    show(stuntTimer, true, "stuntTimer");
    invoke("delayStunt", kCountdownEnd, &Custom::delayStunt);
    invoke("carkine", kRefreeze, &Custom::carkine);
}

engine::Routine Custom::startgame() {
    co_await engine::wait_seconds(kCountdownRelease);
    freezeCar(false);
}

void Custom::delayStunt() {
    show(cameradrv, true, "cameradrv");
    if (animskipbutton) {
        animskipbutton->gameObject().setActive(false);
    }
    show(pause_button, true, "pause_button");
    show(controlbuttons, true, "controlbuttons");
    // The countdown display is switched on and at once off again: it ends here.
    show(stuntTimer, true, "stuntTimer");
    show(stuntTimer, false, "stuntTimer");
    show(ControlObject, true, "ControlObject");
}

void Custom::skipanimation() {
    // Skipping does at once what the countdown does at its end: the car is freed before delayStunt
    // shows the controls.
    isskipanim = true;
    if (animcontroller* intro = animcontroller::instance.get()) {
        intro->skipanimation();
    }
    freezeCar(false);
    delayStunt();
}

void Custom::carkine() {
    freezeCar(true);
}

void Custom::thisfunc() {
    freezeCar(true);
}

// ---- the end of a run ----

int Custom::nextStuntLevel(int stored, engine::Random& random) {
    // Below the endless level the number goes up by one, so the level just before it leads to the
    // endless level itself. From there on a random level between kReplayFirst and kReplayLast is
    // drawn, both ends included.
    if (stored < kEndlessLevel) {
        return stored + 1;
    }
    return random.rangeInclusive(kReplayFirst, kReplayLast);
}

void Custom::Level_Completed() {
    startRoutine("newfunction1", newfunction1());
}

engine::Routine Custom::newfunction1() {
    world().setTimeScale(1.0f);
    co_await engine::wait_seconds(0.1f);
    // The car is frozen and the controls are hidden before the progress is saved, so it stands
    // still while the dialogue is on its way.
    freezeCar(true);
    show(controlbuttons, false, "controlbuttons");
    // The stored level, not the field: the endless run plays 35 whatever was stored.
    const int next = nextStuntLevel(Preferences::getInt(keys::stuntLevels), world().random());
    Preferences::setInt(keys::stuntLevels, next);
    const int unlocked = Preferences::getInt(keys::unlockedStuntLevel);
    // Only finishing the newest unlocked level opens another one. With 7 unlocked, finishing 7
    // gives next 8 and unlocks 8, while replaying 3 gives next 4 and changes nothing. Once the
    // endless level is unlocked there is nothing further to open.
    if (unlocked < kEndlessLevel && next == unlocked + 1) {
        Preferences::setInt(keys::unlockedStuntLevel, unlocked + 1);
    }
    startDeathComplete(0.1f);
}

engine::Routine Custom::Death_Complete(float wait) {
    co_await engine::wait_seconds(wait);
    show(My_corolla_car, false, "My_corolla_car");
    show(LevelCompleteDialogue, true, "LevelCompleteDialogue");
    wing = true;
    world().setTimeScale(1.0f);
    // Set on completion as well as on failure: it marks the run as ended, and Death_Delay reads it
    // to decide on the interstitial.
    failed = true;
}

void Custom::Level_Failed() {
    startDeathDelay(0.2f);
}

engine::Routine Custom::Death_Delay(float wait) {
    co_await engine::wait_seconds(wait);
    show(LevelFailDG, true, "LevelFailDG");
    world().setTimeScale(1.0f);
    // Tested before it is set below, so the first failure asks for an interstitial; a later one,
    // or one after a completed run, shows the dialogue without it.
    if (!failed) {
        if (AdCalls* ads = AdCalls::instance.get()) {
            ads->Korva_Tessen();
        } else {
            engine::log().info("Custom: no ad manager; no interstitial");
        }
    }
    failed = true;
}

// ---- the continue offer ----

void Custom::continueif() {
    show(continuebutton, true, "continuebutton");
    // The car waits for the player's choice where the hazard caught it, out of the water below.
    freezeCar(true);
    // Both conditions are needed: iscontinue alone could be set with no timer running, and a
    // pending second11 alone may be left over from an offer that has closed.
    if (iscontinue && isInvoking("second11")) {
        // The offer already counts: a second request must not make it count faster.
        return;
    }
    iscontinue = true;
    // One count per offer: a repeating call left from an earlier offer (after a watched ad) goes,
    // so the new countdown steps once a second, not twice.
    cancelInvoke("second11");
    // Called directly so that the first number appears at once; the repeating call then takes over
    // one second later.
    second11();
    // second11 can close the offer itself and clear iscontinue; starting the repeat then would
    // keep a timer running for a closed offer.
    if (iscontinue) {
        invokeRepeating("second11", 1.0f, 1.0f, &Custom::second11);
    }
}

void Custom::second11() {
    if (engine::Text* text = continueText()) {
        text->text = std::to_string(timetocontinue);
    }
    // A repeating call left after a granted continue still gets here. With iscontinue false it
    // rewrites the number but does not lower it, so it cannot reach the closing value.
    if (iscontinue) {
        timetocontinue -= 1;
    }
    if (timetocontinue == kContinueClosesAt) {
        // continuefunc puts the counter back to 3, so the closing value is not met again until a
        // new offer has counted down.
        continuefunc();
        cancelInvoke();
    }
}

void Custom::continuefunc() {
    // Reset before the triggers are told, so the next offer starts again from 3 whatever
    // levelfailed does.
    iscontinue = false;
    timetocontinue = kContinueFrom;
    show(continuebutton, false, "continuebutton");
    // The search includes inactive objects, so the triggers are found even while the car is
    // hidden. driftfail and respawnner search in the same way.
    if (auto* triggers = world().findObjectOfType<StuntCarTriggers>(true)) {
        triggers->levelfailed();
    } else {
        engine::log().warn("Custom: the continue offer ran out but the car has no level triggers");
    }
}

void Custom::continuead() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        // The count is not stopped here: if no reward arrives before it runs out, the offer closes
        // as failed.
        ads->RewardVideo("respawn");
    } else {
        engine::log().info("Custom: no ad manager; no continue");
    }
}

void Custom::rewardRespawnContinue() {
    // Closes the offer with the same resets as continuefunc but without calling levelfailed, so
    // the run goes on.
    show(continuebutton, false, "continuebutton");
    iscontinue = false;
    timetocontinue = kContinueFrom;
}

engine::Text* Custom::continueText() const {
    // The number sits on the second child of the first child of continuebutton. If a step of that
    // path is missing the result is null, and second11 goes on counting without showing it.
    engine::GameObject* panel =
        continuebutton && continuebutton->childCount() > 0 ? continuebutton->child(0) : nullptr;
    engine::GameObject* holder = panel && panel->childCount() > 1 ? panel->child(1) : nullptr;
    return holder ? holder->getComponent<engine::Text>() : nullptr;
}

// ---- level-world calls ----

void Custom::infinite_complete() {
    // The car is stored as bought before the screen opens, so the reward does not depend on the
    // animation or on ohhyeah.
    engine::Preferences::setString(keys::UnlockedPlayer(kEndlessRunCar), keys::Purchased);
    show(infinite_screen, true, "infinite_screen");
    if (auto* animation = infinite_screen ? infinite_screen->getComponent<engine::Animation>() : nullptr) {
        animation->setEnabled(true);
    }
    // ohhyeah stops the animation after 1.3 s but leaves the screen itself shown.
    invoke("ohhyeah", kRewardAnimation, &Custom::ohhyeah);
}

void Custom::ohhyeah() {
    if (auto* animation = infinite_screen ? infinite_screen->getComponent<engine::Animation>() : nullptr) {
        animation->setEnabled(false);
    }
}

void Custom::coinsoundd() {
    if (coinsa && coinssound) {
        coinsa->playOneShot(coinssound);
    }
}

void Custom::positionsoundd() {
    if (positions && positionsound) {
        positions->playOneShot(positionsound);
    }
}

void Custom::respawnner() {
    if (auto* triggers = world().findObjectOfType<StuntCarTriggers>(true)) {
        triggers->respawner1();
    } else {
        engine::log().warn("Custom: respawn pressed but the car has no level triggers");
    }
}

void Custom::driftfail() {
    show(levelfailed1, true, "levelfailed1");
    if (auto* scorer = world().findObjectOfType<DriftScorer>(true)) {
        scorer->fail();
    } else {
        engine::log().info("Custom: the scene has no drift scorer; nothing to bank");
    }
}

// ---- buttons ----

void Custom::jump_to() {
    // Both values must be stored before the restart: start picks the sub-mode from "modes", and
    // findPlayerCar picks the car from "carnum" when the scene comes up again. jumpto does the
    // same with another car.
    Preferences::setInt(keys::modes, kDriftFreeRide);
    Preferences::setInt(keys::carnum, kJumpToCar);
    if (VT_GameController* controller = VT_GameController::instance.get()) {
        controller->restart();
    } else {
        engine::log().warn("Custom: no template controller to restart the scene");
    }
}

void Custom::jumpto() {
    Preferences::setInt(keys::modes, kDriftFreeRide);
    Preferences::setInt(keys::carnum, kJumptoCar);
    if (VT_GameController* controller = VT_GameController::instance.get()) {
        controller->restart();
    } else {
        engine::log().warn("Custom: no template controller to restart the scene");
    }
}

void Custom::DoubleCash() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("doublecash");
    } else {
        engine::log().info("Custom: no ad manager; no doubled cash");
    }
}

void Custom::dbl_cash() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("");
    }
    // Hidden whether or not there is an ad manager, so the button cannot be pressed a second time.
    show(double_cash_btn, false, "double_cash_btn");
}

void Custom::stering_controller() {
    // This and the two setters below change the shared vehicle settings, not a field of this
    // component.
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kSteeringWheel);
}

void Custom::tilt_controller() {
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kTilt);
}

void Custom::arrow_controller() {
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kTouchButtons);
}

void Custom::PoliceRun() {
    SpawnPoliceCar();
}

void Custom::SpawnPoliceCar() {
    const engine::Prefab prefab = engine::PrefabRegistry::find(policeCar);
    if (!prefab.valid()) {
        engine::log().warn("Custom: no police car template '{}'", policeCar);
        return;
    }
    if (PolicePositions.empty()) {
        engine::log().warn("Custom: no police positions to spawn at");
        return;
    }
    // The upper bound is excluded: four positions give an index from 0 to 3. An empty list has to
    // be turned away first, as there would be no index to draw.
    const int at = world().random().rangeExclusive(0, static_cast<int>(PolicePositions.size()));
    const engine::Ref<engine::GameObject>& point = PolicePositions[static_cast<size_t>(at)];
    if (!point) {
        links::reportMissing(*this, "PolicePositions");
        return;
    }
    // Only the position of the point is used; the car is spawned unrotated. SpawnedCar refers to
    // the latest car, so a second call replaces the reference and does not remove the earlier car.
    SpawnedCar =
        world().instantiate(prefab, point->transform().position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ---- helpers ----

void Custom::show(const ObjectRef& object, bool shown, const char* field) {
    links::setShown(object, shown, *this, field);
}

void Custom::freezeCar(bool frozen) {
    if (!corolla_car) {
        links::reportMissing(*this, "corolla_car");
        return;
    }
    // A kinematic body is not moved by forces or gravity, which holds the car in place without
    // disabling it. Repeated calls with the same value are harmless, so the callers need not track
    // the state.
    corolla_car->setKinematic(frozen);
}

void Custom::placeCar(const ObjectRef& pose, const char* field) {
    // The caller passes the field's name along with the pose so that the report names the link
    // that is missing. Nothing is moved unless both the pose and the car are there.
    if (!pose) {
        links::reportMissing(*this, field);
        return;
    }
    if (!My_corolla_car) {
        links::reportMissing(*this, "My_corolla_car");
        return;
    }
    engine::Transform& car = My_corolla_car->transform();
    car.setPosition(pose->transform().position());
    car.setRotation(pose->transform().rotation());
}

void Custom::setCoinClip(std::string name) {
    // Assigned as it comes: a name without a clip clears the present one, and coinsoundd then
    // plays nothing. setPositionClip behaves alike.
    coinssound = engine::ClipSynth::byName(name);
}

void Custom::setPositionClip(std::string name) {
    positionsound = engine::ClipSynth::byName(name);
}

} // namespace game
