#pragma once
// The world's object tree: every live object and component, and their lifecycle from creation to
// the freeing of what was destroyed.
#include "engine/core/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class WorldSystem;
struct Prefab;

/// Owns every object of a world (live, staged by a scene load, or destroyed and not yet freed) and
/// drives the component lifecycle: awake and enable on creation or showing, the start and frame
/// passes, disable on hiding, and destruction at the end of the frame. Owned by the world; game
/// code uses it through World, components and objects through their world.
class ObjectTree {
public:
    /// A tree for `world` whose destructions are reported to `systems` (the world's, in order).
    /// Both outlive the tree.
    ObjectTree(World& world, const std::vector<std::unique_ptr<WorldSystem>>& systems);
    ~ObjectTree();
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // ---- creation and activation ----
    /// See World::createObject. A root made while a scene load builds is staged with that scene.
    GameObject* createObject(std::string name, GameObject* parent);
    /// See World::instantiate.
    GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            GameObject* parent);
    /// Called by GameObject::addComponent: awakes and enables `c` now, or once the construction
    /// scope closes or the staged scene activates.
    void attachComponent(GameObject& o, Component& c);
    /// Called by GameObject when its effective shown state changed: awakes and enables its
    /// components, or disables them and stops their routines.
    void activeChanged(GameObject& o);
    /// Called by Component::setEnabled after its flag changed.
    void componentEnabledChanged(Component& c);

    // ---- destruction ----
    /// See World::destroy; the delay counts in the world's game time.
    void destroy(GameObject* object, float delaySeconds);
    /// See World::destroy(Component*).
    void destroy(Component* component);
    /// See World::keepOnLoad.
    void keepOnLoad(GameObject* object);
    /// End of frame: queues objects whose delayed destruction is due, then destroys everything
    /// queued (onDestroy hooks that destroy more are served in a bounded number of rounds). What
    /// was destroyed stays allocated until buryDestroyed.
    void destroyQueued();
    /// Frees what was destroyed, once no list points at it any more.
    void buryDestroyed();
    /// Destroys every object (kept and staged ones too) and drops every queued destruction.
    void clear();
    /// Objects whose destruction is due after a delay.
    size_t delayedDestroyCount() const { return m_delayedDestroys.size(); }

    // ---- finding (see World) ----
    const std::vector<GameObject*>& roots() const { return m_roots; }
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findByPath(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Number of live objects (staged ones included).
    size_t objectCount() const { return m_objects.size(); }

    // ---- the frame's passes ----
    /// Frame step 3: start calls for enabled components that have not started.
    void runStartPass();
    /// Calls `hook` on every running, started component, in activation order; components activated
    /// during the pass wait for the next one.
    void runPass(void (Component::*hook)());
    /// Marks a pass over the tree (the world holds one around the scheduler's pass too): a staged
    /// scene discarded inside one keeps its dead until the end of the frame.
    class PassScope {
    public:
        explicit PassScope(ObjectTree& tree) : m_depth(tree.m_dispatchDepth) { ++m_depth; }
        ~PassScope() { --m_depth; }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

    private:
        int& m_depth;
    };

    // ---- staging (the scene loader's side of the tree) ----
    /// While on, new roots are staged: they stay out of the live roots and their components wait,
    /// unawoken, until activateStagedComponents.
    void setBuildingStaged(bool on) { m_buildingStaged = on; }
    /// Frees every staged tree without hooks (they never awoke).
    void discardStaged();
    /// Destroys every live root not kept across loads and frees them.
    void destroyUnkeptRoots();
    /// Moves the staged roots to the end of the live roots; their components still wait.
    void adoptStagedRoots();
    /// Awakes and enables the components that waited for the staged scene, in creation order.
    void activateStagedComponents();

    // ---- event delivery (see World) ----
    void sendTrigger(GameObject& target, Collider& other, TriggerPhase phase);
    void sendCollision(GameObject& target, const Collision& collision);
    void deliverTrigger(Collider& self, Collider& other, TriggerPhase phase);

private:
    friend class ConstructionScope;
    friend class GameObject;

    /// The root list `o` belongs in when it has no parent: the staged or the live one.
    std::vector<GameObject*>& rootListOf(const GameObject& o) { return o.m_staged ? m_staged : m_roots; }
    /// The first shown object, in hierarchy order, that is not being destroyed and matches.
    GameObject* firstShown(const std::function<bool(const GameObject&)>& matches) const;
    void registerObject(std::unique_ptr<GameObject> o, GameObject* parent);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void flushConstruction();
    void compactLists();

    struct DelayedDestroy {
        int64_t due;
        Ref<GameObject> object;
    };

    World& m_world;
    const std::vector<std::unique_ptr<WorldSystem>>& m_systems;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Component*> m_live;             ///< activated components in activation order
    std::vector<Component*> m_startQueue;       ///< activated components not yet started
    std::vector<Component*> m_deferred;         ///< components added inside a construction scope
    std::vector<Component*> m_stagedComponents; ///< components of a pending scene load
    std::vector<GameObject*> m_staged;          ///< roots built by a pending scene load
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroys;
    /// Destroyed this batch, freed together once no list points at them any more.
    std::vector<std::unique_ptr<GameObject>> m_graveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;
    bool m_rootsDirty = false; ///< destroyed roots are still in m_roots / m_staged
    bool m_listsDirty = false;
    int m_constructionDepth = 0;
    int m_dispatchDepth = 0;
    bool m_buildingStaged = false;
};

/// While a scope is open, new components wait to awake/enable until the outermost scope closes,
/// so builders can wire fields first. Also reachable as World::ConstructionScope.
class ConstructionScope {
public:
    explicit ConstructionScope(World& w);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    ObjectTree& m_tree;
};

} // namespace engine
