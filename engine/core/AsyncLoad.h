#pragma once
// A scene load running in the background, as the game sees it.
#include "engine/core/Routine.h"
#include "engine/core/SceneBuild.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

/// A scene load running in the background. Progress rises to 0.9 while the scene is built and holds
/// there until activation is allowed; then the scene replaces the current one and isDone turns true.
/// Made by World::loadSceneAsync; the scene loader fills it in.
class AsyncLoad : public std::enable_shared_from_this<AsyncLoad> {
public:
    /// 0 to 0.9 while building, exactly 0.9 once built and held, 1 when active.
    float progress() const { return m_progress; }
    /// True once the scene is active.
    bool isDone() const { return m_done; }
    /// While false, a built scene waits (at progress 0.9) instead of replacing the current one.
    bool allowSceneActivation = true;
    /// The scene being loaded.
    const std::string& sceneName() const { return m_scene; }
    /// Awaiting a load in a routine resumes in the first frame after it is done (or replaced by
    /// another load).
    WaitAwaiter operator co_await() const;

private:
    friend class SceneLoader;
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

} // namespace engine
