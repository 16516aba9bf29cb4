#pragma once
// The world: the frame loop and time. It owns the object tree, the scheduler of delayed calls and
// routines, the scene loader and the subsystems, and is game code's way to all of them.
#include "engine/core/AsyncLoad.h"
#include "engine/core/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneBuild.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The whole running game. One is current per process (World::current()); tests make their own.
class World {
public:
    /// Fixed physics step: 1/60 s of scaled game time.
    static constexpr int kStepsPerSecond = 60;
    /// At most this many fixed steps run in one frame; the rest of the debt is dropped.
    static constexpr int kMaxStepsPerFrame = 8;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world (the one the game's static accessors use), or null.
    static World* current();
    static void setCurrent(World* world);

    // ---- the frame ----
    /// Runs one frame whose real duration is `realNanos` (scaled by the time scale for game time).
    void frame(int64_t realNanos);
    /// Paused as a phone pauses an app under a full-screen overlay (an advertisement): frames still
    /// drain events, draw and end, but no component runs and no game or real wait moves on.
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    /// Suspended while the app is in the background (the host sets it): frames run as paused ones
    /// whatever setPaused says, and neither the pause nor the time scale is touched, so coming back
    /// resumes exactly where the game was (a pause panel the player opened stays paused).
    void setSuspended(bool suspended) { m_suspended = suspended; }
    bool suspended() const { return m_suspended; }
    /// Number of frames run so far.
    int64_t frameCount() const { return m_frameCount; }

    // ---- time ----
    /// Scaled duration of the current frame in seconds (the fixed step inside fixedUpdate).
    float deltaTime() const;
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDelta) * 1e-9f; }
    /// Scaled game time in seconds since the world started.
    double time() const { return static_cast<double>(m_gameTime) * 1e-9; }
    double unscaledTime() const { return static_cast<double>(m_unscaledTime) * 1e-9; }
    int64_t gameTimeNanos() const { return m_gameTime; }
    int64_t unscaledTimeNanos() const { return m_unscaledTime; }
    float timeScale() const { return m_timeScale; }
    /// Sets the time scale (clamped to 0..100); 0 freezes game time, waits and physics.
    void setTimeScale(float scale);
    float fixedDeltaTime() const { return 1.0f / kStepsPerSecond; }
    bool inFixedStep() const { return m_inFixedStep; }

    // ---- objects ----
    /// Creates an empty shown object under `parent` (null: a root of the active scene).
    GameObject* createObject(std::string name, GameObject* parent = nullptr) {
        return m_tree.createObject(std::move(name), parent);
    }
    /// Destroys an object and everything below it at the end of this frame, or after `delaySeconds`
    /// of scaled time. Safe during any hook. Null is ignored.
    void destroy(GameObject* object, float delaySeconds = 0.0f) { m_tree.destroy(object, delaySeconds); }
    /// Destroys one component at the end of this frame.
    void destroy(Component* component) { m_tree.destroy(component); }
    /// Keeps a root object (and its tree) across single-mode scene loads.
    void keepOnLoad(GameObject* object) { m_tree.keepOnLoad(object); }
    /// Builds `prefab` inside a construction scope and places the fresh tree at the pose; the root
    /// is renamed "<name>(Clone)".
    GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr) {
        return m_tree.instantiate(prefab, position, rotation, parent);
    }
    GameObject* instantiate(const Prefab& prefab, GameObject* parent = nullptr);

    /// While a scope is open, new components wait to awake/enable until the outermost scope closes,
    /// so builders can wire fields first.
    using ConstructionScope = engine::ConstructionScope;

    // ---- finding ----
    /// Root objects of the live scene and kept objects, in creation order.
    const std::vector<GameObject*>& roots() const { return m_tree.roots(); }
    /// First shown object called `name` in hierarchy order; a slash path ("Canvas/Pause") walks
    /// from a root. Null when none.
    GameObject* find(std::string_view nameOrPath) const { return m_tree.find(nameOrPath); }
    /// Object by path whether shown or not (the driver and dumps use it).
    GameObject* findByPath(std::string_view path) const { return m_tree.findByPath(path); }
    /// First shown object with the tag, or null; all shown objects with it.
    GameObject* findWithTag(std::string_view tag) const { return m_tree.findWithTag(tag); }
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const { return m_tree.findAllWithTag(tag); }
    /// First component of kind T on a shown object (enabled or not), in hierarchy order.
    template <class T> T* findObjectOfType(bool includeHidden = false) const {
        T* found = nullptr;
        for (GameObject* r : m_tree.roots()) {
            if ((found = r->getComponentInChildren<T>(includeHidden))) {
                break;
            }
        }
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> out;
        for (GameObject* r : m_tree.roots()) {
            for (T* t : r->getComponentsInChildren<T>(includeHidden)) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Number of live objects (staged ones included).
    size_t objectCount() const { return m_tree.objectCount(); }

    // ---- scenes ----
    /// Sets the build list; index = position.
    void setBuildList(std::vector<SceneDef> scenes) { m_scenes.setBuildList(std::move(scenes)); }
    const std::vector<SceneDef>& buildList() const { return m_scenes.buildList(); }
    int buildIndexOf(std::string_view name) const { return m_scenes.buildIndexOf(name); }
    /// Loads a scene in single mode at the end of this frame. An unknown name or index logs a
    /// line and changes nothing (returns false).
    bool loadScene(std::string_view name) { return m_scenes.loadScene(name); }
    bool loadScene(int buildIndex) { return m_scenes.loadScene(buildIndex); }
    /// Starts building a scene in the background (one build step per frame); it replaces the
    /// current scene once built and allowed. Null (with a log line) for an unknown name.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name) { return m_scenes.loadSceneAsync(name); }
    /// Reloads the active scene at the end of this frame; with none active, logs and does nothing.
    void reloadActiveScene() { m_scenes.reloadActiveScene(); }
    const std::string& activeSceneName() const { return m_scenes.activeSceneName(); }
    int activeSceneIndex() const { return m_scenes.activeSceneIndex(); }
    /// Called after every scene activation with the new scene's name.
    void onSceneLoaded(std::function<void(const std::string&)> listener) {
        m_scenes.onSceneLoaded(std::move(listener));
    }

    /// What is already set to happen without further input: a screen with nothing to press still
    /// moves on while any of it is pending. Tools (the random player) use it to tell a screen that
    /// waits from one that is stuck.
    struct PendingWork {
        size_t delayedCalls = 0;    ///< live delayed calls (they wait on scaled time)
        size_t routines = 0;        ///< live routines, whatever they wait on
        size_t delayedDestroys = 0; ///< objects whose destruction is due after a delay
        bool sceneChange = false;   ///< a scene load is requested or under way
    };
    /// Counts what is pending now (walks the call and routine slots: for tools, not every frame).
    PendingWork pendingWork() const;

    // ---- event delivery (the physics layer and the scripted driver use the same path) ----
    /// Delivers a trigger event to every enabled component on `target` (shown objects only).
    void sendTrigger(GameObject& target, Collider& other, TriggerPhase phase) {
        m_tree.sendTrigger(target, other, phase);
    }
    void sendCollision(GameObject& target, const Collision& collision) {
        m_tree.sendCollision(target, collision);
    }
    /// Delivers to the collider's object and, when different, to its rigid body's object.
    void deliverTrigger(Collider& self, Collider& other, TriggerPhase phase) {
        m_tree.deliverTrigger(self, other, phase);
    }

    // ---- systems ----
    /// Adds a subsystem; the world owns it. Hooks run in the order systems were added.
    template <class S> S* addSystem(std::unique_ptr<S> system) {
        S* raw = system.get();
        m_systems.push_back(std::move(system));
        return raw;
    }
    template <class S> S* system() const {
        for (const auto& s : m_systems) {
            if (auto* t = dynamic_cast<S*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }

    /// The world's random source (seeded by --seed).
    Random& random() { return m_random; }

    /// Destroys every object (kept ones too) at once: the end of a run or a relaunch.
    void clear();

private:
    // Components and objects reach the tree and the scheduler through their world; nothing else
    // does.
    friend class Component;
    friend class GameObject;
    friend class engine::ConstructionScope;

    ObjectTree& tree() { return m_tree; }
    Scheduler& scheduler() { return m_scheduler; }
    void endOfFrame();

    // Declared in this order so that routines (in the scheduler) and pending loads go before the
    // objects they may point at.
    ObjectTree m_tree;
    Scheduler m_scheduler;
    SceneLoader m_scenes;

    // time, in whole nanoseconds
    int64_t m_frameCount = 0;
    int64_t m_gameTime = 0;
    int64_t m_unscaledTime = 0;
    int64_t m_scaledDelta = 0;
    int64_t m_unscaledDelta = 0;
    int64_t m_fixedStepsDone = 0;
    float m_timeScale = 1.0f;
    bool m_inFixedStep = false;
    bool m_paused = false;
    bool m_suspended = false;

    std::vector<std::unique_ptr<WorldSystem>> m_systems;
    Random m_random;
};

} // namespace engine
