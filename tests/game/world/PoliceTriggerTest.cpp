/*
 * Sends trigger events to a car by hand and checks how its trigger component answers: braking at
 * the finish, respawning, moving the respawn point, knocking bottles loose and pulling the car
 * down. TriggerLevel writes the preferences, builds a level, adds the component to the first car
 * and steps the world, so a test can send its first event at once. Events go through the world's
 * sendTrigger(), so nothing has to overlap. The down-force test builds a bare car in a physics
 * world instead, because it measures real motion.
 */
#include "game/world/PoliceTrigger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/DownForce.h"
#include "tests/game/levelplay/LevelFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::GameObject;
using engine::Preferences;
using engine::TriggerPhase;
using engine::Vec3;
using level_test::Level;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

bool near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-3f));
}

/// The level with the chosen car carrying its trigger component, and volumes to drive into.
struct TriggerLevel {
    Level level;
    game::PoliceTrigger* trigger = nullptr;
    GameObject* car = nullptr;

    // Both preferences are written before build() so that they are in place when the level is set
    // up; the trigger component joins an already built car.
    TriggerLevel(TestWorld& w, int mode, int stunt = 0) : level(w) {
        Preferences::setInt(keys::mode, mode);
        Preferences::setInt(keys::stuntLevels, stunt);
        level.build();
        car = level.cars[0];
        w.build([&] { trigger = car->addComponent<game::PoliceTrigger>(); });
        w.step(); // set-up shows the car, then its trigger component starts
        w.step();
    }
    /// A volume tagged `tag` at `at` carrying a collider.
    GameObject* volume(TestWorld& w, const std::string& tag, Vec3 at = Vec3(0.0f)) {
        GameObject* v = w.make(tag + "Volume");
        v->setTag(tag);
        v->transform().setPosition(at);
        v->addComponent<engine::Collider>()->isTrigger = true;
        return v;
    }
    // Sends only the Enter phase, with no Exit in between, so entering the same volume twice
    // counts as two separate entries.
    void enter(TestWorld& w, GameObject* v) {
        w->sendTrigger(*car, *v->getComponent<engine::Collider>(), TriggerPhase::Enter);
    }
};

} // namespace

TEST(PoliceTrigger, TheFinishBrakesTheCarAndCompletesTheLevelOnEveryEntry) {
    TestWorld w;
    TriggerLevel t(w, 1);
    GameObject* finish = t.volume(w, "Finish");
    t.enter(w, finish);
    EXPECT_FLOAT_EQ(t.car->getComponent<engine::Rigidbody>()->drag, 1.0f);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 300);
    w.advance(2.5f);
    EXPECT_TRUE(t.level.shown("LevelCompleteDialogue"));
    t.enter(w, finish);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
}

TEST(PoliceTrigger, HazardsRespawnTwiceThenFailTheLevel) {
    TestWorld w;
    TriggerLevel t(w, 1);
    const Vec3 start = t.car->transform().position();
    EXPECT_TRUE(near(start, t.level.carPos->transform().position()));
    GameObject* hazard = t.volume(w, "GameOver");
    engine::Rigidbody* body = t.car->getComponent<engine::Rigidbody>();
    for (int hit = 1; hit <= 2; ++hit) {
        // Position and velocity are spoilt before each hit, so the checks below can pass only if
        // the respawn restores the place and stops the body.
        t.car->transform().setPosition({5.0f, -30.0f, 80.0f});
        body->setVelocity({0.0f, -20.0f, 3.0f});
        t.enter(w, hazard);
        EXPECT_EQ(t.trigger->respawn, 2 - hit);
        EXPECT_TRUE(near(t.car->transform().position(), start));
        EXPECT_TRUE(near(body->velocity(), Vec3(0.0f)));
    }
    // With no respawns left the third hit fails the level, and the counter stays at 0 instead of
    // going to -1.
    t.enter(w, hazard);
    w.advance(0.3f);
    EXPECT_TRUE(t.level.shown("LevelFailDG"));
    EXPECT_EQ(t.trigger->respawn, 0);
}

TEST(PoliceTrigger, SavePointsMoveTheRespawnAndSpawnTheirEffect) {
    TestWorld w;
    engine::PrefabRegistry::add(
        {"TestPick", [](engine::World& world) { return world.createObject("Pick"); }});
    TriggerLevel t(w, 4);
    t.trigger->CheckPointPick = "TestPick";
    GameObject* save = t.volume(w, "SavePoint", {10.0f, 5.0f, 200.0f});
    save->transform().setEulerAngles({0.0f, 45.0f, 0.0f});
    t.enter(w, save);
    EXPECT_FALSE(save->activeSelf());
    // The save point lies at height 5: the respawn goes 3 above it and the effect 4 above it,
    // hence 8 and 9.
    EXPECT_TRUE(near(t.trigger->RespawnPos, {10.0f, 8.0f, 200.0f}));
    GameObject* pick = w->find("TestPick(Clone)");
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(near(pick->transform().position(), {10.0f, 9.0f, 200.0f}));
    t.enter(w, t.volume(w, "GameOver"));
    EXPECT_TRUE(near(t.car->transform().position(), {10.0f, 8.0f, 200.0f}));
    EXPECT_NEAR(t.car->transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST(PoliceTrigger, StuntHazardsBeforeASavePointReturnToTheLevelPlayed) {
    TestWorld w;
    level_test::registerStuntTemplates();
    TriggerLevel t(w, 4, 1);
    t.car->transform().setPosition({0.0f, -50.0f, 0.0f});
    t.enter(w, t.volume(w, "GameOver"));
    // With no save point reached, stunt level 1 sends the car back to the start of the same index.
    EXPECT_TRUE(near(t.car->transform().position(), t.level.stuntStarts[1]->transform().position()));
}

TEST(PoliceTrigger, ABottleBecomesALooseBody) {
    TestWorld w;
    TriggerLevel t(w, 1);
    GameObject* bottle = w.make("Bottle");
    bottle->setTag("Bottle");
    engine::BoxCollider* box = bottle->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    w->sendTrigger(*t.car, *box, TriggerPhase::Enter);
    EXPECT_NE(bottle->getComponent<engine::Rigidbody>(), nullptr);
    ASSERT_NE(bottle->getComponent<engine::MeshCollider>(), nullptr);
    EXPECT_TRUE(bottle->getComponent<engine::MeshCollider>()->convex());
    EXPECT_FALSE(box->enabled());
    // The box is disabled by now, but a hand-sent event still reaches the car; it must not add a
    // second body to the bottle.
    w->sendTrigger(*t.car, *box, TriggerPhase::Enter);
    EXPECT_EQ(bottle->getComponents<engine::Rigidbody>().size(), 1u);
}

TEST(PoliceTrigger, DownForceZonesPullTheCarWhileItIsInside) {
    TestWorld w;
    w->addSystem(std::make_unique<engine::PhysicsWorld>());
    game::PoliceTrigger* trigger = nullptr;
    engine::Rigidbody* body = nullptr;
    GameObject* zone = nullptr;
    w.build([&] {
        GameObject* car = w.make("Car");
        body = car->addComponent<engine::Rigidbody>();
        // Gravity is off so that the zone's pull is the only one, which lets the speed be read as
        // 20 times the seconds passed.
        body->useGravity = false;
        body->setMass(1200.0f);
        car->addComponent<engine::BoxCollider>();
        trigger = car->addComponent<game::PoliceTrigger>();
        zone = w.make("Zone");
        zone->setTag("downforce");
        zone->transform().setPosition({0.0f, 500.0f, 0.0f});
        zone->addComponent<game::DownForce>()->gravityValue = 20.0f;
        zone->addComponent<engine::Collider>()->isTrigger = true;
    });
    w.step();
    auto* collider = zone->getComponent<engine::Collider>();
    w->sendTrigger(trigger->gameObject(), *collider, TriggerPhase::Enter);
    EXPECT_FLOAT_EQ(trigger->gravity, 20.0f);
    EXPECT_FALSE(trigger->isDownForce);
    // Enter only copies the pull from the zone's DownForce; Stay switches it on. One Stay is
    // enough for the whole second below, since the flag holds until Exit.
    w->sendTrigger(trigger->gameObject(), *collider, TriggerPhase::Stay);
    EXPECT_TRUE(trigger->isDownForce);
    w.advance(1.0f);
    // 20 m/s² whatever the mass: about 20 m/s down after a second.
    EXPECT_NEAR(body->velocity().y, -20.0f, 0.5f);
    w->sendTrigger(trigger->gameObject(), *collider, TriggerPhase::Exit);
    EXPECT_FALSE(trigger->isDownForce);
    const float vy = body->velocity().y;
    // With the flag cleared and no gravity the fall speed must hold; a pull still running would
    // add 10 m/s in this half second.
    w.advance(0.5f);
    EXPECT_NEAR(body->velocity().y, vy, 0.01f);
}
