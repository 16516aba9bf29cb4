#pragma once
// The stock tyres of a template car model: the tyre sets of the shop are hidden and the model's
// own wheels shown again whenever the stock tyres are chosen.
#include "engine/core/Component.h"

#include <vector>

namespace game {

class TyreManager : public engine::Component {
    ENGINE_COMPONENT(TyreManager, engine::Component)

    /// The last manager created, or null.
    static engine::Ref<TyreManager> instance;

    std::vector<engine::Ref<engine::GameObject>> OtherTyres;     ///< the shop's tyre sets on this model
    std::vector<engine::Ref<engine::GameObject>> thisModelTyres; ///< the model's own tyres
    bool GAMEPLAY = false;                                       ///< the model is the one driven in gameplay

    void awake() override;
    /// Outside gameplay the model shows its own tyres when enabled.
    void onEnable() override;
    /// Hides every object of OtherTyres and shows every object of thisModelTyres.
    void resetyres();
};

} // namespace game
