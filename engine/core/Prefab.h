#pragma once
// Named builders of object trees that are instantiated more than once (cars, levels, effects).
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;

/// A prefab: a name and a function that builds a fresh object tree and returns its root. The world
/// runs the builder inside a construction scope, so it may set fields before anything awakes.
struct Prefab {
    std::string name;
    std::function<GameObject*(World&)> build;
    bool valid() const { return static_cast<bool>(build); }
};

/// Prefabs by name, for content that names them (scene fields, scripts). Filled at start-up.
class PrefabRegistry {
public:
    static void add(Prefab prefab);
    /// The prefab called `name`, or an invalid one.
    static Prefab find(std::string_view name);
    static const std::map<std::string, Prefab, std::less<>>& all();
};

} // namespace engine
