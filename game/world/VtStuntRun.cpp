/*
 * Trigger volumes steer the run by their tags: a finish or gate leads to Level_Completed() and a
 * GameOver volume to Level_Failed(). Both finish in end(), which sets over so that the first
 * outcome stands. Inside a down-force zone, fixedUpdate() presses the car down with the pull
 * copied from that zone. NextLevel(), Retry() and Menu() leave through open(), which passes the
 * destination to LoadScene and loads the loading scene.
 */
#include "game/world/VtStuntRun.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Links.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "game/world/DownForce.h"

namespace game {

ENGINE_REFLECT(VtStuntRun) {
    r.field("level", &VtStuntRun::level);
    r.field("levelCount", &VtStuntRun::levelCount);
    r.field("completePanel", &VtStuntRun::completePanel);
    r.field("failedPanel", &VtStuntRun::failedPanel);
    r.field("nextButton", &VtStuntRun::nextButton);
    r.field("drivingUi", &VtStuntRun::drivingUi);
    r.field("gameScene", &VtStuntRun::gameScene);
    r.field("levelScene", &VtStuntRun::levelScene);
    r.field("over", &VtStuntRun::over);
    r.field("pull", &VtStuntRun::pull);
    r.op("Level_Completed", &VtStuntRun::Level_Completed);
    r.op("Level_Failed", &VtStuntRun::Level_Failed);
    r.op("NextLevel", &VtStuntRun::NextLevel);
    r.op("Retry", &VtStuntRun::Retry);
    r.op("Menu", &VtStuntRun::Menu);
}

void VtStuntRun::start() {
    // Without a Rigidbody this stays null, and both the down-force and the drag in end() are
    // skipped.
    m_body = gameObject().getComponent<engine::Rigidbody>();
}

void VtStuntRun::fixedUpdate() {
    // The course's slopes hold the car down while it is on them, as in the main game's stunts.
    if (m_inDownForce && m_body) {
        // Multiplying by mass makes pull an acceleration, equal for light and heavy cars: a pull
        // of 10 on 1200 kg is a force of 12000.
        m_body->addForce(-engine::kUp * pull * m_body->mass());
    }
}

void VtStuntRun::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = links::objectOf(other);
    if (o.compareTag("Finish") || o.compareTag("Infinite_Mode")) {
        // The endless run's gate ends its run as a finish ends a level.
        Level_Completed();
    } else if (o.compareTag("GameOver")) {
        Level_Failed();
    } else if (o.compareTag("Bottle")) {
        // A bottle knocked loose becomes a body of its own.
        if (o.getComponent<engine::Rigidbody>() == nullptr) {
            o.addComponent<engine::Rigidbody>();
            o.addComponent<engine::MeshCollider>()->setConvex(true);
        }
        if (auto* box = o.getComponent<engine::BoxCollider>()) {
            box->setEnabled(false);
        }
    } else if (o.compareTag("downforce")) {
        if (auto* zone = o.getComponent<DownForce>()) {
            // The value stays in pull after the car leaves; m_inDownForce decides whether it acts.
            // A tagged object without a DownForce changes neither.
            pull = zone->gravityValue;
            m_inDownForce = true;
        }
    }
}

void VtStuntRun::onTriggerExit(engine::Collider& other) {
    if (links::objectOf(other).compareTag("downforce")) {
        m_inDownForce = false;
    }
}

void VtStuntRun::Level_Completed() {
    // A car can cross the finish and then drop into a GameOver volume; without this test the
    // second panel would open as well.
    if (over) {
        return;
    }
    // Levels count from 0: with levelCount 10, level 8 shows the button and level 9 hides it. It
    // is set before end() shows the panel, so the panel appears in its final state.
    links::setShown(nextButton, level + 1 < levelCount, *this, "nextButton");
    end(completePanel, "completePanel");
    engine::log().info("stunt level {} complete", level + 1);
}

void VtStuntRun::Level_Failed() {
    if (over) {
        return;
    }
    end(failedPanel, "failedPanel");
    engine::log().info("stunt level {} failed", level + 1);
}

void VtStuntRun::end(const engine::Ref<engine::GameObject>& panel, const char* field) {
    over = true;
    if (auto* car = gameObject().getComponent<engine::CarController>()) {
        // Held where it is: the panel's buttons are the player's next move.
        car->canControl = false;
    }
    if (m_body) {
        // The velocity is not zeroed, so drag is what takes the remaining speed off gradually.
        m_body->drag = 1.0f;
    }
    links::setShown(drivingUi, false, *this, "drivingUi");
    links::setShown(panel, true, *this, field);
}

void VtStuntRun::NextLevel() {
    // With 10 levels, level 9 goes to the list and the index 10 is never stored.
    if (level + 1 >= levelCount) {
        Menu();
        return;
    }
    // Written before the load begins. Retry() opens the same scene without touching the stored
    // index, which is what keeps it on the same level.
    engine::Preferences::setInt(keys::stuntLevels, level + 1);
    open(gameScene);
}

void VtStuntRun::Retry() {
    open(gameScene);
}

void VtStuntRun::Menu() {
    open(levelScene);
}

void VtStuntRun::open(const std::string& scene) {
    // The time scale is world-wide and other components change it, as jump does with 0.5, so it is
    // reset before leaving.
    world().setTimeScale(1.0f);
    // Set before loading, since the scene loaded next is just the loading screen and the real
    // destination travels in this static.
    LoadScene::SceneName = scene;
    world().loadScene("LoadingScene");
}

} // namespace game
