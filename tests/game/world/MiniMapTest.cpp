/*
 * Checks small on-screen helpers one by one: the radar map, the marker that follows a car, the
 * self-hiding object and the line breaker. Map and marker both turn a world position into a place
 * on the HUD, so their tests move an object, run a frame and read the resulting rectangle. The
 * hiding test depends on elapsed time instead, and the wrapping is a plain function call that
 * needs no world.
 */
#include "game/world/MiniMap.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiBuilder.h"
#include "game/world/AutoHide.h"
#include "game/world/ScreenMarker.h"
#include "game/world/TextWrap.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec2;
using testing_support::TestWorld;

TEST(MiniMap, PlacesGroundPointsWithNorthUp) {
    TestWorld w;
    game::MiniMap* map = nullptr;
    w.build([&] { map = w.make("Map")->addComponent<game::MiniMap>(); });
    struct Case {
        engine::Vec3 world;
        Vec2 onMap;
    };
    // The ground runs from -250 to 250 on x and z, with z flipped. The fourth case gives x = (125
    // + 250) / 500 x 200 = 150 and y = (250 + 125) / 500 x 200 = 150. Height plays no part, and a
    // point outside, like x = 900, sticks to the edge at 200.
    for (auto [world, onMap] : {Case{{-250, 0, -250}, {0, 200}},
                                {{250, 5, 250}, {200, 0}},
                                {{0, 0, 0}, {100, 100}},
                                {{125, 0, -125}, {150, 150}},
                                {{900, 0, 0}, {200, 100}}}) {
        const Vec2 p = map->mapPoint(world, {200, 200});
        EXPECT_FLOAT_EQ(p.x, onMap.x);
        EXPECT_FLOAT_EQ(p.y, onMap.y);
    }
}

TEST(MiniMap, TheThiefDotShowsOnlyWhileAThiefIsOut) {
    TestWorld w;
    game::MiniMap* map = nullptr;
    game::Missions_Trigger* mission = nullptr;
    GameObject* dot = nullptr;
    w.build([&] {
        engine::Canvas* canvas = engine::makeCanvas(w.world(), "HUD");
        engine::Image* panel =
            engine::makePanel(w.world(), canvas, "Radar", {1000, 20, 200, 200}, engine::kWhite);
        map = panel->gameObject().addComponent<game::MiniMap>();
        dot = &engine::makePanel(w.world(), panel, "Thief", {0, 0, 10, 10}, engine::kWhite)->gameObject();
        map->thiefDot = dot;
        mission = w.make("Circle")->addComponent<game::Missions_Trigger>();
        map->mission = mission;
    });
    w.step();
    EXPECT_FALSE(dot->activeSelf());
    GameObject* thief = w.make("Thief");
    thief->transform().setPosition({0, 0, 250});
    mission->objcar = thief;
    w.step();
    EXPECT_TRUE(dot->activeSelf());
    const engine::Rect r = dot->getComponent<engine::Widget>()->rect();
    // The thief at x 0, z 250 maps to (100, 0), to which the panel's corner (1000, 20) is added.
    // The dot is placed by its centre, so half of it hangs over the top edge.
    EXPECT_FLOAT_EQ(r.x + r.w / 2, 1100.0f);
    EXPECT_FLOAT_EQ(r.y + r.h / 2, 20.0f);
}

TEST(ScreenMarker, FollowsItsObjectOnScreenAndGoesWithIt) {
    TestWorld w;
    GameObject* car = nullptr;
    engine::Image* bar = nullptr;
    w.build([&] {
        GameObject* cam = w.make("Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
        car = w.make("Police");
        // The car is 2.4 below the view axis, yet the bar is expected at the screen's centre: the
        // marker aims 2.4 above its target's origin.
        car->transform().setPosition({0, -2.4f, 20});
        engine::Canvas* canvas = engine::makeCanvas(w.world(), "HUD");
        bar = engine::makePanel(w.world(), canvas, "Health", {0, 0, 100, 12}, engine::kWhite);
        auto* marker = bar->gameObject().addComponent<game::ScreenMarker>();
        marker->target = car;
    });
    w.step();
    // Straight ahead of the camera: the middle of the screen.
    EXPECT_NEAR(bar->rect().center().x, 640.0f, 0.01f);
    EXPECT_NEAR(bar->rect().center().y, 360.0f, 0.01f);
    car->transform().setPosition({0, 0, -20}); // behind the camera: out of sight
    w.step();
    // A bar 100 wide that starts left of -500 has no part on screen. A point behind the camera
    // could otherwise project back into view, mirrored.
    EXPECT_LT(bar->rect().x, -500.0f);
    w->destroy(car);
    // Two frames leave time for the car to go and then for the marker to remove its own object.
    w.step(2);
    EXPECT_EQ(w->find("HUD/Health"), nullptr);
}

TEST(AutoHide, HidesItsObjectAgainAfterEachShowing) {
    TestWorld w;
    GameObject* banner = nullptr;
    w.build([&] {
        banner = w.make("TakeDown");
        banner->addComponent<game::AutoHide>()->seconds = 2.0f;
    });
    w.advance(1.5f);
    // Hiding and showing restarts the countdown. At 3.0 s after the first showing the banner is
    // still up, because only 1.5 s of the new 2 s have passed; 0.6 s later it goes.
    banner->setActive(false);
    banner->setActive(true);
    w.advance(1.5f);
    EXPECT_TRUE(banner->activeSelf());
    w.advance(0.6f);
    EXPECT_FALSE(banner->activeSelf());
}

TEST(TextWrap, BreaksAtTheLastSpaceThatKeepsEachLineShortEnough) {
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    };
    // The limit is inclusive: "three four" is exactly 10 characters and stays whole. A newline in
    // the text starts the count afresh, and a word longer than the width is not cut but gets a
    // line of its own.
    for (auto [text, width, wrapped] : {Case{"Catch the thief now", 10, "Catch the\nthief now"},
                                        {"short", 10, "short"},
                                        {"a verylongwordhere b", 5, "a\nverylongwordhere\nb"},
                                        {"one two\nthree four five", 10, "one two\nthree four\nfive"},
                                        {"", 4, ""}}) {
        EXPECT_EQ(game::TextWrap::wrap(text, width), wrapped) << text;
    }
}
