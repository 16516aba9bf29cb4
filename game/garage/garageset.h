#pragma once
// The stunt game's showroom: spawns the model of the car on show at a turntable point, steps through
// the list with two arrows, sells cars for coins, offers a rewarded test drive and confirms the car
// for the driving scene ("carnum").
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

#include <string>
#include <vector>

namespace game {

/// One car of the stunt showroom. `PlayerObject` names the car's model template (a prefab): the
/// showroom spawns a fresh copy of it for every car it shows, and its name is the car's caption.
struct PlayerAttributes11 {
    ENGINE_RECORD(PlayerAttributes11)
    int playerID = 0; ///< ownership key "UnlockedPlayer" + id; need not equal the list position
    std::string PlayerObject;
    int Speed = 0;        ///< bar value, percent
    int Health = 0;       ///< bar value, percent: the handling bar
    int Acceleration = 0; ///< bar value, percent
    int Grip = 0;         ///< bar value, percent
    bool Locked = false;  ///< not owned; refreshed from the store for every car but the first
    bool selected = false;
    bool UnlockThroughCoins = false; ///< for sale; follows Locked for every car but the first
    int CoinsPrice = 0;
};

/// The widgets of the stunt showroom.
struct Selection_Elements11 {
    ENGINE_RECORD(Selection_Elements11)
    engine::Ref<engine::GameObject> LoadingScreen;
    std::string NextScene; ///< scene the select button loads
    engine::Ref<engine::Image> Speed_Bar, Grip_Bar, Handling_Bar, Acceleration_Bar;
    engine::Ref<engine::GameObject> PlayBtn, NextBtn, PrevBtn, BuyButton, Select, testdrive;
    engine::Ref<engine::Text> playerPrice;
    engine::Ref<engine::GameObject> priceObject;
};

class garageset : public engine::Component, public TestDriveReward {
    ENGINE_COMPONENT(garageset, engine::Component)
public:
    /// Highest index the arrows step to (capped at the end of the list); index 10 has its own caption.
    static constexpr int kLastArrowCar = 9;
    static constexpr int kSpecialCaptionCar = 10;
    /// Scaled seconds before the arrows act again after a step.
    static constexpr float kNextDelay = 0.6f;
    static constexpr float kPreviousDelay = 1.0f;
    /// Scaled seconds the not-enough-cash notice stays up.
    static constexpr float kNotEnoughSeconds = 1.5f;

    /// The live showroom, or null.
    static engine::Ref<garageset> instance;

    engine::Ref<engine::GameObject> limotext; ///< extra caption of the special car
    engine::Ref<engine::Text> carname;        ///< caption; its parent's children 0 / 1 are the frames
    int currentcar = 0;                       ///< run time: index of the car on show
    engine::Ref<engine::GameObject> notenough;
    engine::Ref<engine::Button> button1;                        ///< next-car arrow
    engine::Ref<engine::Button> prebutton;                      ///< previous-car arrow
    bool lastcar = false, firstcar = false, iscarfound = false; ///< run time
    engine::Ref<engine::GameObject> LoadingScreen;
    Selection_Elements11 Selection_UI;
    std::vector<PlayerAttributes11> Players;
    engine::Ref<engine::GameObject> Point;       ///< where the model stands
    engine::Ref<engine::GameObject> currentcar1; ///< run time: the model on show

    void awake() override;
    void onDestroy() override;
    void start() override;
    /// Shown again after being hidden: the car on show comes back on its stand.
    void onEnable() override;
    /// Hidden (the player left the showroom for another screen of the scene): the model on show goes,
    /// so it does not stand in that screen's view, and a step under way is called off.
    void onDisable() override;
    void update() override;

    /// Captions, price and buttons of the car at `currentcar`.
    void GetPlayerInfo();
    /// The next / previous car, never past the last arrow car or below car 0.
    void nextcar();
    void previouscar();
    /// Re-enables the arrows that can still step, and freezes the model on show.
    void carfunc();
    /// Locked (and for sale) = not stored as owned, for every car but the first.
    void checkPlayerPurchasing();
    /// Buys the car on show with coins, or shows `notenough` for a moment.
    void buycoins();
    /// Stores the car on show in "carnum" and loads the next scene.
    void CarSelection1();
    /// Asks for the rewarded ad of a test drive.
    void testdrive();
    /// What a watched test-drive ad grants: the timed test drive of the car on show.
    void testdrive1() override;

private:
    int lastArrowCar() const;
    void openCar(int index);
    void placeModel();
    void freezeArrows();
    void showLoading();
    bool m_started = false;      // start ran: a later enable re-opens the car on show
    bool m_stepping = false;     // a step waits for carfunc
    bool m_testDriveSet = false; // this visit already handed a test drive over
};

} // namespace game
