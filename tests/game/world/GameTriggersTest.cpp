/*
 * Sends trigger and collision events straight to the player car and checks what GameTriggers does
 * to the run: respawns, save points, coins, the finish and the special zones. TriggerScene builds
 * a stunt scene for a chosen mode and level, adds the component to its car and supplies the
 * volumes. The tests then advance the world's clock to just before and just after each delayed
 * effect. Results are read from the component's counters, the stunt controller's screens and the
 * stored preferences.
 */
#include "game/world/GameTriggers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/PostProcessVolume.h"
#include "game/ads/RewardDispatch.h"
#include "game/levelplay/levelcomplete.h"
#include "game/world/DownForce.h"
#include "tests/game/levelplay/StuntFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using engine::GameObject;
using engine::Preferences;
using engine::TriggerPhase;
using engine::Vec3;
using stunt_test::StuntScene;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

// Compares axis by axis, so each coordinate may differ by up to 0.001.
bool near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-3f));
}

/// The template scene in one sub-mode with the level triggers on the player car, driving (the
/// intro skipped), and volumes to drive into.
struct TriggerScene {
    StuntScene s;
    game::GameTriggers* triggers = nullptr;

    // The order matters: the mode and level are stored before the scene is built from them, and
    // the component is added in a second build because s.car exists only after the first. The step
    // then runs a first frame before the intro is skipped, which is done for mode 1 alone.
    TriggerScene(TestWorld& w, int mode, int level = 0) : s(w) {
        Preferences::setInt(keys::modes, mode);
        Preferences::setInt(keys::stuntLevels, level);
        s.build();
        w.build([&] { triggers = s.car->addComponent<game::GameTriggers>(); });
        w.step();
        if (mode == 1) {
            s.custom->skipanimation();
        }
    }
    /// A trigger volume tagged `tag` at `at`.
    GameObject* volume(TestWorld& w, const std::string& tag, Vec3 at = Vec3(0.0f),
                       GameObject* parent = nullptr) {
        // The collider is a plain one with no shape set up, since events are sent by hand and need
        // no real overlap.
        GameObject* v = w.make(tag + "Volume", parent);
        v->setTag(tag);
        v->transform().setPosition(at);
        v->addComponent<engine::Collider>()->isTrigger = true;
        return v;
    }
    void enter(TestWorld& w, GameObject* v, TriggerPhase phase = TriggerPhase::Enter) {
        w->sendTrigger(*s.car, *v->getComponent<engine::Collider>(), phase);
    }
    // Fills in just the collider and the object that was hit. Velocities and contacts keep their
    // defaults.
    void collide(TestWorld& w, GameObject* v) {
        engine::Collision c;
        c.collider = v->getComponent<engine::Collider>();
        c.gameObject = v;
        w->sendCollision(*s.car, c);
    }
    /// Hits `hazard` after the car has wandered off, then lets the respawn finish and re-arm.
    void crash(TestWorld& w, GameObject* hazard, bool byTrigger = true) {
        // The far-off position makes the return to a save point or level start visible. The 2.1 s
        // wait outlasts the 2.01 s after which the hazards are armed again, so the next crash
        // counts.
        s.car->transform().setPosition({3.0f, -40.0f, 90.0f});
        byTrigger ? enter(w, hazard) : collide(w, hazard);
        w.advance(2.1f);
    }
};

} // namespace

TEST(GameTriggers, HazardsRespawnThreeTimesOrFourInTheEndlessRunThenOfferTheContinue) {
    struct Case {
        int mode;
        int respawns;
    };
    // In mode 1 the hits take failtime to 1, 2 and 3 and leave no respawns. The fourth hit opens
    // the continue offer and leaves failtime at 3, because no respawn was spent on it.
    for (auto [mode, respawns] : {Case{1, 3}, {3, 4}, {4, 3}}) {
        SCOPED_TRACE("modes " + std::to_string(mode));
        TestWorld w;
        TriggerScene t(w, mode);
        GameObject* hazard = t.volume(w, "GameOver");
        for (int hit = 1; hit <= respawns; ++hit) {
            t.crash(w, hazard);
            EXPECT_EQ(t.triggers->failtime, hit);
            EXPECT_FALSE(t.s.shown("continuebutton")) << "hit " << hit;
        }
        EXPECT_EQ(t.triggers->respawn, 0);
        t.crash(w, hazard);
        EXPECT_TRUE(t.s.shown("continuebutton"));
        EXPECT_TRUE(t.s.custom->iscontinue);
        EXPECT_EQ(t.triggers->failtime, respawns);
    }
}

TEST(GameTriggers, HitsWhileTheHazardsAreDisarmedSpendNothing) {
    TestWorld w;
    TriggerScene t(w, 1);
    GameObject* hazard = t.volume(w, "GameOver");
    t.enter(w, hazard);
    EXPECT_FALSE(t.triggers->onetimee);
    // One second after the first hit the hazards are still disarmed, so neither the trigger nor
    // the collision below may cost anything.
    w.advance(1.0f);
    t.enter(w, hazard);
    t.collide(w, hazard);
    EXPECT_EQ(t.triggers->respawn, 2);
    EXPECT_EQ(t.triggers->failtime, 1);
    // Brings the total to 2.05 s, just past the re-arming, so the next hit takes respawn from 2 to
    // 1.
    w.advance(1.05f);
    EXPECT_TRUE(t.triggers->onetimee);
    t.enter(w, hazard);
    EXPECT_EQ(t.triggers->respawn, 1);
}

TEST(GameTriggers, ARespawnPutsTheCarAtTheLastSavePointOrTheLevelStart) {
    const Vec3 savePoint{12.0f, 7.0f, 300.0f};
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "after a save point" : "before any save point");
        TestWorld w;
        TriggerScene t(w, 1, 2);
        Vec3 at = stunt_test::levelStart(2);
        engine::Quat facing = t.s.laid(2)->child(0)->transform().rotation();
        if (saved) {
            GameObject* save = t.volume(w, "SavePoint", savePoint);
            save->transform().setEulerAngles({0.0f, -45.0f, 0.0f});
            t.enter(w, save);
            EXPECT_FALSE(save->activeSelf());
            EXPECT_TRUE(t.triggers->savepoint);
            EXPECT_EQ(t.s.custom->positions->oneShotsPlaying(), 1);
            // The car is set down 3 above the save point, here at y = 10, and takes over the save
            // point's heading.
            at = savePoint + Vec3(0.0f, 3.0f, 0.0f);
            facing = save->transform().rotation();
        }
        const Vec3 crashed{3.0f, -40.0f, 90.0f};
        t.s.car->transform().setPosition(crashed);
        t.s.body->setVelocity({0.0f, -15.0f, 4.0f});
        t.enter(w, t.volume(w, "GameOver"));
        EXPECT_TRUE(t.s.body->isKinematic());
        // The car stays frozen where it crashed at 0.45 s and has been moved by 0.55 s, so the
        // move falls between the two checks.
        w.advance(0.45f);
        EXPECT_TRUE(near(t.s.car->transform().position(), crashed));
        w.advance(0.1f);
        EXPECT_TRUE(near(t.s.car->transform().position(), at));
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_GT(std::abs(glm::dot(t.s.car->transform().rotation(), facing)), 1.0f - 1e-4f);
        EXPECT_FALSE(t.s.body->isKinematic());
        // The fall speed of -15 from before the crash must not return once the body is released.
        EXPECT_TRUE(near(t.s.body->velocity(), Vec3(0.0f)));
    }
}

TEST(GameTriggers, CoinsAreCountedAndWrittenWhenTheRunEnds) {
    struct Case {
        const char* end;
        int failtime;
    };
    for (auto [end, failtime] : {Case{"finish", 1}, {"continue runs out", 3}, {"crash with none left", 3}}) {
        SCOPED_TRACE(end);
        TestWorld w;
        TriggerScene t(w, 1);
        for (int i = 0; i < 3; ++i) {
            GameObject* coin = t.volume(w, "coin", {0.0f, 1.0f, float(i) * 5.0f});
            t.enter(w, coin);
            EXPECT_FALSE(coin->activeSelf());
        }
        EXPECT_EQ(t.triggers->coinscount, 3);
        EXPECT_EQ(t.s.custom->coinsa->oneShotsPlaying(), 3);
        // Until the run ends the coins live only in the component; the stored count stays 0.
        EXPECT_EQ(Preferences::getInt(keys::coinscount), 0);
        GameObject* hazard = t.volume(w, "GameOver");
        const std::string how = end;
        if (how == "finish") {
            t.crash(w, hazard);
            t.enter(w, t.volume(w, "Finish"));
        } else {
            for (int hit = 0; hit < 3; ++hit) {
                // The same three respawns are used up in both failing cases, by trigger in one and
                // by collision in the other.
                t.crash(w, hazard, how == "continue runs out");
            }
            if (how == "continue runs out") {
                // Entering a hazard with none left starts the continue countdown. It is still
                // running after 3.5 s and has failed the run by 4.3 s, and only then are the coins
                // written.
                t.enter(w, hazard);
                w.advance(3.5f);
                EXPECT_EQ(Preferences::getInt(keys::coinscount), 0) << "still counting down";
                EXPECT_FALSE(t.s.shown("LevelFailDG"));
                w.advance(0.8f);
            } else {
                // A collision with none left skips the offer and fails the run within 0.3 s.
                t.collide(w, hazard);
                w.advance(0.3f);
                EXPECT_FALSE(t.s.shown("continuebutton"));
            }
            EXPECT_TRUE(t.s.shown("LevelFailDG"));
        }
        EXPECT_EQ(Preferences::getInt(keys::coinscount), 3);
        if (how == "finish") {
            EXPECT_EQ(Preferences::getInt(keys::failtime), failtime);
        }
    }
}

TEST(GameTriggers, TheFinishSlowsDownCelebratesAndHandsTheRunToTheController) {
    TestWorld w;
    TriggerScene t(w, 1);
    engine::Animation* carAnimation = nullptr;
    engine::PostProcessVolume* volume = nullptr;
    GameObject* finish = t.s.laid(0)->findChild("Course/Goal/Finish");
    ASSERT_NE(finish, nullptr);
    w.build([&] {
        carAnimation = t.s.car->addComponent<engine::Animation>();
        finish->addComponent<engine::Collider>()->isTrigger = true;
        volume = w.make("Volume")->addComponent<engine::PostProcessVolume>();
        volume->profile = engine::PostProcessProfile::withAllEffects();
    });
    t.s.boost->vol = volume;
    // Set directly, so the values found in the preferences after the finish can only be this
    // run's.
    t.triggers->failtime = 2;
    t.triggers->coinscount = 4;
    t.enter(w, finish);
    EXPECT_FALSE(t.s.chase->enabled());
    EXPECT_FALSE(t.s.carController->enabled());
    GameObject* course = t.s.laid(0)->findChild("Course");
    EXPECT_TRUE(course->child(1)->activeSelf());
    EXPECT_TRUE(course->child(2)->activeSelf());
    EXPECT_EQ(Preferences::getInt(keys::failtime), 2);
    EXPECT_EQ(Preferences::getInt(keys::coinscount), 4);
    EXPECT_TRUE(t.triggers->onetime);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.3f);

    // 0.3 s of slow motion (1 s of real time): the car stops animating, its engine goes off and
    // the controller completes the level, which brings back full speed.
    w.advance(0.95f);
    EXPECT_TRUE(carAnimation->enabled());
    EXPECT_TRUE(t.s.carController->engineRunning);
    w.advance(0.1f);
    EXPECT_FALSE(carAnimation->enabled());
    EXPECT_FALSE(t.s.carController->engineRunning);
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    w.advance(0.3f);
    EXPECT_TRUE(t.s.shown("LevelCompleteDialogue"));
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 1);
    // The finish camera: 0.7 s of scaled time after the finish, for 1.26 s.
    EXPECT_FALSE(t.s.finishCamera->enabled());
    // The first real second gave 0.3 s of scaled time, and the remaining 0.4 s pass at full speed,
    // so the camera is due 1.4 s after the finish. It is off at 1.35 s and on at 1.45 s.
    w.advance(0.1f);
    EXPECT_TRUE(t.s.finishCamera->enabled());
    EXPECT_FLOAT_EQ(volume->profile->depthOfField->focalLength, 116.0f);
    EXPECT_EQ(t.triggers->depth, volume->profile);
    const engine::FieldInfo* depth = game::GameTriggers::staticType().findField("depth");
    ASSERT_NE(depth, nullptr);
    // Read through the type's field table, depth must compare equal to the text "116", the same
    // focal length as in the profile above.
    EXPECT_TRUE(depth->type->equalsText(depth->locate(static_cast<engine::Component*>(t.triggers)), "116"));
    // Switched on at 1.4 s for 1.26 s, the camera should go off at 2.66 s: still on at 2.6 s, off
    // at 2.75 s.
    w.advance(1.15f);
    EXPECT_TRUE(t.s.finishCamera->enabled());
    w.advance(0.15f);
    EXPECT_FALSE(t.s.finishCamera->enabled());
}

TEST(GameTriggers, ASecondFinishDoesNothing) {
    TestWorld w;
    TriggerScene t(w, 1);
    GameObject* finish = t.volume(w, "Finish");
    t.enter(w, finish);
    w.advance(3.0f);
    ASSERT_EQ(Preferences::getInt(keys::stuntLevels), 1);
    // The first finish switched off the car and its controller. Both are turned on again so that a
    // second finish would visibly disable the controller.
    t.s.car->setActive(true);
    t.s.carController->setEnabled(true);
    t.triggers->coinscount = 9;
    t.enter(w, finish);
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_TRUE(t.s.carController->enabled());
    // The 9 coins would have been stored if the second finish had been handled; 0 is what the
    // first one wrote.
    EXPECT_EQ(Preferences::getInt(keys::coinscount), 0);
    w.advance(3.0f);
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 1);
}

TEST(GameTriggers, CrashingIntoAHazardRespawnsButWithNoneLeftFailsAtOnce) {
    TestWorld w;
    TriggerScene t(w, 1, 3);
    GameObject* wall = t.volume(w, "GameOver");
    wall->getComponent<engine::Collider>()->isTrigger = false;
    for (int hit = 1; hit <= 3; ++hit) {
        t.crash(w, wall, false);
        EXPECT_EQ(t.triggers->respawn, 3 - hit);
        EXPECT_TRUE(near(t.s.car->transform().position(), stunt_test::levelStart(3)));
    }
    t.triggers->coinscount = 2;
    t.collide(w, wall);
    // The coins are stored during the collision call itself, before the fail screen has had time
    // to appear.
    EXPECT_EQ(Preferences::getInt(keys::coinscount), 2);
    w.advance(0.3f);
    EXPECT_TRUE(t.s.shown("LevelFailDG"));
    EXPECT_FALSE(t.s.shown("continuebutton"));
    EXPECT_EQ(t.triggers->failtime, 3);
}

TEST(GameTriggers, InTheDriftFreeRideCollisionsNeverSpendARespawn) {
    TestWorld w;
    TriggerScene t(w, 2);
    GameObject* wall = t.volume(w, "GameOver");
    for (int hit = 0; hit < 5; ++hit) {
        t.collide(w, wall);
    }
    EXPECT_EQ(t.triggers->respawn, 3);
    // Still being armed shows that none of the five hits was taken. Otherwise the first would have
    // disarmed the hazards and hidden the other four.
    EXPECT_TRUE(t.triggers->onetimee);
    EXPECT_EQ(t.triggers->failtime, 0);
    EXPECT_FALSE(t.s.shown("LevelFailDG"));
}

TEST(GameTriggers, OtherCollisionsAreIgnored) {
    TestWorld w;
    TriggerScene t(w, 1);
    // "Finish" and "coin" act when entered as triggers, but not when they are hit as solid
    // objects.
    for (const char* tag : {"Untagged", "Finish", "coin", "Player"}) {
        t.collide(w, t.volume(w, tag));
    }
    EXPECT_EQ(t.triggers->respawn, 3);
    EXPECT_TRUE(t.triggers->onetimee);
    EXPECT_FALSE(t.triggers->onetime);
}

TEST(GameTriggers, AWatchedRespawnAdGivesThreeFreshRespawns) {
    TestWorld w;
    TriggerScene t(w, 1);
    GameObject* hazard = t.volume(w, "GameOver");
    // Three crashes use up the respawns and the fourth opens the offer. Its countdown has run for
    // 2.6 s when the reward arrives, which is before it ends.
    for (int hit = 0; hit < 4; ++hit) {
        t.crash(w, hazard);
    }
    ASSERT_TRUE(t.s.shown("continuebutton"));
    w.advance(0.5f);
    EXPECT_TRUE(game::RewardDispatch::grant("respawn"));
    EXPECT_FALSE(t.s.shown("continuebutton"));
    EXPECT_FALSE(t.s.custom->iscontinue);
    EXPECT_EQ(t.s.custom->timetocontinue, 3);
    // The reward refills respawn to 3 and spends one at once, leaving 2. The fail count starts
    // over too, so it reads 1.
    EXPECT_EQ(t.triggers->respawn, 2);
    EXPECT_EQ(t.triggers->failtime, 1);
    w.advance(0.6f);
    EXPECT_TRUE(near(t.s.car->transform().position(), stunt_test::levelStart(0)));
    EXPECT_FALSE(t.s.body->isKinematic());
    // The hazards are armed again 2.01 s after the respawn began.
    w.advance(1.5f);
    t.enter(w, hazard);
    EXPECT_EQ(t.triggers->respawn, 1);
    // The old countdown ran out nowhere: the run was not failed.
    w.advance(5.0f);
    EXPECT_FALSE(t.s.shown("LevelFailDG"));
}

TEST(GameTriggers, TheRespawnButtonSpendsARespawnAndThenOffersTheContinue) {
    TestWorld w;
    TriggerScene t(w, 3);
    for (int press = 1; press <= 4; ++press) {
        t.s.custom->respawnner();
        // Presses come 0.6 s apart, long enough for the car to be moved but well under the 2.01 s
        // re-arming time. The button spends a respawn each time all the same.
        w.advance(0.6f);
        EXPECT_EQ(t.triggers->respawn, 4 - press);
        EXPECT_TRUE(near(t.s.car->transform().position(), stunt_test::levelStart(35)));
    }
    EXPECT_FALSE(t.s.shown("continuebutton"));
    t.s.custom->respawnner();
    EXPECT_TRUE(t.s.shown("continuebutton"));
    EXPECT_EQ(t.triggers->respawn, 0);
}

TEST(GameTriggers, TheEndOfTheEndlessRunPaysCarThree) {
    TestWorld w;
    TriggerScene t(w, 3);
    t.enter(w, t.volume(w, "Infinite_Mode"));
    // The prize is stored as the same "Purchased" text under car 3's key.
    EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(3)), "Purchased");
    EXPECT_TRUE(t.s.shown("infinite_screen"));
}

TEST(GameTriggers, BottlesComeLooseAndStopZonesFreezeTheCar) {
    TestWorld w;
    TriggerScene t(w, 1);
    GameObject* bottle = w.make("Bottle");
    bottle->setTag("Bottle");
    engine::BoxCollider* box = bottle->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    w->sendTrigger(*t.s.car, *box, TriggerPhase::Enter);
    // The second event must not add another Rigidbody to a bottle that is already loose.
    w->sendTrigger(*t.s.car, *box, TriggerPhase::Enter);
    EXPECT_EQ(bottle->getComponents<engine::Rigidbody>().size(), 1u);
    ASSERT_NE(bottle->getComponent<engine::MeshCollider>(), nullptr);
    EXPECT_TRUE(bottle->getComponent<engine::MeshCollider>()->convex());
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(t.s.body->isKinematic());
    t.enter(w, t.volume(w, "stop"));
    EXPECT_TRUE(t.s.body->isKinematic());
}

TEST(GameTriggers, DownForceZonesPullTheCarWhileItIsInside) {
    TestWorld w;
    w->addSystem(std::make_unique<engine::PhysicsWorld>());
    TriggerScene t(w, 2);
    w.build([&] { t.s.car->addComponent<engine::BoxCollider>(); });
    // With the car's controller off, no driving force disturbs the vertical speed measured below.
    t.s.carController->setEnabled(false);
    t.s.body->setMass(1300.0f);
    GameObject* zone = t.volume(w, "downforce", {0.0f, 500.0f, 0.0f});
    zone->addComponent<game::DownForce>()->gravityValue = 25.0f;
    w.step();
    // Entering only records the zone's strength. The pull starts with the first Stay event and
    // lasts until Exit, so a single Stay is enough for the whole second.
    t.enter(w, zone);
    EXPECT_FLOAT_EQ(t.triggers->gravity, 25.0f);
    EXPECT_FALSE(t.triggers->isDownForce);
    w.advance(0.5f);
    EXPECT_NEAR(t.s.body->velocity().y, 0.0f, 0.01f);
    t.enter(w, zone, TriggerPhase::Stay);
    EXPECT_TRUE(t.triggers->isDownForce);
    w.advance(1.0f);
    // 25 m/s² whatever the mass: about 25 m/s down after a second.
    EXPECT_NEAR(t.s.body->velocity().y, -25.0f, 0.6f);
    t.enter(w, zone, TriggerPhase::Exit);
    EXPECT_FALSE(t.triggers->isDownForce);
    // Leaving the zone ends the pull but does not brake the car: it keeps the speed it has gained.
    const float vy = t.s.body->velocity().y;
    w.advance(0.5f);
    EXPECT_NEAR(t.s.body->velocity().y, vy, 0.01f);
}

TEST(GameTriggers, WithoutAStuntControllerItOnlyCounts) {
    TestWorld w;
    Preferences::setInt(keys::modes, 1);
    game::GameTriggers* bare = nullptr;
    GameObject* car = nullptr;
    w.build([&] {
        car = w.make("LoneCar");
        car->addComponent<engine::Rigidbody>()->useGravity = false;
        bare = car->addComponent<game::GameTriggers>();
    });
    w.step();
    EXPECT_TRUE(stunt_test::logged("the scene has no stunt controller"));
    // The coin comes before the finish, so one coin has been counted by the time the count is
    // stored.
    for (const char* tag : {"coin", "SavePoint", "Finish", "GameOver", "Infinite_Mode", "downforce"}) {
        GameObject* v = w.make(std::string(tag) + "Volume");
        v->setTag(tag);
        v->addComponent<engine::Collider>()->isTrigger = true;
        w->sendTrigger(*car, *v->getComponent<engine::Collider>(), TriggerPhase::Enter);
    }
    // Calls each of the type's own operations with no controller present. They must all report
    // success rather than fail on the absent scene.
    for (const engine::OperationInfo& op : game::GameTriggers::staticType().ownOperations()) {
        std::string error;
        EXPECT_TRUE(op.call(*bare, "", error)) << op.name;
    }
    w.advance(5.0f);
    EXPECT_EQ(bare->coinscount, 1);
    EXPECT_TRUE(bare->savepoint);
    EXPECT_TRUE(bare->onetime);
    EXPECT_EQ(Preferences::getInt(keys::coinscount), 1);
}

TEST(GameTriggers, AStuntRunFromTheSkippedIntroToThePaidFinish) {
    TestWorld w;
    TriggerScene t(w, 1, 5);
    // The complete screen the scene shows at the end, with its stars and doubling buttons.
    game::levelcomplete* screen = nullptr;
    std::vector<GameObject*> stars;
    w.build([&] {
        GameObject* panel = w.make("CompletePanel");
        screen = panel->addComponent<game::levelcomplete>();
        screen->levelcomCoins = w.make("Reward", panel)->addComponent<engine::Text>();
        screen->coinsCollected = w.make("Collected", panel)->addComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            stars.push_back(w.make("Star" + std::to_string(i), panel));
            // The stars start hidden, so one that is visible at the end was switched on by the
            // complete screen.
            stars.back()->setActive(false);
            screen->stars.emplace_back(stars.back());
        }
        screen->coins2xbutton = w.make("Double", panel);
        screen->coins2xbutton1 = w.make("Double1", panel);
        panel->setActive(false);
    });
    t.s.custom->LevelCompleteDialogue = &screen->gameObject();
    EXPECT_FALSE(t.s.body->isKinematic()); // the intro was skipped: driving at once
    for (int i = 0; i < 2; ++i) {
        t.enter(w, t.volume(w, "coin", {0.0f, 1.0f, 20.0f + float(i)}));
    }
    GameObject* save = t.volume(w, "SavePoint", {0.0f, 2.0f, 60.0f});
    t.enter(w, save);
    t.crash(w, t.volume(w, "GameOver"));
    // The save point at y = 2 puts the car back at y = 5.
    EXPECT_TRUE(near(t.s.car->transform().position(), {0.0f, 5.0f, 60.0f}));
    t.enter(w, t.volume(w, "Finish"));
    w.advance(2.0f);
    ASSERT_TRUE(screen->gameObject().activeSelf());
    EXPECT_FALSE(t.s.car->activeSelf());
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 6);
    // Two coins and one respawn: two stars, the drawn base reward, and the coins on top.
    const int reward = screen->levelreward;
    EXPECT_GE(reward, game::levelcomplete::kMinReward);
    EXPECT_LE(reward, game::levelcomplete::kMaxReward);
    EXPECT_EQ(Preferences::getInt(keys::coins), reward + 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stars[size_t(i)]->activeSelf(), i < 2) << "star " << i;
    }
    // The stunt controller's doubled-cash button: the watched ad doubles the shown reward.
    t.s.custom->DoubleCash();
    // For a base reward r the wallet goes from r + 2 to 3r + 2: doubling pays another 2r and
    // leaves the two collected coins as they were.
    EXPECT_EQ(Preferences::getInt(keys::coins), 3 * reward + 2);
    EXPECT_FALSE(screen->coins2xbutton->activeSelf());
}
