#pragma once
// The level-list game's car shop: one car at a time at the showroom point with its statistics bars
// and price, bought with "Cash"; the car on show is stored in "Car" for the driving scene.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/CarStats.h"

#include <vector>

namespace game {

class MainMenu;

class CarsManager : public engine::Component {
    ENGINE_COMPONENT(CarsManager, engine::Component)

    /// The level-list screens run this much faster from the moment a shop exists.
    static constexpr float kShopTimeScale = 1.5f;
    /// Scaled seconds the bought car stays in the showroom before the shop comes back.
    static constexpr float kShowRoomSeconds = 8.0f;

    /// The car on show, shared by every shop; re-read from "Car" whenever a shop is created.
    static int vehicleNum;

    engine::Ref<MainMenu> _mainMenu; ///< the menu whose screens changeScreen switches
    std::vector<CarStats> carsStatsValue;
    engine::Ref<engine::Image> Acceleration, Handling, Grip, TopSpeed; ///< statistics bars (fills)
    engine::Ref<engine::Text> Price;                                   ///< its parent frames it
    engine::Ref<engine::GameObject> buyButton, carShowRoom, carSelectionCanvas, carSuccessed, dontEnoughCash;
    engine::Ref<engine::GameObject> carPoint;     ///< where the car on show stands
    engine::Ref<engine::GameObject> parentObject; ///< what the car on show is placed under
    engine::Ref<engine::GameObject> newCar;       ///< run time: the placed model

    /// Time scale kShopTimeScale; the stored car on show; the first car owned.
    void awake() override;
    /// The scene's cash texts are brought up to date.
    void start() override;

    /// Steps through the cars (wrapping at both ends), places the car on show and stores it in
    /// "Car", owned or not.
    void carSelectionBtn(int step);
    /// Price and buy button of the car on show (hidden once owned), and its bars.
    void carCheck();
    /// Stores the car on show in "Car" when it is owned.
    void checkCar();
    /// Buys the car on show with "Cash", or shows dontEnoughCash and changes nothing.
    void carBuy();
    /// The menu's screen switch (MainMenu::goToNextBackScreen).
    void changeScreen(int screen);
    /// Back from the bought car's showroom to the shop.
    void backtoCarSelection();

    /// Whether car `index` of the level-list shop is owned ("unlockedCar" + index is 1).
    static bool owned(int index);

private:
    const CarStats* shown() const;
    void placeCar();
};

} // namespace game
