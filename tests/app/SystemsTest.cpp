// The order of a game world's systems in each kind of run. Hooks run in this order, so it decides
// that the window's events reach the input state before the interface reads them, that scripted
// pedals land between the car's own input and the physics step, and that the store sees every
// write of the frame.
#include "app/Systems.h"
#include "app/ContentReloadKey.h"

#include "engine/ads/AdsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/WebRequest.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Stands in for a system only the window program or a script run provides.
class Stub final : public engine::WorldSystem {
public:
    explicit Stub(std::string label) : label(std::move(label)) {}
    std::string label;
};

app::SystemMaker stub(const char* label) {
    return [label] { return std::make_unique<Stub>(label); };
}

std::string nameOf(engine::WorldSystem& s) {
    if (auto* st = dynamic_cast<Stub*>(&s)) {
        return st->label;
    }
    if (dynamic_cast<engine::InputSystem*>(&s)) {
        return "input";
    }
    if (dynamic_cast<app::ContentReloadKey*>(&s)) {
        return "reload";
    }
    if (dynamic_cast<engine::AudioSystem*>(&s)) {
        return "audio";
    }
    if (dynamic_cast<engine::PhysicsWorld*>(&s)) {
        return "physics";
    }
    if (dynamic_cast<engine::UiSystem*>(&s)) {
        return "ui";
    }
    if (dynamic_cast<engine::WebRequest::System*>(&s)) {
        return "web";
    }
    if (dynamic_cast<engine::AdsSystem*>(&s)) {
        return "ads";
    }
    if (dynamic_cast<engine::PrefsSystem*>(&s)) {
        return "prefs";
    }
    return "unknown";
}

TEST(Systems, EachKindOfRunGetsItsPartsInTheOneOrder) {
    struct Case {
        const char* run;
        app::SystemSlots slots;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"--headless", {}, {"input", "reload", "physics", "ui", "web", "ads", "prefs"}},
        {"--headless --script",
         {.scriptedDriving = stub("driving")},
         {"input", "reload", "driving", "physics", "ui", "web", "ads", "prefs"}},
        {"a window",
         {.windowEvents = stub("events"), .sound = app::Sound::Device, .renderer = stub("renderer")},
         {"input", "events", "reload", "audio", "renderer", "physics", "ui", "web", "ads", "prefs"}},
        {"a window and a script",
         {.windowEvents = stub("events"),
          .sound = app::Sound::Device,
          .renderer = stub("renderer"),
          .scriptedDriving = stub("driving")},
         {"input", "events", "reload", "audio", "renderer", "driving", "physics", "ui", "web", "ads",
          "prefs"}},
    };
    testing_support::TestWorld tw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        std::vector<std::string> order;
        for (const auto& system : app::worldSystems(tw.world(), tw.prefs(), c.slots)) {
            order.push_back(nameOf(*system));
        }
        EXPECT_EQ(order, c.order);
    }
}

} // namespace
