#pragma once
// The city's content file (assets/city/city.json): where every placement of the driving scene's
// city is written. The builders build its objects by name at their step of the scene build and read
// the placements they wire into many parts (the spawn, the pursuit police's starts, the thief's
// route); the file is parsed once per process (ContentLibrary) however often the scene is rebuilt.
#include "engine/core/Math.h"
#include "scenes/CityLayout.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace engine::content {
class Document;
struct ObjectItem;
} // namespace engine::content

namespace scenes::gameplay {

/// The city's file, relative to the content root.
inline constexpr const char* kCityFile = "city/city.json";

/// The city's document, or null when it is missing or broken (ContentLibrary logs that once).
std::shared_ptr<const engine::content::Document> cityDocument();

/// The description of the city file's object `name` (roots first, then depth first), or null: when
/// the file is missing (already logged) or has no such object (one line logged, naming the file).
const engine::content::ObjectItem* cityObject(std::string_view name);

/// Builds the city file's object `name` with everything below it, under `parent` (a root when null).
/// Null when it is not there or does not build (logged); the scene then goes on without it.
engine::GameObject* buildCityObject(engine::World& world, std::string_view name,
                                    engine::GameObject* parent = nullptr);

/// A placement the file gives: the position of object `name`, or null (logged as cityObject).
std::optional<engine::Vec3> cityPosition(std::string_view name);

/// A placement with a turn: position and Euler angles (degrees, zero when the file gives none).
struct CityPlacement {
    std::string name;
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};
};
/// The children of object `name`, each as a placement (empty when it is not there, logged).
std::vector<CityPlacement> cityPlacements(std::string_view name);

/// The road grid: the parameters of env_game's "RoadGrid" call; null when the file gives none.
std::optional<CityLayout> cityLayout();

/// Where the player's cars start (car_pos), the origin when the file has none.
engine::Vec3 citySpawn();
/// The pursuit's escape point (PursuitMap/Escape), the origin when the file has none.
engine::Vec3 cityEscape();

} // namespace scenes::gameplay
