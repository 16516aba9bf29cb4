#pragma once
// The world's scene loading: the build list, load requests, building a scene staged beside the
// live one, and swapping it in.
#include "engine/core/AsyncLoad.h"
#include "engine/core/SceneBuild.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ObjectTree;
class World;

/// Loads the scenes of the build list into a world. A load builds the new scene staged in the
/// object tree (its components wait, unawoken), then destroys the old scene but for objects kept
/// across loads, and activates the new one. Requests are served at the end of the frame. Owned by
/// the world; game code uses it through World's scene calls, which say what each does.
class SceneLoader {
public:
    /// A loader building into `world`'s `tree`; both outlive it.
    SceneLoader(World& world, ObjectTree& tree);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // ---- the build list and requests (see World) ----
    void setBuildList(std::vector<SceneDef> scenes) { m_buildList = std::move(scenes); }
    const std::vector<SceneDef>& buildList() const { return m_buildList; }
    int buildIndexOf(std::string_view name) const;
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    void reloadActiveScene();
    const std::string& activeSceneName() const { return m_activeScene; }
    int activeSceneIndex() const { return m_activeSceneIndex; }
    void onSceneLoaded(std::function<void(const std::string&)> listener) {
        m_sceneLoaded.push_back(std::move(listener));
    }

    /// Frame step 7, after the due destructions: a direct load builds and activates its scene at
    /// once (cancelling a background load); otherwise a background load takes its next step (its
    /// builder, one queued build step, or its activation once allowed).
    void processRequests();
    /// A load is requested or under way.
    bool changePending() const { return m_pendingLoad.has_value() || (m_asyncLoad && !m_asyncLoad->m_done); }
    /// Drops the requested and the background load without building or cancelling anything (the
    /// world's clear, after the tree, staged objects included, is gone).
    void forgetRequests();

private:
    /// Runs the scene's builder with new roots staged; counts its queued steps.
    void beginAsyncBuild(AsyncLoad& load);
    /// Runs the load's next build step and counts the steps it queued.
    void runNextStep(AsyncLoad& load);
    /// Runs `fn` inside a construction scope with new roots staged.
    void buildStaged(const std::function<void()>& fn);
    /// The pending background load gives way to another: its staged objects go, awaiting it ends.
    void cancelAsyncLoad();
    /// Swaps the staged scene in for the old one and tells the listeners.
    void activateStaged(AsyncLoad& load);

    World& m_world;
    ObjectTree& m_tree;
    std::vector<SceneDef> m_buildList;
    std::string m_activeScene;
    int m_activeSceneIndex = -1;
    std::optional<int> m_pendingLoad;
    std::shared_ptr<AsyncLoad> m_asyncLoad;
    std::vector<std::function<void(const std::string&)>> m_sceneLoaded;
};

} // namespace engine
