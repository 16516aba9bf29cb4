/*
 * Builds a small showroom screen inside a test world and runs it for one frame, so a test can
 * start from a live screen. The Showroom constructor makes the models and placeholder widgets,
 * wires them into the screen's Selection_UI and gives it the cars from fourCars, in which car k
 * shows model k. The test then drives the screen through `screen` and reads the outcome from `ui`,
 * `models` and shown(), which refer to the same objects the screen changes.
 */
#pragma once
// A template showroom screen (VT_PlayerSelection or playerSelection11) with four cars:
//   0: id 0, owned by the scene, free
//   1: id 3, 1000 coins
//   2: id 7, 50 gems
//   3: id 9, unlocked by a rewarded ad
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/PlayerAttributes.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace showroom_test {

struct Widgets {
    engine::Ref<engine::GameObject> loading, play, buy, gems, video, next, prev, priceFrame, customize;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Image> speed, handling, acceleration;
};

// `models` needs at least four entries, as it is indexed without a check.
inline std::vector<game::PlayerAttributes>
fourCars(const std::vector<engine::Ref<engine::GameObject>>& models) {
    std::vector<game::PlayerAttributes> cars(4);
    const int ids[] = {0, 3, 7, 9};
    for (size_t k = 0; k < 4; ++k) {
        cars[k].playerID = ids[k];
        cars[k].PlayerObject = models[k];
        cars[k].Locked = k != 0;
        // Speeds run 40, 50, 60, 70, while health and acceleration are equal for all four, so of
        // these three only speed tells the cars apart.
        cars[k].Speed = 40 + static_cast<int>(k) * 10;
        cars[k].Health = 30;
        cars[k].Acceleration = 70;
    }
    cars[1].UnlockThroughCoins = true;
    cars[1].CoinsPrice = 1000;
    cars[2].UnlockThroughGems = true;
    // The gem price goes in the same field as a coin price; the UnlockThroughGems flag is what
    // marks these 50 as gems.
    cars[2].CoinsPrice = 50;
    cars[3].UnlockThroughWatchVideo = true;
    return cars;
}

/// Builds the screen: `configure` runs on the component before it awakes (set `current` there).
template <class Screen> struct Showroom {
    engine::Ref<Screen> screen;
    std::vector<engine::Ref<engine::GameObject>> models;
    Widgets ui;

    Showroom(testing_support::TestWorld& w, const std::function<void(Screen&)>& configure = {}) {
        // Objects, fields and cars are all set inside one construction scope, so the screen finds
        // them filled in when it awakes.
        w.build([&] {
            engine::GameObject* root = w.make("Showroom");
            for (int k = 0; k < 4; ++k) {
                models.emplace_back(w.make("Model " + std::to_string(k), root));
            }
            auto make = [&](const char* name) { return engine::Ref<engine::GameObject>(w.make(name, root)); };
            ui.loading = make("Loading");
            // Hidden from the start, so a test that later finds it active knows it was switched on
            // afterwards.
            ui.loading->setActive(false);
            ui.play = make("Play");
            ui.buy = make("Buy");
            ui.gems = make("BuyGems");
            ui.video = make("BuyVideo");
            ui.next = make("Next");
            ui.prev = make("Prev");
            ui.priceFrame = make("PriceFrame");
            ui.customize = make("Customize");
            // The price text is a child of the price frame, so hiding the frame hides the text
            // with it.
            ui.price = w.make("Price", ui.priceFrame.get())->addComponent<engine::Text>();
            ui.speed = w.make("SpeedBar", root)->addComponent<engine::Image>();
            ui.handling = w.make("HandlingBar", root)->addComponent<engine::Image>();
            ui.acceleration = w.make("AccelerationBar", root)->addComponent<engine::Image>();
            screen = root->addComponent<Screen>();
            game::Selection_Elements& e = screen->Selection_UI;
            e.LoadingScreen = ui.loading;
            e.PlayBtn = ui.play;
            e.BuyButton = ui.buy;
            e.buywithGems = ui.gems;
            e.buywithWatchVideo = ui.video;
            e.NextBtn = ui.next;
            e.PrevBtn = ui.prev;
            e.priceObject = ui.priceFrame;
            e.customizedButton = ui.customize;
            e.playerPrice = ui.price;
            e.Speed_Bar = ui.speed;
            e.Handling_Bar = ui.handling;
            e.Acceleration_Bar = ui.acceleration;
            screen->Players = fourCars(models);
            // Runs last, so it can also replace the widgets and cars set above.
            if (configure) {
                configure(*screen);
            }
        });
        w.step();
    }

    /// The one model shown, or -1 when not exactly one is.
    int shown() const {
        // With models 1 and 3 active, found becomes 1 and the second hit returns -1; with none
        // active it stays -1.
        int found = -1;
        for (size_t k = 0; k < models.size(); ++k) {
            if (models[k]->activeSelf()) {
                if (found >= 0) {
                    return -1;
                }
                found = static_cast<int>(k);
            }
        }
        return found;
    }
};

} // namespace showroom_test
