#pragma once
// Keeps city traffic in order: every traffic car learns the gap to the car ahead of it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class AiDriver;
class GameObject;

/// The traffic's manager. Every physics step it finds, for each traffic car, the nearest car ahead in
/// its corridor (other traffic and the player's car) and reports the gap to the car's AiDriver, which
/// slows and stops for it. Hiding or disabling the manager removes every traffic car it holds.
class TrafficManager : public Component {
    ENGINE_COMPONENT(TrafficManager, Component)
public:
    /// The traffic cars in play (spawners add them; destroyed ones read null and are dropped).
    std::vector<Ref<GameObject>> cars;
    /// The corridor ahead of a car that counts as its lane: half width and length, metres.
    float laneHalfWidth = 2.0f;
    float lookAhead = 35.0f;
    /// Bumper-to-bumper allowance subtracted from centre distances, metres (about a car length).
    float carLength = 4.4f;
    /// Whether the player's car (CarController::current()) counts as a car ahead.
    bool includePlayer = true;

    /// Takes `car` (a root with a CarController and an AiDriver) into the traffic.
    void addCar(GameObject* car);
    /// Destroys every traffic car (at the end of the frame).
    void removeAll();
    /// Traffic cars alive now.
    int carCount() const;

    /// Reports the gaps every physics step; disabled (hidden), it removes the traffic.
    void fixedUpdate() override;
    void onDisable() override;

private:
    /// One car as this step sees it.
    struct Entry {
        Vec3 position;
        Vec3 forward;     ///< on the ground, normalised
        AiDriver* driver; ///< null for the player's car
    };
    std::vector<Entry> m_entries;
    std::vector<Ref<AiDriver>> m_drivers; ///< the driver of cars[i], looked up once
};

} // namespace engine
