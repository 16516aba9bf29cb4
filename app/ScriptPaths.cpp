/*
 * Finds components, fields and objects in a world from the text a script gives. The lookups build
 * on each other: a field path first resolves its component and then walks records, lists and
 * references, and an object name may in turn go through a field or a component. The pointers
 * handed back lead into live objects, so they must not outlive them. Judge success by the return
 * value and not by `error`, because a lookup that succeeds may have left the message of an earlier
 * try there.
 */
#include "app/ScriptPaths.h"

#include "engine/core/World.h"

#include <fmt/format.h>

namespace app {

using engine::reflect::unquote;

engine::Component* resolveTarget(engine::World& world, std::string_view target, std::string& error) {
    std::string_view kind = target;
    std::string path;
    // `Door@Hall/Gate` asks for a Door on that one object, while a bare `Door` takes the first one
    // found in the scene. The first `@` ends the kind, so later ones belong to the path.
    if (const size_t at = target.find('@'); at != std::string_view::npos) {
        kind = target.substr(0, at);
        path = unquote(target.substr(at + 1));
    }
    const engine::TypeInfo* type = engine::TypeRegistry::find(kind);
    if (type == nullptr) {
        error = fmt::format("no component kind '{}'", kind);
        return nullptr;
    }
    auto matches = [&](const engine::GameObject& o) -> engine::Component* {
        // The objects arrive here as const, but the caller gets a component it may change. The
        // world itself was passed in as non-const, hence the cast.
        return engine::reflect::findComponentOn(const_cast<engine::GameObject*>(&o), *type);
    };
    if (!path.empty()) {
        engine::GameObject* o = world.findByPath(path);
        if (o == nullptr) {
            error = fmt::format("no object at '{}'", path);
            return nullptr;
        }
        engine::Component* c = matches(*o);
        if (c == nullptr) {
            error = fmt::format("no {} on '{}'", kind, path);
        }
        return c;
    }
    // The whole scene is searched for a shown component before hidden ones count, so a shown Door
    // under the second root wins over a hidden Door under the first.
    for (bool includeHidden : {false, true}) {
        engine::Component* found = nullptr;
        for (engine::GameObject* r : world.roots()) {
            r->visit(includeHidden, [&](const engine::GameObject& o) {
                if (!found && !o.destroyPending()) {
                    found = matches(o);
                }
                return found == nullptr;
            });
            if (found) {
                return found;
            }
        }
    }
    error = fmt::format("no {} in scene '{}'", kind, world.activeSceneName());
    return nullptr;
}

bool resolveField(engine::World& world, std::string_view path, FieldRef& out, engine::Component** owner,
                  std::string& error) {
    // TARGET may contain dots inside its @path, so try each split point from the left.
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
        std::string targetError;
        // For `Door@Hall/v1.2.speed` the first dot gives `Door@Hall/v1`. If that finds nothing,
        // the loop moves on to `Door@Hall/v1.2`, with `speed` as the rest. Once a target is found
        // the split is final: a bad field after it ends the search, and later dots are not tried.
        engine::Component* c = resolveTarget(world, path.substr(0, dot), targetError);
        if (c == nullptr) {
            error = targetError;
            continue;
        }
        // Set as soon as the target is known, so the caller may receive an owner even when the
        // field lookup then fails.
        if (owner) {
            *owner = c;
        }
        std::string_view rest = path.substr(dot + 1);
        const engine::TypeInfo* type = &c->typeInfo();
        void* base = c;
        const engine::FieldType* ft = nullptr;
        void* addr = nullptr;
        bool failed = false;
        // `ft` and `addr` describe the value reached so far; a null `ft` means the walk is still
        // on the component. For `Bag.items[2].count`, `items` reaches a list, `[2]` moves both to
        // its third element, and `count` is then looked up in that record.
        while (!rest.empty() && !failed) {
            size_t end = 0;
            while (end < rest.size() && rest[end] != '.' && rest[end] != '[') {
                ++end;
            }
            const std::string name(rest.substr(0, end));
            rest.remove_prefix(end);
            if (!name.empty()) {
                if (ft == nullptr) {
                    const engine::FieldInfo* f = type->findField(name);
                    if (f == nullptr) {
                        error = fmt::format("{} has no field '{}'", type->name(), name);
                        failed = true;
                        break;
                    }
                    ft = f->type;
                    addr = f->locate(base);
                } else if (ft->kind() == engine::ValueKind::Record) {
                    const engine::FieldInfo* hit = nullptr;
                    for (const auto& f : *ft->fields()) {
                        if (f.name == name) {
                            hit = &f;
                        }
                    }
                    if (hit == nullptr) {
                        error = fmt::format("record has no field '{}'", name);
                        failed = true;
                        break;
                    }
                    ft = hit->type;
                    addr = hit->locate(addr);
                } else if (ft->kind() == engine::ValueKind::Component) {
                    // A reference is followed when a further name comes after it. A path that ends
                    // on one gives the reference field itself, which resolveObject needs in order
                    // to ask what it refers to.
                    engine::Component* next = ft->referencedComponent(addr);
                    if (next == nullptr) {
                        error = fmt::format("the reference before '{}' is empty", name);
                        failed = true;
                        break;
                    }
                    const engine::FieldInfo* f = next->typeInfo().findField(name);
                    if (f == nullptr) {
                        error = fmt::format("{} has no field '{}'", next->typeInfo().name(), name);
                        failed = true;
                        break;
                    }
                    ft = f->type;
                    addr = f->locate(next);
                } else {
                    error = fmt::format("'{}' is not a record or component reference", name);
                    failed = true;
                    break;
                }
            }
            if (!rest.empty() && rest.front() == '[') {
                const size_t close = rest.find(']');
                long long index = -1;
                // The null test on `ft` must come before `kind()`, since a path such as `Bag.[0]`
                // reaches an index before a field has been named.
                if (close == std::string_view::npos ||
                    !engine::reflect::parseInt(rest.substr(1, close - 1), index) || ft == nullptr ||
                    ft->kind() != engine::ValueKind::List) {
                    error = fmt::format("bad index in '{}'", path);
                    failed = true;
                    break;
                }
                void* element = ft->element(addr, static_cast<size_t>(index));
                if (element == nullptr) {
                    error = fmt::format("index {} is past the end ({} elements)", index, ft->size(addr));
                    failed = true;
                    break;
                }
                addr = element;
                ft = ft->elementType();
                rest.remove_prefix(close + 1);
            }
            if (!rest.empty() && rest.front() == '.') {
                rest.remove_prefix(1);
            }
        }
        if (!failed && ft != nullptr) {
            out = {ft, addr};
            return true;
        }
        if (!failed) {
            error = fmt::format("no field named in '{}'", path);
        }
        return false;
    }
    // After failed splits `error` holds the complaint of the last one tried, so this message is
    // for a path without a dot. That works only if the caller passes `error` in empty.
    if (error.empty()) {
        error = fmt::format("'{}' is not TARGET.field", path);
    }
    return false;
}

engine::GameObject* resolveObject(engine::World& world, std::string_view objectText, std::string& error) {
    const std::string object = unquote(objectText);
    if (object.empty()) {
        error = "no object named";
        return nullptr;
    }
    // A tag is final: when no object is found for it, the text is not tried again as a path or a
    // name.
    if (object.front() == '#') {
        engine::GameObject* o = world.findWithTag(object.substr(1));
        if (o == nullptr) {
            error = fmt::format("no shown object tagged '{}'", object.substr(1));
        }
        return o;
    }
    // A path wins when such an object exists; then TARGET.field, then TARGET.
    if (engine::GameObject* o = world.findByPath(object)) {
        return o;
    }
    if (object.find('.') != std::string::npos) {
        FieldRef ref;
        std::string fieldError;
        // A field that resolves decides the answer, even when it refers to nothing. If it does not
        // resolve, the search goes on but its message is kept, because for a misspelt field it
        // says more than a plain "no object".
        if (resolveField(world, object, ref, nullptr, fieldError)) {
            engine::GameObject* o = ref.type->referencedObject(ref.address);
            if (o == nullptr) {
                error = fmt::format("'{}' refers to no object", object);
            }
            return o;
        }
        error = fieldError;
    }
    std::string targetError;
    if (engine::Component* c = resolveTarget(world, object, targetError)) {
        return &c->gameObject();
    }
    if (engine::GameObject* o = world.find(object)) {
        return o; // a unique name anywhere in the shown tree
    }
    if (error.empty()) {
        error = fmt::format("no object '{}'", object);
    }
    return nullptr;
}

} // namespace app
