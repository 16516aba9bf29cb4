/*
 * Moves a car by hand, one displacement per frame, and compares the metres EndlessDrive adds up
 * with the number on its label. Each case runs in a fresh world, where one step before the first
 * move must leave the label at "0 m".
 */
#include "game/world/EndlessDrive.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::TestWorld;

TEST(EndlessDrive, CountsOnlyTheGroundDrivenForward) {
    struct Case {
        const char* what;
        float yaw;               ///< the car's heading, degrees
        std::vector<Vec3> moves; ///< one per frame
        float metres;
    };
    // The climb {0, 4, 3} is 5 m long but counts 3, its length along the ground. In the jump case
    // the 50 m frame is dropped whole, leaving 2 + 2 = 4.
    const std::vector<Case> cases = {
        {"north, facing north", 0.0f, {{0, 0, 3}, {0, 0, 4}}, 7.0f},
        {"a climb counts on the ground only", 0.0f, {{0, 4, 3}}, 3.0f},
        {"reversing earns nothing", 0.0f, {{0, 0, -3}, {0, 0, -3}}, 0.0f},
        {"east, facing east", 90.0f, {{5, 0, 0}}, 5.0f},
        {"a jump is not driving", 0.0f, {{0, 0, 2}, {0, 0, 50}, {0, 0, 2}}, 4.0f},
        {"standing still", 0.0f, {{0, 0, 0}, {0, 0, 0}}, 0.0f},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameObject* car = w.make("Car");
        car->transform().setEulerAngles({0.0f, c.yaw, 0.0f});
        game::EndlessDrive* drive = nullptr;
        engine::Text* label = nullptr;
        w.build([&] {
            drive = w.make("Score")->addComponent<game::EndlessDrive>();
            label = w.make("Label")->addComponent<engine::Text>();
            drive->car = car;
            drive->distanceText = label;
        });
        w.step();
        EXPECT_EQ(label->text, "0 m") << c.what;
        for (const Vec3& move : c.moves) {
            car->transform().setPosition(car->transform().position() + move);
            w.step();
        }
        EXPECT_NEAR(drive->distance, c.metres, 1e-3f) << c.what;
        // The label shows whole metres without decimals.
        EXPECT_EQ(label->text, std::to_string(static_cast<int>(c.metres + 1e-3f)) + " m") << c.what;
    }
}
