#pragma once
// What the two template showroom screens (VT_PlayerSelection, playerSelection11) share: showing the
// car on show with its price and arrows, paying for it, and easing the statistics bars.
#include "game/garage/PlayerAttributes.h"

#include <vector>

namespace game {

/// The showroom steps, on a screen's widgets and car list. Main thread only.
class Showroom {
public:
    /// How a screen lays out its price buttons.
    struct Look {
        const char* screen;      ///< the screen's name, for the log
        bool gemAndAdButtons;    ///< gem-price and watch-video buttons exist (else cash only)
        bool customizationEntry; ///< customizedButton follows ownership
    };

    /// "UnlockedPlayer" + `playerID` reads "Purchased".
    static bool owned(int playerID);
    /// Every car but the first: Locked = not owned. The first keeps the flags the scene set.
    static void refreshOwnership(std::vector<PlayerAttributes>& players);
    /// `current` when it names a car; otherwise the nearest end of the list, with a log line. -1
    /// for an empty list.
    static int clampedIndex(int current, size_t count, const char* screen);
    /// Shows the car at `current` (already a valid index) with its price, buttons and arrows.
    static void show(const Selection_Elements& ui, std::vector<PlayerAttributes>& players, int current,
                     const Look& look);
    /// Pays for `car` in cash or gems and marks it owned. False (nothing changed) when it is owned
    /// already, the balance is short, the price is negative, or it is not for cash or gems.
    static bool pay(PlayerAttributes& car, const char* screen);
    /// Stores `car` as owned and clears Locked.
    static void markOwned(PlayerAttributes& car);

    /// What a buy press did.
    enum class Bought {
        Nothing,    ///< an empty list, an owned car, a short balance: nothing changed
        AskedForAd, ///< the car is unlocked by a rewarded ad, which was asked for
        Paid,       ///< the car was paid for and is owned
    };
    /// The buy press on the car at `current` (moved into the list first): ownership is refreshed,
    /// then a car sold only by advertisement asks for the "buyWithWatchVideo" ad and any other is
    /// paid for in cash or gems.
    static Bought buy(std::vector<PlayerAttributes>& players, int& current, const char* screen);
    /// The watched ad's reward: the car at `current` (moved into the list first) becomes owned.
    /// False for an empty list.
    static bool unlockByAd(std::vector<PlayerAttributes>& players, int& current, const char* screen);
    /// One arrow press: `current` moves by `delta` and stops at the ends of a list of `count`.
    static void step(int& current, int delta, size_t count);
    /// Eases the three bars toward the car's values over 100 with `factor`.
    static void easeBars(const Selection_Elements& ui, const PlayerAttributes& car, float factor);
    /// One bar: fill blended toward value / 100 by `factor`.
    static void easeBar(const engine::Ref<engine::Image>& bar, int value, float factor);
    /// Shows or hides an object when it is set.
    static void setShown(const engine::Ref<engine::GameObject>& object, bool shown);
};

} // namespace game
