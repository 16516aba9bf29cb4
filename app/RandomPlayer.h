#pragma once
// The random player: a seeded walk over the real game that plays it as a careless player would,
// through the scripted driver's own commands, and stops at the first fault it sees.
#include "app/ScriptDriver.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace app {

/// How a random walk runs (the --random-player flags).
struct RandomPlayerOptions {
    uint64_t seed = 1;
    int64_t steps = 2000;       ///< actions per seed
    double wallSeconds = 0.0;   ///< > 0: walk seed, seed + 1, ... until this much real time passed
    double reportSeconds = 0.0; ///< > 0: a progress line (steps, scenes, RSS) this often, real time
    std::set<int> mustReach;    ///< modes (1..4) a seed must have driven, else the walk fails
    int firstMode = 0;          ///< 1..4: each seed heads for this mode first (0: any)
    std::optional<std::filesystem::path> transcript; ///< every action as a driver script line
};

/// Plays the game with random input. Each step is one action, taken through the driver's commands
/// exactly as a script writes them: `click` or `pointer-down`/`pointer-up` on a control the
/// interface's own hit test finds shown, interactable and uncovered; `press`/`release`/`tap` of the
/// game's keys; `drive` with random pedals; `ads fill|finish|skip|close|latency` on the simulated
/// networks; `device online|offline`; then a few frames. Controls pressed less often are chosen
/// more, and a short table of the hub's buttons leans the walk towards the mode it has driven least,
/// so a few thousand steps drive every mode; a drive is left through its own buttons after a while.
///
/// Faults, each of which ends the walk with exit code 1 and the last actions printed:
/// - a log line at error level that the scene does not expect (a small allow-list, kAllowedErrors);
/// - a stuck screen: for 20 s of frames nothing can be pressed, no key acts (no drivable car, no key
///   binding with a button that can act), no ad is on screen and nothing is pending (no scene load,
///   routine, or, while time runs, delayed call);
/// - the player's car lost below the world (more than 300 m under the ground);
/// - the driver refusing a control the hit test offered (the walk and `click` disagree).
/// Sanitizer reports end the process themselves; in sanitized builds the last actions are printed
/// first.
class RandomPlayer {
public:
    /// Adds the error-log watch; construct before the host launches (the watch joins the log then).
    RandomPlayer(ScriptDriver& driver, RandomPlayerOptions options);
    ~RandomPlayer();
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    /// Walks from the launched game; returns 0 when no fault was found, 1 otherwise. Prints the
    /// summary (steps, scenes visited, modes reached, RSS at start and end) either way.
    int run();
    /// What ended the last run as a fault ("seed S step N (scene X): what"), or empty.
    const std::string& fault() const;

private:
    struct Walk;
    std::unique_ptr<Walk> m_walk;
};

} // namespace app
