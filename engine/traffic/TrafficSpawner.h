#pragma once
// Puts traffic cars on the lanes around the player and takes them away behind.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/vehicle/CarSetup.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class TrafficLane;
class TrafficManager;

/// The traffic's spawner. While enabled, every `checkInterval` seconds it removes its cars farther
/// than `despawnRadius` from the centre (the player's car, else `center`, else its own object) and
/// fills up to `maxCars` on free lane spots within `spawnRadius`, no nearer than minPlayerDistance to
/// the centre and minSpacing to any other car. Cars come from `prefab`, else the registered prefab
/// `prefabName`, else buildCar(carMake); each gets an AiDriver on its lane (added when the prefab has
/// none) and joins the manager. Enabling (showing) it fills the spots at once; disabling (hiding) it
/// removes its cars.
class TrafficSpawner : public Component {
    ENGINE_COMPONENT(TrafficSpawner, Component)
public:
    /// Traffic cars by default: "Traffic Car", tagged "Traffic", top speed 90 km/h.
    TrafficSpawner();

    /// The manager the cars join; unset: the first one in the scene.
    Ref<TrafficManager> manager;
    /// Lanes to use; empty: every lane in the scene.
    std::vector<Ref<TrafficLane>> lanes;
    /// How many cars at most, and the distances (metres) described above.
    int maxCars = 20;
    float spawnRadius = 150.0f;
    float despawnRadius = 200.0f;
    float minPlayerDistance = 25.0f;
    float minSpacing = 20.0f;
    /// Spots along each lane are this far apart, metres.
    float spotSpacing = 20.0f;
    /// Seconds between refreshes.
    float checkInterval = 0.5f;
    /// The centre when there is no player car.
    Ref<GameObject> center;
    /// Which car: a registered prefab's name, else buildCar(carMake).
    std::string prefabName;
    CarSetup carMake;
    /// Set from code (not reflected): a prefab that builds a traffic car with its visuals.
    Prefab prefab;

    /// Cars this spawner has on the road now.
    int carCount() const;
    /// Removes far cars and fills free spots now.
    void refresh();
    /// Removes every car of this spawner (at the end of the frame).
    void removeAll();

    /// Fills at once when enabled, removes its cars when disabled, refreshes every checkInterval.
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    TrafficManager* findManager();
    std::vector<TrafficLane*> activeLanes() const;
    Vec3 centerPosition() const;
    GameObject* spawnAt(TrafficLane& lane, const Vec3& point, const Vec3& direction, int nextPoint);

    std::vector<Ref<GameObject>> m_cars;
    float m_sinceCheck = 0.0f;
    int m_spawned = 0;
};

} // namespace engine
