#pragma once
// The result screens of the template driving scene on their own: a stunt controller stand-in that
// never starts (the tests set its `wing`), an ad manager that grants every rewarded ad at once, and
// helpers that make each screen hidden, as the scene keeps them until the run ends.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/double_coins.h"
#include "game/levelplay/levelcomplete.h"
#include "game/levelplay/levelfailed.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace results_test {

using engine::GameObject;
using engine::Preferences;

inline int coins() {
    return Preferences::getInt(game::keys::coins);
}

/// The stand-ins every result screen needs.
struct Results {
    testing_support::TestWorld& w;
    game::Custom* stunt = nullptr;
    game::AdCalls* ads = nullptr;

    explicit Results(testing_support::TestWorld& world) : w(world) {
        w.build([&] {
            stunt = w.make("StuntController")->addComponent<game::Custom>();
            stunt->setEnabled(false);
            ads = w.make("Ads")->addComponent<game::AdCalls>();
            ads->CheckCrossPromo = true;
            ads->setEnabled(false);
        });
        game::Custom::instance = stunt;
        game::AdCalls::instance = ads;
    }

    /// The complete screen, hidden, with its texts, three stars and two doubling buttons.
    game::levelcomplete* completeScreen() {
        game::levelcomplete* screen = nullptr;
        w.build([&] {
            GameObject* panel = w.make("LevelCompleteDialogue");
            screen = panel->addComponent<game::levelcomplete>();
            screen->levelcomCoins = w.make("levelcomCoins", panel)->addComponent<engine::Text>();
            screen->coinsCollected = w.make("coinsCollected", panel)->addComponent<engine::Text>();
            screen->levelfailecoins = w.make("levelfailecoins", panel)->addComponent<engine::Text>();
            for (int i = 0; i < 3; ++i) {
                GameObject* star = w.make("star" + std::to_string(i), panel);
                star->setActive(false);
                screen->stars.emplace_back(star);
            }
            screen->coins2xbutton = w.make("coins2xbutton", panel);
            screen->coins2xbutton1 = w.make("coins2xbutton1", panel);
            panel->setActive(false);
        });
        return screen;
    }

    /// The failed screen, hidden, with its coins text.
    game::levelfailed* failedScreen() {
        game::levelfailed* screen = nullptr;
        w.build([&] {
            GameObject* panel = w.make("LevelFailDG");
            screen = panel->addComponent<game::levelfailed>();
            screen->levelfailecoins = w.make("levelfailecoins", panel)->addComponent<engine::Text>();
            panel->setActive(false);
        });
        return screen;
    }

    /// The drift result screen's doubling, hidden, with the drift cash text showing `shown`.
    game::double_coins* driftScreen(const std::string& shown) {
        game::double_coins* screen = nullptr;
        w.build([&] {
            GameObject* panel = w.make("DriftResults");
            screen = panel->addComponent<game::double_coins>();
            screen->coins = w.make("Coins_Reward", panel)->addComponent<engine::Text>();
            screen->coins->text = shown;
            panel->setActive(false);
        });
        return screen;
    }

    /// Shows the screen `c` sits on and runs the frame that starts it.
    void show(engine::Component& c) {
        c.gameObject().setActive(true);
        w.step();
    }
};

} // namespace results_test
