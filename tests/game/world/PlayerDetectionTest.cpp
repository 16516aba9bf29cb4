/*
 * Sends a car into tagged pads and obstacles and checks what each does to the cash, the level's
 * state and the speed of time. LevelRun puts the detection on the scene's car, and its enter() and
 * hit() deliver events to that car directly. Delayed results are bracketed by one advance that
 * stops just short of the due time and one that passes it. advance counts unscaled seconds, so at
 * half speed a delay in scaled time takes twice as long.
 */
#include "game/world/PlayerDetection.h"
#include "engine/core/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/levelplay/LevelListFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

using engine::GameObject;
using engine::Preferences;
using engine::TriggerPhase;
using engine::Vec3;
using levellist_test::LevelListScene;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// The level-list scene with its car placed and carrying the detection, and pads to drive into.
struct LevelRun {
    LevelListScene scene;
    GameObject* car = nullptr;
    game::PlayerDetection* detection = nullptr;

    explicit LevelRun(TestWorld& w, int cash = 0) : scene(w) {
        // Both values are stored before the scene is built and the detection added, because the
        // detection takes its starting coins from the stored cash.
        Preferences::setInt(keys::Mode, 1);
        Preferences::setInt(keys::Cash, cash);
        scene.build();
        car = scene.game->car();
        w.build([&] { detection = car->addComponent<game::PlayerDetection>(); });
        w.step();
    }
    // The tag decides what the pad does. The name, the tag plus " pad", is what the tests search
    // for to see whether the pad is still there.
    GameObject* pad(TestWorld& w, const std::string& tag, Vec3 at = Vec3(0.0f)) {
        GameObject* v = w.make(tag + " pad");
        v->setTag(tag);
        v->transform().setPosition(at);
        v->addComponent<engine::Collider>()->isTrigger = true;
        return v;
    }
    void enter(TestWorld& w, GameObject* pad) {
        w->sendTrigger(*car, *pad->getComponent<engine::Collider>(), TriggerPhase::Enter);
    }
    void hit(TestWorld& w, GameObject* thing) {
        engine::Collision c;
        // Only the object is given and no collider, so a thing to hit can be a bare object with a
        // tag.
        c.gameObject = thing;
        w->sendCollision(*car, c);
    }
};

} // namespace

TEST(PlayerDetection, StartsFromTheStoredCashAndIsTheLiveDetection) {
    TestWorld w;
    LevelRun r(w, 320);
    EXPECT_EQ(r.detection->coins, 320);
    // instance is static and outlives a single test, so it must point to the component of the
    // world just built and not to one from an earlier test.
    EXPECT_EQ(game::PlayerDetection::instance.get(), r.detection);
    EXPECT_EQ(game::ParticleManager::instance.get(), r.scene.effects);
}

TEST(PlayerDetection, ThreeCoinsPayOneHundredFiftyOnceEachWithTheirEffectAtEachCoin) {
    TestWorld w;
    LevelRun r(w, 100);
    auto* burst = r.scene.coinBurst->addComponent<engine::ParticleSystem>();
    // Kept from starting by itself, so that isPlaying proves a coin set it off.
    burst->playOnAwake = false;
    w.step();
    for (int k = 1; k <= 3; ++k) {
        const Vec3 at{float(k) * 4.0f, 1.0f, 30.0f};
        GameObject* coin = r.pad(w, "Coin", at);
        r.enter(w, coin);
        // The same coin met again in the same step pays nothing more.
        r.enter(w, coin);
        EXPECT_EQ(Preferences::getInt(keys::Cash), 100 + 50 * k);
        EXPECT_EQ(r.scene.cash->text, std::to_string(100 + 50 * k));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(r.scene.coinBurst->transform().position(), at, 1e-4f)));
        EXPECT_TRUE(burst->isPlaying());
        w.step();
        EXPECT_EQ(w->find("Coin pad"), nullptr) << "coin " << k << " is still there";
    }
    EXPECT_EQ(r.detection->coins, 250);
}

TEST(PlayerDetection, OnlyTheCapitalisedCoinTagPays) {
    TestWorld w;
    LevelRun r(w, 0);
    // Tags are case-sensitive: this pad neither pays nor disappears.
    GameObject* other = r.pad(w, "coin");
    r.enter(w, other);
    w.step();
    EXPECT_EQ(Preferences::getInt(keys::Cash), 0);
    EXPECT_NE(w->find("coin pad"), nullptr);
}

TEST(PlayerDetection, TheFinishCelebratesAndCompletesTwoAndAHalfSecondsLaterOnce) {
    TestWorld w;
    LevelRun r(w, 700);
    // Starting at half speed shows that the finish itself brings time back to normal. From then on
    // 2.4 s and 2.6 s of advance bracket the 2.5 s delay.
    w->setTimeScale(0.5f);
    GameObject* finish = r.pad(w, "LevelComplete");
    r.enter(w, finish);
    EXPECT_TRUE(r.detection->completed);
    EXPECT_TRUE(r.scene.celebration->activeSelf());
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    w.advance(2.4f);
    EXPECT_FALSE(r.scene.complete->activeSelf());
    w.advance(0.2f);
    EXPECT_TRUE(r.scene.complete->activeSelf());
    EXPECT_EQ(r.scene.total->text, "700");
    // A second finish pad starts nothing again.
    r.scene.complete->setActive(false);
    r.enter(w, r.pad(w, "LevelComplete"));
    w.advance(3.0f);
    EXPECT_FALSE(r.scene.complete->activeSelf());
}

TEST(PlayerDetection, AFailurePadHidesTheControlsAndFailsTheLevelASecondLaterOnce) {
    TestWorld w;
    LevelRun r(w);
    r.enter(w, r.pad(w, "GameFail"));
    // The controls and the car's canControl go at once; the failed panel appears, and the whole
    // canvas goes, only after the delay.
    EXPECT_FALSE(r.scene.controls->activeSelf());
    EXPECT_FALSE(r.car->getComponent<engine::CarController>()->canControl);
    w.advance(0.9f);
    EXPECT_FALSE(r.scene.failed->activeSelf());
    w.advance(0.2f);
    EXPECT_TRUE(r.scene.failed->activeSelf());
    EXPECT_FALSE(r.scene.canvas->activeSelf());
    r.scene.failed->setActive(false);
    r.enter(w, r.pad(w, "GameFail"));
    w.advance(1.5f);
    EXPECT_FALSE(r.scene.failed->activeSelf());
}

TEST(PlayerDetection, AFallAfterTheFinishDoesNotFailTheLevel) {
    TestWorld w;
    LevelRun r(w);
    // Both pads are met at the same instant, the finish first. It has to block the failure at
    // once, including the hiding of the controls; 3 s outlasts both delays.
    r.enter(w, r.pad(w, "LevelComplete"));
    r.enter(w, r.pad(w, "GameFail"));
    w.advance(3.0f);
    EXPECT_TRUE(r.scene.complete->activeSelf());
    EXPECT_FALSE(r.scene.failed->activeSelf());
    EXPECT_TRUE(r.scene.controls->activeSelf());
}

TEST(PlayerDetection, PadsForTheCameraTheStopAndTheCheckpoint) {
    TestWorld w;
    LevelRun r(w);
    auto* body = r.car->getComponent<engine::Rigidbody>();
    // Neither the end camera nor the car's body reacts to this tag; each waits for its own pad
    // below.
    r.enter(w, r.pad(w, "cinematic"));
    EXPECT_FALSE(r.scene.endCamera->activeSelf());
    EXPECT_FALSE(body->isKinematic());
    r.enter(w, r.pad(w, "finishRotate"));
    EXPECT_TRUE(r.scene.endCamera->activeSelf());
    r.enter(w, r.pad(w, "carStop"));
    EXPECT_TRUE(body->isKinematic());
    GameObject* first = r.pad(w, "checkpoint");
    GameObject* second = r.pad(w, "checkpoint");
    r.enter(w, first);
    EXPECT_EQ(r.scene.game->checkPoint.get(), first);
    // A later checkpoint replaces the earlier one.
    r.enter(w, second);
    EXPECT_EQ(r.scene.game->checkPoint.get(), second);
    EXPECT_FALSE(r.scene.complete->activeSelf());
    EXPECT_FALSE(r.scene.failed->activeSelf());
}

TEST(PlayerDetection, EachHurdleHitRestoresFullSpeedOneScaledSecondAfterIt) {
    TestWorld w;
    LevelRun r(w);
    GameObject* hurdle = w.make("Hurdle");
    hurdle->setTag("hurdle");
    GameObject* wall = w.make("Wall");
    r.hit(w, wall);
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    r.hit(w, hurdle);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
    w.advance(1.0f); // half a scaled second
    // Each hit has its own restore: the first is due at scaled second 1.0, this one, made at 0.5,
    // at 1.5. A new hit therefore does not extend the slowdown. After 0.9 s more the scaled time
    // is 0.95 and the speed is still halved.
    r.hit(w, hurdle);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
    w.advance(0.9f);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
    w.advance(0.2f); // the first hit's second is over, though the second hit came since
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    // Slowed by hand so that the second restore can be seen. About 1.1 scaled seconds have passed
    // since the first hit, and half a second more makes 1.6, beyond the 1.5 at which it is due.
    w->setTimeScale(0.5f);
    w.advance(1.0f); // the second hit's restore comes too
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
}
