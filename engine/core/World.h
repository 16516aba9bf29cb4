#pragma once
// The world: every live object, the frame loop, time, delayed calls, routines and scene loading.
#include "engine/core/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A subsystem that takes part in the frame (physics, rendering, audio, the preference store, the
/// platform's event queue). Hooks run on the main thread at the points of World::frame named below.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Step 1: drain platform events (input, finished requests, ad callbacks).
    virtual void beginFrame(World&) {}
    /// Step 2, once per fixed step after the components' fixedUpdate: advance the simulation by
    /// `dt` seconds and deliver its events.
    virtual void fixedStep(World&, float dt) { (void)dt; }
    /// Step 6, after the late frame calls: draw.
    virtual void render(World&) {}
    /// Step 7, after destruction and scene changes: hand over what the frame changed.
    virtual void endFrame(World&) {}
    /// An object is about to be freed (its components already had onDestroy).
    virtual void objectDestroyed(World&, GameObject&) {}
};

/// Collects the steps of a scene build. A builder may create objects directly or queue steps;
/// an asynchronous load runs one queued step per frame, so its progress moves on a real load.
class SceneBuild {
public:
    explicit SceneBuild(World& world) : m_world(world) {}
    World& world() const { return m_world; }
    /// Queues a build step; steps run in order, after the builder returns.
    void step(std::function<void()> fn) { m_steps.push_back(std::move(fn)); }

private:
    friend class World;
    World& m_world;
    std::vector<std::function<void()>> m_steps;
};

/// A scene of the build list.
struct SceneDef {
    std::string name;
    std::function<void(SceneBuild&)> build;
};

/// A scene load running in the background. Progress rises to 0.9 while the scene is built and holds
/// there until activation is allowed; then the scene replaces the current one and isDone turns true.
class AsyncLoad : public std::enable_shared_from_this<AsyncLoad> {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return m_scene; }
    /// Awaiting a load in a routine resumes in the first frame after it is done.
    WaitAwaiter operator co_await() const;

private:
    friend class World;
    std::string m_scene;
    int m_buildIndex = -1;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_started = false;
    bool m_cancelled = false;
    size_t m_nextStep = 0;
    size_t m_totalSteps = 1;
    std::unique_ptr<SceneBuild> m_build;
};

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
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    /// Destroys an object and everything below it at the end of this frame, or after `delaySeconds`
    /// of scaled time. Safe during any hook. Null is ignored.
    void destroy(GameObject* object, float delaySeconds = 0.0f);
    /// Destroys one component at the end of this frame.
    void destroy(Component* component);
    /// Keeps a root object (and its tree) across single-mode scene loads.
    void keepOnLoad(GameObject* object);
    /// Builds `prefab` inside a construction scope and places the fresh tree at the pose; the root
    /// is renamed "<name>(Clone)".
    GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, GameObject* parent = nullptr);

    /// While a scope is open, new components wait to awake/enable until the outermost scope closes,
    /// so builders can wire fields first.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& w);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& m_world;
    };

    // ---- finding ----
    /// Root objects of the live scene and kept objects, in creation order.
    const std::vector<GameObject*>& roots() const { return m_roots; }
    /// First shown object called `name` in hierarchy order; a slash path ("Canvas/Pause") walks
    /// from a root. Null when none.
    GameObject* find(std::string_view nameOrPath) const;
    /// Object by path whether shown or not (the driver and dumps use it).
    GameObject* findByPath(std::string_view path) const;
    /// First shown object with the tag, or null; all shown objects with it.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// First component of kind T on a shown object (enabled or not), in hierarchy order.
    template <class T> T* findObjectOfType(bool includeHidden = false) const {
        T* found = nullptr;
        for (GameObject* r : m_roots) {
            if ((found = r->getComponentInChildren<T>(includeHidden))) {
                break;
            }
        }
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> out;
        for (GameObject* r : m_roots) {
            for (T* t : r->getComponentsInChildren<T>(includeHidden)) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Number of live objects (staged ones included).
    size_t objectCount() const { return m_objects.size(); }

    // ---- scenes ----
    /// Sets the build list; index = position.
    void setBuildList(std::vector<SceneDef> scenes);
    const std::vector<SceneDef>& buildList() const { return m_buildList; }
    int buildIndexOf(std::string_view name) const;
    /// Loads a scene in single mode at the end of this frame. An unknown name or index logs a
    /// line and changes nothing (returns false).
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    /// Starts building a scene in the background (one build step per frame); it replaces the
    /// current scene once built and allowed. Null (with a log line) for an unknown name.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    /// Reloads the active scene at the end of this frame; with none active, logs and does nothing.
    void reloadActiveScene();
    const std::string& activeSceneName() const { return m_activeScene; }
    int activeSceneIndex() const { return m_activeSceneIndex; }
    /// Called after every scene activation with the new scene's name.
    void onSceneLoaded(std::function<void(const std::string&)> listener);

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
    void sendTrigger(GameObject& target, Collider& other, TriggerPhase phase);
    void sendCollision(GameObject& target, const Collision& collision);
    /// Delivers to the collider's object and, when different, to its rigid body's object.
    void deliverTrigger(Collider& self, Collider& other, TriggerPhase phase);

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

    // ---- used by Component and routines ----
    void componentEnabledChanged(Component& c);
    RoutineHandle scheduleCall(Component& owner, std::string name, int64_t delayNanos, int64_t periodNanos,
                               std::function<void()> fn);
    void cancelCall(RoutineHandle call);
    bool callPending(RoutineHandle call, const std::string* name) const;
    RoutineHandle startRoutine(Component& owner, std::string name, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutinesNamed(Component& owner, const std::string& name);
    bool routineRunning(RoutineHandle handle) const;
    void suspendRoutine(RoutineState& state, std::coroutine_handle<> h, detail::WaitRequest request);

    /// Destroys every object (kept ones too) at once: the end of a run or a relaunch.
    void clear();

private:
    friend class GameObject;
    friend class Component;
    friend class ConstructionScope;

    struct TimerEntry {
        int64_t due;
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
        bool isCall;
        bool operator>(const TimerEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    /// Timers, earliest due first (equal dues in the order they were added). Waits of one length
    /// come due in the order they were set, so most timers land at the end of one of a few sorted
    /// runs and leave from its front at no cost; only the rest go through a heap. (A plain heap
    /// spent most of a frame with 20,000 timers due sifting entries down.)
    class TimerQueue {
    public:
        void push(const TimerEntry& e);
        bool empty() const { return source() < 0; }
        /// The earliest timer; the queue must not be empty.
        const TimerEntry& top() const;
        void pop();

    private:
        struct Run {
            std::vector<TimerEntry> entries;
            size_t head = 0; ///< entries before it have left
            bool empty() const { return head == entries.size(); }
        };
        static constexpr int kRuns = 4;
        /// Where the earliest timer is: a run index, kRuns for the heap, -1 when empty.
        int source() const;
        std::array<Run, kRuns> m_runs;
        std::vector<TimerEntry> m_heap; ///< a min-heap (std::greater)
    };

    struct DelayedCall {
        Component* owner = nullptr;
        std::string name;
        std::function<void()> fn;
        int64_t period = 0;
        uint32_t generation = 0;
        bool live = false;
    };

    void registerObject(std::unique_ptr<GameObject> o, GameObject* parent);
    void attachComponent(GameObject& o, Component& c);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void activeChanged(GameObject& o);
    void runStartPass();
    void runPass(void (Component::*hook)());
    void runScheduler();
    void runCall(uint32_t slot, int64_t due);
    void resumeRoutine(uint32_t slot);
    void freeRoutine(uint32_t slot);
    void endOfFrame();
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void buryDestroyed();
    void flushConstruction();
    void processSceneRequests();
    void beginAsyncBuild(AsyncLoad& load);
    void activateStaged(AsyncLoad& load);
    void discardStaged();
    void compactLists();

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Component*> m_live;       ///< activated components in activation order
    std::vector<Component*> m_startQueue; ///< activated components not yet started
    std::vector<Component*> m_deferred;   ///< components added inside a construction scope
    std::vector<Component*> m_stagedComponents; ///< components of a pending scene load
    std::vector<GameObject*> m_staged;    ///< roots built by a pending scene load
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    /// Destroyed this batch, freed together once no list points at them any more.
    std::vector<std::unique_ptr<GameObject>> m_graveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;
    bool m_rootsDirty = false; ///< destroyed roots are still in m_roots / m_staged
    bool m_listsDirty = false;
    int m_constructionDepth = 0;
    int m_dispatchDepth = 0;
    bool m_buildingStaged = false;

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

    // delayed calls and routines
    std::vector<DelayedCall> m_calls;
    std::vector<uint32_t> m_freeCalls;
    std::vector<std::unique_ptr<RoutineState>> m_routines;
    std::vector<uint32_t> m_freeRoutines;
    TimerQueue m_scaledTimers;
    TimerQueue m_unscaledTimers;
    struct NextFrameWait {
        uint32_t slot;
        uint32_t generation;
        int64_t askedInFrame; ///< resumes in the first resume pass of a later frame
    };
    std::vector<NextFrameWait> m_nextFrame;
    std::vector<NextFrameWait> m_nextFrameDue; ///< scratch for the resume pass
    std::vector<std::pair<uint32_t, uint32_t>> m_polling;
    uint64_t m_seq = 0;
    struct DelayedDestroy {
        int64_t due;
        Ref<GameObject> object;
    };
    std::vector<DelayedDestroy> m_delayedDestroys;

    // scenes
    std::vector<SceneDef> m_buildList;
    std::string m_activeScene;
    int m_activeSceneIndex = -1;
    std::optional<int> m_pendingLoad;
    std::shared_ptr<AsyncLoad> m_asyncLoad;
    std::vector<std::function<void(const std::string&)>> m_sceneLoaded;

    std::vector<std::unique_ptr<WorldSystem>> m_systems;
    Random m_random;
};

/// The running state of one started routine (owned by the world).
struct RoutineState {
    World* world = nullptr;
    Component* owner = nullptr;
    std::string name;
    Routine root;
    std::coroutine_handle<> current; ///< innermost suspended frame to resume
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool live = false;
    bool running = false;       ///< inside resume()
    bool stopRequested = false; ///< stopped while running: freed after resume returns
    std::function<bool()> until;
};

/// Scaled and real time of the current world, for game code (frame duration, game time, scale).
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static int64_t frameCount();
};

/// Process-wide state that a relaunch resets (static instances, event listeners). Game code that
/// keeps such state registers a reset when it is first used.
class ProcessState {
public:
    static void onReset(std::function<void()> reset);
    static void resetAll();
};

} // namespace engine
