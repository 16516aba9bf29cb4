#include "game/world/jump.h"
#include "tests/game/levelplay/StuntFixture.h"

using engine::GameObject;
using engine::Preferences;
using stunt_test::StuntScene;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// A stunt level with `jump` on the player car.
struct JumpScene {
    StuntScene s;
    game::jump* slowMotion = nullptr;
    JumpScene(TestWorld& w, int mode, int level) : s(w) {
        Preferences::setInt(keys::modes, mode);
        Preferences::setInt(keys::stuntLevels, level);
        s.build();
        w.build([&] { slowMotion = s.car->addComponent<game::jump>(); });
        w.step();
    }
    void carAt(float height) { s.car->transform().setPosition({0.0f, height, 0.0f}); }
};

} // namespace

TEST(jump, FortyUnitsBelowTheRampTheGameRunsAtHalfSpeed) {
    struct Case {
        float below;
        float scale;
    };
    for (auto [below, scale] : {Case{39.9f, 1.0f}, {40.0f, 0.5f}, {75.0f, 0.5f}, {-10.0f, 1.0f}}) {
        SCOPED_TRACE("below by " + std::to_string(below));
        TestWorld w;
        JumpScene j(w, 1, 6);
        j.carAt(stunt_test::rampHeight(6) - below);
        w.step();
        EXPECT_NEAR(j.slowMotion->distance, below, 1e-3f);
        EXPECT_FLOAT_EQ(w->timeScale(), scale);
    }
}

TEST(jump, FullSpeedComesBackThreeSecondsAfterTheLastFrameBelow) {
    TestWorld w;
    JumpScene j(w, 1, 2);
    j.carAt(stunt_test::rampHeight(2) - 50.0f);
    // Fifteen seconds below the ramp (7.5 s of scaled time): slow motion all along, with no
    // frame at full speed in between.
    for (int frame = 0; frame < 900; ++frame) {
        w.step();
        ASSERT_FLOAT_EQ(w->timeScale(), 0.5f) << "frame " << frame;
    }
    j.carAt(stunt_test::rampHeight(2));
    w.advance(5.9f); // 2.95 s of scaled time
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
    w.advance(0.2f);
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
}

TEST(jump, TheEndlessRunReadsItsOwnRamp) {
    TestWorld w;
    // A stored level other than the endless run: the ramp is still the laid level's.
    JumpScene j(w, 3, 4);
    j.carAt(stunt_test::rampHeight(35) - 45.0f);
    w.step();
    EXPECT_NEAR(j.slowMotion->distance, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
}

TEST(jump, WithoutARampNothingSlowsDown) {
    struct Case {
        int mode;
        const char* why;
    };
    for (auto [mode, why] : {Case{1, "the level has no ramp"}, {2, "no level is laid"}}) {
        SCOPED_TRACE(why);
        TestWorld w;
        JumpScene j(w, mode, 0);
        if (mode == 1) {
            w->destroy(j.s.laid(0)->findChild("Mission 0"));
            w.step();
        }
        j.carAt(-500.0f);
        w.step(3);
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
        EXPECT_EQ(stunt_test::logged("no slow motion under its ramp"), mode == 1);
    }
}
