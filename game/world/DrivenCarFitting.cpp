/*
 * At awake it takes the car the level controller spawned, switches it off, tags and places it,
 * adds the driving components and switches it on again. The order matters: the controller must
 * have set playerCar before this runs, and the references and flags are filled in before the car
 * is shown. Without a car it logs a warning and car() stays null.
 */
#include "game/world/DrivenCarFitting.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/EngineSound.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInput.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/TyreManager.h"
#include "game/levelplay/VT_GameController.h"
#include "game/world/EngineNote.h"
#include "game/world/GameTriggers.h"
#include "game/world/jump.h"
#include "game/world/realSpeedOMeter.h"
#include "game/world/respawn.h"

#include <algorithm>

namespace game {

ENGINE_REFLECT(DrivenCarFitting) {
    r.field("chaseCamera", &DrivenCarFitting::chaseCamera);
    r.field("speedText", &DrivenCarFitting::speedText);
    r.field("startPoint", &DrivenCarFitting::startPoint);
    r.field("topSpeed", &DrivenCarFitting::topSpeed);
}

namespace {

void addEngineNote(engine::World& w, engine::GameObject& car) {
    engine::GameObject* sounds = car.findChild("All Audio Sources");
    // An existing sound holder is reused, so the "Engine" object joins whatever the car already
    // keeps there.
    if (sounds == nullptr) {
        sounds = w.createObject("All Audio Sources", &car);
    }
    engine::GameObject* engineObject = w.createObject("Engine", sounds);
    auto* source = engineObject->addComponent<engine::AudioSource>();
    source->clip = engine::ClipSynth::engineLoop();
    source->loop = true;
    source->volume = 0.55f;
    auto* note = car.addComponent<EngineNote>();
    // This may be null on a car without a controller; EngineNote::update() does nothing until both
    // of its references are set.
    note->car = car.getComponent<engine::CarController>();
    note->sound = engineObject->addComponent<engine::EngineSound>();
}

} // namespace

void DrivenCarFitting::awake() {
    VT_GameController* controller = VT_GameController::instance.get();
    engine::GameObject* car = controller ? controller->playerCar.get() : nullptr;
    if (car == nullptr) {
        engine::log().warn("DrivenCarFitting: the level controller spawned no car; nothing to drive");
        return;
    }
    m_car = car;
    // Hidden while it is fitted, so the look is chosen for driving when it shows again.
    car->setActive(false);
    car->setTag("Player");
    // Without a start point the car keeps the pose it was spawned with.
    if (startPoint) {
        car->transform().setPosition(startPoint->transform().position());
        car->transform().setRotation(startPoint->transform().rotation());
    }
    car->addComponent<engine::CarInput>();
    if (auto* look = car->getComponent<PlayerCustomization>()) {
        look->gamePlay = true;
    }
    if (auto* tyres = car->getComponent<TyreManager>()) {
        tyres->GAMEPLAY = true;
    }
    if (topSpeed > 0.0f) {
        if (auto* driving = car->getComponent<engine::CarController>()) {
            // The limit only ever lowers the car's own: with topSpeed 120, a car of 200 is held to
            // 120 and a car of 90 keeps 90.
            driving->maxspeed = std::min(driving->maxspeed, topSpeed);
        }
    }
    addEngineNote(world(), *car);
    car->addComponent<realSpeedOMeter>()->SpeedText = speedText;
    car->addComponent<GameTriggers>();
    car->addComponent<jump>();
    car->addComponent<respawn>();
    if (chaseCamera) {
        chaseCamera->target = car;
    }
    // Shown last, so nothing on the car runs as active while it is only half fitted.
    car->setActive(true);
}

} // namespace game
