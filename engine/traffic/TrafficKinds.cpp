/*
 * Adds the lane, manager and spawner component types to the engine's type registry, so one call
 * covers all the traffic types.
 */
#include "engine/traffic/TrafficKinds.h"

#include "engine/core/Reflection.h"
#include "engine/traffic/TrafficLane.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"

namespace engine {

void registerTrafficKinds() {
    TypeRegistry::add(TrafficLane::staticType());
    TypeRegistry::add(TrafficManager::staticType());
    TypeRegistry::add(TrafficSpawner::staticType());
}

} // namespace engine
