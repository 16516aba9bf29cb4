/*
 * Keeps prefabs in one process-wide map, keyed by name and built on first use; a lookup hands out
 * a copy.
 */
#include "engine/core/Prefab.h"

namespace engine {
namespace {
std::map<std::string, Prefab, std::less<>>& prefabs() {
    static std::map<std::string, Prefab, std::less<>> p;
    return p;
}
} // namespace

void PrefabRegistry::add(Prefab prefab) {
    std::string name = prefab.name;
    // A later prefab of the same name replaces the earlier one.
    prefabs()[name] = std::move(prefab);
}

Prefab PrefabRegistry::find(std::string_view name) {
    auto it = prefabs().find(name);
    return it == prefabs().end() ? Prefab{std::string(name), {}} : it->second;
}

const std::map<std::string, Prefab, std::less<>>& PrefabRegistry::all() {
    return prefabs();
}

} // namespace engine
