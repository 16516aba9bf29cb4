/*
 * Puts a fake device, a preference store and a world in the engine's process-wide current slots,
 * where the code under test looks them up. The world's PrefsSystem is given the store, so the
 * store is created before the world's systems and destroyed after them. Because the slots are
 * shared, the destructor restores the previous world and clears the rest.
 */
#include "support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace testing_support {

TestWorld::TestWorld() : m_folder("test"), m_dataDir(m_folder.path()) {
    engine::setLogToConsole(false);
    engine::clearLogLines();
    engine::DeviceServices::setCurrent(&m_device);
    engine::Input::current().reset();
    m_store = std::make_unique<engine::PreferenceStore>(m_dataDir);
    engine::Preferences::setCurrent(m_store.get());
    m_previousWorld = engine::World::current();
    m_world = std::make_unique<engine::World>();
    engine::World::setCurrent(m_world.get());
    m_world->addSystem(std::make_unique<engine::InputSystem>());
    engine::UiSystem::install(*m_world);
    m_world->addSystem(std::make_unique<engine::PrefsSystem>(*m_store));
}

TestWorld::~TestWorld() {
    // The world goes first, while the store and device are still current for objects that are
    // ending.
    m_world.reset();
    engine::World::setCurrent(m_previousWorld);
    engine::Preferences::setCurrent(nullptr);
    m_store.reset();
    engine::DeviceServices::setCurrent(nullptr);
    engine::ProcessState::resetAll();
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_world->frame(m_frameNanos);
    }
}

void TestWorld::advance(float seconds) {
    // Rounds up to whole frames: 0.5 s is about 29.9999994 frames, so 30 run. The 1e-9 keeps
    // rounding noise on a whole quotient from adding an extra frame.
    const auto frames = static_cast<int>(std::ceil(double(seconds) * 1e9 / double(m_frameNanos) - 1e-9));
    step(frames);
}

engine::GameObject* TestWorld::make(const std::string& name, engine::GameObject* parent) {
    return m_world->createObject(name, parent);
}

void TestWorld::build(const std::function<void()>& fn) {
    engine::World::ConstructionScope scope(*m_world);
    fn();
}

// Flushing first puts the saved values on disk for the new store to read, and the old store closes
// before the new one opens the folder. References to the old world, its objects or the old store
// are invalid afterwards.
void TestWorld::relaunch() {
    m_store->flush();
    engine::Preferences::setCurrent(nullptr);
    m_world->clear();
    m_world = std::make_unique<engine::World>();
    engine::World::setCurrent(m_world.get());
    m_store.reset();
    m_store = std::make_unique<engine::PreferenceStore>(m_dataDir);
    engine::Preferences::setCurrent(m_store.get());
    m_world->addSystem(std::make_unique<engine::InputSystem>());
    engine::UiSystem::install(*m_world);
    m_world->addSystem(std::make_unique<engine::PrefsSystem>(*m_store));
}

} // namespace testing_support
