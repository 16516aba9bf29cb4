#pragma once
// Small fixtures for the menu tests: a build list of named scenes that record being built, and
// helpers to read what a test world shows.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace menus_test {

/// A scene that holds one marker object called "<name> root" and queues `steps` extra build steps,
/// so an asynchronous load of it takes steps + 1 frames to reach 0.9.
inline engine::SceneDef markerScene(const std::string& name, int steps = 0) {
    return {name, [name, steps](engine::SceneBuild& b) {
                b.world().createObject(name + " root");
                for (int s = 0; s < steps; ++s) {
                    b.step(
                        [&w = b.world(), name, s] { w.createObject(name + " part " + std::to_string(s)); });
                }
            }};
}

/// A scene built by `fn` (inside the scene's construction scope).
inline engine::SceneDef sceneOf(const std::string& name, std::function<void(engine::World&)> fn) {
    return {name, [fn](engine::SceneBuild& b) { fn(b.world()); }};
}

/// Loads build index `index` directly and runs the frame that applies it.
inline void open(testing_support::TestWorld& w, int index) {
    w->loadScene(index);
    w.step();
}

} // namespace menus_test
