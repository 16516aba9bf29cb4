/*
 * Checks a level intro: the driving canvas stays hidden for about four seconds, then canvas and
 * siren are switched on and the intro object disappears from the world.
 */
#include "game/levelplay/Customs.h"
#include "tests/game/levelplay/LevelFixture.h"

using testing_support::TestWorld;

TEST(Customs, ShowsTheControlsAndTheSirenFourSecondsInAndRemovesItself) {
    TestWorld w;
    level_test::Level level(w);
    level.build();
    engine::GameObject* siren = w.make("Siren");
    siren->setActive(false);
    level.clock->police_sound = siren;
    level["drv_canvas"]->setActive(false);
    game::Customs* customs = nullptr;
    w.build([&] { customs = w.make("Intro")->addComponent<game::Customs>(); });
    w.step();
    EXPECT_EQ(customs->gameplay.get(), level.game);
    w.advance(3.9f);
    EXPECT_FALSE(level.shown("drv_canvas"));
    // The checks at 3.9 s and 4.1 s bracket the four-second mark.
    w.advance(0.2f);
    EXPECT_TRUE(level.shown("drv_canvas"));
    EXPECT_TRUE(siren->activeSelf());
    EXPECT_EQ(w->find("Intro"), nullptr);
}
