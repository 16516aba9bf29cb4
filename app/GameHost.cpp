/*
 * Builds and tears down the parts of one running game in a fixed order and drives them a frame at
 * a time. The store is opened before the world, because the world's systems are made with a
 * reference to it, and is closed after the world. Device services, store and world are each set as
 * the process-wide current one, and unset again when the host lets go of them. With a stats report
 * set, each frame that draws is also timed and recorded.
 */
#include "app/GameHost.h"

#include "app/FrameStats.h"
#include "app/LifecycleHandler.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/SceneRenderer.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Input.h"
#include "engine/platform/PrefPath.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "scenes/BuildList.h"

#include <algorithm>
#include <chrono>

namespace app {

GameHost::GameHost(Options options, bool scriptedDevice) : m_options(std::move(options)) {
    engine::setLogLevel(
        m_options.logLevel.value_or(scriptedDevice ? engine::LogLevel::Debug : engine::LogLevel::Info));
    // Made on a scripted run too, because the fake device takes its starting values from it, once,
    // just below.
    m_desktopDevice = std::make_unique<engine::DesktopDevice>();
    if (scriptedDevice) {
        m_fakeDevice = std::make_unique<engine::FakeDevice>();
        // Start from the machine's own answers; scripts change what they test.
        m_fakeDevice->setSystemMemoryMB(m_desktopDevice->systemMemoryMB());
        m_fakeDevice->setOperatingSystem(m_desktopDevice->operatingSystem());
        m_fakeDevice->setPlatform(m_desktopDevice->platform());
        m_fakeDevice->setInternetReachability(m_desktopDevice->internetReachability());
        m_fakeDevice->setNow(m_desktopDevice->now());
        engine::DeviceServices::setCurrent(m_fakeDevice.get());
    } else {
        engine::DeviceServices::setCurrent(m_desktopDevice.get());
    }
    // The handler asks the host for its world and store when an event comes; both are still null
    // here, and it checks for that.
    m_lifecycle = std::make_unique<LifecycleHandler>(*this);
}

GameHost::~GameHost() {
    // The world has to close while the handler still exists, since closeWorld() calls
    // worldClosing() on it.
    closeWorld();
    m_lifecycle.reset();
    engine::DeviceServices::setCurrent(nullptr);
}

engine::DeviceServices& GameHost::device() {
    return m_fakeDevice ? static_cast<engine::DeviceServices&>(*m_fakeDevice) : *m_desktopDevice;
}

void GameHost::openStore() {
    // A folder given on the command line is used as it is; only without one is a phone asked.
    const auto folder = engine::dataFolder(
        kGameName, m_options.dataDir,
        m_options.dataDir ? std::nullopt : engine::phonePrefPath(kGameOrganisation, kGameName));
    m_store = std::make_unique<engine::PreferenceStore>(folder);
    engine::Preferences::setCurrent(m_store.get());
    engine::log().info("saved game: {}", folder.string());
}

void GameHost::buildWorld() {
    m_world = std::make_unique<engine::World>();
    engine::World::setCurrent(m_world.get());
    // Seeded before the systems are made and any scene is loaded, so that what they draw follows
    // from the seed. A relaunch seeds its new world with the same number.
    if (m_options.seed) {
        m_world->random().seed(*m_options.seed);
    }
    scenes::installHooks();
    for (auto& system : worldSystems(*m_world, *m_store, m_systemSlots)) {
        m_world->addSystem(std::move(system));
    }
    m_world->setBuildList(scenes::buildList());
    // Comes last because the handler may suspend the new world at once, when the app is already in
    // the background.
    m_lifecycle->worldBuilt();
}

// Can be called again, as shutdown() followed by the destructor does: each half is skipped once
// its pointer is null. The world is cleared while it and the store are still the current ones, and
// the flush comes afterwards, so preference changes made while scenes end are included.
void GameHost::closeWorld() {
    if (m_world) {
        m_lifecycle->worldClosing();
        m_world->clear();
        m_world.reset();
        engine::World::setCurrent(nullptr);
    }
    if (m_store) {
        m_store->flush();
        engine::Preferences::setCurrent(nullptr);
        m_store.reset();
    }
}

bool GameHost::launch() {
    openStore();
    buildWorld();
    bool ok = true;
    // A scene named in the options has no fallback: if it does not load, the result is false,
    // though the frame below still runs.
    if (m_options.scene) {
        ok = m_world->loadScene(*m_options.scene);
    } else if (!m_world->buildList().empty()) {
        ok = m_world->loadScene(0);
    }
    // The load applies at the end of the first frame, as every scene change does.
    frame();
    return ok;
}

void GameHost::relaunch() {
    closeWorld();
    // Process-wide state is reset between the two worlds, so the old one does not end on reset
    // state and the new one does not start on old state. The system slots and the stats report
    // belong to the host and carry over.
    engine::ProcessState::resetAll();
    engine::Input::current().reset();
    openStore();
    buildWorld();
    if (!m_world->buildList().empty()) {
        m_world->loadScene(0);
    }
    frame();
}

void GameHost::frame(int64_t realNanos) {
    engine::Renderer* renderer = m_frameStats ? m_world->system<engine::Renderer>() : nullptr;
    if (renderer == nullptr) {
        m_world->frame(realNanos > 0 ? realNanos : m_options.frameNanos);
        return;
    }
    // The renderer is looked up and set to timed on every call, because a relaunch replaces the
    // world.
    renderer->setTimed(true);
    const uint64_t drawnBefore = renderer->framesDrawn();
    const auto start = std::chrono::steady_clock::now();
    m_world->frame(realNanos > 0 ? realNanos : m_options.frameNanos);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Nothing was drawn in this call, so the renderer's stats are not about it and no row is
    // added.
    if (renderer->framesDrawn() == drawnBefore) {
        return;
    }
    const engine::gl::RenderStats& r = renderer->stats();
    FrameSample s;
    s.frameMs = ms;
    s.submitMs = r.submitMs;
    s.finishMs = r.finishMs;
    s.swapMs = r.swapMs;
    // What is left after the drawing times: a frame of 16 ms with 3 submit, 4 finish and 6 swap
    // leaves 3 for the update. The parts are measured separately, so a slightly negative rest is
    // held at 0.
    s.updateMs = std::max(0.0, ms - r.submitMs - r.finishMs - r.swapMs);
    s.drawCalls = r.drawCalls;
    s.triangles = r.triangles;
    s.programBinds = r.binds.programs;
    s.vertexArrayBinds = r.binds.vertexArrays;
    s.textureBinds = r.binds.textures;
    s.shadowPasses = r.shadowPasses;
    s.mainPasses = r.mainPasses;
    s.postPasses = r.postPasses;
    s.uiPasses = r.uiPasses;
    m_frameStats->add(s);
}

} // namespace app
