#pragma once
// The chosen look of one template car model: its tyre sets and spoilers, shown from the stored
// choice wherever the model is shown (showroom or driving scene).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace game {

class TyreManager;

class PlayerCustomization : public engine::Component {
    ENGINE_COMPONENT(PlayerCustomization, engine::Component)

    /// The last one created, or null.
    static engine::Ref<PlayerCustomization> instance;

    int playerID = 0; ///< the car's identifier (the one its ownership key uses)
    /// The car's own body colour. Left unset (alpha 0) it is read from the body paint when created.
    engine::Vec4 defaultColor{0.0f};
    std::vector<engine::Ref<engine::GameObject>> tyresModels; ///< tyre sets, 0 = stock
    int activeTyresID = 0;                                    ///< tyre set on show
    bool defaultTyres = false;                                ///< the stock tyres are on show
    engine::Ref<TyreManager> _defaultModel;                   ///< the model's own tyres
    bool gamePlay = false;                                    ///< the model is driven in gameplay
    std::vector<engine::Ref<engine::GameObject>> allSpoiler;  ///< spoilers, 0 = stock

    void awake() override;
    /// Shows the stored look: tyres, spoiler and body colour.
    void onEnable() override;
    /// Shows the stored tyre set ("PlayerTyres" + playerID); set 0 also brings back the own tyres.
    void checkTyres();
    /// Shows the set at activeTyresID (a preview); with defaultTyres the own tyres come back too.
    void updateTyres();
    /// Shows the set at activeTyresID, stores it as chosen and marks it bought for every car.
    void buyTyres();
    /// Shows the stored spoiler ("PlayerSpoiler" + playerID).
    void checkSpolier();

private:
    void showStockTyres();
};

} // namespace game
