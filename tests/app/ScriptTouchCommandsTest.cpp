// The driver's fingers and tilt: bad lines are refused with the usual report and change nothing;
// good ones reach the input state as a touch screen's and an accelerometer's events do.
#include "app/ScriptTouchCommands.h"
#include "engine/platform/FingerTracker.h"
#include "engine/platform/Input.h"
#include "support/CapturedErrors.h"
#include "support/GameSession.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

using testing_support::CapturedErrors;

class ScriptTouchCommandsTest : public ::testing::Test {
protected:
    testing_support::GameSession session{testing_support::GameSession::Setup{"TestGround", true}};
    app::ScriptDriver& driver = session.driver();
    engine::Input& input = engine::Input::current();
};

TEST_F(ScriptTouchCommandsTest, BadLinesFailWithTheReportAndChangeNothing) {
    ASSERT_EQ(driver.runText("device tilt 1 -2 3\n", "setup"), 0);
    const glm::vec3 tilt = input.acceleration();
    const char* lines[] = {
        "finger",
        "finger down",
        "finger down 1 5",
        "finger down 1 5 5 5",
        "finger press 1 5 5",
        "finger down -1 5 5",
        "finger down 10 5 5",
        "finger down 1.5 5 5",
        "finger down x 5 5",
        "finger down 1 nan 5",
        "finger down 1 5 inf",
        "finger down 1 2561 5",
        "finger down 1 5 -721",
        "finger down 1 1e300 5",
        // fingers that are not down neither move nor lift
        "finger move 1 5 5",
        "finger up 1 5 5",
        "device tilt",
        "device tilt 1 2",
        "device tilt 1 2 3 4",
        "device tilt nan 0 0",
        "device tilt 0 inf 0",
        "device tilt 0 0 160.5",
        "device tilt -1e300 0 0",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        CapturedErrors errors;
        EXPECT_EQ(driver.runText(std::string(line) + "\n", "bad"), 1);
        const std::string report = errors.text();
        EXPECT_NE(report.find(std::string("bad:1: failed: ") + line + "\n  expected: "), std::string::npos)
            << report;
        EXPECT_NE(report.find("\n  found:    "), std::string::npos) << report;
        EXPECT_EQ(input.touchCount(), 0) << "a refused line touches nothing";
        EXPECT_EQ(engine::FingerTracker::current().fingersDown(), 0);
        EXPECT_EQ(input.acceleration(), tilt);
    }

    // A finger already down cannot go down again.
    CapturedErrors errors;
    EXPECT_EQ(driver.runText("finger down 3 10 10\nfinger down 3 20 20\n", "twice"), 1);
    EXPECT_NE(errors.text().find("twice:2: failed: finger down 3 20 20"), std::string::npos) << errors.text();
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(ScriptTouchCommandsTest, FingersAndTiltReachTheInputAsTheDevicesEventsDo) {
    // The edges of the ranges are taken.
    CapturedErrors errors;
    ASSERT_EQ(driver.runText("finger down 0 -1280 1440\nfinger down 9 2560 -720\nfinger move 0 100 200\n"
                             "device tilt -160 160 0\n",
                             "edges"),
              0)
        << errors.text();
    ASSERT_EQ(input.touchCount(), 2);
    // Each finger is its own touch at the canvas point the line gave (a touch keeps Began, at its
    // latest point, until a frame has seen it).
    const std::vector<engine::Touch> touches = input.touches();
    // (Through fractions of the screen, as SDL gives them: a float's rounding off at most.)
    const auto near = [](engine::Vec2 a, engine::Vec2 b) { return glm::length(a - b) < 1e-3f; };
    EXPECT_TRUE(near(touches[0].position, {100, 200}));
    EXPECT_TRUE(near(touches[1].position, {2560, -720}));
    EXPECT_NE(touches[0].id, touches[1].id);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
    // Read on the screen's axes with no display orientation known, as gravity's direction in g.
    EXPECT_FLOAT_EQ(input.acceleration().x, 160.0f / SDL_STANDARD_GRAVITY);
    EXPECT_FLOAT_EQ(input.acceleration().y, -160.0f / SDL_STANDARD_GRAVITY);

    ASSERT_EQ(driver.runText("frames 1\nfinger up 0 100 200\nfinger up 9 0 0\n", "lift"), 0) << errors.text();
    ASSERT_EQ(input.touchCount(), 2) << "their lifts are seen by the next frame";
    EXPECT_EQ(input.touches()[1].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(near(input.touches()[1].position, {0, 0}));
    ASSERT_EQ(driver.runText("frames 1\n", "after"), 0);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(engine::FingerTracker::current().fingersDown(), 0);
    // A lifted finger may go down again.
    EXPECT_EQ(driver.runText("finger down 0 5 5\nframes 1\nfinger up 0 5 5\n", "again"), 0) << errors.text();
}

} // namespace
