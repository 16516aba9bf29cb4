#pragma once
// The mission clock of the driving scene: counts down in whole seconds of scaled game time while
// enabled, and shows the mission-failed panel at zero while a timed mission runs. It also carries
// the show-and-hide steps of the chase mission's busted and continue screens.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class Countdown_Timer : public engine::Component {
    ENGINE_COMPONENT(Countdown_Timer, engine::Component)

    float countstartvalue = 240.0f;             ///< seconds counted from on every enable
    float time_remaining = 0.0f;                ///< seconds left
    engine::Ref<engine::Text> timer;            ///< the clock text, "0" + minutes + ":" + seconds
    engine::Ref<engine::GameObject> lvlfailed;  ///< mission-failed panel
    engine::Ref<engine::GameObject> timertxt;   ///< the clock display group
    engine::Ref<engine::GameObject> cruser;     ///< chase cruiser marker, hidden on continue
    engine::Ref<engine::GameObject> mission_1;  ///< the first mission's object, shown again on retry
    engine::Ref<engine::GameObject> busted_car; ///< busted panel
    bool timerunnig = false;                    ///< a timed mission runs: zero fails it only then
    engine::Ref<engine::GameObject> mini_map;   ///< mission minimap, hidden on continue
    engine::Ref<engine::GameObject> mission_circle;
    engine::Ref<engine::GameObject> police_mission;
    engine::Ref<engine::GameObject> speedycam;
    engine::Ref<engine::GameObject> police_sound; ///< siren and ambience

    /// Restarts the count from countstartvalue with one tick at once. Any tick still scheduled from
    /// an earlier enable is dropped first, so a retried mission never runs two clocks.
    void onEnable() override;
    /// A disabled clock stops ticking (the next enable starts over anyway).
    void onDisable() override;

    /// One tick: shows the time and schedules the next tick 1 s later, or at zero fails the running
    /// mission.
    void Mytime();
    void timer_txt();
    void busted();
    void mission_particle();
    /// Continue button of the busted panel.
    void continue_game();
    void timerEnded() {}
    void Hide_time() {}

    /// The clock text for `seconds` left: "0" + whole minutes within the hour + ":" + whole seconds
    /// within the minute, unpadded (240 -> "04:0", 65 -> "01:5").
    static std::string clockText(float seconds);
};

} // namespace game
