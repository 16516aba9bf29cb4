/*
 * Plays the thief mission from the offer to the retry by calling its steps in turn, and tests the
 * typed briefing on its own. Mission builds the level and the objects the trigger switches, kept
 * by name so that a test can look at each. The steps have an order: touching the circle makes the
 * offer, Thiefcar_play briefs, dlog_m_1 releases the thief, dlog_mission_1 starts the clock and
 * Refresh_the_game puts things back. The typing advances with the frames, so its tests count
 * frames exactly.
 */
#include "game/world/Missions_Trigger.h"
#include "game/levelplay/Dialough.h"
#include "tests/game/levelplay/LevelFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::GameObject;
using engine::Preferences;
using engine::TriggerPhase;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// Free roam with the mission circle and everything its controls switch.
struct Mission {
    level_test::Level level;
    game::Missions_Trigger* trigger = nullptr;
    game::Dialough* briefing = nullptr;
    engine::Text* briefingText = nullptr;
    // Indexing with a misspelt name would quietly add a null pointer that fails only when
    // followed, so the names used in the tests must match those listed in the constructor.
    std::map<std::string, GameObject*> o;
    GameObject* player = nullptr;

    explicit Mission(TestWorld& w) : level(w) {
        Preferences::setInt(keys::mode, 1);
        level.build();
        engine::PrefabRegistry::add(
            {"TestThief", [](engine::World& world) { return world.createObject("Thief"); }});
        w.build([&] {
            GameObject* circle = w.make("MissionCircle");
            circle->addComponent<engine::Collider>()->isTrigger = true;
            trigger = circle->addComponent<game::Missions_Trigger>();
            for (const char* name : {"Mission_1", "mission_window", "mission_circle", "dialogue", "minimap",
                                     "cruzer", "timetext", "missionfailed", "speed_cam", "speedycam",
                                     "traffic_car", "volumeOn", "volumeOff", "Drv_cam", "ThiefSpot"}) {
                o[name] = w.make(name);
            }
            // What the mission shows later is hidden now, so that finding it active proves the
            // switch. Both volume buttons start out shown.
            for (const char* hidden : {"Mission_1", "dialogue", "minimap", "cruzer", "timetext"}) {
                o[hidden]->setActive(false);
            }
            o["ThiefSpot"]->transform().setPosition({30.0f, 0.5f, -70.0f});
            trigger->Mission_1 = o["Mission_1"];
            trigger->mission_window = o["mission_window"];
            // mytrigger is the circle that carries the component, while mission_circle is a
            // separate object; the tests check the two separately.
            trigger->mytrigger = circle;
            trigger->mission_circle = o["mission_circle"];
            trigger->dialogue = o["dialogue"];
            trigger->minimap = o["minimap"];
            trigger->cruzer = o["cruzer"];
            trigger->timetext = o["timetext"];
            trigger->missionfailed = o["missionfailed"];
            trigger->speed_cam = o["speed_cam"];
            trigger->speedycam = o["speedycam"];
            trigger->traffic_car = o["traffic_car"];
            trigger->volumeOn = o["volumeOn"];
            trigger->volumeOff = o["volumeOff"];
            trigger->Drv_cam = o["Drv_cam"];
            // One template and one place leave no choice to the release, so a test can expect an
            // exact name and position.
            trigger->thiefcar = {"TestThief"};
            trigger->ThiefPositions = {o["ThiefSpot"]};
            // The typing box sits under the hidden dialogue and so becomes active only when the
            // dialogue is shown.
            briefing = w.make("Briefing", o["dialogue"])->addComponent<game::Dialough>();
            briefingText = briefing->gameObject().addComponent<engine::Text>();
            briefing->DlgBar_Text = briefingText;
            trigger->Instruction = briefing;
        });
        player = level.cars[0];
        player->addComponent<engine::Collider>();
        // The clock is given the trigger's own circle and time label, so both components act on
        // the same objects the checks read.
        level.clock->mission_1 = trigger->mission_circle;
        level.clock->timertxt = o["timetext"];
        w.step();
    }
    // The circle receives the event and the player's collider is the visitor. No frame passes, so
    // a check right after the call sees its immediate effect.
    void touch(TestWorld& w, TriggerPhase phase) {
        w->sendTrigger(trigger->gameObject(), *player->getComponent<engine::Collider>(), phase);
    }
};

} // namespace

TEST(Missions_Trigger, DrivingInAndOutTogglesTheOffer) {
    TestWorld w;
    Mission m(w);
    // The second round shows that leaving restores the state fully and the offer can be made
    // again.
    for (int round = 0; round < 2; ++round) {
        m.touch(w, TriggerPhase::Enter);
        EXPECT_TRUE(m.o["Mission_1"]->activeSelf());
        EXPECT_FALSE(m.o["volumeOn"]->activeSelf());
        EXPECT_FALSE(m.o["volumeOff"]->activeSelf());
        m.touch(w, TriggerPhase::Exit);
        EXPECT_FALSE(m.o["Mission_1"]->activeSelf());
        // The two buttons share one spot: only the one for the sound as it is comes back.
        EXPECT_TRUE(m.o["volumeOn"]->activeSelf());
        EXPECT_FALSE(m.o["volumeOff"]->activeSelf());
    }
    // Muted before the circle: the mute button comes back, not the sound button.
    m.level.game->Voulme();
    m.o["volumeOn"]->setActive(false);
    m.o["volumeOff"]->setActive(true);
    m.touch(w, TriggerPhase::Enter);
    m.touch(w, TriggerPhase::Exit);
    EXPECT_FALSE(m.o["volumeOn"]->activeSelf());
    EXPECT_TRUE(m.o["volumeOff"]->activeSelf());
    // Anything but the player's car is ignored.
    GameObject* traffic = w.make("TrafficCar");
    // This collider is of the same type as the player's, so the trigger must tell the two apart by
    // whose it is.
    w->sendTrigger(m.trigger->gameObject(), *traffic->addComponent<engine::Collider>(), TriggerPhase::Enter);
    EXPECT_FALSE(m.o["Mission_1"]->activeSelf());
}

TEST(Missions_Trigger, TheMissionRunsFromBriefingToClockAndResetsOnRetry) {
    TestWorld w;
    Mission m(w);
    m.touch(w, TriggerPhase::Enter);
    // Accepting switches the trigger's own object off, yet the briefing goes on being typed: the
    // routine runs on the Dialough box, whose runningRoutines the tests further down count.
    m.trigger->Thiefcar_play();
    EXPECT_FALSE(m.trigger->gameObject().activeSelf());
    EXPECT_FALSE(m.o["speed_cam"]->activeSelf());
    EXPECT_FALSE(m.o["traffic_car"]->activeSelf());
    EXPECT_FALSE(m.o["mission_window"]->activeSelf());
    EXPECT_TRUE(m.o["dialogue"]->activeSelf());
    const std::string briefing = game::Missions_Trigger::kBriefing;
    w.step(5);
    EXPECT_EQ(m.briefingText->text, briefing.substr(0, 6)); // one at once, then one a frame
    // More frames than there are letters left, so the text is complete whatever the briefing's
    // length, and the surplus frames must add nothing.
    w.step(int(briefing.size()));
    EXPECT_EQ(m.briefingText->text, briefing);

    m.trigger->dlog_m_1();
    GameObject* thief = m.trigger->objcar.get();
    // Fatal on purpose, since the checks below follow this pointer.
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(thief->name(), "TestThief(Clone)");
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(thief->transform().position(), engine::Vec3(30, 0.5f, -70), 1e-5f)));
    EXPECT_TRUE(m.o["minimap"]->activeSelf());

    m.trigger->dlog_mission_1();
    EXPECT_TRUE(m.level.clock->enabled());
    EXPECT_TRUE(m.level.clock->timerunnig);
    EXPECT_TRUE(m.o["cruzer"]->activeSelf());
    EXPECT_TRUE(m.o["timetext"]->activeSelf());
    EXPECT_FALSE(m.o["mission_circle"]->activeSelf());
    EXPECT_FALSE(m.o["Drv_cam"]->activeSelf());
    // No frame has run since dlog_mission_1, so the label must already hold its text when that
    // call returns.
    EXPECT_EQ(m.level.clock->timer->text, "04:0");

    w->setTimeScale(0.0f); // as the failed panel leaves it
    // Scaled time stands still at 0, so a retry that did not restore the scale would begin a
    // frozen mission.
    m.trigger->Refresh_the_game();
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_FALSE(m.level.clock->enabled());
    EXPECT_TRUE(m.o["mission_circle"]->activeSelf());
    EXPECT_FALSE(m.o["timetext"]->activeSelf());
    EXPECT_FALSE(m.o["missionfailed"]->activeSelf());
    EXPECT_TRUE(m.o["speedycam"]->activeSelf());
    EXPECT_FALSE(m.o["cruzer"]->activeSelf());
    EXPECT_FALSE(m.o["minimap"]->activeSelf());
    // The old thief goes before a new one can be released.
    m.trigger->dlog_m_1();
    // Two releases have now been made. The frame lets a removal take effect before the roots are
    // counted; a count of 2 would mean the first thief was left behind.
    w.step();
    int thieves = 0;
    for (GameObject* r : w->roots()) {
        thieves += r->name() == "TestThief(Clone)" ? 1 : 0;
    }
    EXPECT_EQ(thieves, 1);
}

TEST(Missions_Trigger, ReleasesAThiefOnlyWhenItHasTemplatesAndPlaces) {
    TestWorld w;
    Mission m(w);
    // The template is still there and only the places are gone. The release has to give up before
    // picking from an empty list, leave objcar unset and say so in the log.
    m.trigger->ThiefPositions.clear();
    m.trigger->dlog_m_1();
    EXPECT_FALSE(m.trigger->objcar);
    EXPECT_TRUE(engine::logContains("no thief released"));
}

TEST(Dialough, TypesOneCharacterPerPauseAndEndsOnePauseAfterTheLast) {
    struct Case {
        std::string message;
        int pauses;
    };
    // A message of n characters takes n + 1 pauses. For "Catch" the C appears within the call,
    // frames 1 to 4 add the other letters, frame 5 ends the pause after the h and frame 6 the
    // closing one. The empty message has just the closing pause.
    for (const auto& [message, pauses] : {Case{"Catch", 6}, {"", 1}}) {
        TestWorld w;
        game::Dialough* box = nullptr;
        engine::Text* text = nullptr;
        w.build([&] {
            GameObject* o = w.make("Box");
            box = o->addComponent<game::Dialough>();
            text = o->addComponent<engine::Text>();
            // Leftover text shows that the call clears the label at once, even when there is
            // nothing to type.
            text->text = "old";
            box->DlgBar_Text = text;
        });
        w.step();
        box->ShowDlgBar(message);
        EXPECT_EQ(text->text, message.substr(0, std::min<size_t>(1, message.size())));
        EXPECT_EQ(box->runningRoutines(), 1);
        // For the empty message this steps 0 frames, so the routine is seen still running right
        // after the call.
        w.step(pauses - 1);
        EXPECT_EQ(text->text, message);
        EXPECT_EQ(box->runningRoutines(), 1);
        w.step();
        EXPECT_EQ(box->runningRoutines(), 0);
    }
}

TEST(Dialough, ANewMessageReplacesOneBeingTyped) {
    TestWorld w;
    game::Dialough* box = nullptr;
    engine::Text* text = nullptr;
    w.build([&] {
        box = w.make("Box")->addComponent<game::Dialough>();
        text = box->gameObject().addComponent<engine::Text>();
        box->DlgBar_Text = text;
    });
    w.step();
    box->ShowDlgBar("first message");
    w.step(3);
    box->ShowDlgBar("second");
    // The first message had reached "firs" when it was replaced. Twenty frames would be enough for
    // its 13 characters to finish as well, so a leftover routine would have mixed its letters in
    // by now.
    w.step(20);
    EXPECT_EQ(text->text, "second");
    EXPECT_EQ(box->Complete_Text, "second");
}
