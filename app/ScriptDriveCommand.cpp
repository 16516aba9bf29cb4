/*
 * Turns a `drive` line into pedal values that last: the command writes a shared DriveState, and a
 * world system copies it onto the current car at each fixed step until a later line changes it.
 * The command, the system factory and the systems own that state together, so the override
 * outlives any one world.
 */
#include "app/ScriptDriveCommand.h"

#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "app/ScriptNumbers.h"
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <memory>

namespace app {
namespace {

/// The scripted pedals, shared by the command and the system of whichever world is current.
struct DriveState {
    bool active = false;
    float throttle = 0.0f;
    float steer = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
};

class ScriptedDriving final : public engine::WorldSystem {
public:
    explicit ScriptedDriving(std::shared_ptr<DriveState> state) : m_state(std::move(state)) {}
    void fixedStep(engine::World&, float) override {
        engine::CarController* car = engine::CarController::current();
        // Without an override the car's inputs are left untouched, so its own input source stays
        // in charge.
        if (!m_state->active || car == nullptr) {
            return;
        }
        car->throttleInput = m_state->throttle;
        car->steerInput = m_state->steer;
        car->brakeInput = m_state->brake;
        car->handbrakeInput = m_state->handbrake;
    }

private:
    std::shared_ptr<DriveState> m_state;
};

} // namespace

void addDriveCommand(ScriptDriver& driver, GameHost& host) {
    auto state = std::make_shared<DriveState>();
    // Each call makes a new system on the same state, which is how a world built later picks up
    // pedals set earlier.
    host.systemSlots().scriptedDriving = [state] { return std::make_unique<ScriptedDriving>(state); };
    driver.addCommand("drive", [state](ScriptDriver&, const ScriptLine& l) {
        float v[4] = {0, 0, 0, 0};
        if (l.words.size() < 3 || l.words.size() > 5) {
            return ScriptOutcome::error("drive THROTTLE STEER [BRAKE [HANDBRAKE]] (each -1..1)");
        }
        // Values land in a local array first, so a refused word leaves the earlier pedals in
        // force.
        for (size_t i = 1; i < l.words.size(); ++i) {
            double d = 0;
            if (ScriptOutcome r = readNumber(l.words[i], "a pedal or steering value", -1.0, 1.0, d); !r.ok) {
                return r;
            }
            v[i - 1] = static_cast<float>(d);
        }
        const bool release = v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f && v[3] == 0.0f;
        if (engine::CarController::current() == nullptr && !release) {
            // Letting go of the pedals needs no car: the next scene's car starts without them.
            return ScriptOutcome::fail("a current car to drive", "no player car in this scene");
        }
        // A negative throttle is the brake pedal (held at a standstill it reverses).
        state->throttle = std::max(v[0], 0.0f);
        // The stronger brake wins: `drive -0.6 0 0.2` gives throttle 0 and brake 0.6.
        state->brake = std::max(v[2], v[0] < 0.0f ? -v[0] : 0.0f);
        state->steer = v[1];
        state->handbrake = std::max(v[3], 0.0f);
        state->active = v[0] != 0.0f || v[1] != 0.0f || v[2] != 0.0f || v[3] != 0.0f;
        return ScriptOutcome::pass();
    });
}

} // namespace app
