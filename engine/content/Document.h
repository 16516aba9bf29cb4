#pragma once
// A content file, parsed and checked: the objects it lists (name, tag, shown flag, transform,
// parent), their components with fields set by name, instances of registered prefabs, calls of
// registered generators, and the prefabs it defines. Building it into a world is ContentBuilder's
// job; a document is plain data and can be built any number of times.
//
// The file is JSON:
//
//   {
//     "content": 1,
//     "objects": [
//       { "name": "SpeedCameras", "children": [
//           { "name": "Camera 1", "tag": "SpeedCamera", "position": [3, 0, -60], "rotation": [0, 90, 0],
//             "components": [ { "kind": "BoxCollider", "isTrigger": true, "size": [12, 4, 3] } ] },
//           { "prefab": "TrafficCar", "name": "Parked", "position": [-3, 0.6, 20] },
//           { "name": "Grid", "generate": "RoadGrid", "params": { "lines": [-240, -120, 0, 120, 240] } }
//       ] }
//     ],
//     "prefabs": [ { "name": "StuntLevel 3", "generate": "StuntCourse", "params": { ... } } ]
//   }
//
// Object keys: name, tag, shown (default true), position, rotation (Euler degrees), scale, parent
// (the path of an object already in the world to build under), prefab (start from an instance of
// this registered prefab), generate + params (a registered generator builds under the object),
// components (each added; "kind" names the registered kind, every other key is a field), set (fields
// of components the prefab or generator already made: {"Kind": {"field": value}}), children.
// An object is built in that order: the prefab instance (named after the prefab unless "name" says
// otherwise; a prefab this file defines is found before the registered ones) or an empty object,
// its transform (local to its parent), tag, components, the generator call, "set", the children,
// and last its shown flag. "parent" is only for the top level of "objects".
// Field values: numbers, true/false, strings, [x, y, z] for vectors, a path string (or null) for
// object and component references, a list for list fields and an object for record fields. Paths are
// looked for first among the objects this build makes (the first name is a root of the build), then
// in the world.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

class Report;

/// One component to add, or one set of fields to change on a component already there.
struct ComponentItem {
    std::string kind;
    nlohmann::json fields; ///< an object: field name -> value (checked against the kind)
    std::string where;     ///< for reports: "Path/Of/Object > components[1]"
};

/// One object of a document, with everything below it.
struct ObjectItem {
    std::string name = "GameObject";
    std::optional<std::string> tag;
    bool shown = true;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation; ///< Euler angles, degrees
    std::optional<Vec3> scale;
    std::string parent;    ///< path of an object in the world to build under, or ""
    std::string prefab;    ///< a registered prefab to instantiate instead of an empty object, or ""
    std::string generator; ///< a registered generator to call on the object, or ""
    nlohmann::json params; ///< the generator's parameters (an object)
    std::vector<ComponentItem> components;
    std::vector<ComponentItem> set;
    std::vector<ObjectItem> children;
    std::string where; ///< for reports: the object's path in the document
};

/// A parsed, checked content file.
class Document {
public:
    /// Parses `text` (the content of `file`, which names it in reports). Syntax, unknown keys,
    /// unknown component kinds, fields and generators, and values of the wrong kind are all
    /// problems: each is added to `report`, and when there is any the result is null. (Prefab names
    /// are checked when the document is built: prefabs may be registered after it is read.)
    static std::shared_ptr<const Document> parse(std::string_view text, const std::string& file,
                                                 Report& report);
    /// Reads and parses a file; a missing, unreadable, non-regular or oversized (over 16 MiB) file
    /// is a problem too.
    static std::shared_ptr<const Document> read(const std::filesystem::path& path, Report& report);
    /// The reading half of read(): the whole text of a file, or false with the problem reported.
    static bool readText(const std::filesystem::path& path, std::string& text, Report& report);

    const std::string& file() const { return m_file; }
    const std::vector<ObjectItem>& objects() const { return m_objects; }
    const std::vector<ObjectItem>& prefabs() const { return m_prefabs; }
    /// The first listed object (roots first, then depth first) called `name`, or null.
    const ObjectItem* findObject(std::string_view name) const;
    /// The prefab definition called `name`, or null.
    const ObjectItem* findPrefab(std::string_view name) const;

    /// The largest file the reader takes.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

private:
    std::string m_file;
    std::vector<ObjectItem> m_objects;
    std::vector<ObjectItem> m_prefabs;
};

} // namespace engine::content
