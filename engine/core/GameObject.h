#pragma once
// A named, tagged node of the scene tree that carries a transform and components.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A scene object. Created and destroyed only through the World; owns its components.
/// "Shown" (active) has two levels: the object's own flag and the effective one, which also needs
/// every parent shown.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *m_world; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }

    /// The object's own shown flag.
    bool activeSelf() const { return m_activeSelf; }
    /// Shown in the hierarchy: its own flag and every parent's.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Shows or hides. Hiding disables every running component below (onDisable) and stops their
    /// routines; showing awakes and enables them. Safe to call from any component hook.
    void setActive(bool on);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    // ---- hierarchy ----
    GameObject* parent() const { return m_parent; }
    /// Moves under `parent` (null: to the root). With `keepWorldPose` the world pose is preserved.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    size_t childCount() const { return m_children.size(); }
    /// The child at `index`, or null (with a log line) past the end.
    GameObject* child(size_t index) const;
    /// The direct child called `name`, or a descendant by slash path ("Body/Wheel FL"); null if none.
    GameObject* findChild(std::string_view path) const;
    const std::vector<GameObject*>& children() const { return m_children; }
    /// Slash-separated path from the root ("police_cars/Car 1").
    std::string path() const;
    /// True when this object is `other` or lies below it.
    bool isDescendantOf(const GameObject& other) const;

    // ---- components ----
    /// Adds a component. Outside a construction scope it awakes and enables at once (when the
    /// object is shown); inside one (scene builds, prefabs) that waits until the scope ends, so
    /// builders can set fields first.
    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    /// Adds a component of a kind known by name (content files); null, with a log line, when the
    /// kind cannot be made that way (see TypeInfo::creatable). Activates as the template does.
    Component* addComponent(const TypeInfo& type);
    /// The first component of kind T on this object (enabled or not), or null.
    template <class T> T* getComponent() const {
        for (const auto& c : m_components) {
            if (!c->m_destroyed) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// First component of kind T on this object or below, depth first in child order; hidden
    /// objects are skipped unless `includeHidden`.
    template <class T> T* getComponentInChildren(bool includeHidden = false) const {
        T* found = nullptr;
        visit(includeHidden, [&](const GameObject& o) {
            if (!found) {
                found = o.getComponent<T>();
            }
            return found == nullptr;
        });
        return found;
    }
    /// Every component of kind T on this object and below in hierarchy order (depth first,
    /// children in order); hidden objects are skipped unless `includeHidden`.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeHidden = false) const {
        std::vector<T*> out;
        visit(includeHidden, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>()) {
                out.push_back(t);
            }
            return true;
        });
        return out;
    }
    /// First component of kind T on this object or up the parent chain.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// All components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Visits this object and its descendants depth first; `fn` returns false to stop.
    template <class Fn> bool visit(bool includeHidden, Fn&& fn) const {
        if (!includeHidden && !m_activeInHierarchy) {
            return true;
        }
        if (!fn(*this)) {
            return false;
        }
        for (GameObject* c : m_children) {
            if (!c->visit(includeHidden, fn)) {
                return false;
            }
        }
        return true;
    }

    /// True once destruction was requested (it is freed at the end of the frame).
    bool destroyPending() const { return m_destroyPending; }

private:
    friend class ObjectTree;
    friend class Component;

    void attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    bool m_freed = false;      ///< destroyed; waiting in the world's graveyard to be freed
    bool m_staged = false;     ///< built by a scene load that has not activated yet
    bool m_keepOnLoad = false; ///< survives single-mode scene loads
    size_t m_storageIndex = 0; ///< position in the world's object storage
    Transform m_transform;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine
