#include "app/Systems.h"

#include "app/ContentReloadKey.h"
#include "engine/ads/AdsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/WebRequest.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

std::vector<std::unique_ptr<engine::WorldSystem>>
worldSystems(engine::World& world, engine::PreferenceStore& store, const SystemSlots& slots) {
    std::vector<std::unique_ptr<engine::WorldSystem>> list;
    const auto add = [&list](std::unique_ptr<engine::WorldSystem> system) {
        if (system) {
            list.push_back(std::move(system));
        }
    };
    // Ends the input frame at step 7 (this frame's presses stop reading as new). No other system
    // reads input at step 7, so any place would do; it is first.
    add(std::make_unique<engine::InputSystem>());
    // Drains the window's events into the input state at step 1, before the interface below reads
    // the frame's touches in the same beginFrame; it also sets the ads' real-time clock.
    add(slots.windowEvents ? slots.windowEvents() : nullptr);
    // The designers' reload key, read at step 1 once the window's events are in; the scene reload
    // it asks for happens at the frame's end like any other.
    add(std::make_unique<ContentReloadKey>());
    // Only moves a silent output on at step 7, which nothing else depends on; with the window's parts.
    if (slots.sound == Sound::Device) {
        add(engine::AudioSystem::openDefault());
    }
    // The one system that draws (step 6), so nothing orders it against the others; with the
    // window's parts.
    add(slots.renderer ? slots.renderer() : nullptr);
    // Sets the current car's pedals in each fixed step: after the components' physics-step calls
    // (the car's own input source among them) and before the physics step below uses them.
    add(slots.scriptedDriving ? slots.scriptedDriving() : nullptr);
    // The physics step of each fixed step, and its trigger and collision events; also forgets the
    // bodies of destroyed objects.
    add(std::make_unique<engine::PhysicsWorld>());
    // Routes the frame's touches to the widgets at step 1, after the window's events filled them.
    add(std::make_unique<engine::UiSystem>(world));
    // Finishes the web requests the worker completed, at step 1.
    add(std::make_unique<engine::WebRequest::System>());
    // At step 1, after the interface has routed the frame's presses, ticks the simulated ad
    // networks, delivers their callbacks and puts up an ad a press asked for; at step 7 it does the
    // last again, so an ad shown later in the frame pauses the next.
    add(std::make_unique<engine::AdsSystem>());
    // Last, so its end of frame hands the store every preference write of the frame, those of the
    // other systems' hooks included.
    add(std::make_unique<engine::PrefsSystem>(store));
    return list;
}

} // namespace app
