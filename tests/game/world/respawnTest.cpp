/*
 * Drives the water hazard on the player car without any real collision: a scene is built for a
 * chosen mode and water tag, one trigger event is sent by hand, and the outcome is read back. That
 * outcome is spread over the car's active state, the world's time scale, the failure panel, the
 * stored car number and a counting scorer. Every case gets its own world and scene, so counts
 * start at zero.
 */
#include "game/world/respawn.h"
#include "game/levelplay/DriftScorer.h"
#include "tests/game/levelplay/StuntFixture.h"

namespace game {

/// Stands in for the drift scorer.
class WaterScorer : public engine::Component, public DriftScorer {
    ENGINE_COMPONENT(WaterScorer, engine::Component)
    int failures = 0;
    void fail() override { ++failures; }
};
ENGINE_REFLECT(WaterScorer) {}

} // namespace game

using engine::GameObject;
using engine::Preferences;
using stunt_test::StuntScene;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// The scene with the water hazard component on the player car and a water volume.
struct WaterScene {
    StuntScene s;
    game::WaterScorer* scorer = nullptr;
    GameObject* water = nullptr;
    WaterScene(TestWorld& w, int mode, const std::string& tag = "Water") : s(w) {
        Preferences::setInt(keys::modes, mode);
        Preferences::setInt(keys::carnum, 0);
        // Differs from carnum on purpose: after a splash, carnum 1 means the previous car was put
        // back and 0 means it was left alone.
        Preferences::setInt(keys::precar, 1);
        s.build();
        w.build([&] {
            s.car->addComponent<game::respawn>();
            scorer = s["driftsystem"]->addComponent<game::WaterScorer>();
            water = w.make("Sea");
            water->setTag(tag);
            water->addComponent<engine::Collider>()->isTrigger = true;
        });
        w.step();
    }
    // Hands the enter event straight to the car, so neither object's position matters.
    void splash(TestWorld& w) {
        w->sendTrigger(*s.car, *water->getComponent<engine::Collider>(), engine::TriggerPhase::Enter);
    }
};

} // namespace

TEST(respawn, WaterEndsTheRunWithTheFailurePanelOutsideTheTestDrive) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE("modes " + std::to_string(mode));
        TestWorld w;
        WaterScene ws(w, mode);
        ws.splash(w);
        EXPECT_FALSE(ws.s.car->activeSelf());
        EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
        EXPECT_TRUE(ws.s.shown("levelfailed1"));
        // An exact count, so a failure reported twice for one splash is caught too.
        EXPECT_EQ(ws.scorer->failures, 1);
        EXPECT_EQ(Preferences::getInt(keys::carnum), 0);
        EXPECT_FALSE(ws.s.controller->Game_Elements.LoadingScreen->activeSelf());
    }
}

TEST(respawn, WaterInTheTestDriveGoesBackWithThePreviousCarAndNoPanel) {
    TestWorld w;
    WaterScene ws(w, 4);
    // Set again after the build, so the 1 expected below can only come from the splash.
    Preferences::setInt(keys::carnum, 0); // the test car, as a fresh garage would have left it
    ws.splash(w);
    EXPECT_EQ(Preferences::getInt(keys::carnum), 1);
    // The template controller's way to the menu: its loading screen first.
    EXPECT_TRUE(ws.s.controller->Game_Elements.LoadingScreen->activeSelf());
    EXPECT_TRUE(ws.s.car->activeSelf());
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_FALSE(ws.s.shown("levelfailed1"));
    EXPECT_EQ(ws.scorer->failures, 0);
}

TEST(respawn, OnlyWaterCounts) {
    // The lower-case "water" pins the tag match as case-sensitive.
    for (const char* tag : {"water", "GameOver", "Untagged"}) {
        SCOPED_TRACE(tag);
        TestWorld w;
        WaterScene ws(w, 1, tag);
        ws.splash(w);
        EXPECT_TRUE(ws.s.car->activeSelf());
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
        EXPECT_FALSE(ws.s.shown("levelfailed1"));
    }
}
