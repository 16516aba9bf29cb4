/*
 * Turns a parsed document into objects in a world, all or nothing. build() and buildObject() open
 * a construction scope and let a Builder create objects, add components, run generators and write
 * field values through reflection. References to other objects are queued and set once the objects
 * exist. A problem goes into the report and work continues where it can, so one run may list
 * several; at the end, any new problem makes the builder destroy what it made. Prefabs defined in
 * the document come back in through buildObject(), and a nesting counter bounds that recursion.
 */
#include "engine/content/ContentBuilder.h"

#include "engine/content/ContentParams.h"
#include "engine/content/Document.h"
#include "engine/content/Generators.h"
#include "engine/content/Report.h"
#include "engine/core/World.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

namespace engine::content {

using nlohmann::json;

namespace {

/// Content builds inside content builds (a prefab defined by a file, instantiated by another) deeper
/// than this are a prefab that contains itself.
constexpr int kMaxNestedBuilds = 16;
// Kept per thread and outside Builder, because each nested build makes a Builder of its own.
thread_local int t_nestedBuilds = 0;

// Counts one build for as long as it lives; the destructor lowers the count on every way out, an
// exception included. Sixteen nested builds pass and the seventeenth is too deep.
class NestedBuild {
public:
    NestedBuild() { ++t_nestedBuilds; }
    ~NestedBuild() { --t_nestedBuilds; }
    NestedBuild(const NestedBuild&) = delete;
    NestedBuild& operator=(const NestedBuild&) = delete;
    bool tooDeep() const { return t_nestedBuilds > kMaxNestedBuilds; }
};

/// One step from a component down to a value: a field, or an element of a list.
struct Step {
    const FieldInfo* field = nullptr; ///< null: an element
    // The list type that locates element `index`; used only when `field` is null.
    const FieldType* list = nullptr;
    size_t index = 0;
};

/// A reference field to point once every object of the build exists. Kept as the way down from its
/// component, not as an address: a later "set" may resize the list the value sits in.
struct PendingReference {
    // Not owned; it has to stay alive until resolveReferences() has run.
    Component* component;
    std::vector<Step> steps;
    const FieldType* type;
    std::string path; ///< "" for null
    std::string where;
    std::string label;
};

// The state of one build. The calls go in order: parentOf() and object() for each root, then
// resolveReferences(), then failed() to choose between discard() and roots(). The document, world
// and report are held by reference and must outlive it.
class Builder {
public:
    Builder(const Document& doc, World& world, Report& report, MissingParent missing)
        : m_doc(doc), m_world(world), m_report(report), m_missing(missing), m_start(report.size()) {}

    // The report may already hold problems from an enclosing build, so its size is compared with
    // the size at construction instead of being tested for empty.
    bool failed() const { return m_report.size() > m_start; }

    void problem(const std::string& where, std::string what) { m_report.add(where, std::move(what)); }

    /// Builds `item` under `parent`; `root` when it is a root of this build (paths start at those).
    GameObject* object(const ObjectItem& item, GameObject* parent, bool root) {
        // The order of the steps matters: `set` comes after the prefab, the components and the
        // generator because it changes components that any of them may have added.
        GameObject* o = nullptr;
        if (!item.prefab.empty()) {
            Prefab prefab;
            // The document's own prefab is looked up first and so hides a registered one of the
            // same name.
            if (const ObjectItem* own = m_doc.findPrefab(item.prefab)) {
                // The file's own prefab: its problems go into this build's report.
                prefab = {item.prefab,
                          [this, own](World& w) { return buildObject(m_doc, *own, w, m_report); }};
            } else {
                prefab = PrefabRegistry::find(item.prefab);
            }
            if (!prefab.valid()) {
                problem(item.where, fmt::format("unknown prefab '{}'", item.prefab));
                return nullptr;
            }
            o = m_world.instantiate(prefab, parent);
            if (o == nullptr) {
                problem(item.where, fmt::format("prefab '{}' built nothing", item.prefab));
                return nullptr;
            }
            o->setName(item.name);
        } else {
            o = m_world.createObject(item.name, parent);
        }
        // Recorded before the steps that can report problems, so discard() can reach it.
        if (root) {
            m_roots.push_back(o);
        }
        Transform& t = o->transform();
        // Values the item leaves out stay as the prefab or the new object has them.
        if (item.position) {
            t.setLocalPosition(*item.position);
        }
        if (item.rotation) {
            t.setLocalEulerAngles(*item.rotation);
        }
        if (item.scale) {
            t.setLocalScale(*item.scale);
        }
        if (item.tag) {
            o->setTag(*item.tag);
        }
        for (const ComponentItem& c : item.components) {
            const TypeInfo* type = TypeRegistry::find(c.kind);
            Component* added = type ? o->addComponent(*type) : nullptr;
            if (added == nullptr) {
                problem(c.where, fmt::format("cannot add a component of kind '{}'", c.kind));
                continue;
            }
            fields(*added, *type, c.fields, c.where);
        }
        if (!item.generator.empty()) {
            generate(item, *o);
        }
        for (const ComponentItem& c : item.set) {
            const TypeInfo* type = TypeRegistry::find(c.kind);
            Component* found = type ? reflect::findComponentOn(o, *type) : nullptr;
            if (found == nullptr) {
                problem(c.where, fmt::format("'{}' has no {} component to set", item.name, c.kind));
                continue;
            }
            fields(*found, *type, c.fields, c.where);
        }
        for (const ObjectItem& child : item.children) {
            // The result can be dropped: when a child comes back null, its problem is already in
            // the report and fails the whole build.
            object(child, o, false);
        }
        // Works one way only: an item marked as shown does not switch on an object its prefab left
        // hidden.
        if (!item.shown) {
            o->setActive(false);
        }
        return o;
    }

    void generate(const ObjectItem& item, GameObject& o) {
        const Generator* generator = Generators::find(item.generator);
        if (generator == nullptr) {
            problem(item.where, fmt::format("unknown generator '{}'", item.generator));
            return;
        }
        static const json kNoParams = json::object();
        Params params(item.params.is_object() ? item.params : kNoParams, m_report,
                      fmt::format("{} > {}", item.where, item.generator));
        bool ok = false;
        // An exception becomes a problem, so the build still reaches discard() instead of leaving
        // half-made objects behind.
        try {
            ok = (*generator)(GeneratorCall{m_world, o, params});
        } catch (const std::exception& e) {
            params.problem(fmt::format("the generator stopped: {}", e.what()));
        }
        params.finish();
        // A generator that returns false without giving a reason must still fail the build; when a
        // problem is already noted, this vaguer one is left out.
        if (!ok && !params.failed()) {
            params.problem("the generator failed");
        }
    }

    // Writes each JSON entry to the reflected field of the same name. An unknown name is reported
    // and the remaining entries are still written.
    void fields(Component& c, const TypeInfo& type, const json& values, const std::string& where) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            const FieldInfo* f = type.findField(it.key());
            if (f == nullptr) {
                problem(where, fmt::format("unknown field '{}' of {}", it.key(), type.name()));
                continue;
            }
            // The way down begins with this field; value() adds and removes further steps as it
            // goes deeper.
            std::vector<Step> steps{{f, nullptr, 0}};
            value(c, steps, *f->type, f->locate(static_cast<void*>(&c)), it.value(), where,
                  fmt::format("field '{}' of {}", it.key(), type.name()));
        }
    }

    // Writes one JSON value at `at`. Numbers, booleans, strings and vectors become text and share
    // the type's fromText() at the end, which can still reject them. References are queued, while
    // lists and records recurse; these return from inside the switch. `steps` must lead from `c`
    // to `at`, or a queued reference would later be set in the wrong place.
    void value(Component& c, std::vector<Step>& steps, const FieldType& type, void* at, const json& v,
               const std::string& where, const std::string& label) {
        std::string error;
        std::string text;
        switch (type.kind()) {
        case ValueKind::Int:
            if (v.is_number_integer()) {
                text = v.dump();
            } else if (v.is_number_float() && std::fabs(v.get<double>()) < 9.0e18) {
                // The fraction is dropped, so 3.9 becomes 3. The limit above stays below 2^63,
                // about 9.22e18, because converting a larger double to long long is undefined.
                text = fmt::format("{}", static_cast<long long>(v.get<double>()));
            } else {
                problem(where, label + ": integer out of range");
                return;
            }
            break;
        case ValueKind::Float:
            if (!v.is_number()) {
                problem(where, label + ": expected a number");
                return;
            }
            text = reflect::formatFloat(v.get<double>());
            break;
        case ValueKind::Bool:
            text = v.is_boolean() && v.get<bool>() ? "true" : "false";
            break;
        case ValueKind::String:
            text = reflect::quote(v.is_string() ? v.get<std::string>() : std::string());
            break;
        case ValueKind::Vector:
            text = "(";
            // Builds text of the form "(x, y, z)" from the array. The number of components is not
            // checked here, so fromText() is handed whatever length the document gave.
            for (size_t i = 0; v.is_array() && i < v.size(); ++i) {
                text += (i ? ", " : "") + reflect::formatFloat(v[i].is_number() ? v[i].get<double>() : 0.0);
            }
            text += ")";
            break;
        case ValueKind::Object:
        case ValueKind::Component:
            // `steps` is copied into the entry, since the caller's vector keeps changing. The
            // target may not have been built yet, so no lookup is made here.
            m_references.push_back(
                {&c, steps, &type, v.is_string() ? v.get<std::string>() : std::string(), where, label});
            // Once stored, an empty string would look the same as null, so it is reported and its
            // entry is taken back out.
            if (v.is_string() && m_references.back().path.empty()) {
                problem(where, label + ": an empty path (write null for none)");
                m_references.pop_back();
            }
            return;
        case ValueKind::List: {
            const FieldType* element = type.elementType();
            if (!v.is_array() || element == nullptr) {
                problem(where, label + ": expected a list");
                return;
            }
            // The list takes the length of the JSON array before any element is located, because a
            // resize can move the elements.
            if (!type.resize(at, v.size(), error)) {
                problem(where, fmt::format("{}: {}", label, error));
                return;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                void* e = type.element(at, i);
                if (e == nullptr) {
                    problem(where, fmt::format("{}[{}]: past the end of the list", label, i));
                    return;
                }
                // Pushed for the recursive call and popped after it, so each element starts from
                // the same prefix. A reference inside the third element is queued with index 2 on
                // its way down.
                steps.push_back({nullptr, &type, i});
                value(c, steps, *element, e, v[i], where, fmt::format("{}[{}]", label, i));
                steps.pop_back();
            }
            return;
        }
        case ValueKind::Record: {
            const std::vector<FieldInfo>* fields = type.fields();
            if (!v.is_object() || fields == nullptr) {
                problem(where, label + ": expected an object of fields");
                return;
            }
            for (auto it = v.begin(); it != v.end(); ++it) {
                const FieldInfo* f = nullptr;
                for (const auto& candidate : *fields) {
                    f = candidate.name == it.key() ? &candidate : f;
                }
                if (f == nullptr) {
                    problem(where, fmt::format("{}: unknown field '{}'", label, it.key()));
                    continue;
                }
                steps.push_back({f, nullptr, 0});
                value(c, steps, *f->type, f->locate(at), it.value(), where,
                      fmt::format("{}.{}", label, it.key()));
                steps.pop_back();
            }
            return;
        }
        }
        if (!type.fromText(at, text, error)) {
            problem(where, fmt::format("{}: {}", label, error));
        }
    }

    /// An object by path: first among this build's roots (the path's first name is one of them),
    /// then in the world.
    GameObject* find(std::string_view path) const {
        // One leading slash is dropped, so "/Car/Body" and "Car/Body" mean the same, in the world
        // lookup below as well.
        if (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
        }
        const size_t slash = path.find('/');
        // Without a slash, `slash` is npos and the whole path is the first name. "Car/Body/Lamp"
        // gives "Car", and "Body/Lamp" is then looked up below that root.
        const std::string_view first = path.substr(0, slash);
        for (GameObject* r : m_roots) {
            if (r->name() != first || r->destroyPending()) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return r;
            }
            // A miss does not end the search, as another root may have the same name.
            if (GameObject* c = r->findChild(path.substr(slash + 1))) {
                return c;
            }
        }
        return m_world.findByPath(path);
    }

    void resolveReferences() {
        // Entries are handled in the order they were queued, so when `set` writes a reference
        // field again, the later value wins.
        for (const PendingReference& r : m_references) {
            GameObject* target = nullptr;
            // An empty path stands for null: the target stays null and setReference() is still
            // called with it.
            if (!r.path.empty()) {
                target = find(r.path);
                if (target == nullptr) {
                    problem(r.where, fmt::format("{}: no object at '{}'", r.label, r.path));
                    continue;
                }
            }
            void* at = static_cast<void*>(r.component);
            // The address is worked out afresh from the component, as a list on the way may have
            // been resized since. If a later `set` cut a list to two elements, a step to index 2
            // finds nothing and the reference is reported.
            for (const Step& s : r.steps) {
                at = s.field ? s.field->locate(at) : s.list->element(at, s.index);
                if (at == nullptr) {
                    break;
                }
            }
            std::string error;
            if (at == nullptr) {
                problem(r.where, fmt::format("{}: the list it was in got shorter", r.label));
            } else if (!r.type->setReference(at, target, error)) {
                problem(r.where, fmt::format("{}: {}", r.label, error));
            }
        }
        m_references.clear();
    }

    /// Hides what was built (so nothing of it awakes when the construction scope closes) and
    /// destroys it.
    void discard() {
        for (GameObject* r : m_roots) {
            r->setActive(false);
            m_world.destroy(r);
        }
        m_roots.clear();
    }

    // There are three outcomes: an object to build under, null with `skip` false (build as a
    // root), and null with `skip` true (leave the item out, with a problem noted). The item's own
    // parent path takes precedence over `given`.
    GameObject* parentOf(const ObjectItem& item, GameObject* given, bool& skip) {
        skip = false;
        if (item.parent.empty()) {
            return given;
        }
        if (GameObject* p = m_world.findByPath(item.parent)) {
            return p;
        }
        if (m_missing == MissingParent::BuildAsRoot) {
            return nullptr;
        }
        problem(item.where, fmt::format("no parent object at '{}' in the world", item.parent));
        skip = true;
        return nullptr;
    }

    const std::vector<GameObject*>& roots() const { return m_roots; }

private:
    const Document& m_doc;
    World& m_world;
    Report& m_report;
    MissingParent m_missing;
    size_t m_start;
    std::vector<GameObject*> m_roots;
    std::vector<PendingReference> m_references;
};

} // namespace

// Here a missing parent counts as a problem, which discards the whole build and not just that
// item.
std::vector<GameObject*> build(const Document& doc, World& world, Report& report, GameObject* parent) {
    return build(doc, world, report, parent, MissingParent::Problem);
}

// Returns the roots, or nothing if there was any problem. A document without objects also gives an
// empty result, so callers have to look at the report to tell the two apart.
std::vector<GameObject*> build(const Document& doc, World& world, Report& report, GameObject* parent,
                               MissingParent missingParent) {
    NestedBuild nested;
    if (nested.tooDeep()) {
        report.add("", fmt::format("content builds nested more than {} deep (a prefab that contains itself?)",
                                   kMaxNestedBuilds));
        return {};
    }
    // Stays open until the function returns, so discard() can hide failed objects before the scope
    // closes and they would awake.
    World::ConstructionScope scope(world);
    Builder b(doc, world, report, missingParent);
    for (const ObjectItem& item : doc.objects()) {
        bool skip = false;
        GameObject* under = b.parentOf(item, parent, skip);
        if (!skip) {
            b.object(item, under, true);
        }
    }
    // Waits for the last root, so an item can refer to one that comes later in the document.
    b.resolveReferences();
    if (b.failed()) {
        b.discard();
        return {};
    }
    return b.roots();
}

// Builds a single item with a Builder of its own, so references inside a prefab are tried against
// that prefab's root first and are settled before this returns. Called from object(), it shares
// the outer build's report, so a problem found here makes the outer build fail too.
GameObject* buildObject(const Document& doc, const ObjectItem& item, World& world, Report& report,
                        GameObject* parent) {
    NestedBuild nested;
    if (nested.tooDeep()) {
        report.add(item.where, fmt::format("content builds nested more than {} deep (a prefab that contains "
                                           "itself?)",
                                           kMaxNestedBuilds));
        return nullptr;
    }
    World::ConstructionScope scope(world);
    Builder b(doc, world, report, MissingParent::Problem);
    bool skip = false;
    GameObject* under = b.parentOf(item, parent, skip);
    GameObject* o = skip ? nullptr : b.object(item, under, true);
    b.resolveReferences();
    if (b.failed()) {
        b.discard();
        return nullptr;
    }
    return o;
}

} // namespace engine::content
