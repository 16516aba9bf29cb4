#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {
namespace {

World* g_current = nullptr;

} // namespace

World::World() : m_tree(*this, m_systems), m_scheduler(*this), m_scenes(*this, m_tree) {}

World::~World() {
    clear();
    m_systems.clear();
    if (g_current == this) {
        g_current = nullptr;
    }
}

World* World::current() {
    return g_current;
}

void World::setCurrent(World* world) {
    g_current = world;
}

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
    if (m_paused || m_suspended) {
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
        m_tree.runPass(&Component::fixedUpdate);
        for (auto& s : m_systems) {
            s->fixedStep(*this, fixedDeltaTime());
        }
        m_inFixedStep = false;
    }

    m_tree.runStartPass();
    m_tree.runPass(&Component::update);
    {
        // A pass like the frame calls: a load replaced from a routine keeps its dead until step 7.
        ObjectTree::PassScope pass(m_tree);
        m_scheduler.run();
    }
    m_tree.runPass(&Component::lateUpdate);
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

GameObject* World::instantiate(const Prefab& prefab, GameObject* parent) {
    return instantiate(prefab, parent ? parent->transform().position() : Vec3(0.0f),
                       parent ? parent->transform().rotation() : Quat(1, 0, 0, 0), parent);
}

void World::endOfFrame() {
    m_tree.destroyQueued();
    m_scenes.processRequests();
    m_tree.buryDestroyed();
}

World::PendingWork World::pendingWork() const {
    PendingWork work;
    work.delayedCalls = m_scheduler.liveCalls();
    work.routines = m_scheduler.liveRoutines();
    work.delayedDestroys = m_tree.delayedDestroyCount();
    work.sceneChange = m_scenes.changePending();
    return work;
}

void World::clear() {
    m_tree.clear();
    m_scenes.forgetRequests();
}

} // namespace engine
