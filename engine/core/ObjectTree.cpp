#include "engine/core/ObjectTree.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

ObjectTree::ObjectTree(World& world, const std::vector<std::unique_ptr<WorldSystem>>& systems)
    : m_world(world), m_systems(systems) {}

ObjectTree::~ObjectTree() = default;

// ---- creation and activation ---------------------------------------------------------------------

GameObject* ObjectTree::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(m_world, std::move(name));
    GameObject* raw = o.get();
    registerObject(std::move(o), parent);
    return raw;
}

void ObjectTree::registerObject(std::unique_ptr<GameObject> o, GameObject* parent) {
    GameObject* raw = o.get();
    raw->m_storageIndex = m_objects.size();
    raw->m_staged = parent ? parent->m_staged : m_buildingStaged;
    m_objects.push_back(std::move(o));
    raw->m_parent = parent;
    if (parent) {
        parent->m_children.push_back(raw);
    } else {
        (raw->m_staged ? m_staged : m_roots).push_back(raw);
    }
    raw->m_activeInHierarchy = parent ? parent->m_activeInHierarchy : true;
}

void ObjectTree::attachComponent(GameObject& o, Component& c) {
    if (o.m_staged) {
        c.m_pendingActivation = true;
        m_stagedComponents.push_back(&c);
    } else if (m_constructionDepth > 0) {
        c.m_pendingActivation = true;
        m_deferred.push_back(&c);
    } else {
        activateComponent(c);
    }
}

void ObjectTree::activateComponent(Component& c) {
    if (c.m_destroyed || c.m_pendingActivation || !c.m_gameObject->activeInHierarchy()) {
        return;
    }
    if (!c.m_awoken) {
        c.m_awoken = true;
        m_live.push_back(&c);
        m_startQueue.push_back(&c);
        c.awake();
    }
    // awake may have hidden the object or disabled the component.
    if (c.m_enabled && !c.m_running && !c.m_destroyed && c.m_gameObject->activeInHierarchy()) {
        c.m_running = true;
        c.onEnable();
    }
}

void ObjectTree::deactivateComponent(Component& c) {
    if (c.m_running) {
        c.m_running = false;
        c.onDisable();
    }
}

void ObjectTree::activeChanged(GameObject& o) {
    if (o.m_staged) {
        return;
    }
    // Index loops: hooks may add components to this object.
    if (o.m_activeInHierarchy) {
        for (size_t i = 0; i < o.m_components.size(); ++i) {
            activateComponent(*o.m_components[i]);
        }
    } else {
        for (size_t i = 0; i < o.m_components.size(); ++i) {
            Component& c = *o.m_components[i];
            deactivateComponent(c);
            c.stopAllRoutines();
        }
    }
}

void ObjectTree::componentEnabledChanged(Component& c) {
    if (c.m_destroyed || c.m_pendingActivation || !c.m_gameObject->activeInHierarchy()) {
        return;
    }
    if (c.m_enabled) {
        activateComponent(c);
    } else {
        deactivateComponent(c);
    }
}

GameObject* ObjectTree::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                    GameObject* parent) {
    if (!prefab.valid()) {
        log().error("instantiate: prefab '{}' has no builder", prefab.name);
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        ConstructionScope scope(m_world);
        root = prefab.build(m_world);
        if (root == nullptr) {
            log().error("instantiate: prefab '{}' built nothing", prefab.name);
            return nullptr;
        }
        root->setName(prefab.name + "(Clone)");
        if (parent) {
            root->setParent(parent, false);
        }
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    return root;
}

ConstructionScope::ConstructionScope(World& w) : m_tree(w.tree()) {
    ++m_tree.m_constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    if (--m_tree.m_constructionDepth == 0) {
        m_tree.flushConstruction();
    }
}

void ObjectTree::flushConstruction() {
    // Activation may build more (a component's awake instantiating a prefab); those queue behind.
    for (size_t i = 0; i < m_deferred.size(); ++i) {
        Component* c = m_deferred[i];
        c->m_pendingActivation = false;
    }
    std::vector<Component*> batch;
    batch.swap(m_deferred);
    for (Component* c : batch) {
        if (!c->m_destroyed) {
            activateComponent(*c);
        }
    }
}

// ---- finding -------------------------------------------------------------------------------------

GameObject* ObjectTree::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = findByPath(nameOrPath);
        return (o && o->activeInHierarchy()) ? o : nullptr;
    }
    return firstShown([nameOrPath](const GameObject& o) { return o.name() == nameOrPath; });
}

GameObject* ObjectTree::firstShown(const std::function<bool(const GameObject&)>& matches) const {
    GameObject* found = nullptr;
    for (GameObject* r : m_roots) {
        r->visit(false, [&](const GameObject& o) {
            if (matches(o) && !o.m_destroyPending) {
                found = const_cast<GameObject*>(&o);
                return false;
            }
            return true;
        });
        if (found) {
            break;
        }
    }
    return found;
}

GameObject* ObjectTree::findByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* r : m_roots) {
        if (r->name() != first || r->m_destroyPending) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return r;
        }
        if (GameObject* c = r->findChild(path.substr(slash + 1))) {
            return c;
        }
    }
    return nullptr;
}

GameObject* ObjectTree::findWithTag(std::string_view tag) const {
    return firstShown([tag](const GameObject& o) { return o.tag() == tag; });
}

std::vector<GameObject*> ObjectTree::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : m_roots) {
        r->visit(false, [&](const GameObject& o) {
            if (o.tag() == tag && !o.m_destroyPending) {
                out.push_back(const_cast<GameObject*>(&o));
            }
            return true;
        });
    }
    return out;
}

// ---- passes --------------------------------------------------------------------------------------

void ObjectTree::runStartPass() {
    PassScope pass(*this);
    const size_t n = m_startQueue.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_startQueue[i];
        if (c == nullptr || c->m_destroyed) {
            m_startQueue[i] = nullptr;
            continue;
        }
        if (c->m_running && !c->m_started) {
            c->m_started = true;
            m_startQueue[i] = nullptr;
            c->start();
        }
    }
    std::erase(m_startQueue, nullptr);
}

void ObjectTree::runPass(void (Component::*hook)()) {
    PassScope pass(*this);
    // Components activated during the pass wait for the next one: they have not started yet.
    const size_t n = m_live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_live[i];
        if (c->m_running && c->m_started && !c->m_destroyed) {
            (c->*hook)();
        }
    }
}

// ---- destruction ---------------------------------------------------------------------------------

void ObjectTree::destroy(GameObject* object, float delaySeconds) {
    if (object == nullptr || object->m_destroyPending) {
        return;
    }
    if (delaySeconds > 0.0f) {
        const int64_t due =
            m_world.gameTimeNanos() + static_cast<int64_t>(std::llround(double(delaySeconds) * 1e9));
        m_delayedDestroys.push_back({due, object});
        return;
    }
    object->m_destroyPending = true;
    m_destroyQueue.push_back(object);
}

void ObjectTree::destroy(Component* component) {
    // Queued once only, and never when its object is going anyway: the queue holds raw pointers,
    // and the object's destruction frees the component before the queue is read again.
    if (component == nullptr || component->m_destroyed || component->m_destroyQueued ||
        component->m_gameObject->m_destroyPending) {
        return;
    }
    component->m_destroyQueued = true;
    m_componentDestroyQueue.push_back(component);
}

void ObjectTree::keepOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    GameObject* root = object;
    while (root->m_parent) {
        root = root->m_parent;
    }
    if (root != object) {
        log().warn("'{}' is not a root object; keeping its root '{}' across scene loads", object->path(),
                   root->name());
    }
    root->m_keepOnLoad = true;
}

void ObjectTree::destroyQueued() {
    const int64_t now = m_world.gameTimeNanos();
    for (size_t i = 0; i < m_delayedDestroys.size();) {
        if (m_delayedDestroys[i].due <= now) {
            GameObject* o = m_delayedDestroys[i].object.get();
            m_delayedDestroys.erase(m_delayedDestroys.begin() + static_cast<long>(i));
            destroy(o, 0.0f);
        } else {
            ++i;
        }
    }
    // onDestroy hooks may destroy more; bounded so a cycle of re-creation cannot hang the frame.
    for (int round = 0; round < 16 && (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty());
         ++round) {
        std::vector<Component*> comps;
        comps.swap(m_componentDestroyQueue);
        for (Component* c : comps) {
            if (!c->m_destroyed) {
                destroyComponentNow(*c);
            }
        }
        std::vector<GameObject*> objects;
        objects.swap(m_destroyQueue);
        for (GameObject* o : objects) {
            destroyNow(*o); // skips one that went with its parent earlier in this batch
        }
    }
    // Whatever the round limit left queued waits for the next frame; burying drops what is gone.
}

void ObjectTree::destroyComponentNow(Component& c) {
    deactivateComponent(c);
    c.cancelInvoke();
    c.stopAllRoutines();
    if (c.m_awoken) {
        c.onDestroy();
    }
    c.m_destroyed = true;
    // Its last hooks may have scheduled calls or started routines: they must not outlive it.
    c.cancelInvoke();
    c.stopAllRoutines();
    m_listsDirty = true;
    GameObject& o = *c.m_gameObject;
    auto it = std::find_if(o.m_components.begin(), o.m_components.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.m_components.end()) {
        c.clearLifeToken();
        // Freed with the batch: the tree's lists may still point at it until they are compacted.
        m_componentGraveyard.push_back(std::move(*it));
        o.m_components.erase(it);
    }
}

void ObjectTree::destroyNow(GameObject& root) {
    if (root.m_freed) {
        return; // went with its parent earlier in this batch
    }
    // Collect the tree first: hooks below may reparent or create objects.
    std::vector<GameObject*> tree;
    root.visit(true, [&](const GameObject& o) {
        tree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    for (GameObject* o : tree) {
        o->m_destroyPending = true;
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            deactivateComponent(*o->m_components[i]);
        }
    }
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            c.cancelInvoke();
            c.stopAllRoutines();
            if (c.m_awoken && !c.m_destroyed) {
                c.onDestroy();
            }
            c.m_destroyed = true;
            // Work its last hooks left behind dies with it (later hooks cannot add any: it is
            // marked destroyed now).
            c.cancelInvoke();
            c.stopAllRoutines();
        }
    }
    for (auto& s : m_systems) {
        for (GameObject* o : tree) {
            s->objectDestroyed(m_world, *o);
        }
    }
    // Unlink the root; the rest of the tree goes with it. A root stays in the root lists until the
    // batch is buried: erasing roots one at a time made clearing a big scene quadratic.
    if (root.m_parent) {
        std::erase(root.m_parent->m_children, &root);
        root.m_parent = nullptr;
    } else {
        m_rootsDirty = true;
    }
    m_listsDirty = true;
    for (GameObject* o : tree) {
        o->m_freed = true;
        for (auto& c : o->m_components) {
            c->clearLifeToken();
        }
        o->clearLifeToken();
        // Swap-remove from storage; the moved object keeps its index current.
        const size_t idx = o->m_storageIndex;
        std::unique_ptr<GameObject> owned = std::move(m_objects[idx]);
        if (idx + 1 != m_objects.size()) {
            m_objects[idx] = std::move(m_objects.back());
            m_objects[idx]->m_storageIndex = idx;
        }
        m_objects.pop_back();
        owned->m_children.clear();
        m_graveyard.push_back(std::move(owned));
    }
}

void ObjectTree::buryDestroyed() {
    if (m_rootsDirty) {
        m_rootsDirty = false;
        auto freed = [](const GameObject* o) { return o->m_freed; };
        std::erase_if(m_roots, freed);
        std::erase_if(m_staged, freed);
    }
    compactLists(); // no list may point at what is freed next
    m_graveyard.clear();
    m_componentGraveyard.clear();
}

void ObjectTree::compactLists() {
    if (!m_listsDirty) {
        return;
    }
    m_listsDirty = false;
    auto dead = [](Component* c) { return c == nullptr || c->m_destroyed; };
    std::erase_if(m_live, dead);
    std::erase_if(m_startQueue, dead);
    std::erase_if(m_deferred, dead);
    std::erase_if(m_stagedComponents, dead);
    // A hook may queue an object or component for destruction that a scene change or a parent's
    // destruction then frees in the same batch; the queue must not keep pointing at it.
    std::erase_if(m_componentDestroyQueue, dead);
    std::erase_if(m_destroyQueue, [](const GameObject* o) { return o->m_freed; });
}

void ObjectTree::clear() {
    discardStaged();
    for (int round = 0; round < 16 && !m_roots.empty(); ++round) {
        std::vector<GameObject*> roots = m_roots;
        for (GameObject* r : roots) {
            destroyNow(*r);
        }
        buryDestroyed();
    }
    m_destroyQueue.clear();
    m_componentDestroyQueue.clear();
    m_delayedDestroys.clear();
}

// ---- staging -------------------------------------------------------------------------------------

void ObjectTree::discardStaged() {
    // Staged objects never awoke: free them without hooks.
    std::vector<GameObject*> roots;
    roots.swap(m_staged);
    for (GameObject* r : roots) {
        r->m_staged = false;
        for (const auto& c : r->m_components) {
            c->m_awoken = false;
        }
        r->visit(true, [](const GameObject& o) {
            for (const auto& c : o.m_components) {
                c->m_awoken = false;
            }
            return true;
        });
        r->m_destroyPending = true;
        destroyNow(*r);
    }
    m_stagedComponents.clear();
    // A load replaced from inside a frame pass keeps its dead until the end of the frame.
    if (m_dispatchDepth == 0) {
        buryDestroyed();
    }
}

void ObjectTree::destroyUnkeptRoots() {
    std::vector<GameObject*> old;
    for (GameObject* r : m_roots) {
        if (!r->m_keepOnLoad) {
            old.push_back(r);
        }
    }
    for (GameObject* r : old) {
        destroyNow(*r); // skips any that already went
    }
    buryDestroyed(); // the old roots leave the root list before the new ones join it
}

void ObjectTree::adoptStagedRoots() {
    std::vector<GameObject*> staged;
    staged.swap(m_staged);
    for (GameObject* r : staged) {
        r->visit(true, [&](const GameObject& o) {
            auto& mo = const_cast<GameObject&>(o);
            mo.m_staged = false;
            return true;
        });
        m_roots.push_back(r);
    }
}

void ObjectTree::activateStagedComponents() {
    std::vector<Component*> comps;
    comps.swap(m_stagedComponents);
    for (Component* c : comps) {
        c->m_pendingActivation = false;
    }
    for (Component* c : comps) {
        if (!c->m_destroyed) {
            activateComponent(*c);
        }
    }
}

// ---- event delivery ------------------------------------------------------------------------------

void ObjectTree::sendTrigger(GameObject& target, Collider& other, TriggerPhase phase) {
    if (!target.activeInHierarchy() || target.m_destroyPending) {
        return;
    }
    // Snapshot: a hook may add components to this object.
    std::vector<Ref<Component>> comps;
    comps.reserve(target.m_components.size());
    for (const auto& c : target.m_components) {
        comps.emplace_back(c.get());
    }
    for (const auto& ref : comps) {
        Component* c = ref.get();
        if (c == nullptr || !c->m_running || c->m_destroyed) {
            continue;
        }
        switch (phase) {
        case TriggerPhase::Enter:
            c->onTriggerEnter(other);
            break;
        case TriggerPhase::Stay:
            c->onTriggerStay(other);
            break;
        case TriggerPhase::Exit:
            c->onTriggerExit(other);
            break;
        }
    }
}

void ObjectTree::sendCollision(GameObject& target, const Collision& collision) {
    if (!target.activeInHierarchy() || target.m_destroyPending) {
        return;
    }
    std::vector<Ref<Component>> comps;
    for (const auto& c : target.m_components) {
        comps.emplace_back(c.get());
    }
    for (const auto& ref : comps) {
        Component* c = ref.get();
        if (c && c->m_running && !c->m_destroyed) {
            c->onCollisionEnter(collision);
        }
    }
}

void ObjectTree::deliverTrigger(Collider& self, Collider& other, TriggerPhase phase) {
    Ref<Collider> otherRef(&other);
    GameObject& own = self.gameObject();
    GameObject* body = self.attachedBody();
    sendTrigger(own, other, phase);
    if (body && body != &own && otherRef) {
        sendTrigger(*body, other, phase);
    }
}

} // namespace engine
