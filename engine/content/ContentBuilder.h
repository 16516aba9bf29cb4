#pragma once
// Builds a content document into a world: objects, components and their fields, prefab instances
// and generator calls, then the object and component references once everything exists.
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace engine::content {

class Document;
struct ObjectItem;
class Report;

/// Builds every listed object of `doc` (not its prefab definitions) inside a construction scope:
/// under `parent` when given (objects with their own "parent" go there instead), else as roots.
/// All or nothing: when any problem is found (a value out of range, a dangling path, a generator
/// that fails, an unknown prefab) everything built is destroyed again, the problems are in
/// `report` (each logged), and the result is empty. Otherwise the roots built, in file order.
std::vector<GameObject*> build(const Document& doc, World& world, Report& report,
                               GameObject* parent = nullptr);

/// What a build does with a top-level object whose "parent" path the world does not have.
enum class MissingParent {
    Problem,     ///< a problem: the file's content is left out (the game)
    BuildAsRoot, ///< builds it as a root instead (checking files without the scenes that own them)
};
/// build() with a choice for missing parents.
std::vector<GameObject*> build(const Document& doc, World& world, Report& report, GameObject* parent,
                               MissingParent missingParent);

/// Builds one object description (a prefab definition of `doc`, say) the same way; null on any
/// problem.
GameObject* buildObject(const Document& doc, const ObjectItem& item, World& world, Report& report,
                        GameObject* parent = nullptr);

} // namespace engine::content
