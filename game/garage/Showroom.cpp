/*
 * Holds the steps the showroom screens share, as static functions that keep no state of their own:
 * the caller passes in its widgets, car list and current index. Ownership lives in preferences and
 * is copied into each car's Locked flag, while balances live in VT_SaveData. A buy press goes
 * through buy, which corrects the index, refreshes ownership, and then either pays or requests an
 * ad. An ad's reward comes back separately through unlockByAd.
 */
#include "game/garage/Showroom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <algorithm>
#include <string>

namespace game {

using engine::Preferences;

bool Showroom::owned(int playerID) {
    return Preferences::getString(keys::UnlockedPlayer(playerID), "") == keys::Purchased;
}

void Showroom::refreshOwnership(std::vector<PlayerAttributes>& players) {
    // Starts at 1 because the first car keeps its Locked flag from the scene, whatever the store
    // says.
    for (size_t k = 1; k < players.size(); ++k) {
        players[k].Locked = !owned(players[k].playerID);
    }
}

// For a list of 5, -2 gives 0, 7 gives 4 and 3 stays 3. Callers must check for -1 before indexing,
// since an empty list has no car to fall back on.
int Showroom::clampedIndex(int current, size_t count, const char* screen) {
    if (count == 0) {
        return -1;
    }
    const int last = static_cast<int>(count) - 1;
    if (current < 0 || current > last) {
        const int fixed = current < 0 ? 0 : last;
        engine::log().warn("{}: car {} is not in the list of {}; showing car {}", screen, current, count,
                           fixed);
        return fixed;
    }
    return current;
}

void Showroom::setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

// `current` indexes the list unchecked, so it must be valid already; clampedIndex provides that.
void Showroom::show(const Selection_Elements& ui, std::vector<PlayerAttributes>& players, int current,
                    const Look& look) {
    // The others are hidden before the current car is shown, so a model shared by two entries ends
    // up visible.
    for (size_t k = 0; k < players.size(); ++k) {
        if (static_cast<int>(k) != current) {
            setShown(players[k].PlayerObject, false);
        }
    }
    PlayerAttributes& car = players[static_cast<size_t>(current)];
    setShown(car.PlayerObject, true);

    // Cash takes precedence when a car has several unlock flags. This choice stands only for a
    // locked car, as the owned branch below hides all three buttons again.
    if (car.UnlockThroughCoins) {
        setShown(ui.BuyButton, true);
        setShown(ui.buywithGems, false);
        setShown(ui.buywithWatchVideo, false);
    } else if (look.gemAndAdButtons && car.UnlockThroughGems) {
        setShown(ui.BuyButton, false);
        setShown(ui.buywithGems, true);
        setShown(ui.buywithWatchVideo, false);
    } else {
        setShown(ui.BuyButton, false);
        setShown(ui.buywithGems, false);
        setShown(ui.buywithWatchVideo, look.gemAndAdButtons && car.UnlockThroughWatchVideo);
    }
    if (ui.playerPrice) {
        ui.playerPrice->text = std::to_string(car.CoinsPrice);
    }

    // Locked has to be refreshed before it is tested, or a car bought since the last refresh would
    // still show its price.
    refreshOwnership(players);
    if (car.Locked) {
        setShown(ui.PlayBtn, false);
        setShown(ui.priceObject, true);
        if (look.customizationEntry) {
            setShown(ui.customizedButton, false);
        }
    } else {
        setShown(ui.PlayBtn, true);
        setShown(ui.BuyButton, false);
        setShown(ui.buywithGems, false);
        setShown(ui.buywithWatchVideo, false);
        setShown(ui.priceObject, false);
        if (look.customizationEntry) {
            setShown(ui.customizedButton, true);
        }
    }
    // The arrows hide at the ends of the list, matching step, which does not wrap. With a single
    // car both are hidden.
    setShown(ui.PrevBtn, current != 0);
    setShown(ui.NextBtn, current != static_cast<int>(players.size()) - 1);
}

bool Showroom::pay(PlayerAttributes& car, const char* screen) {
    if (!car.Locked) {
        // The buy buttons hide for an owned car, but the operation stays open: never charge twice.
        return false;
    }
    // Subtracting a negative price would raise the balance, so it is refused before any balance is
    // touched. A price of 0 passes and the car is free.
    if (car.CoinsPrice < 0) {
        engine::log().warn("{}: car {} has the negative price {}; nothing bought", screen, car.playerID,
                           car.CoinsPrice);
        return false;
    }
    VT_SaveData& save = VT_SaveData::Instance();
    // The balance is checked before it is written, so a refusal changes nothing: 5000 coins and a
    // price of 3000 leave 2000, while 2000 coins return false. Gems use the same CoinsPrice field.
    if (car.UnlockThroughCoins) {
        if (save.Coins() < car.CoinsPrice) {
            return false;
        }
        save.setCoins(save.Coins() - car.CoinsPrice);
    } else if (car.UnlockThroughGems) {
        if (save.Gems() < car.CoinsPrice) {
            return false;
        }
        save.setGems(save.Gems() - car.CoinsPrice);
    } else {
        return false;
    }
    markOwned(car);
    return true;
}

// Writes the store and the flag together, so the list is right without waiting for
// refreshOwnership.
void Showroom::markOwned(PlayerAttributes& car) {
    Preferences::setString(keys::UnlockedPlayer(car.playerID), keys::Purchased);
    car.Locked = false;
}

void Showroom::easeBar(const engine::Ref<engine::Image>& bar, int value, float factor) {
    if (bar) {
        // Each call covers a fraction of the remaining distance: a fill of 0.2, a value of 80 and
        // a factor of 0.1 give 0.26. Repeated calls are needed to approach the target.
        bar->setFillAmount(engine::lerp(bar->fillAmount(), static_cast<float>(value) / 100.0f, factor));
    }
}

void Showroom::easeBars(const Selection_Elements& ui, const PlayerAttributes& car, float factor) {
    easeBar(ui.Speed_Bar, car.Speed, factor);
    easeBar(ui.Handling_Bar, car.Health, factor);
    easeBar(ui.Acceleration_Bar, car.Acceleration, factor);
}

Showroom::Bought Showroom::buy(std::vector<PlayerAttributes>& players, int& current, const char* screen) {
    const int fixed = clampedIndex(current, players.size(), screen);
    if (fixed < 0) {
        return Bought::Nothing;
    }
    // The corrected index is written back through the reference, so the caller's screen and the
    // purchase refer to the same car.
    current = fixed;
    refreshOwnership(players);
    PlayerAttributes& car = players[static_cast<size_t>(current)];
    if (!car.UnlockThroughCoins && !car.UnlockThroughGems) {
        if (AdCalls* ads = AdCalls::instance.get()) {
            // Only the request is made here; the car stays locked until unlockByAd runs.
            ads->RewardVideo("buyWithWatchVideo");
            return Bought::AskedForAd;
        }
        return Bought::Nothing;
    }
    return pay(car, screen) ? Bought::Paid : Bought::Nothing;
}

// Grants the car at `current` when the reward arrives, without looking at price or unlock flags.
bool Showroom::unlockByAd(std::vector<PlayerAttributes>& players, int& current, const char* screen) {
    const int fixed = clampedIndex(current, players.size(), screen);
    if (fixed < 0) {
        return false;
    }
    current = fixed;
    markOwned(players[static_cast<size_t>(current)]);
    return true;
}

void Showroom::step(int& current, int delta, size_t count) {
    const int last = static_cast<int>(count) - 1;
    // With 5 cars, a step of 1 from index 4 stays at 4. For an empty list `last` is -1, and
    // std::max raises the upper bound to 0 because std::clamp requires it not to be below the
    // lower one.
    current = std::clamp(current + delta, 0, std::max(0, last));
}

} // namespace game
