#include "scenes/VtGameplayScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/levelplay/KeyBinding.h"
#include "game/levelplay/TestDriveClock.h"
#include "game/levelplay/VtPauseMenu.h"
#include "game/world/VtStuntRun.h"
#include "game/world/realSpeedOMeter.h"
#include "scenes/VtGameplayHud.h"
#include "scenes/VtGameplayWorld.h"

#include <memory>

namespace scenes {

using engine::GameObject;
using namespace vtplay;

namespace {

void buildCamera(Parts& p) {
    p.camera = p.world->createObject("DriveCamera");
    p.camera->setTag("MainCamera");
    p.camera->transform().setPosition(p.start + engine::Vec3(0.0f, 2.5f, -7.0f));
    auto* camera = p.camera->addComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 900.0f;
    auto* chase = p.camera->addComponent<engine::ChaseCamera>();
    chase->target = p.car;
    p.camera->addComponent<engine::AudioListener>();
}

/// The scene's behaviour: the pause, the test drive's clock and a stunt level's run.
void buildController(Parts& p) {
    engine::World& w = *p.world;
    p.controller = w.createObject("VtGameplayController");
    p.pause = p.controller->addComponent<game::VtPauseMenu>();
    if (p.mode == DriveMode::TestDrive) {
        p.testDrive = p.controller->addComponent<game::TestDriveClock>();
    }
    if (onCourse(p.mode) && p.car != nullptr) {
        auto* run = p.car->addComponent<game::VtStuntRun>();
        run->level = p.level;
        run->levelCount = p.levelCount;
    }
}

engine::Button* buttonAt(GameObject* root, const char* path) {
    GameObject* o = root ? root->findChild(path) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
}

void bindKeys(Parts& p) {
    GameObject* keys = p.world->createObject("Keys", p.controller);
    GameObject* panels = p.pausePanel->parent();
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
    bind("Return", {buttonAt(panels, "LevelComplete/Card/Next"), buttonAt(panels, "LevelFailed/Card/Retry")});
    bind("R", {buttonAt(panels, "LevelFailed/Card/Retry"), buttonAt(panels, "Pause/Card/Restart")});
    bind("M", {buttonAt(panels, "LevelComplete/Card/Menu"), buttonAt(panels, "LevelFailed/Card/Menu"),
               buttonAt(panels, "Pause/Card/Menu")});
}

void wire(Parts& p) {
    game::VtPauseMenu& pause = *p.pause;
    pause.pausePanel = p.pausePanel;
    pause.drivingUi = p.drivingUi;
    if (p.testDrive != nullptr) {
        p.testDrive->label = p.clockLabel;
        pause.testDrive = p.testDrive;
    }
    if (p.car != nullptr) {
        pause.carSounds = p.car->findChild("All Audio Sources");
        if (auto* meter = p.car->getComponent<game::realSpeedOMeter>()) {
            meter->SpeedText = p.speed;
        }
        if (auto* run = p.car->getComponent<game::VtStuntRun>()) {
            run->completePanel = p.completePanel;
            run->failedPanel = p.failedPanel;
            run->nextButton = p.nextButton;
            run->drivingUi = p.drivingUi;
        }
    }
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
        buildPlayerCar(*p);
        buildCamera(*p);
        buildController(*p);
    });
    build.step([p] { buildDrivingScreen(*p); });
    build.step([p] { buildPanels(*p); });
    build.step([p] { wire(*p); });
}

} // namespace scenes
