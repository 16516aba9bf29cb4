#pragma once
// How driver scripts name what they act on: components by kind (and object path), objects by path,
// tag or reference field, and fields through records, lists and component references. The words are
// the script's; every command that takes a TARGET, an OBJECT or a TARGET.field reads them here.
#include "engine/core/Reflection.h"

#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
class World;
} // namespace engine

namespace app {

/// A resolved field of a component (through indexes, records and component references).
struct FieldRef {
    const engine::FieldType* type = nullptr;
    void* address = nullptr;
};

/// TARGET: `Kind` (first on a shown object in hierarchy order, else the first at all) or
/// `Kind@path`. Null with `error` filled when nothing fits.
engine::Component* resolveTarget(engine::World& world, std::string_view target, std::string& error);

/// OBJECT: a path, `#Tag`, `TARGET.field` naming an object or component field, or `TARGET`; last, a
/// name unique in the shown tree. Null with `error` filled when nothing fits.
engine::GameObject* resolveObject(engine::World& world, std::string_view object, std::string& error);

/// `TARGET.field[.more|[index]]`; fills `out` and (when not null) the component the path starts
/// from. False with `error` filled when the path names no field.
bool resolveField(engine::World& world, std::string_view path, FieldRef& out, engine::Component** owner,
                  std::string& error);

} // namespace app
