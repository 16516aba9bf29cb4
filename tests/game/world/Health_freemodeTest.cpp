/*
 * Rams a thief's car until it is busted, then checks the payout and the state the mission is left
 * in. The level supplies the clock, whose object handles the first test fills in, and collisions
 * go straight to the car. The fifth hit pays the gold, stops the clock and switches the mission's
 * objects, and the thief vanishes shortly after.
 */
#include "game/world/Health_freemode.h"
#include "tests/game/levelplay/LevelFixture.h"

#include <limits>

using engine::GameObject;
using engine::Preferences;
using testing_support::TestWorld;
namespace keys = game::keys;

TEST(Health_freemode, TheFifthRamBustsTheThiefOnceAndEndsTheMission) {
    TestWorld w;
    Preferences::setInt(keys::mode, 1);
    level_test::Level level(w);
    level.build();
    GameObject* busted = w.make("Busted");
    busted->setActive(false);
    GameObject* timerText = w.make("TimerText");
    GameObject* siren = w.make("Siren");
    level.clock->busted_car = busted;
    level.clock->timertxt = timerText;
    level.clock->police_sound = siren;
    level.clock->mission_circle = level["mission_circle"];
    level.clock->speedycam = level["speed_cam"];
    game::Health_freemode* thief = nullptr;
    engine::Image* bar = nullptr;
    w.build([&] {
        GameObject* car = w.make("Thief");
        thief = car->addComponent<game::Health_freemode>();
        bar = w.make("Bar", car)->addComponent<engine::Image>();
        thief->Health = bar;
    });
    GameObject* player = level.cars[0];
    player->addComponent<engine::Collider>();
    w.step();
    // The mission runs: the clock is on.
    level.clock->setEnabled(true);
    level.clock->timerunnig = true;
    // Hidden beforehand, so that finding both shown after the bust proves it brought them back.
    // The clock was switched on by hand for the same reason: its stopping can then be seen.
    level["mission_circle"]->setActive(false);
    level["speed_cam"]->setActive(false);

    engine::Collision ram;
    ram.collider = player->getComponent<engine::Collider>();
    ram.gameObject = player;
    for (int i = 1; i <= 4; ++i) {
        w->sendCollision(thief->gameObject(), ram);
    }
    EXPECT_FALSE(thief->dead);
    // Four hits leave 1 - 4 x 0.2 = 0.2, with a tolerance for float rounding.
    EXPECT_NEAR(bar->fillAmount(), 0.2f, 1e-5f);
    w->sendCollision(thief->gameObject(), ram);
    EXPECT_TRUE(thief->dead);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 1000);
    EXPECT_FALSE(level.clock->enabled());
    EXPECT_FALSE(level.clock->timerunnig);
    EXPECT_TRUE(busted->activeSelf());
    EXPECT_FALSE(timerText->activeSelf());
    EXPECT_FALSE(siren->activeSelf());
    EXPECT_TRUE(level.shown("mission_circle"));
    EXPECT_TRUE(level.shown("speed_cam"));
    EXPECT_FALSE(level.shown("hide_Volumeon"));
    EXPECT_FALSE(level.shown("hide_Volumeoff"));
    // The busted thief stays in the world for a moment, so a sixth hit can still reach it and must
    // not pay another 1000.
    w->sendCollision(thief->gameObject(), ram);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 1000);
    w.advance(0.55f);
    EXPECT_EQ(w->find("Thief"), nullptr);
}

TEST(Health_freemode, ABustPaidIntoAFullWalletLeavesItFull) {
    TestWorld w;
    Preferences::setInt(keys::mode, 1);
    // The stored gold is 20 below the int limit. Adding the bust's 1000 would overflow, so the
    // payout has to be cut to the 20 that fit.
    Preferences::setInt(keys::GoldAmount, std::numeric_limits<int>::max() - 20);
    level_test::Level level(w);
    level.build();
    game::Health_freemode* thief = nullptr;
    w.build([&] {
        GameObject* car = w.make("Thief");
        thief = car->addComponent<game::Health_freemode>();
        thief->Health = w.make("Bar", car)->addComponent<engine::Image>();
    });
    GameObject* player = level.cars[0];
    player->addComponent<engine::Collider>();
    w.step();
    engine::Collision ram;
    ram.collider = player->getComponent<engine::Collider>();
    ram.gameObject = player;
    for (int i = 0; i < 5; ++i) {
        w->sendCollision(thief->gameObject(), ram);
    }
    ASSERT_TRUE(thief->dead);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), std::numeric_limits<int>::max());
}
