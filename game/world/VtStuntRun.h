#pragma once
// One run of a stunt course in the template driving scene, on the driven car: the course's finish
// volume (or the endless run's gate) completes the level, its hazard volume under the course (a fall into the
// sea) fails it; the panels' buttons go on to the next level, try again, or back to the level list.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace game {

class VtStuntRun : public engine::Component {
    ENGINE_COMPONENT(VtStuntRun, engine::Component)

    int level = 0;      ///< index of the level being played ("stuntLevels")
    int levelCount = 0; ///< levels in the list: NEXT is offered below the last
    engine::Ref<engine::GameObject> completePanel;
    engine::Ref<engine::GameObject> failedPanel;
    engine::Ref<engine::GameObject> nextButton; ///< hidden on the last level
    engine::Ref<engine::GameObject> drivingUi;  ///< hidden once the run is over
    std::string gameScene = "VT_Gameplay";
    std::string levelScene = "VT_LevelSelection";
    bool over = false; ///< the run ended (either way); later volumes change nothing
    float pull = 0.0f; ///< down-force of the zone the car is in, m/s²

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// The finish: the car stops, the LEVEL COMPLETE panel shows.
    void Level_Completed();
    /// Off the course: the car stops, the FAILED panel shows.
    void Level_Failed();
    /// Stores the next level ("stuntLevels" + 1) and plays it; on the last level, the level list.
    void NextLevel();
    /// The same level again.
    void Retry();
    /// Back to the level list.
    void Menu();

private:
    void end(const engine::Ref<engine::GameObject>& panel, const char* field);
    void open(const std::string& scene);
    engine::Ref<engine::Rigidbody> m_body;
    bool m_inDownForce = false;
};

} // namespace game
