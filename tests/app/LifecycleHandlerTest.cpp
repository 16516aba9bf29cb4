// The game leaving the screen and coming back, through the driver's `app` commands (which post to
// the same lifecycle SDL's app and window events reach): in the background the game stands still,
// its sound is paused and its saved game is on disk before the command returns, so a phone that
// ends the app then loses nothing; back in the foreground it goes on exactly as it was.
#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/vehicle/CarController.h"
#include "support/GameSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::AudioListener;
using testing_support::GameSession;

/// Every test starts and ends on screen, whatever a failure left behind.
class LifecycleHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::AppLifecycle::current().resetState(); }
    void TearDown() override { engine::AppLifecycle::current().resetState(); }
};

TEST_F(LifecycleHandlerTest, TheBackgroundStopsTheGameAndTheForegroundGoesOnAsItWas) {
    GameSession session{GameSession::Setup{"TestGround", true}};
    ASSERT_TRUE(session.play("frames 30\ndrive 1 0\nseconds 1\n"));
    engine::World& world = session.world();
    auto* car = world.findObjectOfType<engine::CarController>();
    ASSERT_NE(car, nullptr);
    ASSERT_GT(car->speed(), 5.0f);
    // A game as the player may leave it: running, under its own pause panel (time stopped, sound
    // off), in slow motion.
    struct Case {
        float timeScale;
        bool soundPaused;
    };
    for (const auto& [timeScale, soundPaused] : {Case{1.0f, false}, Case{0.0f, true}, Case{0.4f, false}}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << timeScale << ", sound paused " << soundPaused);
        engine::Time::setTimeScale(timeScale);
        AudioListener::setPause(soundPaused);
        ASSERT_TRUE(session.play("frames 1\npress Up\n"));
        const double gameTime = world.time();
        const int64_t frames = world.frameCount();
        const engine::Vec3 at = car->gameObject().transform().position();

        ASSERT_TRUE(session.play("app background\n"));
        EXPECT_TRUE(world.suspended());
        EXPECT_TRUE(AudioListener::pause());
        EXPECT_FALSE(engine::Input::current().getKey("Up")) << "what was held is let go";
        ASSERT_TRUE(session.play("seconds 3\n"));
        EXPECT_EQ(world.time(), gameTime);
        EXPECT_EQ(world.frameCount(), frames) << "no component ran";
        EXPECT_EQ(car->gameObject().transform().position(), at) << "the car stands where it was";
        EXPECT_TRUE(AudioListener::pause());

        ASSERT_TRUE(session.play("app foreground\n"));
        EXPECT_FALSE(world.suspended());
        EXPECT_EQ(engine::Time::timeScale(), timeScale) << "the game's own time scale is kept";
        EXPECT_EQ(AudioListener::pause(), soundPaused) << "the game's own sound setting is kept";
        ASSERT_TRUE(session.play("frames 2\n"));
        EXPECT_EQ(world.frameCount(), frames + 2);
        EXPECT_NEAR(world.time(), gameTime + 2.0 / 60.0 * timeScale, 1e-6);
    }
    AudioListener::setPause(false);
}

TEST_F(LifecycleHandlerTest, AKillRightAfterTheBackgroundLosesNothingWrittenBeforeIt) {
    testing_support::TempFolder dir("killed");
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game, in a process of its own: keys written across frames and in the very frame of
        // the background, none left for an end of frame to hand over.
        ::close(ready[0]);
        ::close(hold[1]);
        engine::setLogToConsole(false);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.path();
        o.scene = "TestGround";
        app::GameHost host(o, true);
        char said = 'n';
        if (host.launch()) {
            app::ScriptDriver driver(host);
            const int rc = driver.runText("pref set int Early 1\n"
                                          "frames 2\n"
                                          "pref set int Cash 1234\n"
                                          "pref set float Volume 0.25\n"
                                          "pref set string Name \"late\"\n"
                                          "app background\n",
                                          "child");
            said = rc == 0 ? 'y' : 'n';
        }
        (void)!::write(ready[1], &said, 1);
        // Waits here, before any end of frame, until the test ends this process.
        char unused = 0;
        (void)!::read(hold[0], &unused, 1);
        ::_exit(3);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char said = 0;
    const ssize_t got = ::read(ready[0], &said, 1);
    // The child started by this test, by its pid; a child that already died is a zombie until reaped.
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(hold[1]);
    ASSERT_EQ(got, 1) << "the game ended before it was backgrounded";
    ASSERT_EQ(said, 'y') << "the script in the child failed";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    engine::PreferenceStore store(dir.path());
    EXPECT_EQ(store.getInt("Early"), 1);
    EXPECT_EQ(store.getInt("Cash"), 1234);
    EXPECT_EQ(store.getFloat("Volume"), 0.25f);
    EXPECT_EQ(store.getString("Name"), "late");
}

TEST_F(LifecycleHandlerTest, ARelaunchIsANewLaunchOnScreen) {
    GameSession session{"TestGround"};
    ASSERT_TRUE(session.play("app background\nrelaunch\n"));
    EXPECT_FALSE(engine::AppLifecycle::current().inBackground());
    EXPECT_FALSE(session.world().suspended());
    const int64_t frames = session.world().frameCount();
    ASSERT_TRUE(session.play("frames 3\n"));
    EXPECT_EQ(session.world().frameCount(), frames + 3);
    // And the new launch goes to the background and back as the first did.
    ASSERT_TRUE(session.play("app background\nframes 3\n"));
    EXPECT_EQ(session.world().frameCount(), frames + 3);
    ASSERT_TRUE(session.play("app foreground\nframes 1\n"));
    EXPECT_EQ(session.world().frameCount(), frames + 4);
}

TEST_F(LifecycleHandlerTest, LowMemoryWithoutAWindowHasNothingToDropAndTheGameGoesOn) {
    GameSession session{"TestGround"};
    const int64_t frames = session.world().frameCount();
    ASSERT_TRUE(session.play("app low-memory\nframes 2\n"
                             "expect log \"app: low memory: 0 cached text lines and pictures freed\"\n"));
    EXPECT_EQ(session.world().frameCount(), frames + 2);
    EXPECT_FALSE(engine::AppLifecycle::current().inBackground());
}

TEST_F(LifecycleHandlerTest, AppLinesOtherThanTheThreeFailWithTheUsage) {
    GameSession session{"TestGround"};
    for (const char* line : {"app", "app sleep", "app background now", "app Background", "app low memory"}) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStderr();
        EXPECT_EQ(session.driver().runText(std::string(line) + "\n", "bad"), 1);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("app background | app foreground | app low-memory"), std::string::npos)
            << report;
        EXPECT_FALSE(engine::AppLifecycle::current().inBackground());
    }
}

} // namespace
