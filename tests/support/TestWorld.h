#pragma once
// The headless world every engine and game test runs in: fake device services, a temporary data
// folder with its own preference store, and a fixed frame duration. Time only moves through
// step() and advance(); nothing sleeps.
#include "engine/core/World.h"
#include "engine/platform/FakeDevice.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace testing_support {

class TestWorld {
public:
    /// Frame duration used by step(): 1/60 s rounded up to whole nanoseconds, so 60 frames reach 1 s.
    static constexpr int64_t kFrameNanos = 16'666'667;

    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World& world() { return *m_world; }
    engine::World* operator->() { return m_world.get(); }
    engine::FakeDevice& device() { return m_device; }
    engine::PreferenceStore& prefs() { return *m_store; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    /// Runs `frames` frames of kFrameNanos (or the duration set by setFrameNanos).
    void step(int frames = 1);
    /// Runs frames until at least `seconds` of real time have passed.
    void advance(float seconds);
    void setFrameNanos(int64_t nanos) { m_frameNanos = nanos; }

    /// Creates a shown object (root, or under `parent`).
    engine::GameObject* make(const std::string& name, engine::GameObject* parent = nullptr);
    /// Runs `fn` inside a construction scope: components added there awake when it returns, after
    /// their fields are set.
    void build(const std::function<void()>& fn);
    /// A relaunch: ends every object, flushes the store, then opens a new world and a new store read
    /// from the same folder.
    void relaunch();

private:
    testing_support::TempFolder m_folder;
    std::filesystem::path m_dataDir;
    engine::FakeDevice m_device;
    std::unique_ptr<engine::PreferenceStore> m_store;
    std::unique_ptr<engine::World> m_world;
    engine::World* m_previousWorld = nullptr;
    int64_t m_frameNanos = kFrameNanos;
};

} // namespace testing_support
