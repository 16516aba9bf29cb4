#pragma once
// Helpers shared by the engine-core tests: a journal of lifecycle calls, a component that writes
// every hook it receives into it, and a flag that a routine's frame raises when it is destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace core_test {

/// Ordered list of "label:hook" entries written by Recorders (and by tests themselves).
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& e) { entries.push_back(e); }
    /// Returns what was written so far and starts a new page.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }
};

/// Writes each lifecycle hook it receives as "label:hook". Frame calls (fixedUpdate, update,
/// lateUpdate) are written only when `frames` is set, so most journals stay short.
class Recorder : public engine::Component {
public:
    Journal* journal = nullptr;
    std::string label = "r";
    bool frames = true;
    /// Optional actions run inside a hook (after it is written), for tests that act mid-frame.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onDestroyed;
    std::function<void(Recorder&)> onDisabled;

    void awake() override {
        put("awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void onEnable() override { put("onEnable"); }
    void start() override { put("start"); }
    void fixedUpdate() override {
        if (frames) {
            put("fixedUpdate");
        }
    }
    void update() override {
        if (frames) {
            put("update");
        }
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void lateUpdate() override {
        if (frames) {
            put("lateUpdate");
        }
    }
    void onDisable() override {
        put("onDisable");
        if (onDisabled) {
            onDisabled(*this);
        }
    }
    void onDestroy() override {
        put("onDestroy");
        if (onDestroyed) {
            onDestroyed(*this);
        }
    }

private:
    void put(const char* hook) {
        if (journal) {
            journal->add(label + ":" + hook);
        }
    }
};

/// Adds a Recorder inside a construction scope so its label and journal are set before awake.
inline Recorder* addRecorder(engine::GameObject* o, Journal& journal, const std::string& label,
                             bool frames = true) {
    Recorder* r = nullptr;
    {
        engine::World::ConstructionScope scope(o->world());
        r = o->addComponent<Recorder>();
        r->journal = &journal;
        r->label = label;
        r->frames = frames;
    }
    return r;
}

/// A plain component that does nothing; routines and delayed calls need an owner.
class Host : public engine::Component {};

/// Raises a flag when destroyed: a local of a routine proves its frame was freed.
struct FrameGuard {
    bool* flag;
    explicit FrameGuard(bool* f) : flag(f) {}
    ~FrameGuard() { *flag = true; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

/// Number of kept log lines containing `text`.
inline int logCount(const std::string& text) {
    int n = 0;
    for (const auto& line : engine::logLines()) {
        n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace core_test
