#pragma once
// What a scene of the build list is: a name and a builder that fills a SceneBuild.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

/// Collects the steps of a scene build. A builder may create objects directly or queue steps;
/// an asynchronous load runs one queued step per frame, so its progress moves on a real load.
class SceneBuild {
public:
    /// A build for `world`; the scene loader makes one per load.
    explicit SceneBuild(World& world) : m_world(world) {}
    /// The world the scene is built in.
    World& world() const { return m_world; }
    /// Queues a build step; steps run in order, after the builder returns.
    void step(std::function<void()> fn) { m_steps.push_back(std::move(fn)); }

private:
    friend class SceneLoader;
    World& m_world;
    std::vector<std::function<void()>> m_steps;
};

/// A scene of the build list.
struct SceneDef {
    std::string name;
    std::function<void(SceneBuild&)> build;
};

} // namespace engine
