#pragma once
// The main game's colour picker: six body colours, bought with "GoldAmount"; the chosen one is
// stored in "selectedcolor" for the driving scene.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/ads/RewardTargets.h"
#include "game/garage/NotEnoughCash.h"

#include <array>
#include <vector>

namespace game {

class ColorPicker : public engine::Component, public ColourUnlockReward {
    ENGINE_COMPONENT(ColorPicker, engine::Component)

    /// Body colours by index: white, yellow, grey, red, black, blue (the driving scene paints the
    /// chosen car with the same table).
    static constexpr std::array<engine::Vec4, 6> kColors{{
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 0.92156863f, 0.015686275f, 1.0f},
        {0.5f, 0.5f, 0.5f, 1.0f},
        {1.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 1.0f},
    }};
    /// The colour at `index` into `out`; false for an index outside the table.
    static bool colorOf(int index, engine::Vec4& out);

    engine::Ref<engine::GameObject> car; ///< the car whose renderer's first material is painted
    int price = 1000;                    ///< price of a colour in "GoldAmount"
    engine::Ref<engine::GameObject> playbtn, buybtn;
    int number = 0; ///< colour index on show
    /// Marks on the swatches, by colour index: a lock on each colour not owned, a tick on the chosen
    /// one ("selectedcolor"). Kept right by every choice, purchase and ad.
    std::vector<engine::Ref<engine::GameObject>> locks, ticks;
    engine::Ref<NotEnoughCash> noCash; ///< opened when buy finds too little cash

    void awake() override;
    void onDestroy() override;
    /// When it starts colour 1 is owned ("color1" = 1).
    void start() override;
    /// Shows colour `index`: an owned one is painted and chosen, another is previewed with the buy
    /// button.
    void ColorChange(int index);
    /// Buys the colour on show when "GoldAmount" covers `price`; otherwise opens `noCash`.
    void buy();
    /// A rewarded ad for a colour ("color").
    void watchadColor();
    /// What a watched colour ad grants: the colour on show becomes owned and chosen.
    void rewardCash_unlock_color() override;
    /// Shows each swatch's lock and tick as the store has them now.
    void refreshMarks();

private:
    void paint(int index, bool logOutside);
    void showOwned(bool owned);
};

} // namespace game
