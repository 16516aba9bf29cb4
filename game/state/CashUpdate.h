#pragma once
// Keeps the template cash (or gems) text on screen up to date.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

/// Shows Coins (when `cash`) or else Gems (when `gems`) of VT_SaveData. Listens to the matching
/// notification while enabled and also refreshes every frame, so writes that bypass VT_SaveData
/// show up by the next frame. `cash` wins when both flags are set.
class CashUpdate : public engine::Component {
    ENGINE_COMPONENT(CashUpdate, engine::Component)

    engine::Ref<engine::Text> CashText;
    engine::Ref<engine::Text> GemsText;
    bool cash = false;
    bool gems = false;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    /// Writes the balance this instance shows into its text.
    void refresh();

private:
    class VT_SaveData* m_save = nullptr;
    int m_subscription = 0;
    bool m_subscribedToCash = false;
};

} // namespace game
