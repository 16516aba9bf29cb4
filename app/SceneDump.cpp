/*
 * Builds the dump by walking the tree from each root, with the whole recursion appending to one
 * string, so an object's lines come directly before those of its children.
 */
#include "app/SceneDump.h"

#include <fmt/core.h>

namespace app {
namespace {

void dumpObject(const engine::GameObject& o, std::string& out) {
    // A shown object tagged `Player` ends in `[shown] #Player`; the tag `Untagged` is left out.
    out += fmt::format("{} [{}]{}\n", o.path(), o.activeInHierarchy() ? "shown" : "hidden",
                       o.tag() != "Untagged" ? fmt::format(" #{}", o.tag()) : "");
    for (const auto& c : o.components()) {
        const engine::TypeInfo& type = c->typeInfo();
        out += fmt::format("  {}{}\n", type.name(), c->enabled() ? "" : " (disabled)");
        for (const engine::FieldInfo* f : type.allFields()) {
            out += fmt::format("    {} = {}\n", f->name, f->type->toText(f->locate(c.get())));
        }
    }
    // Children are visited whether or not this object is shown.
    for (const engine::GameObject* child : o.children()) {
        dumpObject(*child, out);
    }
}

} // namespace

std::string dumpScene(const engine::World& world) {
    std::string out =
        fmt::format("scene {} (build index {})\n", world.activeSceneName(), world.activeSceneIndex());
    for (const engine::GameObject* r : world.roots()) {
        dumpObject(*r, out);
    }
    return out;
}

} // namespace app
