#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

World* g_current = nullptr;

/// Counts a dispatch pass so tree changes inside it can be recognised.
struct DispatchGuard {
    explicit DispatchGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DispatchGuard() { --m_depth; }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
    int& m_depth;
};

} // namespace

World::World() = default;

World::~World() {
    clear();
    m_systems.clear();
    if (g_current == this) {
        g_current = nullptr;
    }
}

World* World::current() { return g_current; }

void World::setCurrent(World* world) { g_current = world; }

// ---------------------------------------------------------------------------------------------
// The frame. The order below is the one every component relies on:
//   1. platform events drained (systems' beginFrame)
//   2. fixed steps owed by scaled time: components' fixedUpdate, then each system's fixedStep
//      (the physics step and its trigger/collision events)
//   3. start calls for enabled components that have not started
//   4. update calls
//   5. delayed calls and routines whose wait has elapsed resume
//   6. lateUpdate calls, then systems render
//   7. end of frame: due destructions, a requested scene change, then systems' endFrame
//      (the preference store hands over this frame's writes)
// ---------------------------------------------------------------------------------------------
void World::frame(int64_t realNanos) {
    if (realNanos < 0) {
        realNanos = 0;
    }
    if (m_paused) {
        for (auto& s : m_systems) {
            s->beginFrame(*this);
        }
        for (auto& s : m_systems) {
            s->render(*this);
        }
        for (auto& s : m_systems) {
            s->endFrame(*this);
        }
        return;
    }
    ++m_frameCount;
    m_unscaledDelta = realNanos;
    m_unscaledTime += realNanos;
    m_scaledDelta = static_cast<int64_t>(std::llround(static_cast<double>(realNanos) * m_timeScale));
    m_gameTime += m_scaledDelta;

    for (auto& s : m_systems) {
        s->beginFrame(*this);
    }

    // Steps owed are derived from the whole game clock, so no rounding accumulates.
    constexpr int64_t kNanosPerSecond = 1'000'000'000;
    const int64_t owed = (m_gameTime / kNanosPerSecond) * kStepsPerSecond +
                         (m_gameTime % kNanosPerSecond) * kStepsPerSecond / kNanosPerSecond;
    int64_t steps = owed - m_fixedStepsDone;
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
    }
    m_fixedStepsDone = owed;
    for (int64_t i = 0; i < steps; ++i) {
        m_inFixedStep = true;
        runPass(&Component::fixedUpdate);
        for (auto& s : m_systems) {
            s->fixedStep(*this, fixedDeltaTime());
        }
        m_inFixedStep = false;
    }

    runStartPass();
    runPass(&Component::update);
    runScheduler();
    runPass(&Component::lateUpdate);
    for (auto& s : m_systems) {
        s->render(*this);
    }
    endOfFrame();
    for (auto& s : m_systems) {
        s->endFrame(*this);
    }
}

float World::deltaTime() const {
    return m_inFixedStep ? fixedDeltaTime() : static_cast<float>(m_scaledDelta) * 1e-9f;
}

void World::setTimeScale(float scale) {
    if (!(scale >= 0.0f)) { // also catches NaN
        log().warn("time scale {} is not allowed; using 0", scale);
        scale = 0.0f;
    }
    if (scale > 100.0f) {
        log().warn("time scale {} is above 100; using 100", scale);
        scale = 100.0f;
    }
    m_timeScale = scale;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    registerObject(std::move(o), parent);
    return raw;
}

void World::registerObject(std::unique_ptr<GameObject> o, GameObject* parent) {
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

void World::attachComponent(GameObject& o, Component& c) {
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

void World::activateComponent(Component& c) {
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

void World::deactivateComponent(Component& c) {
    if (c.m_running) {
        c.m_running = false;
        c.onDisable();
    }
}

void World::activeChanged(GameObject& o) {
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

void World::componentEnabledChanged(Component& c) {
    if (c.m_destroyed || c.m_pendingActivation || !c.m_gameObject->activeInHierarchy()) {
        return;
    }
    if (c.m_enabled) {
        activateComponent(c);
    } else {
        deactivateComponent(c);
    }
}

void World::destroy(GameObject* object, float delaySeconds) {
    if (object == nullptr || object->m_destroyPending) {
        return;
    }
    if (delaySeconds > 0.0f) {
        const int64_t due = m_gameTime + static_cast<int64_t>(std::llround(double(delaySeconds) * 1e9));
        m_delayedDestroys.push_back({due, object});
        return;
    }
    object->m_destroyPending = true;
    m_destroyQueue.push_back(object);
}

void World::destroy(Component* component) {
    // Queued once only, and never when its object is going anyway: the queue holds raw pointers,
    // and the object's destruction frees the component before the queue is read again.
    if (component == nullptr || component->m_destroyed || component->m_destroyQueued ||
        component->m_gameObject->m_destroyPending) {
        return;
    }
    component->m_destroyQueued = true;
    m_componentDestroyQueue.push_back(component);
}

void World::keepOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    GameObject* root = object;
    while (root->m_parent) {
        root = root->m_parent;
    }
    if (root != object) {
        log().warn("'{}' is not a root object; keeping its root '{}' across scene loads", object->path(), root->name());
    }
    root->m_keepOnLoad = true;
}

GameObject* World::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, GameObject* parent) {
    if (!prefab.valid()) {
        log().error("instantiate: prefab '{}' has no builder", prefab.name);
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        ConstructionScope scope(*this);
        root = prefab.build(*this);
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

GameObject* World::instantiate(const Prefab& prefab, GameObject* parent) {
    return instantiate(prefab, parent ? parent->transform().position() : Vec3(0.0f),
                       parent ? parent->transform().rotation() : Quat(1, 0, 0, 0), parent);
}

World::ConstructionScope::ConstructionScope(World& w) : m_world(w) { ++m_world.m_constructionDepth; }

World::ConstructionScope::~ConstructionScope() {
    if (--m_world.m_constructionDepth == 0) {
        m_world.flushConstruction();
    }
}

void World::flushConstruction() {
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

// ---- finding ---------------------------------------------------------------------------------

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = findByPath(nameOrPath);
        return (o && o->activeInHierarchy()) ? o : nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* r : m_roots) {
        r->visit(false, [&](const GameObject& o) {
            if (o.name() == nameOrPath && !o.m_destroyPending) {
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

GameObject* World::findByPath(std::string_view path) const {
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

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    for (GameObject* r : m_roots) {
        r->visit(false, [&](const GameObject& o) {
            if (o.tag() == tag && !o.m_destroyPending) {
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

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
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

// ---- passes ----------------------------------------------------------------------------------

void World::runStartPass() {
    DispatchGuard guard(m_dispatchDepth);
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

void World::runPass(void (Component::*hook)()) {
    DispatchGuard guard(m_dispatchDepth);
    // Components activated during the pass wait for the next one: they have not started yet.
    const size_t n = m_live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_live[i];
        if (c->m_running && c->m_started && !c->m_destroyed) {
            (c->*hook)();
        }
    }
}

// ---- delayed calls and routines ----------------------------------------------------------------

RoutineHandle World::scheduleCall(Component& owner, std::string name, int64_t delayNanos, int64_t periodNanos,
                                  std::function<void()> fn) {
    uint32_t slot = 0;
    if (!m_freeCalls.empty()) {
        slot = m_freeCalls.back();
        m_freeCalls.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_calls.size());
        m_calls.emplace_back();
    }
    DelayedCall& call = m_calls[slot];
    call.owner = &owner;
    call.name = std::move(name);
    call.fn = std::move(fn);
    call.period = periodNanos;
    call.live = true;
    m_scaledTimers.push({m_gameTime + delayNanos, m_seq++, slot, call.generation, true});
    return {slot, call.generation};
}

void World::cancelCall(RoutineHandle h) {
    if (h.slot >= m_calls.size()) {
        return;
    }
    DelayedCall& call = m_calls[h.slot];
    if (!call.live || call.generation != h.generation) {
        return;
    }
    call.live = false;
    call.fn = nullptr;
    call.owner = nullptr;
    ++call.generation;
    m_freeCalls.push_back(h.slot);
}

bool World::callPending(RoutineHandle h, const std::string* name) const {
    if (h.slot >= m_calls.size()) {
        return false;
    }
    const DelayedCall& call = m_calls[h.slot];
    return call.live && call.generation == h.generation && (name == nullptr || call.name == *name);
}

void World::runCall(uint32_t slot, int64_t due) {
    DelayedCall& call = m_calls[slot];
    if (call.period > 0) {
        // Copy: the call may schedule others, which can move the storage.
        std::function<void()> fn = call.fn;
        // The next run counts from when this one was due, not from the frame that ran it, so the
        // period holds over any number of runs (a frame is rarely a whole number of periods).
        m_scaledTimers.push({due + call.period, m_seq++, slot, call.generation, true});
        fn();
    } else {
        std::function<void()> fn = std::move(call.fn);
        cancelCall({slot, call.generation});
        fn();
    }
}

RoutineHandle World::startRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) {
        return {};
    }
    uint32_t slot = 0;
    if (!m_freeRoutines.empty()) {
        slot = m_freeRoutines.back();
        m_freeRoutines.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_routines.size());
        m_routines.push_back(std::make_unique<RoutineState>());
        m_routines.back()->slot = slot;
    }
    RoutineState& st = *m_routines[slot];
    st.world = this;
    st.owner = &owner;
    st.name = std::move(name);
    st.root = std::move(routine);
    st.root.handle().promise().state = &st;
    st.current = st.root.handle();
    st.live = true;
    st.stopRequested = false;
    const RoutineHandle handle{slot, st.generation};
    resumeRoutine(slot);
    return handle;
}

void World::suspendRoutine(RoutineState& st, std::coroutine_handle<> h, detail::WaitRequest request) {
    st.current = h;
    switch (request.kind) {
    case detail::WaitRequest::Kind::Scaled:
        m_scaledTimers.push({m_gameTime + request.nanos, m_seq++, st.slot, st.generation, false});
        break;
    case detail::WaitRequest::Kind::Unscaled:
        m_unscaledTimers.push({m_unscaledTime + request.nanos, m_seq++, st.slot, st.generation, false});
        break;
    case detail::WaitRequest::Kind::NextFrame:
        m_nextFrame.push_back({st.slot, st.generation, m_frameCount});
        break;
    case detail::WaitRequest::Kind::Until:
        st.until = std::move(request.until);
        m_polling.emplace_back(st.slot, st.generation);
        break;
    }
}

void World::resumeRoutine(uint32_t slot) {
    RoutineState* st = m_routines[slot].get();
    st->running = true;
    st->until = nullptr;
    st->current.resume();
    st->running = false;
    if (st->stopRequested || st->root.handle().done()) {
        freeRoutine(slot);
    }
}

void World::freeRoutine(uint32_t slot) {
    RoutineState& st = *m_routines[slot];
    st.live = false;
    st.stopRequested = false;
    ++st.generation;
    st.until = nullptr;
    st.current = nullptr;
    st.owner = nullptr;
    Routine dead = std::move(st.root); // frees the coroutine frame (and any nested ones)
    m_freeRoutines.push_back(slot);
}

bool World::routineRunning(RoutineHandle h) const {
    return h.slot < m_routines.size() && m_routines[h.slot]->live && m_routines[h.slot]->generation == h.generation &&
           !m_routines[h.slot]->stopRequested;
}

void World::stopRoutine(RoutineHandle h) {
    if (!routineRunning(h)) {
        return;
    }
    RoutineState& st = *m_routines[h.slot];
    if (st.running) {
        // It is stopping itself (or hiding its own object): free the frame once it suspends.
        st.stopRequested = true;
    } else {
        freeRoutine(h.slot);
    }
}

void World::stopRoutinesNamed(Component& owner, const std::string& name) {
    for (RoutineHandle h : owner.m_routines) {
        if (routineRunning(h) && m_routines[h.slot]->name == name) {
            stopRoutine(h);
        }
    }
}

void World::TimerQueue::push(const TimerEntry& e) {
    // Best fit: the run whose last timer is the latest one not after e, so runs stay long.
    Run* fit = nullptr;
    Run* spare = nullptr;
    for (Run& r : m_runs) {
        if (r.empty()) {
            spare = spare ? spare : &r;
        } else if (!(r.entries.back() > e) && (fit == nullptr || fit->entries.back() > r.entries.back())) {
            fit = &r;
        }
    }
    if (fit == nullptr && spare != nullptr) {
        spare->entries.clear();
        spare->head = 0;
        fit = spare;
    }
    if (fit) {
        fit->entries.push_back(e);
        return;
    }
    m_heap.push_back(e);
    std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
}

int World::TimerQueue::source() const {
    int best = -1;
    const TimerEntry* min = nullptr;
    for (int i = 0; i < kRuns; ++i) {
        const Run& r = m_runs[static_cast<size_t>(i)];
        if (!r.empty() && (min == nullptr || *min > r.entries[r.head])) {
            min = &r.entries[r.head];
            best = i;
        }
    }
    if (!m_heap.empty() && (min == nullptr || *min > m_heap.front())) {
        best = kRuns;
    }
    return best;
}

const World::TimerEntry& World::TimerQueue::top() const {
    const int s = source();
    if (s == kRuns) {
        return m_heap.front();
    }
    const Run& r = m_runs[static_cast<size_t>(s)];
    return r.entries[r.head];
}

void World::TimerQueue::pop() {
    const int s = source();
    if (s < 0) {
        return;
    }
    if (s == kRuns) {
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
        m_heap.pop_back();
        return;
    }
    Run& r = m_runs[static_cast<size_t>(s)];
    if (++r.head == r.entries.size()) {
        r.entries.clear();
        r.head = 0;
    } else if (r.head >= 4096 && r.head * 2 >= r.entries.size()) {
        // Drop what has left once it is most of the run, so a long-lived run does not grow forever.
        r.entries.erase(r.entries.begin(), r.entries.begin() + static_cast<std::ptrdiff_t>(r.head));
        r.head = 0;
    }
}

void World::runScheduler() {
    DispatchGuard guard(m_dispatchDepth);
    const uint64_t seqLimit = m_seq;
    auto drain = [&](TimerQueue& queue, int64_t now) {
        std::vector<TimerEntry> later; // queued during this pass: they wait for the next one
        while (!queue.empty() && queue.top().due <= now) {
            const TimerEntry e = queue.top();
            queue.pop();
            if (e.seq >= seqLimit) {
                later.push_back(e);
                continue;
            }
            if (e.isCall) {
                if (e.slot < m_calls.size() && m_calls[e.slot].live && m_calls[e.slot].generation == e.generation) {
                    runCall(e.slot, e.due);
                }
            } else if (routineRunning({e.slot, e.generation})) {
                resumeRoutine(e.slot);
            }
        }
        for (const TimerEntry& e : later) {
            queue.push(e);
        }
    };
    drain(m_scaledTimers, m_gameTime);
    drain(m_unscaledTimers, m_unscaledTime);

    // Only waits asked for in an earlier frame resume: one asked in this frame's update, or by a
    // routine that this pass has just resumed, waits for the next frame.
    m_nextFrameDue.clear();
    size_t kept = 0;
    for (const NextFrameWait& w : m_nextFrame) {
        if (w.askedInFrame < m_frameCount) {
            m_nextFrameDue.push_back(w);
        } else {
            m_nextFrame[kept++] = w;
        }
    }
    m_nextFrame.resize(kept);
    std::vector<NextFrameWait> due;
    due.swap(m_nextFrameDue); // resuming may start routines that ask again
    for (const NextFrameWait& w : due) {
        if (routineRunning({w.slot, w.generation})) {
            resumeRoutine(w.slot);
        }
    }
    due.clear();
    m_nextFrameDue.swap(due); // keep the capacity for the next frame

    std::vector<std::pair<uint32_t, uint32_t>> polling;
    polling.swap(m_polling);
    for (auto [slot, gen] : polling) {
        if (!routineRunning({slot, gen})) {
            continue;
        }
        RoutineState& st = *m_routines[slot];
        if (st.until && st.until()) {
            resumeRoutine(slot);
        } else {
            m_polling.emplace_back(slot, gen);
        }
    }
}

// ---- end of frame: destruction and scene changes ---------------------------------------------------

void World::endOfFrame() {
    for (size_t i = 0; i < m_delayedDestroys.size();) {
        if (m_delayedDestroys[i].due <= m_gameTime) {
            GameObject* o = m_delayedDestroys[i].object.get();
            m_delayedDestroys.erase(m_delayedDestroys.begin() + static_cast<long>(i));
            destroy(o);
        } else {
            ++i;
        }
    }
    // onDestroy hooks may destroy more; bounded so a cycle of re-creation cannot hang the frame.
    for (int round = 0; round < 16 && (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()); ++round) {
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
    processSceneRequests();
    buryDestroyed();
}

void World::destroyComponentNow(Component& c) {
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
    auto it = std::find_if(o.m_components.begin(), o.m_components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != o.m_components.end()) {
        c.clearLifeToken();
        // Freed with the batch: the world's lists may still point at it until they are compacted.
        m_componentGraveyard.push_back(std::move(*it));
        o.m_components.erase(it);
    }
}

void World::destroyNow(GameObject& root) {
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
            s->objectDestroyed(*this, *o);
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

void World::buryDestroyed() {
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

void World::compactLists() {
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

// ---- scenes ------------------------------------------------------------------------------------

void World::setBuildList(std::vector<SceneDef> scenes) { m_buildList = std::move(scenes); }

int World::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_buildList.size(); ++i) {
        if (m_buildList[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool World::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log().error("scene '{}' is not in the build list; staying in '{}'", name, m_activeScene);
        return false;
    }
    return loadScene(index);
}

bool World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        log().error("no scene at build index {} ({} scenes); staying in '{}'", buildIndex, m_buildList.size(),
                    m_activeScene);
        return false;
    }
    m_pendingLoad = buildIndex;
    return true;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log().error("scene '{}' is not in the build list; nothing loads", name);
        return nullptr;
    }
    if (m_asyncLoad && !m_asyncLoad->m_done) {
        log().warn("a load of '{}' replaces the pending load of '{}'", name, m_asyncLoad->m_scene);
        discardStaged();
        m_asyncLoad->m_cancelled = true;
    }
    m_asyncLoad = std::make_shared<AsyncLoad>();
    m_asyncLoad->m_scene = std::string(name);
    m_asyncLoad->m_buildIndex = index;
    return m_asyncLoad;
}

void World::reloadActiveScene() {
    if (m_activeSceneIndex < 0) {
        log().error("reload asked with no active scene; nothing loads");
        return;
    }
    loadScene(m_activeSceneIndex);
}

void World::onSceneLoaded(std::function<void(const std::string&)> listener) {
    m_sceneLoaded.push_back(std::move(listener));
}

void World::beginAsyncBuild(AsyncLoad& load) {
    load.m_started = true;
    load.m_build = std::make_unique<SceneBuild>(*this);
    m_buildingStaged = true;
    {
        ConstructionScope scope(*this);
        m_buildList[static_cast<size_t>(load.m_buildIndex)].build(*load.m_build);
    }
    m_buildingStaged = false;
    load.m_totalSteps = load.m_build->m_steps.size() + 1;
    load.m_nextStep = 0;
}

void World::processSceneRequests() {
    if (m_pendingLoad) {
        const int index = *m_pendingLoad;
        m_pendingLoad.reset();
        if (m_asyncLoad && !m_asyncLoad->m_done) {
            log().warn("loading '{}' directly cancels the pending load of '{}'", m_buildList[size_t(index)].name,
                       m_asyncLoad->m_scene);
            discardStaged();
            m_asyncLoad->m_cancelled = true;
        }
        auto load = std::make_shared<AsyncLoad>();
        load->m_scene = m_buildList[static_cast<size_t>(index)].name;
        load->m_buildIndex = index;
        beginAsyncBuild(*load);
        m_buildingStaged = true;
        for (auto& step : load->m_build->m_steps) {
            ConstructionScope scope(*this);
            step();
        }
        m_buildingStaged = false;
        activateStaged(*load);
        m_asyncLoad.reset();
        return;
    }
    if (!m_asyncLoad || m_asyncLoad->m_done) {
        return;
    }
    AsyncLoad& load = *m_asyncLoad;
    if (!load.m_started) {
        beginAsyncBuild(load);
    } else if (load.m_nextStep < load.m_build->m_steps.size()) {
        m_buildingStaged = true;
        {
            ConstructionScope scope(*this);
            load.m_build->m_steps[load.m_nextStep]();
        }
        m_buildingStaged = false;
        ++load.m_nextStep;
    } else if (load.allowSceneActivation) {
        auto keep = m_asyncLoad;
        activateStaged(load);
        return;
    }
    // Exactly 0.9 once every step has run: loaders compare against it while activation is held.
    const size_t done = load.m_nextStep + 1;
    load.m_progress = done >= load.m_totalSteps
                          ? 0.9f
                          : 0.9f * (static_cast<float>(done) / static_cast<float>(load.m_totalSteps));
}

void World::discardStaged() {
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

void World::activateStaged(AsyncLoad& load) {
    // The old scene goes first, except objects kept across loads.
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
    m_activeScene = load.m_scene;
    m_activeSceneIndex = load.m_buildIndex;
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
    load.m_progress = 1.0f;
    load.m_done = true;
    log().info("scene '{}' (build index {}) is active", m_activeScene, m_activeSceneIndex);
    const auto listeners = m_sceneLoaded;
    for (const auto& l : listeners) {
        l(m_activeScene);
    }
}

World::PendingWork World::pendingWork() const {
    PendingWork work;
    for (const DelayedCall& call : m_calls) {
        work.delayedCalls += call.live ? 1 : 0;
    }
    for (const auto& routine : m_routines) {
        work.routines += routine->live && !routine->stopRequested ? 1 : 0;
    }
    work.delayedDestroys = m_delayedDestroys.size();
    work.sceneChange = m_pendingLoad.has_value() || (m_asyncLoad && !m_asyncLoad->m_done);
    return work;
}

void World::clear() {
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
    m_asyncLoad.reset();
    m_pendingLoad.reset();
}

// ---- event delivery -------------------------------------------------------------------------------

void World::sendTrigger(GameObject& target, Collider& other, TriggerPhase phase) {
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

void World::sendCollision(GameObject& target, const Collision& collision) {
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

void World::deliverTrigger(Collider& self, Collider& other, TriggerPhase phase) {
    Ref<Collider> otherRef(&other);
    GameObject& own = self.gameObject();
    GameObject* body = self.attachedBody();
    sendTrigger(own, other, phase);
    if (body && body != &own && otherRef) {
        sendTrigger(*body, other, phase);
    }
}

// ---- Time and process state ------------------------------------------------------------------------

namespace {
World& needWorld() {
    ENGINE_ASSERT(g_current != nullptr, "no current world");
    return *g_current;
}
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

float Time::deltaTime() { return needWorld().deltaTime(); }
float Time::unscaledDeltaTime() { return needWorld().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(needWorld().time()); }
float Time::unscaledTime() { return static_cast<float>(needWorld().unscaledTime()); }
float Time::timeScale() { return needWorld().timeScale(); }
void Time::setTimeScale(float scale) { needWorld().setTimeScale(scale); }
float Time::fixedDeltaTime() { return needWorld().fixedDeltaTime(); }
int64_t Time::frameCount() { return needWorld().frameCount(); }

void ProcessState::onReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ProcessState::resetAll() {
    for (const auto& r : resets()) {
        r();
    }
}

} // namespace engine
