#include "game/ads/RewardDispatch.h"
#include "tests/game/levelplay/ResultScreenFixture.h"
#include "tests/game/levelplay/TemplateSceneFixture.h"

using engine::Preferences;
using results_test::coins;
using results_test::Results;
using testing_support::TestWorld;
namespace keys = game::keys;

TEST(levelfailed, EveryShowingPaysTheRunsCoins) {
    TestWorld w;
    Results r(w);
    auto* screen = r.failedScreen();
    Preferences::setInt(keys::coinscount, 7);
    Preferences::setInt(keys::coins, 50);
    r.show(*screen);
    EXPECT_EQ(game::levelfailed::instance.get(), screen);
    EXPECT_EQ(coins(), 57);
    EXPECT_EQ(screen->levelfailecoins->text, "7");
    screen->gameObject().setActive(false);
    w.step();
    EXPECT_EQ(coins(), 57);
    r.show(*screen); // a second failure in the run pays its coins again
    EXPECT_EQ(coins(), 64);
}

TEST(levelfailed, NoCoinsPayNothing) {
    TestWorld w;
    Results r(w);
    auto* screen = r.failedScreen();
    r.show(*screen);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(screen->levelfailecoins->text, "0");
}

TEST(levelfailed, DoublingPaysTheCoinsOnceMorePerShowing) {
    TestWorld w;
    Results r(w);
    auto* screen = r.failedScreen();
    Preferences::setInt(keys::coinscount, 12);
    r.show(*screen);
    ASSERT_EQ(coins(), 12);
    screen->double_coins1(); // "Double_Cash", granted at once
    EXPECT_EQ(coins(), 24);
    EXPECT_EQ(screen->levelfailecoins->text, "24");
    screen->double_coins1(); // a second ad on the same screen pays nothing
    EXPECT_EQ(coins(), 24);
    EXPECT_EQ(screen->levelfailecoins->text, "24");

    screen->gameObject().setActive(false);
    w.step();
    r.show(*screen); // failed again: paid, and may be doubled again
    EXPECT_EQ(coins(), 36);
    EXPECT_TRUE(game::RewardDispatch::grant("Double_Cash"));
    EXPECT_EQ(coins(), 48);
}

TEST(levelfailed, SkippingMovesTheStuntLevelOnAndRestartsTheScene) {
    struct Case {
        int stored;
        int low, high;
    };
    for (const Case& c : {Case{0, 1, 1}, {20, 21, 21}, {34, 35, 35}, {35, 7, 28}, {36, 7, 28}, {90, 7, 28}}) {
        SCOPED_TRACE(c.stored);
        TestWorld w;
        template_test::Config config;
        config.extra = [](engine::World& world, engine::GameObject* root) {
            engine::GameObject* panel = world.createObject("LevelFailDG", root);
            panel->addComponent<game::levelfailed>();
        };
        template_test::TemplateScene scene(w, config);
        Preferences::setInt(keys::stuntLevels, c.stored);
        scene.open();
        auto* screen = w->findObjectOfType<game::levelfailed>();
        ASSERT_NE(screen, nullptr);
        screen->skip_level(); // "Skip_Level", granted at once
        const int next = Preferences::getInt(keys::stuntLevels);
        EXPECT_GE(next, c.low);
        EXPECT_LE(next, c.high);
        EXPECT_TRUE(scene.ui().LoadingScreen->activeSelf());
        w.step(2);
        EXPECT_EQ(w->activeSceneName(), "VT_Gameplay");
        EXPECT_FALSE(scene.ui().LoadingScreen->activeSelf()); // the scene was built afresh
        EXPECT_EQ(Preferences::getInt(keys::stuntLevels), next);
    }
}

TEST(levelfailed, SkippingWithoutTheTemplateControllerStillReloads) {
    TestWorld w;
    w->setBuildList({{"VT_Gameplay", [](engine::SceneBuild& b) {
                          engine::GameObject* panel = b.world().createObject("LevelFailDG");
                          panel->addComponent<game::levelfailed>();
                      }}});
    w->loadScene("VT_Gameplay");
    w.step(2);
    auto* screen = w->findObjectOfType<game::levelfailed>();
    ASSERT_NE(screen, nullptr);
    Preferences::setInt(keys::stuntLevels, 3);
    screen->level_skip();
    w.step(2);
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 4);
    EXPECT_NE(w->findObjectOfType<game::levelfailed>(), screen);
    EXPECT_TRUE(engine::logContains("no template controller"));
}

TEST(levelfailed, TheStuntControllersFailureShowsTheScreenThatPays) {
    TestWorld w;
    Results r(w);
    auto* screen = r.failedScreen();
    r.stunt->LevelFailDG = &screen->gameObject();
    Preferences::setInt(keys::coinscount, 4);
    r.stunt->Level_Failed();
    w.advance(0.1f);
    EXPECT_EQ(coins(), 0);
    w.advance(0.2f);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(coins(), 4);
    EXPECT_EQ(screen->levelfailecoins->text, "4");
}
