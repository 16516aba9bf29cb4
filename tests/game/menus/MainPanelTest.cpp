/*
 * Checks the mode panel: which modes are locked, how watched ads unlock them or pay cash, and how
 * its buttons lead to screens, scenes and store pages. The Hub fixture registers a build list and
 * opens the menu scene from it, so the panel starts as part of a scene load and can leave for the
 * loading scene. Unlocks, balance and chosen mode live in the preferences, which tests fill before
 * the Hub to shape the start, or after it to check that the panel reads them anew.
 */
#include "game/menus/MainPanel.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/AdCalls.h"
#include "game/ads/RewardDispatch.h"
#include "game/menus/LoadScene.h"
#include "game/menus/MenuTestSupport.h"
#include "game/state/Keys.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Preferences;
using engine::Ref;
using engine::VehicleSettings;
using game::MainPanel;
using menus_test::markerScene;
using menus_test::sceneOf;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The mode panel with its screens and the three lock overlays, in a "MainMenu" scene next to a
/// loading scene and the driving scene.
struct Hub {
    Ref<MainPanel> panel;
    Ref<engine::GameObject> mainmenu, carselection, modes, levels, exit;
    Ref<engine::GameObject> police, bomb, stunt;
    Ref<engine::Text> price;

    explicit Hub(TestWorld& w) {
        // The scene function keeps a pointer to this Hub, so the Hub must stay where it is, and
        // the menu scene must not be loaded after it is gone. Opening index 1 runs build, and the
        // step then lets the panel start.
        w->setBuildList({markerScene("Start"),
                         sceneOf("MainMenu", [this](engine::World& world) { build(world); }),
                         markerScene("LoadingScene"), markerScene("Gameplay")});
        menus_test::open(w, 1);
        w.step();
    }
    void build(engine::World& world) {
        engine::GameObject* root = world.createObject("Menu");
        auto screen = [&](const char* name, bool shown) {
            engine::GameObject* o = world.createObject(name, root);
            o->setActive(shown);
            return o;
        };
        mainmenu = screen("Main", true);
        carselection = screen("Cars", false);
        modes = screen("Modes", false);
        levels = screen("Levels", false);
        exit = screen("Exit", false);
        // The overlays hang under the modes screen, which begins hidden. The tests read
        // activeSelf, an object's own flag, which a hidden parent does not change.
        police = world.createObject("PoliceLock", modes.get());
        bomb = world.createObject("BombLock", modes.get());
        stunt = world.createObject("StuntLock", modes.get());
        price = world.createObject("Price", mainmenu.get())->addComponent<engine::Text>();
        panel = root->addComponent<MainPanel>();
        panel->mainmenu = mainmenu.get();
        panel->carselection = carselection.get();
        panel->modeSelection = modes.get();
        panel->Levelselection = levels.get();
        panel->exit = exit.get();
        panel->Modes = {police.get(), bomb.get(), stunt.get()};
        panel->pricetxt = price.get();
    }
};

} // namespace

TEST(MainPanel, AFreshInstallOpensOnlyFreeRoamAndStuntAndMakesTheCashKeyExist) {
    TestWorld w;
    Hub hub(w);
    EXPECT_TRUE(hub.police->activeSelf());
    EXPECT_TRUE(hub.bomb->activeSelf());
    EXPECT_FALSE(hub.stunt->activeSelf());
    EXPECT_EQ(Preferences::getInt(keys::stuntmode), 1);
    EXPECT_TRUE(Preferences::hasKey(keys::GoldAmount));
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount, -1), 0);
    EXPECT_EQ(hub.price->text, "1000");
    EXPECT_TRUE(hub.mainmenu->activeSelf());
}

TEST(MainPanel, StoredUnlocksAndTheReturnFromAStuntLevelAreHonouredAtStart) {
    TestWorld w;
    Preferences::setInt(keys::bombmode, 1);
    // One start uses gotolevel up: it brings up the level list instead of main and sets the key
    // back to 0, so the request is not repeated at the next start.
    Preferences::setInt(keys::gotolevel, 1);
    Preferences::setInt(keys::GoldAmount, 750);
    Hub hub(w);
    EXPECT_TRUE(hub.police->activeSelf());
    EXPECT_FALSE(hub.bomb->activeSelf());
    EXPECT_TRUE(hub.levels->activeSelf());
    EXPECT_FALSE(hub.mainmenu->activeSelf());
    EXPECT_EQ(Preferences::getInt(keys::gotolevel, -1), 0);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 750);
}

TEST(MainPanel, AWatchedModeAdUnlocksItsModeForGood) {
    struct Case {
        const char* reward;
        const char* key;
        // An index into the overlays below. Reward names are matched with their case, so "Police"
        // unlocks nothing, and neither does "cash".
        int overlay; // -1: none
    };
    for (auto [reward, key, overlay] : {Case{"police", keys::policemode, 0}, Case{"bomb", keys::bombmode, 1},
                                        Case{"Police", nullptr, -1}, Case{"cash", nullptr, -1}}) {
        SCOPED_TRACE(reward);
        TestWorld w;
        Hub hub(w);
        game::AdCalls::OnRewardCompleted.raise(reward);
        EXPECT_TRUE(engine::logContains(std::string("type ") + reward));
        Ref<engine::GameObject> overlays[] = {hub.police, hub.bomb};
        for (int k = 0; k < 2; ++k) {
            // Only the overlay of the rewarded mode goes away: for "bomb", k = 1 is expected
            // hidden and k = 0 shown. With -1 no k matches, so both locks stay.
            EXPECT_EQ(overlays[k]->activeSelf(), k != overlay) << "overlay " << k;
        }
        if (key != nullptr) {
            EXPECT_EQ(Preferences::getInt(key), 1);
        } else {
            EXPECT_FALSE(Preferences::hasKey(keys::policemode));
            EXPECT_FALSE(Preferences::hasKey(keys::bombmode));
        }
    }
}

TEST(MainPanel, OnlyAnEnabledPanelHearsTheRewardNotification) {
    TestWorld w;
    Hub hub(w);
    // Disabling must end the panel's subscription, since the notification is static and would
    // otherwise go on reaching it.
    hub.panel->setEnabled(false);
    game::AdCalls::OnRewardCompleted.raise("police");
    EXPECT_FALSE(Preferences::hasKey(keys::policemode));
    EXPECT_TRUE(hub.police->activeSelf());
    hub.panel->setEnabled(true);
    game::AdCalls::OnRewardCompleted.raise("police");
    EXPECT_EQ(Preferences::getInt(keys::policemode), 1);
    EXPECT_EQ(game::AdCalls::OnRewardCompleted.size(), 1u) << "re-enabling does not subscribe twice";
}

TEST(MainPanel, TheCashAdPaysTheAdvertisedAmount) {
    TestWorld w;
    Preferences::setInt(keys::GoldAmount, 200);
    Hub hub(w);
    // Changed after the start, so the payment must read cash at the time of the grant: 200 + 1500
    // = 1700. The price text shows the sum on offer, 1500, not the balance.
    hub.panel->cash = 1500;
    EXPECT_TRUE(game::RewardDispatch::grant("cash"));
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 1700);
    w.step();
    EXPECT_EQ(hub.price->text, "1500");
}

TEST(MainPanel, GiftsAddToTheCashAndNeverTakeAwayOrWrap) {
    TestWorld w;
    Hub hub(w);
    // Written after the panel's start, so GiveCash must work from the stored balance: 100 + 50 =
    // 150. A negative gift is ignored, and a sum past the int maximum stops there, where plain
    // signed addition would overflow.
    Preferences::setInt(keys::GoldAmount, 100);
    hub.panel->GiveCash(50);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 150);
    hub.panel->GiveCash(-500);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 150);
    Preferences::setInt(keys::GoldAmount, std::numeric_limits<int>::max() - 10);
    hub.panel->GiveCash(1000);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), std::numeric_limits<int>::max());
}

TEST(MainPanel, ModesOneToThreeDriveThroughTheLoadingScreenAndStuntStaysHere) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TestWorld w;
        Hub hub(w);
        // The static values are moved off the expected ones first, so that leftovers from the
        // previous pass cannot satisfy the checks.
        VehicleSettings::setHandlingPreset(VehicleSettings::kFun);
        game::LoadScene::SceneName.clear();
        hub.panel->ModeSel(mode);
        EXPECT_EQ(Preferences::getInt(keys::mode), mode);
        EXPECT_EQ(game::LoadScene::SceneName, "Gameplay");
        // Set in the frame of the request, before the new scene starts.
        EXPECT_EQ(VehicleSettings::handlingPreset(), VehicleSettings::kSimulation);
        // One step reaches only the loading scene; SceneName holds the name of the driving scene
        // meanwhile.
        w.step();
        EXPECT_EQ(w->activeSceneName(), "LoadingScene");
    }
    TestWorld w;
    Hub hub(w);
    // Mode 4 stores its number but starts no load: "before" must still be there, and the five
    // steps give a load time to show itself.
    game::LoadScene::SceneName = "before";
    hub.panel->ModeSel(4);
    w.step(5);
    EXPECT_EQ(Preferences::getInt(keys::mode), 4);
    EXPECT_EQ(VehicleSettings::handlingPreset(), VehicleSettings::kFun);
    EXPECT_EQ(w->activeSceneName(), "MainMenu");
    EXPECT_EQ(game::LoadScene::SceneName, "before");
}

TEST(MainPanel, ScreenButtonsShowAndHideTheirScreens) {
    TestWorld w;
    Hub hub(w);
    // Names the active screens in the fixed order of the list, separated by spaces, so an
    // unexpected second screen shows up as "main exit" instead of "exit".
    auto shown = [&] {
        std::string s;
        const std::vector<std::pair<const char*, Ref<engine::GameObject>>> screens = {
            {"main", hub.mainmenu},
            {"cars", hub.carselection},
            {"modes", hub.modes},
            {"levels", hub.levels},
            {"exit", hub.exit}};
        for (const auto& [name, o] : screens) {
            if (o->activeSelf()) {
                s += s.empty() ? name : std::string(" ") + name;
            }
        }
        return s;
    };
    hub.panel->Play_Game();
    EXPECT_EQ(shown(), "cars");
    hub.modes->setActive(true);
    hub.panel->back2carSelection();
    EXPECT_EQ(shown(), "");
    hub.panel->Back();
    EXPECT_EQ(shown(), "main");
    hub.panel->GoToLevelSel();
    EXPECT_EQ(shown(), "levels");
    hub.panel->Back2Mods();
    EXPECT_EQ(shown(), "modes");
    // Puts main alone back on show by hand, so that Exit and No are checked as a way out of it and
    // back.
    hub.modes->setActive(false);
    hub.mainmenu->setActive(true);
    hub.panel->Exit();
    EXPECT_EQ(shown(), "exit");
    hub.panel->No();
    EXPECT_EQ(shown(), "main");
    EXPECT_FALSE(w.device().quitRequested());
    hub.panel->Yes();
    EXPECT_TRUE(w.device().quitRequested());
}

TEST(MainPanel, StoreLinksOpenTheStorePages) {
    TestWorld w;
    Hub hub(w);
    hub.panel->Rate_Us();
    hub.panel->More_Games();
    hub.panel->OpenLink("https://tarmacgames.example/news");
    // Stops here on a wrong count, because the entries are read by index below.
    ASSERT_EQ(w.device().openedUrls().size(), 3u);
    EXPECT_EQ(w.device().openedUrls()[0],
              "https://play.google.com/store/apps/details?id=com.tarmacgames.tarmac");
    EXPECT_EQ(w.device().openedUrls()[1].rfind("https://play.google.com/store/apps/developer?id=", 0), 0u);
    EXPECT_EQ(w.device().openedUrls()[2], "https://tarmacgames.example/news");
}
