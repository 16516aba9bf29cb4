#pragma once
// Fits the car the template level controller spawns for the driving scene: the player's hands on
// it, its stored look and tyres for driving, an engine note, a speedometer, the chase camera on it,
// and the level's volumes (the course triggers, the slow motion under the mission ramp, the water).
// It sits after VT_GameController on the controller's object, so it awakes once the car is there
// and before anything in the scene starts.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"

namespace game {

class DrivenCarFitting : public engine::Component {
    ENGINE_COMPONENT(DrivenCarFitting, engine::Component)

public:
    engine::Ref<engine::ChaseCamera> chaseCamera; ///< follows the car
    engine::Ref<engine::Text> speedText;          ///< the speedometer's reading
    engine::Ref<engine::GameObject> startPoint;   ///< where the car stands until a controller places it
    float topSpeed = 0.0f;                        ///< km/h the car is held to; 0 leaves its own

    void awake() override;

    /// The fitted car, or null before the fitting (or without a car).
    engine::GameObject* car() const { return m_car.get(); }

private:
    engine::Ref<engine::GameObject> m_car;
};

} // namespace game
