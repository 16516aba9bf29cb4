/*
 * Turns scene load requests into a staged build followed by a swap of the active scene. The load
 * functions only record what is wanted; processRequests does the work, either finishing a direct
 * load whole or moving the asynchronous one on by a single stage. Both paths share
 * beginAsyncBuild, runNextStep and activateStaged, so the old scene's unkept roots are destroyed
 * only after the new scene's steps have run.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTree.h"

#include <algorithm>

namespace engine {

SceneLoader::SceneLoader(World& world, ObjectTree& tree) : m_world(world), m_tree(tree) {}

SceneLoader::~SceneLoader() = default;

int SceneLoader::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_buildList.size(); ++i) {
        // With duplicate names the first entry wins; later ones can be loaded only by index.
        if (m_buildList[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SceneLoader::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log().error("scene '{}' is not in the build list; staying in '{}'", name, m_activeScene);
        return false;
    }
    return loadScene(index);
}

bool SceneLoader::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        log().error("no scene at build index {} ({} scenes); staying in '{}'", buildIndex, m_buildList.size(),
                    m_activeScene);
        return false;
    }
    // True means accepted, not loaded: the build waits for processRequests, and a later direct
    // request before then overwrites this one.
    m_pendingLoad = buildIndex;
    return true;
}

std::shared_ptr<AsyncLoad> SceneLoader::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log().error("scene '{}' is not in the build list; nothing loads", name);
        return nullptr;
    }
    if (m_asyncLoad && !m_asyncLoad->m_done) {
        log().warn("a load of '{}' replaces the pending load of '{}'", name, m_asyncLoad->m_scene);
        cancelAsyncLoad();
    }
    m_asyncLoad = std::make_shared<AsyncLoad>();
    m_asyncLoad->m_scene = std::string(name);
    m_asyncLoad->m_buildIndex = index;
    return m_asyncLoad;
}

void SceneLoader::reloadActiveScene() {
    if (m_activeSceneIndex < 0) {
        log().error("reload asked with no active scene; nothing loads");
        return;
    }
    loadScene(m_activeSceneIndex);
}

void SceneLoader::buildStaged(const std::function<void()>& fn) {
    m_tree.setBuildingStaged(true);
    {
        // The scope closes (and what it deferred activates) while new roots are still staged.
        ConstructionScope scope(m_world);
        fn();
    }
    m_tree.setBuildingStaged(false);
}

void SceneLoader::beginAsyncBuild(AsyncLoad& load) {
    load.m_started = true;
    load.m_build = std::make_unique<SceneBuild>(m_world);
    buildStaged([&] { m_buildList[static_cast<size_t>(load.m_buildIndex)].build(*load.m_build); });
    // The extra one counts the builder call itself, so a builder that queues 3 steps gives a total
    // of 4.
    load.m_totalSteps = load.m_build->m_steps.size() + 1;
    load.m_nextStep = 0;
}

void SceneLoader::runNextStep(AsyncLoad& load) {
    // Taken out of the list before it runs: a step that queues more steps grows the list, which
    // would move the very function that is running.
    const std::function<void()> step = std::move(load.m_build->m_steps[load.m_nextStep]);
    ++load.m_nextStep;
    buildStaged(step);
    // Finished steps keep their emptied slot in the list, so its size still counts them along with
    // newly queued ones.
    load.m_totalSteps = std::max(load.m_totalSteps, load.m_build->m_steps.size() + 1);
}

// Needs m_asyncLoad to be set. The caller must then replace or reset it, because m_done stays
// false and processRequests would otherwise carry on with the cancelled load.
void SceneLoader::cancelAsyncLoad() {
    m_tree.discardStaged();
    m_asyncLoad->m_cancelled = true;
}

void SceneLoader::processRequests() {
    if (m_pendingLoad) {
        const int index = *m_pendingLoad;
        // Cleared before building, so a direct load requested by a build step or listener survives
        // until the next call.
        m_pendingLoad.reset();
        if (m_asyncLoad && !m_asyncLoad->m_done) {
            log().warn("loading '{}' directly cancels the pending load of '{}'",
                       m_buildList[size_t(index)].name, m_asyncLoad->m_scene);
            cancelAsyncLoad();
        }
        auto load = std::make_shared<AsyncLoad>();
        load->m_scene = m_buildList[static_cast<size_t>(index)].name;
        load->m_buildIndex = index;
        beginAsyncBuild(*load);
        // By index: a step may queue further steps, which grows the list under it.
        while (load->m_nextStep < load->m_build->m_steps.size()) {
            runNextStep(*load);
        }
        // A direct load activates in the same call and does not consult allowSceneActivation.
        activateStaged(*load);
        m_asyncLoad.reset();
        return;
    }
    if (!m_asyncLoad || m_asyncLoad->m_done) {
        return;
    }
    AsyncLoad& load = *m_asyncLoad;
    // One branch runs per call: with 3 queued steps, call 1 runs the builder, calls 2 to 4 the
    // steps, and call 5 activates at the earliest.
    if (!load.m_started) {
        beginAsyncBuild(load);
    } else if (load.m_nextStep < load.m_build->m_steps.size()) {
        runNextStep(load);
    } else if (load.allowSceneActivation) {
        // Code run during activation may replace m_asyncLoad, and activateStaged still writes
        // through `load` afterwards; this copy keeps the object alive.
        auto keep = m_asyncLoad;
        activateStaged(load);
        return;
    }
    // Exactly 0.9 once every step has run: loaders compare against it while activation is held.
    const size_t done = load.m_nextStep + 1;
    // With a total of 4, progress goes 0.225, 0.45, 0.675, 0.9.
    const float progress = done >= load.m_totalSteps
                               ? 0.9f
                               : 0.9f * (static_cast<float>(done) / static_cast<float>(load.m_totalSteps));
    // Steps queued by steps make the total grow; the bar still never moves back.
    load.m_progress = std::max(load.m_progress, progress);
}

void SceneLoader::activateStaged(AsyncLoad& load) {
    // The old scene goes first, except objects kept across loads.
    m_tree.destroyUnkeptRoots();
    m_tree.adoptStagedRoots();
    // Set before components activate, so a reload requested from there targets the new scene.
    m_activeScene = load.m_scene;
    m_activeSceneIndex = load.m_buildIndex;
    m_tree.activateStagedComponents();
    load.m_progress = 1.0f;
    load.m_done = true;
    log().info("scene '{}' (build index {}) is active", m_activeScene, m_activeSceneIndex);
    // Iterates over a copy, so a listener that changes the list does not disturb this loop.
    const auto listeners = m_sceneLoaded;
    for (const auto& l : listeners) {
        l(m_activeScene);
    }
}

// Unlike cancelAsyncLoad, this leaves staged roots and m_cancelled untouched.
void SceneLoader::forgetRequests() {
    m_asyncLoad.reset();
    m_pendingLoad.reset();
}

} // namespace engine
