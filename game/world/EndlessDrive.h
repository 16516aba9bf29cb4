#pragma once
// The endless drive's score: the metres the player's car has covered on the ground since the run
// began, shown in plain decimal metres. Only forward driving counts, so reversing back and forth
// earns nothing; a jump (a respawn, a teleport) of more than `maxStep` in one frame is not driven.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class EndlessDrive : public engine::Component {
    ENGINE_COMPONENT(EndlessDrive, engine::Component)

    /// The car whose driving counts; unset: the current player car.
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::Text> distanceText; ///< "<metres> m"
    float distance = 0.0f;                  ///< metres driven forward so far
    float maxStep = 10.0f;                  ///< metres in one frame above which a move is not driving

    void start() override;
    void update() override;

private:
    engine::GameObject* driven() const;
    void show();
    bool m_hasLast = false;
    engine::Vec3 m_last{0.0f};
};

} // namespace game
