#include "game/ads/RewardDispatch.h"
#include "tests/game/levelplay/ResultScreenFixture.h"

using engine::Preferences;
using results_test::coins;
using results_test::Results;
using testing_support::TestWorld;
namespace keys = game::keys;

TEST(double_coins, TheDriftCashIsDoubledOnce) {
    TestWorld w;
    Results r(w);
    auto* screen = r.driftScreen("123");
    r.show(*screen);
    EXPECT_EQ(game::double_coins::instance.get(), screen);
    Preferences::setInt(keys::coins, 1000);
    screen->double_drift(); // "drift_double", granted at once
    EXPECT_EQ(coins(), 1123);
    EXPECT_EQ(screen->coins->text, "246");
    EXPECT_TRUE(game::RewardDispatch::grant("drift_double")); // a second ad pays nothing more
    EXPECT_EQ(coins(), 1123);
    EXPECT_EQ(screen->coins->text, "246");
}

TEST(double_coins, ADriftCashTextThatIsNotANumberPaysNothing) {
    for (const char* shown : {"", "coins", "12.5"}) {
        TestWorld w;
        Results r(w);
        auto* screen = r.driftScreen(shown);
        r.show(*screen);
        screen->drift_double();
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(screen->coins->text, shown);
        // Once a number is shown the doubling still works.
        screen->coins->text = "40";
        screen->drift_double();
        EXPECT_EQ(coins(), 40);
        EXPECT_EQ(screen->coins->text, "80");
    }
}
