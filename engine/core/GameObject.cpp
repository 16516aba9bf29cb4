/*
 * Keeps the object tree consistent: the links between parent and children, the effective shown
 * state and the ownership of components. A change of state passes down through refreshActive,
 * which tells the world's tree about each object whose effective state flips; setActive and
 * setParent both end in it. Objects without a parent stand in a root list obtained from the
 * world's tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : m_world(&world), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Both pointers are set before the tree hears of the component, since that can run its hooks
    // at once.
    ref.m_gameObject = this;
    ref.m_world = m_world;
    m_components.push_back(std::move(c));
    m_world->tree().attachComponent(*this, ref);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c(type.create());
    if (c == nullptr) {
        log().error("'{}': component kind '{}' cannot be made by name", path(), type.name());
        return nullptr;
    }
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

void GameObject::setActive(bool on) {
    if (m_activeSelf == on) {
        return;
    }
    m_activeSelf = on;
    // A root counts as having a shown parent. Under a hidden parent only the object's own flag
    // changes, and it takes effect once the parent is shown.
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : true;
    refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    // An unchanged state ends the descent, because the children depend only on it and on their own
    // flags.
    if (now == m_activeInHierarchy) {
        return;
    }
    m_activeInHierarchy = now;
    // Parents go first when showing (so children awake into a shown tree) and children first when
    // hiding (the deepest behaviours stop before the ones that own them).
    if (now) {
        m_world->tree().activeChanged(*this);
        // Indexed, as a hook may add children and so invalidate iterators.
        for (size_t i = 0; i < m_children.size(); ++i) {
            m_children[i]->refreshActive(true);
        }
    } else {
        for (size_t i = 0; i < m_children.size(); ++i) {
            m_children[i]->refreshActive(false);
        }
        m_world->tree().activeChanged(*this);
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == m_parent) {
        return;
    }
    // A cycle would make path and isDescendantOf run without end.
    if (parent && (parent == this || parent->isDescendantOf(*this))) {
        log().error("cannot put '{}' under its own descendant '{}'", path(), parent->path());
        return;
    }
    // Read under the old parent and written back after relinking. Scale is not restored.
    const Vec3 pos = m_transform.position();
    const Quat rot = m_transform.rotation();
    if (m_parent) {
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        auto& roots = m_world->tree().rootListOf(*this);
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    } else {
        m_world->tree().rootListOf(*this).push_back(this);
    }
    if (keepWorldPose) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
    }
    // Comes last, so hooks see the new parent and pose.
    refreshActive(parent ? parent->m_activeInHierarchy : true);
}

GameObject* GameObject::child(size_t index) const {
    if (index >= m_children.size()) {
        log().error("'{}' has no child at index {} ({} children)", path(), index, m_children.size());
        return nullptr;
    }
    return m_children[index];
}

GameObject* GameObject::findChild(std::string_view p) const {
    const GameObject* at = this;
    while (!p.empty() && at) {
        const size_t slash = p.find('/');
        // For "Body/Wheel FL" the first pass looks for Body, the second for Wheel FL. Only the
        // first match at each level is followed, with no way back to a later namesake.
        const std::string_view part = p.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->m_children) {
            if (c->m_name == part && !c->m_destroyPending) {
                next = c;
                break;
            }
        }
        at = next;
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    }
    // Still being at this object means the path was empty.
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

std::string GameObject::path() const {
    return m_parent ? m_parent->path() + "/" + m_name : m_name;
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (o == &other) {
            return true;
        }
    }
    return false;
}

} // namespace engine
