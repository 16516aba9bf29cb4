#include "app/RandomPlayer.h"

#include "engine/ads/AdsSystem.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/core/Log.h"
#include "engine/platform/FakeDevice.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInput.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/KeyBinding.h"
#include "game/state/Keys.h"

#include <fmt/core.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define TARMAC_HAS_SANITIZER_CALLBACK 1
#endif

namespace app {
namespace {

/// Error lines a scene writes on a path the walk takes on purpose: each entry names the scene ("*"
/// for any), a piece of the line, and why the line is expected there. Every other error line is a
/// fault. No scene needs one today: keep it that way unless a line really is the right outcome.
struct AllowedError {
    const char* scene;
    const char* text;
    const char* why;
};
const std::vector<AllowedError> kAllowedErrors = {};

/// Screens with nothing to press that the game means as an end: the player does what the screen asks
/// (`remedy`, driver lines) rather than the walk reporting it stuck.
struct DeadEnd {
    const char* scene;
    const char* shown; ///< the object whose being shown marks the screen
    std::vector<const char*> remedy;
    const char* why;
};
const DeadEnd kDeadEnds[] = {
    {"VT_Splash",
     "SplashCanvas/NoInternet",
     {"device online", "relaunch"},
     "started offline, the splash asks the player to connect and open the game again"},
};

/// Hub and driving-scene buttons the walk leans on so that every mode is driven in a few thousand
/// steps; the rest of the interface it finds by hit testing alone. `goal` 0: the way to any mode;
/// 1..4: the way into that mode; -1: the way out of a drive.
struct Lean {
    const char* pathPart;
    int goal;
};
constexpr Lean kLeans[] = {
    {"Privacy/Card/Agree", 0},
    {"Privacy/Card/Accept", 0},
    {"MainMenu/Play", 0},
    {"Shop/SelectGroup/Select", 0},
    {"Paint/NextGroup/Next", 0},
    {"ModeSelection/FreeRoam/Play", 1},
    {"ModeSelection/Police/Lock/Unlock", 2},
    {"ModeSelection/Police/Play", 2},
    {"ModeSelection/Bomb/Lock/Unlock", 3},
    {"ModeSelection/Bomb/Play", 3},
    {"ModeSelection/Stunt/Play", 4},
    {"LevelSelection/Level ", 4},
    {"DrivingUI/Pause", -1},
    {"Pause/Card/Menu", -1},
    {"LevelComplete/Card/Menu", -1},
    {"LevelFailed/Card/Menu", -1},
};
constexpr double kLeanBoost = 25.0;

/// The game's keys: driving (arrows, WASD, Space handbrake, Left Shift nitro), Escape (pause and
/// back) and the driving scene's panel shortcuts.
struct KeyChoice {
    const char* name;
    double weight;
    bool holdable;
};
constexpr KeyChoice kKeys[] = {
    {"Up", 3.0, true},    {"Down", 1.5, true},       {"Left", 2.0, true},    {"Right", 2.0, true},
    {"W", 1.0, true},     {"A", 1.0, true},          {"S", 0.7, true},       {"D", 1.0, true},
    {"Space", 1.0, true}, {"Left Shift", 1.0, true}, {"Escape", 1.0, false}, {"Return", 0.6, false},
    {"R", 0.3, false},    {"M", 0.3, false},         {"V", 0.3, false},      {"X", 0.3, true},
};

constexpr double kStuckSeconds = 20.0; ///< real seconds of frames with nothing to do
constexpr float kLostBelow = -300.0f;  ///< metres: the lowest ground of any level is far above
constexpr size_t kRecentActions = 40;
constexpr size_t kRecentWarnings = 20;

/// Keeps the log's warning and error lines for the walk (any thread may write them).
class WatchSink final : public engine::LogWatcher {
public:
    struct Line {
        bool error = false;
        std::string text;
    };
    std::vector<Line> take() {
        std::lock_guard lock(m_mutex);
        std::vector<Line> out;
        out.swap(m_lines);
        return out;
    }
    void onLine(engine::LogLevel level, std::string_view text) override {
        if (level >= engine::LogLevel::Warn) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({level >= engine::LogLevel::Error, std::string(text)});
        }
    }

private:
    std::mutex m_mutex;
    std::vector<Line> m_lines;
};

std::shared_ptr<WatchSink> watchSink() {
    // Joined once per process and never taken out: a sink list must not change while other threads
    // may be logging.
    static const std::shared_ptr<WatchSink> sink = [] {
        auto s = std::make_shared<WatchSink>();
        engine::addLogWatcher(s);
        return s;
    }();
    return sink;
}

long residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

std::string modeLabel(int mode, int stuntLevel) {
    switch (mode) {
    case 1:
        return "free roam";
    case 2:
        return "pursuit";
    case 3:
        return "bomb run";
    case 4:
        return fmt::format("stunt level {}", stuntLevel + 1);
    default:
        return fmt::format("mode {}", mode);
    }
}

template <class Map> std::string listCounts(const Map& counts) {
    std::string out;
    for (const auto& [name, n] : counts) {
        out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, n);
    }
    return out.empty() ? "none" : out;
}

} // namespace

struct RandomPlayer::Walk {
    struct Candidate {
        engine::Control* control = nullptr;
        std::string target; ///< what `click` is given: the quoted path, or X Y when the path is ambiguous
        std::string path;
    };
    struct HeldKey {
        std::string name;
        int64_t releaseAt = 0;
    };
    struct HeldPointer {
        std::string target;
        std::string path;
        int64_t releaseAt = 0;
    };

    ScriptDriver& driver;
    RandomPlayerOptions options;
    std::mt19937_64 rng;
    uint64_t seed = 0;
    int64_t step = 0;
    int64_t totalSteps = 0;
    int64_t frames = 0;
    double gameSeconds = 0.0;
    int seeds = 0;

    std::map<std::string, int> sceneVisits;
    /// Drives by (mode, stunt level; 0 outside stunts), with the step (counted over all seeds) of
    /// the first.
    std::map<std::pair<int, int>, int> modeVisits;
    std::map<std::pair<int, int>, int64_t> modeFirstStep;
    std::set<int> modesThisSeed;
    std::map<std::string, int> presses; ///< by control path, this seed
    std::set<std::string> pressedEver;
    std::string scene;
    int64_t sceneFrames = 0;
    int64_t dwellFrames = 0;
    int goal = 0;

    std::vector<HeldKey> heldKeys;
    std::optional<HeldPointer> heldPointer;
    bool driving = false;
    int64_t driveUntil = 0;
    bool online = true;
    int64_t stuckFor = 0;

    int clicks = 0;
    int holds = 0;
    int keys = 0;
    int drives = 0;
    int adActions = 0;

    std::deque<std::string> recent;
    std::deque<std::string> warnings;
    std::ofstream transcript;
    int64_t unwrittenFrames = 0;
    std::string fault;

    long rssStart = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastReport;

    Walk(ScriptDriver& d, RandomPlayerOptions o) : driver(d), options(std::move(o)) {}

    engine::World& world() { return driver.world(); }
    /// Frames of the run's fixed frame duration that make `seconds` of real time.
    int64_t framesFor(double seconds) const {
        return static_cast<int64_t>(
            std::ceil(seconds * 1e9 / static_cast<double>(driver.host().options().frameNanos)));
    }
    double wallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    // ---- randomness ----
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int64_t between(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    size_t pick(const std::vector<double>& weights) {
        double total = 0.0;
        for (double w : weights) {
            total += w;
        }
        double r = uniform(0.0, total);
        for (size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i]) {
                return i;
            }
            r -= weights[i];
        }
        return weights.size() - 1;
    }

    // ---- the record of what was done ----
    void note(const std::string& line) {
        if (unwrittenFrames > 0) {
            const std::string wait = fmt::format("frames {}", unwrittenFrames);
            unwrittenFrames = 0;
            note(wait);
        }
        recent.push_back(line);
        if (recent.size() > kRecentActions) {
            recent.pop_front();
        }
        if (transcript.is_open()) {
            transcript << line << "\n";
        }
    }

    /// Runs one driver line as a script would; a refusal is a fault (the walk only offers what the
    /// driver should accept).
    bool act(const std::string& line) {
        note(line);
        const ScriptOutcome result =
            driver.runLine(ScriptDriver::parseLine(line, static_cast<int>(totalSteps)));
        if (!result.ok) {
            fail(fmt::format("the driver refused '{}': expected {}, found {}", line, result.expected,
                             result.found));
            return false;
        }
        return true;
    }

    void fail(std::string what) {
        if (fault.empty()) {
            fault =
                fmt::format("seed {} step {} (scene {}): {}", seed, step, world().activeSceneName(), what);
        }
    }

    // ---- what the screen offers ----
    std::vector<Candidate> candidates() {
        std::vector<Candidate> out;
        engine::UiSystem* ui = engine::UiSystem::current(world());
        if (ui == nullptr) {
            return out;
        }
        const engine::Rect screen = engine::Canvas::visibleRect();
        for (engine::Widget* w : ui->drawList()) {
            auto* control = dynamic_cast<engine::Control*>(w);
            if (control == nullptr || !control->canAct()) {
                continue;
            }
            const engine::Rect r = control->rect();
            const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            // The same test `click` makes: the control a finger at its centre would hold.
            if (r.w <= 0.0f || r.h <= 0.0f || !screen.contains(centre) || ui->controlAt(centre) != control) {
                continue;
            }
            Candidate c;
            c.control = control;
            c.path = control->gameObject().path();
            c.target = world().findByPath(c.path) == &control->gameObject()
                           ? engine::reflect::quote(c.path)
                           : fmt::format("{:.1f} {:.1f}", centre.x, centre.y);
            out.push_back(std::move(c));
        }
        return out;
    }

    bool inDrive() const { return scene == "Gameplay" || scene == "TestGround"; }
    bool leaving() const { return inDrive() && sceneFrames > dwellFrames; }

    engine::CarController* drivableCar() {
        engine::CarController* car = engine::CarController::current();
        if (car == nullptr || !car->isActiveAndEnabled() || !car->canControl || !car->engineRunning ||
            world().paused() || world().timeScale() <= 0.0f) {
            return nullptr;
        }
        const auto* input = car->gameObject().getComponent<engine::CarInput>();
        return input == nullptr || input->isActiveAndEnabled() ? car : nullptr;
    }

    bool keysAct() {
        for (game::KeyBinding* b : world().findObjectsOfType<game::KeyBinding>()) {
            if (!b->isActiveAndEnabled()) {
                continue;
            }
            for (const auto& button : b->buttons) {
                if (button && button->canAct()) {
                    return true;
                }
            }
        }
        return false;
    }

    std::string describeScreen() {
        std::string shown;
        if (engine::UiSystem* ui = engine::UiSystem::current(world())) {
            for (engine::Canvas* c : ui->canvases()) {
                for (const engine::GameObject* child : c->gameObject().children()) {
                    if (child->activeInHierarchy()) {
                        shown += (shown.empty() ? "" : ", ") + child->path();
                    }
                }
            }
        }
        const engine::World::PendingWork work = world().pendingWork();
        return fmt::format("shown: {}; time scale {}; {} delayed calls, {} routines",
                           shown.empty() ? "nothing" : shown, world().timeScale(), work.delayedCalls,
                           work.routines);
    }

    bool nothingToDo() {
        // The cheap checks first; the hit test over every control comes last.
        if (const engine::SimulatedAds* ads = engine::AdsSystem::currentSimulation(); ads && ads->showing()) {
            return false;
        }
        const engine::World::PendingWork work = world().pendingWork();
        if (work.sceneChange || work.routines > 0) {
            return false;
        }
        // At time scale 0 a delayed call cannot come due: it waits for input that is not there.
        if (world().timeScale() > 0.0f && (work.delayedCalls > 0 || work.delayedDestroys > 0)) {
            return false;
        }
        return drivableCar() == nullptr && !keysAct() && candidates().empty();
    }

    // ---- watching the game ----
    void pickGoal() {
        if (options.firstMode != 0 && !modesThisSeed.count(options.firstMode)) {
            goal = options.firstMode;
            return;
        }
        // A mode not yet driven in this seed, at random; once all are, any of them.
        std::vector<int> open;
        for (int mode = 1; mode <= 4; ++mode) {
            if (!modesThisSeed.count(mode)) {
                open.push_back(mode);
            }
        }
        if (open.empty()) {
            open = {1, 2, 3, 4};
        }
        goal = open[size_t(between(0, int64_t(open.size()) - 1))];
    }

    void observeScene() {
        const std::string& now = world().activeSceneName();
        if (now == scene) {
            return;
        }
        scene = now;
        sceneFrames = 0;
        ++sceneVisits[scene];
        if (scene == "Gameplay") {
            const int mode = engine::Preferences::getInt(game::keys::mode);
            const std::pair<int, int> key{
                mode, mode == 4 ? engine::Preferences::getInt(game::keys::stuntLevels) : 0};
            ++modeVisits[key];
            modeFirstStep.emplace(key, totalSteps);
            modesThisSeed.insert(mode);
            // Most drives are short; some go on long enough for the missions and chases.
            dwellFrames =
                chance(0.7) ? between(framesFor(15), framesFor(40)) : between(framesFor(40), framesFor(150));
        } else if (scene == "TestGround") {
            dwellFrames = between(framesFor(20), framesFor(40));
        } else if (scene == "MainMenu") {
            pickGoal();
        }
    }

    void watchLog() {
        for (WatchSink::Line& line : watchSink()->take()) {
            if (line.error) {
                bool allowed = false;
                for (const AllowedError& a : kAllowedErrors) {
                    allowed = allowed || ((std::string_view(a.scene) == "*" || a.scene == scene) &&
                                          line.text.find(a.text) != std::string::npos);
                }
                if (!allowed) {
                    fail("an error line in the log: " + line.text);
                }
            }
            warnings.push_back(std::string(line.error ? "[error] " : "[warning] ") + line.text);
            if (warnings.size() > kRecentWarnings) {
                warnings.pop_front();
            }
        }
    }

    void watchCar() {
        engine::CarController* car = engine::CarController::current();
        if (car == nullptr || !car->gameObject().activeInHierarchy()) {
            return;
        }
        // A run that failed leaves its car falling on behind the failed card, as the level means
        // it to (the card's buttons restart or leave); only a car still in play can be lost.
        for (const game::Gamplay* level : world().findObjectsOfType<game::Gamplay>(true)) {
            if (level->LevelFailDG && level->LevelFailDG->activeInHierarchy()) {
                return;
            }
        }
        const engine::Vec3 at = car->transform().position();
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) {
            fail("the player's car has no finite position");
        } else if (at.y < kLostBelow) {
            fail(fmt::format(
                "the player's car is lost below the world at ({:.0f}, {:.0f}, {:.0f}), {:.0f} km/h", at.x,
                at.y, at.z, car->speed()));
        }
    }

    void watchStuck() {
        if (frames % 10 != 0) {
            return;
        }
        if (!nothingToDo()) {
            stuckFor = 0;
            return;
        }
        stuckFor += 10;
        for (const DeadEnd& end : kDeadEnds) {
            const engine::GameObject* marker = world().findByPath(end.shown);
            if (scene != end.scene || marker == nullptr || !marker->activeInHierarchy() ||
                stuckFor < framesFor(5)) {
                continue;
            }
            stuckFor = 0;
            for (const char* line : end.remedy) {
                if (!act(line)) {
                    return;
                }
            }
            online = true;
            heldKeys.clear();
            heldPointer.reset();
            observeScene();
            return;
        }
        if (stuckFor >= framesFor(kStuckSeconds)) {
            fail("a stuck screen: for 20 s nothing could be pressed, no key acted and nothing was pending (" +
                 describeScreen() + ")");
        }
    }

    // ---- time ----
    void releaseDue() {
        for (size_t i = 0; i < heldKeys.size();) {
            if (heldKeys[i].releaseAt <= frames) {
                const std::string name = heldKeys[i].name;
                heldKeys.erase(heldKeys.begin() + static_cast<std::ptrdiff_t>(i));
                act("release " + engine::reflect::quote(name));
            } else {
                ++i;
            }
        }
        if (heldPointer && heldPointer->releaseAt <= frames) {
            liftPointer();
        }
        if (driving && driveUntil <= frames) {
            driving = false;
            act("drive 0 0");
        }
    }

    void liftPointer() {
        if (!heldPointer) {
            return;
        }
        const HeldPointer held = *heldPointer;
        heldPointer.reset();
        // Lifted over the control when it is still there, else wherever the finger is.
        engine::GameObject* o = world().findByPath(held.path);
        act(o != nullptr && o->activeInHierarchy() ? "pointer-up " + held.target : std::string("pointer-up"));
    }

    void advance(int64_t n) {
        for (int64_t i = 0; i < n && fault.empty(); ++i) {
            releaseDue();
            if (!fault.empty()) {
                return;
            }
            driver.stepFrames(1);
            ++frames;
            ++sceneFrames;
            ++unwrittenFrames;
            gameSeconds += static_cast<double>(world().deltaTime());
            if (engine::FakeDevice* dev = driver.host().scriptedDevice(); dev && dev->quitRequested()) {
                // The player left the game; they start it again.
                dev->clearQuitRequest();
                act("relaunch");
                heldKeys.clear();
                heldPointer.reset();
            }
            observeScene();
            watchLog();
            watchCar();
            watchStuck();
        }
    }

    // ---- actions ----
    void pressControl() {
        if (heldPointer) {
            // One finger: the press after a hold is the lift.
            liftPointer();
            return;
        }
        std::vector<Candidate> list = candidates();
        if (list.empty()) {
            advance(1);
            return;
        }
        std::vector<double> weights;
        for (const Candidate& c : list) {
            double w = 1.0 / std::pow(1.0 + presses[c.path], 0.6);
            for (const Lean& lean : kLeans) {
                if (c.path.find(lean.pathPart) == std::string::npos) {
                    continue;
                }
                if ((lean.goal == -1 && leaving()) || (!inDrive() && (lean.goal == 0 || lean.goal == goal))) {
                    w *= kLeanBoost;
                }
            }
            weights.push_back(w);
        }
        const Candidate& c = list[pick(weights)];
        ++presses[c.path];
        pressedEver.insert(c.path);
        if (chance(0.25)) {
            ++holds;
            if (act("pointer-down " + c.target)) {
                heldPointer = HeldPointer{c.target, c.path, frames + between(10, 240)};
            }
        } else {
            ++clicks;
            act("click " + c.target);
        }
    }

    void pressKey() {
        std::vector<double> weights;
        for (const KeyChoice& k : kKeys) {
            double w = k.weight;
            if (leaving() && (std::string_view(k.name) == "Escape" || std::string_view(k.name) == "M")) {
                w *= 6.0;
            }
            weights.push_back(w);
        }
        const KeyChoice& k = kKeys[pick(weights)];
        ++keys;
        const std::string name = engine::reflect::quote(k.name);
        const bool held =
            std::any_of(heldKeys.begin(), heldKeys.end(), [&](const HeldKey& h) { return h.name == k.name; });
        if (held) {
            return;
        }
        if (k.holdable && chance(0.65)) {
            if (act("press " + name)) {
                heldKeys.push_back({k.name, frames + between(10, 300)});
            }
        } else {
            act("tap " + name);
        }
    }

    void drive() {
        ++drives;
        const double r = uniform(0.0, 1.0);
        const double throttle = r < 0.7 ? uniform(0.3, 1.0) : r < 0.85 ? 0.0 : -uniform(0.2, 1.0);
        const double steer = chance(0.5) ? 0.0 : uniform(-1.0, 1.0);
        const double brake = chance(0.1) ? uniform(0.0, 1.0) : 0.0;
        const double handbrake = chance(0.08) ? 1.0 : 0.0;
        if (act(fmt::format("drive {:.2f} {:.2f} {:.2f} {:.2f}", throttle, steer, brake, handbrake))) {
            driving = throttle != 0.0 || steer != 0.0 || brake != 0.0 || handbrake != 0.0;
            driveUntil = frames + between(30, 360);
        }
    }

    void answerAd() {
        ++adActions;
        // Heading for a mode that an ad unlocks, the player watches to the end more often.
        const bool wantsReward = scene == "MainMenu" && (goal == 2 || goal == 3);
        const size_t choice = pick({wantsReward ? 0.8 : 0.45, 0.2, 0.2, 0.15});
        switch (choice) {
        case 0:
            act("ads finish");
            break;
        case 1:
            act("ads skip");
            break;
        case 2:
            act("ads close");
            break;
        default:
            advance(between(30, 300));
            break;
        }
    }

    void changeAds(bool unlocking) {
        ++adActions;
        // A player after an unlock waits until the ads come back.
        const double on = unlocking ? 0.9 : 0.65;
        switch (between(0, 4)) {
        case 0:
        case 1:
            act(fmt::format("ads fill A {}", chance(on) ? "on" : "off"));
            break;
        case 2:
        case 3:
            act(fmt::format("ads fill B {}", chance(on) ? "on" : "off"));
            break;
        default:
            act(fmt::format("ads latency {}",
                            std::vector<const char*>{"0", "0.3", "1.5", "3"}[size_t(between(0, 3))]));
            break;
        }
    }

    void oneStep() {
        std::vector<Candidate> list = candidates();
        const bool car = drivableCar() != nullptr;
        const engine::SimulatedAds* ads = engine::AdsSystem::currentSimulation();
        const bool adShowing = ads && ads->showing();
        // Heading for a mode an ad unlocks, the walk waits for a network that fills more often.
        const bool unlocking = scene == "MainMenu" && (goal == 2 || goal == 3);
        const std::vector<double> weights = {
            list.empty() ? 0.0 : 5.0,            // a control
            inDrive() ? 3.0 : 1.5,               // a key
            car ? 3.0 : 0.0,                     // the pedals
            adShowing ? 4.0 : 0.0,               // the ad on screen
            ads ? (unlocking ? 1.5 : 0.4) : 0.0, // the networks' fill and latency
            0.08,                                // the network
            1.0,                                 // a wait
        };
        switch (pick(weights)) {
        case 0:
            pressControl();
            break;
        case 1:
            pressKey();
            break;
        case 2:
            drive();
            break;
        case 3:
            answerAd();
            break;
        case 4:
            changeAds(unlocking);
            break;
        case 5:
            online = !online;
            act(online ? "device online" : "device offline");
            break;
        default:
            advance(between(30, 240));
            break;
        }
        if (fault.empty()) {
            advance(between(1, 20)); // the player's reaction before the next move
        }
    }

    // ---- seeds ----
    /// Lets go of every key, the finger and the pedals, so the next seed starts as a fresh launch.
    void letGo() {
        while (!heldKeys.empty() && fault.empty()) {
            const std::string name = heldKeys.back().name;
            heldKeys.pop_back();
            act("release " + engine::reflect::quote(name));
        }
        if (fault.empty()) {
            liftPointer();
        }
        if (driving && fault.empty()) {
            driving = false;
            act("drive 0 0");
        }
    }

    void startSeed(bool fresh) {
        rng.seed(seed);
        step = 0;
        presses.clear();
        modesThisSeed.clear();
        note(fmt::format("# random player seed {}", seed));
        if (!fresh) {
            // Every seed plays a fresh install.
            act("pref delete-all");
            act("relaunch");
            world().random().seed(seed);
            heldKeys.clear();
            heldPointer.reset();
        }
        scene.clear();
        observeScene();
        pickGoal();
        online = true;
        act("device online");
        act(fmt::format("ads fill A {}", chance(0.7) ? "on" : "off"));
        act(fmt::format("ads fill B {}", chance(0.6) ? "on" : "off"));
        act("ads latency 1");
        if (chance(0.5)) {
            // A player some way into the game: stunt levels opened, cash saved up, modes unlocked.
            act(fmt::format("pref set int {} {}", game::keys::unlockedStuntLevel, between(1, 21)));
            act(fmt::format("pref set int {} {}", game::keys::GoldAmount, between(0, 60000)));
            if (chance(0.5)) {
                act(fmt::format("pref set int {} 1", game::keys::policemode));
            }
            if (chance(0.5)) {
                act(fmt::format("pref set int {} 1", game::keys::bombmode));
            }
        }
    }

    void report() {
        std::cout << fmt::format(
                         "random player: [{:6.0f} s] seed {} step {} ({} steps in all), scene {}, {} scenes "
                         "and {} modes and levels visited, RSS {} MB\n",
                         wallSeconds(), seed, step, totalSteps, scene, sceneVisits.size(), modeVisits.size(),
                         residentMB())
                  << std::flush;
    }

    void summary() {
        std::cout << fmt::format(
            "random player: {} seed(s) from {}, {} steps, {} frames ({:.1f} s of game time) in "
            "{:.1f} s\n",
            seeds, options.seed, totalSteps, frames, gameSeconds, wallSeconds());
        std::cout << "  scenes visited: " << listCounts(sceneVisits) << "\n";
        std::string modes;
        for (const auto& [key, n] : modeVisits) {
            modes += fmt::format("{}{} {} (first at step {})", modes.empty() ? "" : ", ",
                                 modeLabel(key.first, key.second), n, modeFirstStep[key]);
        }
        std::cout << "  modes reached: " << (modes.empty() ? "none" : modes) << "\n";
        std::cout << fmt::format(
            "  pressed: {} controls ({} clicks, {} holds), {} keys, {} drives, {} ad actions\n",
            pressedEver.size(), clicks, holds, keys, drives, adActions);
        std::cout << fmt::format("  RSS: {} MB at start, {} MB at end\n", rssStart, residentMB());
    }

    void printRecent(std::ostream& out) {
        out << "  the last actions:\n";
        for (const std::string& line : recent) {
            out << "    " << line << "\n";
        }
        if (unwrittenFrames > 0) {
            out << "    frames " << unwrittenFrames << "\n";
        }
        out << "  the last warnings and errors in the log:\n";
        for (const std::string& line : warnings) {
            out << "    " << line << "\n";
        }
    }
};

namespace {

/// What a sanitizer's report is followed by: the walk's own account of where it was.
std::function<void()>& onDeath() {
    static std::function<void()> report;
    return report;
}

#if defined(TARMAC_HAS_SANITIZER_CALLBACK)
void onSanitizerDeath() {
    if (onDeath()) {
        onDeath()();
    }
}
#endif

} // namespace

RandomPlayer::RandomPlayer(ScriptDriver& driver, RandomPlayerOptions options)
    : m_walk(std::make_unique<Walk>(driver, std::move(options))) {
    watchSink();
    // The walk prints its own view of the log; the game's every-frame lines would drown it.
    engine::setLogToConsole(false);
    if (m_walk->options.transcript) {
        m_walk->transcript.open(*m_walk->options.transcript, std::ios::trunc);
    }
    onDeath() = [walk = m_walk.get()] {
        std::cerr << fmt::format(
            "random player: the sanitizer stopped the game at seed {} step {} (scene {})\n", walk->seed,
            walk->step, walk->scene);
        walk->printRecent(std::cerr);
    };
#if defined(TARMAC_HAS_SANITIZER_CALLBACK)
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

RandomPlayer::~RandomPlayer() {
    onDeath() = nullptr;
}

const std::string& RandomPlayer::fault() const {
    return m_walk->fault;
}

int RandomPlayer::run() {
    Walk& w = *m_walk;
    w.started = std::chrono::steady_clock::now();
    w.lastReport = w.started;
    w.rssStart = residentMB();
    w.seed = w.options.seed;
    watchSink()->take(); // what the launch logged belongs to no step; errors there are checked below
    bool first = true;
    for (;;) {
        w.startSeed(first);
        first = false;
        ++w.seeds;
        bool cut = false;
        for (w.step = 1; w.step <= w.options.steps && w.fault.empty(); ++w.step) {
            ++w.totalSteps;
            w.oneStep();
            const auto now = std::chrono::steady_clock::now();
            if (w.options.reportSeconds > 0.0 &&
                std::chrono::duration<double>(now - w.lastReport).count() >= w.options.reportSeconds) {
                w.lastReport = now;
                w.report();
            }
            if (w.options.wallSeconds > 0.0 && w.wallSeconds() >= w.options.wallSeconds) {
                cut = true;
                break;
            }
        }
        w.step = std::min(w.step, w.options.steps);
        if (w.fault.empty() && !cut) {
            for (int mode : w.options.mustReach) {
                if (!w.modesThisSeed.count(mode)) {
                    w.fail(fmt::format("the walk did not drive mode {} ({}) in {} steps", mode,
                                       mode == 4 ? "stunts" : modeLabel(mode, 0), w.options.steps));
                }
            }
        }
        if (!w.fault.empty() || cut || w.options.wallSeconds <= 0.0 ||
            w.wallSeconds() >= w.options.wallSeconds) {
            break;
        }
        w.letGo();
        ++w.seed;
    }
    w.note("# end of walk");
    if (w.transcript.is_open()) {
        w.transcript.flush();
    }
    w.summary();
    if (!w.fault.empty()) {
        std::cerr << "random player: FAULT at " << w.fault << "\n"
                  << fmt::format("  this seed alone: tarmac --headless --random-player {} --steps {}{}\n",
                                 w.seed, w.options.steps,
                                 w.options.firstMode ? fmt::format(" --first-mode {}", w.options.firstMode)
                                                     : "");
        w.printRecent(std::cerr);
        return 1;
    }
    std::cout << "random player: no fault found\n";
    return 0;
}

} // namespace app
