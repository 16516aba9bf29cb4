/*
 * Checks the level-list menu: the defaults it applies at start, its panels and screens, the
 * quality and steering buttons, and the promotion panel that comes up on a timer. The Menu fixture
 * creates the objects the component refers to and hides all panels and button looks except the
 * main screen, so one found active later was shown by the menu. Quality level, control mode, time
 * scale and preferences are reached through static calls, so tests first set them to values the
 * menu would not choose and then look for the change.
 */
#include "game/menus/MainMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/menus/MenuTestSupport.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"
#include "game/state/cashUpdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Preferences;
using engine::QualitySettings;
using engine::Ref;
using engine::VehicleSettings;
using game::MainMenu;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The level-list menu with every object it names, a cash notifier and one cash text.
struct Menu {
    Ref<MainMenu> menu;
    Ref<engine::Text> cash;
    std::vector<Ref<GameObject>> screens; ///< by screen number

    Menu(TestWorld& w, bool addCash) {
        w.build([&] {
            w.make("DataManager")->addComponent<game::GamePlayDataManager>();
            GameObject* wallet = w.make("Wallet");
            cash = wallet->addComponent<engine::Text>();
            wallet->addComponent<game::cashUpdate>()->CashText = cash;
            GameObject* root = w.make("LevelListMenu");
            menu = root->addComponent<MainMenu>();
            menu->addCash = addCash;
            auto hidden = [&](const char* name) {
                GameObject* o = w.make(name, root);
                o->setActive(false);
                return Ref<GameObject>(o);
            };
            menu->mainMenu = w.make("Main", root);
            menu->carSelection = hidden("Cars");
            menu->modeSelection = hidden("Modes");
            menu->LevelSelection = hidden("Levels");
            // The index in this list is the number goToNextBackScreen takes: 0 main, 1 cars, 2
            // modes, 3 levels.
            screens = {menu->mainMenu, menu->carSelection, menu->modeSelection, menu->LevelSelection};
            menu->exitPanel = hidden("Exit");
            menu->settingPanel = hidden("Settings");
            menu->promotionPanel = hidden("Promotion");
            menu->crossButton = hidden("Cross");
            menu->loadingPanelInGame = hidden("Loading");
            menu->controlBtnSelect = hidden("ButtonsOn");
            menu->controlBtnUnselect = hidden("ButtonsOff");
            menu->stearingBtnSelect = hidden("WheelOn");
            menu->stearingBtnUnselect = hidden("WheelOff");
            menu->lowSelect = hidden("LowOn");
            menu->lowUnselect = hidden("LowOff");
            menu->mediumSelect = hidden("MediumOn");
            menu->mediumUnselect = hidden("MediumOff");
            menu->highSelect = hidden("HighOn");
            menu->highUnselect = hidden("HighOff");
        });
    }

    // Joins the numbers of the active screens, so one string tells both which screen is up and
    // that no other is: "2" for the modes alone, "02" if main stayed on as well, empty for none.
    std::string shownScreens() const {
        std::string out;
        for (size_t k = 0; k < screens.size(); ++k) {
            if (screens[k]->activeSelf()) {
                out += std::to_string(k);
            }
        }
        return out;
    }
};

} // namespace

TEST(MainMenu, FirstStartAppliesHighQualityAndTouchButtonsOnlyOnce) {
    TestWorld w;
    // Level 2 and tilt differ from the defaults the menu applies, level 5 and touch buttons, so
    // both changes are visible.
    QualitySettings::setQualityLevel(2, true);
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
    {
        Menu m(w, false);
        w.step();
        EXPECT_EQ(QualitySettings::qualityLevel(), 5);
        EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTouchButtons);
        EXPECT_EQ(Preferences::getInt(keys::Graphics, 0), 3);
        // The fallback -1 tells a stored 0 from a missing key.
        EXPECT_EQ(Preferences::getInt(keys::Stearing, -1), 0);
        EXPECT_EQ(Preferences::getInt(keys::BtnControll, 0), 1);
        EXPECT_TRUE(m.menu->highSelect->activeSelf());
        EXPECT_TRUE(m.menu->controlBtnSelect->activeSelf());
        EXPECT_FALSE(m.menu->controlBtnUnselect->activeSelf());
    }
    // The stored choices outlive the relaunch. Quality and control mode are moved off the defaults
    // again, so applying them a second time would show.
    w.relaunch();
    QualitySettings::setQualityLevel(2, true);
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
    Menu again(w, false);
    w.step();
    // The stored choices only say a choice exists; nothing is applied again.
    EXPECT_EQ(QualitySettings::qualityLevel(), 2);
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTilt);
    EXPECT_FALSE(again.menu->highSelect->activeSelf());
}

TEST(MainMenu, AddCashResetsTheBalanceAtEveryStartAndTheCashTextsShowIt) {
    // With addCash the balance is replaced, not added to: 12345 becomes 5000, not 17345. Without
    // it the stored amount is kept. The cash text shows the result either way.
    struct Case {
        bool addCash;
        int stored;
        int shown;
    };
    for (const auto& c : {Case{true, 12345, 5000}, Case{true, 0, 5000}, Case{false, 12345, 12345}}) {
        SCOPED_TRACE(testing::Message() << "addCash " << c.addCash << " stored " << c.stored);
        TestWorld w;
        Preferences::setInt(keys::Cash, c.stored);
        Menu m(w, c.addCash);
        w.step();
        EXPECT_EQ(Preferences::getInt(keys::Cash, -1), c.shown);
        EXPECT_EQ(m.cash->text, std::to_string(c.shown));
    }
}

TEST(MainMenu, StartRestoresTheTimeScale) {
    TestWorld w;
    engine::Time::setTimeScale(1.5f);
    Menu m(w, false);
    w.step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(MainMenu, TheBackKeyTogglesTheExitPanel) {
    TestWorld w;
    Menu m(w, false);
    w.step();
    // One step with the key down and one with it up gives the menu a complete press, so the next
    // one counts as new.
    auto tap = [&] {
        engine::Input::current().pressKey("Escape");
        w.step();
        engine::Input::current().releaseKey("Escape");
        w.step();
    };
    tap();
    EXPECT_TRUE(m.menu->exitPanel->activeSelf());
    // Held down, it stays as the press left it.
    engine::Input::current().pressKey("Escape");
    w.step(3);
    EXPECT_FALSE(m.menu->exitPanel->activeSelf());
    engine::Input::current().releaseKey("Escape");
    w.step();
    tap();
    EXPECT_TRUE(m.menu->exitPanel->activeSelf());
}

TEST(MainMenu, PanelsOpenByNameAndExitByNumber) {
    TestWorld w;
    Menu m(w, false);
    // Neither the unknown name nor the number 0 does anything. Of the numbers tried, 1 quits and 2
    // closes the exit panel, while 0 leaves an open panel open.
    m.menu->panelOpen("Shop");
    m.menu->exit(0);
    EXPECT_FALSE(m.menu->exitPanel->activeSelf());
    EXPECT_FALSE(m.menu->settingPanel->activeSelf());
    m.menu->panelOpen("Setting");
    EXPECT_TRUE(m.menu->settingPanel->activeSelf());
    m.menu->panelOpen("Exit");
    EXPECT_TRUE(m.menu->exitPanel->activeSelf());
    m.menu->exit(0);
    EXPECT_TRUE(m.menu->exitPanel->activeSelf());
    EXPECT_FALSE(w.device().quitRequested());
    m.menu->exit(2);
    EXPECT_FALSE(m.menu->exitPanel->activeSelf());
    EXPECT_FALSE(w.device().quitRequested());
    m.menu->exit(1);
    EXPECT_TRUE(w.device().quitRequested());
}

TEST(MainMenu, ScreenNumbersShowOneScreenAndTheLevelListSetsTheMode) {
    // Only the level list, screen 3, writes "Mode", with the value 1. The numbers 4 and -1 lie
    // outside the list of screens and change nothing, so the modes from before stay on show.
    struct Case {
        int screen;
        const char* shown; ///< screen numbers shown afterwards
        int mode;          ///< "Mode" afterwards (-1: not written)
    };
    for (const auto& c : {Case{0, "0", -1}, Case{1, "1", -1}, Case{2, "2", -1}, Case{3, "3", 1},
                          Case{4, "2", -1}, Case{-1, "2", -1}}) {
        SCOPED_TRACE(c.screen);
        TestWorld w;
        Menu m(w, false);
        // Beginning at screen 2 and not at main tells a number that is ignored from one that falls
        // back to 0.
        m.menu->goToNextBackScreen(2); // from the mode selection
        m.menu->SelectScreen(c.screen);
        EXPECT_EQ(m.shownScreens(), "2");
        m.menu->goToNextBackScreen(c.screen);
        EXPECT_EQ(m.shownScreens(), c.shown);
        EXPECT_EQ(Preferences::getInt(keys::Mode, -1), c.mode);
    }
}

TEST(MainMenu, QualityAndSteeringButtonsShowTheirLookApplyAndStore) {
    using Op = void (MainMenu::*)();
    // A quality button sets two different numbers, the engine's level and the stored choice:
    // medium is level 3 but stored as 2, and high is level 5 but stored as 3.
    struct Case {
        Op op;
        int level;
        int graphics;
        const char* selected; ///< which of low, medium, high shows selected
    };
    for (const auto& c :
         {Case{&MainMenu::LowGraphics, 1, 1, "100"}, Case{&MainMenu::MediumGraphics, 3, 2, "010"},
          Case{&MainMenu::HighGraphics, 5, 3, "001"}}) {
        SCOPED_TRACE(c.graphics);
        TestWorld w;
        Menu m(w, false);
        (m.menu.get()->*c.op)();
        EXPECT_EQ(QualitySettings::qualityLevel(), c.level);
        EXPECT_EQ(Preferences::getInt(keys::Graphics, 0), c.graphics);
        const Ref<GameObject> on[3] = {m.menu->lowSelect, m.menu->mediumSelect, m.menu->highSelect};
        const Ref<GameObject> off[3] = {m.menu->lowUnselect, m.menu->mediumUnselect, m.menu->highUnselect};
        // A choice is a pair of objects of which exactly one is active. For "010" the medium pair
        // shows its selected object, while low and high show the unselected one.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(on[k]->activeSelf(), c.selected[k] == '1') << k;
            EXPECT_EQ(off[k]->activeSelf(), c.selected[k] == '0') << k;
        }
    }

    TestWorld w;
    Menu m(w, false);
    m.menu->steeringActive();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kSteeringWheel);
    // Stearing tells the two controls apart, 1 for the wheel and 0 for the buttons. BtnControll is
    // 1 here and also after a first start with touch buttons, so it does not say which one is in
    // use.
    EXPECT_EQ(Preferences::getInt(keys::Stearing, -1), 1);
    EXPECT_EQ(Preferences::getInt(keys::BtnControll, 0), 1);
    EXPECT_TRUE(m.menu->stearingBtnSelect->activeSelf());
    EXPECT_TRUE(m.menu->controlBtnUnselect->activeSelf());
    EXPECT_FALSE(m.menu->stearingBtnUnselect->activeSelf());
    EXPECT_FALSE(m.menu->controlBtnSelect->activeSelf());
    m.menu->buttonActive();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTouchButtons);
    EXPECT_EQ(Preferences::getInt(keys::Stearing, -1), 0);
    EXPECT_TRUE(m.menu->controlBtnSelect->activeSelf());
    EXPECT_TRUE(m.menu->stearingBtnUnselect->activeSelf());
    EXPECT_FALSE(m.menu->stearingBtnSelect->activeSelf());
}

TEST(MainMenu, ThePromotionPanelFollowsFiveSecondsAfterTheStartAndItsCloseButtonFiveMore) {
    TestWorld w;
    Menu m(w, false);
    w.step();
    // The checks sit just around the two deadlines: hidden at 4.9 s and shown at 5.1 s, then no
    // close button at 9.9 s and one at 10.2 s. The second wait starts when the panel appears,
    // which can be slightly after 5 s, so the last margin has to allow for that.
    w.advance(4.9f);
    EXPECT_FALSE(m.menu->promotionPanel->activeSelf());
    w.advance(0.2f);
    EXPECT_TRUE(m.menu->promotionPanel->activeSelf());
    EXPECT_FALSE(m.menu->crossButton->activeSelf());
    w.advance(4.8f);
    EXPECT_FALSE(m.menu->crossButton->activeSelf());
    w.advance(0.3f);
    EXPECT_TRUE(m.menu->crossButton->activeSelf());
}

TEST(MainMenu, TheEndlessDriveShowsItsLoadingPictureAndLoadsItsScene) {
    TestWorld w;
    w->setBuildList(
        {menus_test::sceneOf("MainMenu", [](engine::World&) {}), menus_test::markerScene("EndlessMode")});
    Menu m(w, false);
    m.menu->goToNextBackScreen(3); // "Mode" 1 first
    m.menu->EndlessMode();
    EXPECT_TRUE(m.menu->loadingPanelInGame->activeSelf());
    // The 2 must replace the 1 that the level list stored above.
    EXPECT_EQ(Preferences::getInt(keys::Mode, 0), 2);
    w.step();
    EXPECT_EQ(w->activeSceneName(), "EndlessMode");
}

TEST(MainMenu, APromotionPanelThatCameUpWhileTheMenuWasHiddenStillGetsItsCloseButton) {
    struct Case {
        // 2 s falls before the panel is due at 5 s; 7 s falls between the panel and its close
        // button, due at about 10 s.
        float hiddenAt; ///< seconds after the start the menu is hidden
    };
    // Hidden before the panel comes, and while its close button waits.
    for (const auto& c : {Case{2.0f}, Case{7.0f}}) {
        SCOPED_TRACE(c.hiddenAt);
        TestWorld w;
        Menu m(w, false);
        w.step();
        w.advance(c.hiddenAt);
        m.menu->gameObject().setActive(false);
        // Takes the rows to 14 s and 19 s, past both deadlines. The close button is still missing
        // on return, so its wait counts afresh from the moment the menu comes back, and the button
        // is there 5.1 s later.
        w.advance(12.0f);
        m.menu->gameObject().setActive(true);
        EXPECT_TRUE(m.menu->promotionPanel->activeSelf());
        EXPECT_FALSE(m.menu->crossButton->activeSelf());
        w.advance(5.1f);
        EXPECT_TRUE(m.menu->crossButton->activeSelf());
    }
}
