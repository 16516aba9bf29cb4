/*
 * Runs the thief mission from the offer to a retry by showing and hiding scene objects. Entering
 * and leaving the trigger puts the offer window up and down and swaps the sound buttons. The four
 * public operations are the later stages: Thiefcar_play opens the briefing, dlog_m_1 releases the
 * thief, dlog_mission_1 starts the clock, and Refresh_the_game returns to the circle. None of them
 * checks that an earlier stage has run, so the order rests with the caller. They share objcar,
 * which MiniMap also reads to place the thief's dot.
 */
#include "game/world/Missions_Trigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/Links.h"

namespace game {

ENGINE_REFLECT(Missions_Trigger) {
    r.field("Mission_1", &Missions_Trigger::Mission_1);
    r.field("mission_window", &Missions_Trigger::mission_window);
    r.field("mytrigger", &Missions_Trigger::mytrigger);
    r.field("mission_circle", &Missions_Trigger::mission_circle);
    r.field("dialogue", &Missions_Trigger::dialogue);
    r.field("Instruction", &Missions_Trigger::Instruction);
    r.field("thiefcar", &Missions_Trigger::thiefcar);
    r.field("ThiefPositions", &Missions_Trigger::ThiefPositions);
    r.field("objcar", &Missions_Trigger::objcar);
    r.field("minimap", &Missions_Trigger::minimap);
    r.field("cruzer", &Missions_Trigger::cruzer);
    r.field("timetext", &Missions_Trigger::timetext);
    r.field("missionfailed", &Missions_Trigger::missionfailed);
    r.field("speed_cam", &Missions_Trigger::speed_cam);
    r.field("speedycam", &Missions_Trigger::speedycam);
    r.field("traffic_car", &Missions_Trigger::traffic_car);
    r.field("volumeOn", &Missions_Trigger::volumeOn);
    r.field("volumeOff", &Missions_Trigger::volumeOff);
    r.field("Drv_cam", &Missions_Trigger::Drv_cam);
    r.op("Thiefcar_play", &Missions_Trigger::Thiefcar_play);
    r.op("dlog_m_1", &Missions_Trigger::dlog_m_1);
    r.op("dlog_mission_1", &Missions_Trigger::dlog_mission_1);
    r.op("Refresh_the_game", &Missions_Trigger::Refresh_the_game);
}

void Missions_Trigger::onTriggerEnter(engine::Collider& other) {
    if (!links::objectOf(other).compareTag("Player")) {
        return;
    }
    engine::log().info("Missions_Trigger: the car entered the mission circle");
    links::setShown(Mission_1, true, *this, "Mission_1");
    // The two sound buttons share one spot; remember which one was up to put it back on the way out.
    if (volumeOn && volumeOff && volumeOn->activeSelf() != volumeOff->activeSelf()) {
        // Exactly one button up is a clear answer. If a second collider of the car enters after
        // the first has hidden both, the two states are equal and the earlier answer stands.
        m_mutedOnEntry = volumeOff->activeSelf();
    }
    links::setShown(volumeOn, false, *this, "volumeOn");
    links::setShown(volumeOff, false, *this, "volumeOff");
}

void Missions_Trigger::onTriggerExit(engine::Collider& other) {
    if (!links::objectOf(other).compareTag("Player")) {
        return;
    }
    engine::log().info("Missions_Trigger: the car left the mission circle");
    links::setShown(Mission_1, false, *this, "Mission_1");
    // Only the button that matches the sound as it is: the level's own mute flag when the scene has
    // a level controller, else the button that was up when the car drove in.
    const Gamplay* level = world().findObjectOfType<Gamplay>();
    const bool muted = level != nullptr ? level->isMuted : m_mutedOnEntry;
    // The two calls take opposite values, so one button comes back and never both: muted shows
    // volumeOff, otherwise volumeOn.
    links::setShown(volumeOn, !muted, *this, "volumeOn");
    links::setShown(volumeOff, muted, *this, "volumeOff");
}

void Missions_Trigger::Thiefcar_play() {
    // Clears the offer, the cameras and the traffic before the briefing box goes up. No thief
    // exists yet and the clock is untouched; those belong to dlog_m_1 and dlog_mission_1.
    links::setShown(mytrigger, false, *this, "mytrigger");
    links::setShown(speed_cam, false, *this, "speed_cam");
    links::setShown(traffic_car, false, *this, "traffic_car");
    links::setShown(mission_window, false, *this, "mission_window");
    links::setShown(dialogue, true, *this, "dialogue");
    if (Instruction) {
        Instruction->ShowDlgBar(kBriefing);
    } else {
        links::reportMissing(*this, "Instruction");
    }
}

void Missions_Trigger::dlog_m_1() {
    // An empty list has no valid index to draw, so this check must come before the random picks.
    if (thiefcar.empty() || ThiefPositions.empty()) {
        engine::log().warn("Missions_Trigger: no thief templates or release positions; no thief released");
        return;
    }
    engine::Random& random = world().random();
    // The upper bound is excluded, so three templates give index 0, 1 or 2. The position is a
    // separate draw, so any template can appear at any spot.
    const std::string& name = thiefcar[static_cast<size_t>(random.rangeExclusive(0, int(thiefcar.size())))];
    const auto& spot =
        ThiefPositions[static_cast<size_t>(random.rangeExclusive(0, int(ThiefPositions.size())))];
    const engine::Prefab prefab = engine::PrefabRegistry::find(name);
    // The lists can hold a name with no registered prefab or an unset position. In either case
    // objcar and the minimap stay as they were.
    if (!prefab.valid() || !spot) {
        engine::log().warn(
            "Missions_Trigger: thief template '{}' or its release position is missing; no thief released",
            name);
        return;
    }
    // The arguments of the quaternion start with w, so this is the identity rotation, and the way
    // the release marker faces has no effect. objcar is set before the minimap is shown, so the
    // radar has a car to follow.
    objcar = world().instantiate(prefab, spot->transform().position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    links::setShown(minimap, true, *this, "minimap");
}

void Missions_Trigger::dlog_mission_1() {
    links::setShown(cruzer, true, *this, "cruzer");
    links::setShown(timetext, true, *this, "timetext");
    if (auto* clock = world().findObjectOfType<Countdown_Timer>()) {
        // The component is enabled and its running flag set as a pair; Health_freemode::bust
        // clears both when the thief is caught.
        clock->setEnabled(true);
        clock->timerunnig = true;
    } else {
        engine::log().warn("Missions_Trigger: the scene has no mission clock; the mission runs untimed");
    }
    links::setShown(mission_circle, false, *this, "mission_circle");
    links::setShown(Drv_cam, false, *this, "Drv_cam");
}

void Missions_Trigger::Refresh_the_game() {
    // Puts the world back to normal speed, whatever time scale the failed attempt ended with.
    world().setTimeScale(1.0f);
    if (auto* clock = world().findObjectOfType<Countdown_Timer>()) {
        // The clock is stopped but stays in the scene, so that dlog_mission_1 can find it and
        // enable it again on the next attempt.
        clock->setEnabled(false);
        links::setShown(clock->mission_1, true, *clock, "mission_1");
        clock->timer_txt();
    }
    links::setShown(missionfailed, false, *this, "missionfailed");
    links::setShown(speedycam, true, *this, "speedycam");
    links::setShown(cruzer, false, *this, "cruzer");
    world().destroy(objcar.get());
    // With the reference cleared, MiniMap has nothing to follow and hides the thief's dot until
    // dlog_m_1 stores a new car.
    objcar = nullptr;
    links::setShown(minimap, false, *this, "minimap");
    links::setShown(mission_circle, true, *this, "mission_circle");
}

} // namespace game
