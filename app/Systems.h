#pragma once
// Every system of a game world, in the order their hooks run. The world calls each hook (beginFrame,
// fixedStep, render, endFrame, objectDestroyed) system by system in the order the systems were
// added, so this order decides, for example, that the window's events reach the input state before
// the interface reads it. The list is written once, in Systems.cpp; the window program and the
// scripted driver fill the slots below rather than adding systems of their own.
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace app {

/// Builds one system for a new world; called again for every world (launch and relaunch).
using SystemMaker = std::function<std::unique_ptr<engine::WorldSystem>()>;

/// How a world sounds.
enum class Sound {
    None,   ///< no audio system: sources play on the process-wide silent mixer (--headless)
    Device, ///< the default sound device, silent when it cannot be opened (the window program)
};

/// The parts of the list only some runs have. An empty maker leaves its system out.
struct SystemSlots {
    SystemMaker windowEvents;    ///< the window's event pump (the window program)
    Sound sound = Sound::None;   ///< set by the window program
    SystemMaker renderer;        ///< draws the world into the window (the window program)
    SystemMaker scriptedDriving; ///< the `drive` command's pedals (a scripted run)
};

/// The systems of a new game world, in the order they are to be added: the world's hooks run in
/// this order. `world` is the world they are for (the interface's system keeps it); `store` is the
/// preference store the world's writes go to, and must outlive the world.
std::vector<std::unique_ptr<engine::WorldSystem>>
worldSystems(engine::World& world, engine::PreferenceStore& store, const SystemSlots& slots);

} // namespace app
