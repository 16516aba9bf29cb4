#pragma once
// The free-roam mission circle: driving in offers the thief chase; the mission's buttons start the
// briefing, release a thief car at a random spot, start the mission clock and reset for a retry.
#include "engine/core/Component.h"
#include "game/levelplay/Dialough.h"

#include <string>
#include <vector>

namespace game {

class Missions_Trigger : public engine::Component {
    ENGINE_COMPONENT(Missions_Trigger, engine::Component)

    /// The briefing typed when the mission starts.
    static constexpr const char* kBriefing =
        "Mission ...! Catch the Thief.The Thief is running.He has stolen 1 Lac Dollars from Your "
        "Property.Catch the thief by Hiting His Car";

    engine::Ref<engine::GameObject> Mission_1;      ///< the offer window, up while the car is inside
    engine::Ref<engine::GameObject> mission_window; ///< hidden when the mission starts
    engine::Ref<engine::GameObject> mytrigger;      ///< the circle's trigger object
    engine::Ref<engine::GameObject> mission_circle; ///< the circle marker
    engine::Ref<engine::GameObject> dialogue;       ///< the briefing box
    engine::Ref<Dialough> Instruction;              ///< its typing component
    std::vector<std::string> thiefcar;              ///< thief car templates (prefab names)
    std::vector<engine::Ref<engine::GameObject>> ThiefPositions; ///< where a thief may be released
    engine::Ref<engine::GameObject> objcar;                      ///< the thief car of this attempt
    engine::Ref<engine::GameObject> minimap;
    engine::Ref<engine::GameObject> cruzer;               ///< chase marker shown during the mission
    engine::Ref<engine::GameObject> timetext;             ///< the countdown text
    engine::Ref<engine::GameObject> missionfailed;        ///< mission-failed panel
    engine::Ref<engine::GameObject> speed_cam, speedycam; ///< speed cameras, hidden during the mission
    engine::Ref<engine::GameObject> traffic_car;          ///< traffic, hidden during the mission
    engine::Ref<engine::GameObject> volumeOn, volumeOff;
    engine::Ref<engine::GameObject> Drv_cam; ///< a camera object hidden when the clock starts

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// Accept control of the offer: starts the briefing.
    void Thiefcar_play();
    /// Releases a thief car: a random template at a random release position, unrotated.
    void dlog_m_1();
    /// Starts the mission clock.
    void dlog_mission_1();
    /// Mission-failed control: removes this attempt's thief and shows the circle again.
    void Refresh_the_game();

private:
    bool m_mutedOnEntry = false; ///< the mute button was the one up when the car drove in
};

} // namespace game
