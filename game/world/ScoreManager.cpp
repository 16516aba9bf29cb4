/*
 * Turns sideways sliding into points and points into coins. Each update compares the car's heading
 * with its travel: a drift feeds ScoreCounter and the multiplier, while a lull runs a timer that
 * ends in bank, which moves the product into TotalScoreCounter. wastescore and DropScore discard
 * the running drift and block scoring until a delayed call lifts the block. complete and fail
 * share finish, which pays from the total text and does not bank, so EndCounting has to come first
 * if the running drift is to count.
 */
#include "game/world/ScoreManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Links.h"
#include "game/levelplay/ShownAmount.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {
namespace {

// The static reference outlives a scene, so it is cleared on a process reset; otherwise the next
// scorer could take itself for a duplicate.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { ScoreManager::instance = nullptr; });
    return true;
}();

/// Points of the running drift per step of the multiplier (5000 for x2, 10000 for x3, ...).
constexpr int kPointsPerMultiplier = 5000;
constexpr int kMaxMultiplier = 10;
/// Seconds scoring stays off after a collision, and after a drop.
constexpr float kCollisionPause = 1.01f;
constexpr float kDropPause = 1.0f;
const engine::Vec4 kLostColour{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Vec4 kNormalColour{0.0f, 0.0f, 0.0f, 1.0f};

void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

void setColour(const engine::Ref<engine::Text>& text, const engine::Vec4& colour) {
    if (text) {
        text->color = colour;
    }
}

} // namespace

engine::Ref<ScoreManager> ScoreManager::instance;

ENGINE_REFLECT(ScoreManager) {
    r.staticField("instance", &ScoreManager::instance);
    r.field("PlayerCar", &ScoreManager::PlayerCar);
    r.field("DriftAngleOffset", &ScoreManager::DriftAngleOffset);
    r.field("DriftSpeed", &ScoreManager::DriftSpeed);
    r.field("TimeoutThreshold", &ScoreManager::TimeoutThreshold);
    r.field("ScoreText", &ScoreManager::ScoreText);
    r.field("TotalScoreText", &ScoreManager::TotalScoreText);
    r.field("ScoreMultiplierText", &ScoreManager::ScoreMultiplierText);
    r.field("ScoreCounter", &ScoreManager::ScoreCounter);
    r.field("ScoreMultiplier", &ScoreManager::ScoreMultiplier);
    r.field("TotalScoreCounter", &ScoreManager::TotalScoreCounter);
    r.field("ScoreCounterTimeout", &ScoreManager::ScoreCounterTimeout);
    r.field("StartCounterTimeout", &ScoreManager::StartCounterTimeout);
    r.field("DriftPenalty", &ScoreManager::DriftPenalty);
    r.field("coinsmultiplier", &ScoreManager::coinsmultiplier);
    r.field("levelcomplete", &ScoreManager::levelcomplete);
    r.field("coinscollected", &ScoreManager::coinscollected);
    r.field("total_score", &ScoreManager::total_score);
    r.field("Coins_Reward", &ScoreManager::Coins_Reward);
    r.field("total_score1", &ScoreManager::total_score1);
    r.field("Coins_Reward1", &ScoreManager::Coins_Reward1);
    r.field("letsgo", &ScoreManager::letsgo);
    r.op("wastescore", &ScoreManager::wastescore);
    r.op("complete", &ScoreManager::complete);
    r.op("fail", &ScoreManager::fail);
    r.op("EndCounting", &ScoreManager::EndCounting);
    r.op("DropScore", &ScoreManager::DropScore);
    r.op("IncreaseMultiplier", &ScoreManager::IncreaseMultiplier);
    r.op("colorchange", &ScoreManager::colorchange);
    r.op("ReturnDriftPenalty", &ScoreManager::ReturnDriftPenalty);
}

// ---- lifecycle ----

void ScoreManager::awake() {
    letsgo = true;
    // Custom's car, when there is one already, replaces whatever PlayerCar held; otherwise update
    // looks again.
    if (const Custom* stunt = Custom::instance.get(); stunt && stunt->My_corolla_car) {
        PlayerCar = stunt->My_corolla_car;
    }
    for (const auto* text : {&ScoreText, &TotalScoreText, &ScoreMultiplierText}) {
        if (*text) {
            (*text)->gameObject().setActive(true);
        }
    }
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        engine::log().warn("ScoreManager on '{}': the scene already scores drifts ('{}'); this one goes",
                           gameObject().path(), instance->gameObject().path());
        // The whole object goes, not just this component, along with anything else attached to it.
        world().destroy(&gameObject());
    }
}

void ScoreManager::onDestroy() {
    // A duplicate being destroyed must not clear the reference to the live scorer.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

// ---- the frame ----

float ScoreManager::driftAngle(const engine::Vec3& forward, const engine::Vec3& velocity) {
    // Height is dropped from both vectors, so climbing, falling or jumping does not register as a
    // slide.
    const engine::Vec3 a(forward.x, 0.0f, forward.z);
    const engine::Vec3 b(velocity.x, 0.0f, velocity.z);
    const float lengths = glm::length(a) * glm::length(b);
    // Written as a negated test so that NaN also ends here; a standing car gets angle 0 and so
    // does not drift.
    if (!(lengths > 1e-12f)) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos returns NaN, hence the clamp. Forward
    // (0, 0, 1) with velocity (10, 0, 10) gives 10 / 14.14 = 0.707, or 45 degrees, which is over
    // the default offset of 30.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

float ScoreManager::speedOf(const engine::GameObject& car) const {
    if (const auto* controller = car.getComponent<engine::CarController>()) {
        return controller->speed();
    }
    const auto* body = car.getComponent<engine::Rigidbody>();
    // Without a car controller the body's speed is converted from m/s: 10 m/s reads as 36 km/h.
    return body ? glm::length(body->velocity()) * 3.6f : 0.0f;
}

void ScoreManager::update() {
    if (!letsgo) {
        return;
    }
    if (!PlayerCar) {
        // A drift system shown before the controller found its car picks the car up once it has.
        const Custom* stunt = Custom::instance.get();
        if (stunt == nullptr || !stunt->My_corolla_car) {
            return;
        }
        PlayerCar = stunt->My_corolla_car;
    }
    const engine::GameObject& car = *PlayerCar;
    const auto* body = car.getComponent<engine::Rigidbody>();
    const engine::Vec3 velocity = body ? body->velocity() : engine::Vec3(0.0f);
    const float angle = driftAngle(car.transform().forward(), velocity);
    const float speed = speedOf(car);

    if (angle > DriftAngleOffset && speed >= DriftSpeed && !DriftPenalty) {
        // Any scoring frame restarts the pause, so short gaps between slides stay part of one
        // drift.
        ScoreCounterTimeout = 0.0f;
        StartCounterTimeout = false;
        // Points are added per frame and the fraction is cut off: at 85 km/h a counter of 100
        // becomes 108.5 and is stored as 108.
        const float points = static_cast<float>(ScoreCounter) + speed / 10.0f;
        // Converting a float beyond the int range is undefined, so the counter sticks at INT_MAX
        // instead.
        ScoreCounter = points < static_cast<float>(INT_MAX) ? static_cast<int>(points) : INT_MAX;
        // The threshold grows with the multiplier: 5000 points lead to x2, 10000 to x3 and 45000
        // to x10, one step per frame at most.
        if (ScoreMultiplier < kMaxMultiplier &&
            int64_t{ScoreCounter} >= int64_t{kPointsPerMultiplier} * ScoreMultiplier) {
            IncreaseMultiplier();
        }
        setText(ScoreText, std::to_string(ScoreCounter));
        setText(ScoreMultiplierText,
                ScoreMultiplier >= 2 ? "X" + std::to_string(ScoreMultiplier) : std::string());
        return;
    }
    StartCounterTimeout = true;
    // Once the timer has reached the threshold this block is skipped, so a drift is banked a
    // single time until new scoring sets the timer back to 0. If no drift comes at all, the first
    // pass banks 0 and shows the unchanged total.
    if (ScoreCounterTimeout < TimeoutThreshold) {
        ScoreCounterTimeout += world().deltaTime();
        if (ScoreCounterTimeout >= TimeoutThreshold) {
            bank();
            setText(ScoreMultiplierText, std::string());
        }
    }
}

void ScoreManager::IncreaseMultiplier() {
    ScoreMultiplier = std::min(ScoreMultiplier + 1, kMaxMultiplier);
}

void ScoreManager::bank() {
    // Computed in 64 bits because the product can exceed an int, then clamped. A drift of 6000
    // points at x2 adds 12000.
    const int64_t total = int64_t{TotalScoreCounter} + int64_t{ScoreCounter} * ScoreMultiplier;
    TotalScoreCounter = static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    setText(TotalScoreText, std::to_string(TotalScoreCounter));
    setText(ScoreText, std::string());
}

// ---- losing and ending a drift ----

void ScoreManager::wastescore() {
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    // update returns at once while this is false, so the bank timer stands still as well; the red
    // texts remain until colorchange clears them.
    letsgo = false;
    setColour(ScoreText, kLostColour);
    setColour(ScoreMultiplierText, kLostColour);
    // Scoring comes back 1.01 s after the last knock, not the first of a scrape.
    cancelInvoke("colorchange");
    invoke("colorchange", kCollisionPause, &ScoreManager::colorchange);
}

void ScoreManager::colorchange() {
    setText(ScoreText, std::string());
    setText(ScoreMultiplierText, std::string());
    setColour(ScoreText, kNormalColour);
    setColour(ScoreMultiplierText, kNormalColour);
    letsgo = true;
}

void ScoreManager::DropScore() {
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    // Unlike letsgo, this flag blocks only the scoring branch: the bank timer keeps running, but
    // with the counter at 0 a bank adds nothing.
    DriftPenalty = true;
    // A repeated drop replaces the pending call, so the full second counts from the latest one.
    cancelInvoke("ReturnDriftPenalty");
    invoke("ReturnDriftPenalty", kDropPause, &ScoreManager::ReturnDriftPenalty);
}

void ScoreManager::ReturnDriftPenalty() {
    setText(ScoreText, std::string());
    DriftPenalty = false;
    ScoreCounter = 0;
    ScoreMultiplier = 1;
}

void ScoreManager::EndCounting() {
    // Placing the timer past the threshold keeps update from banking again before a new drift
    // starts.
    ScoreCounterTimeout = TimeoutThreshold + 1.0f;
    bank();
}

void ScoreManager::complete() {
    finish(total_score, Coins_Reward, "complete");
}

void ScoreManager::fail() {
    finish(total_score1, Coins_Reward1, "fail");
}

void ScoreManager::finish(const engine::Ref<engine::Text>& total, const engine::Ref<engine::Text>& reward,
                          const char* how) {
    // The panel is shown before the payment checks, so it appears even when nothing is paid.
    links::setShown(levelcomplete, true, *this, "levelcomplete");
    if (total && TotalScoreText) {
        total->text = TotalScoreText->text;
    }
    if (m_paid) {
        // The results are on screen already: a second finish shows them again and pays nothing.
        engine::log().info("ScoreManager: {} after the drift was paid; nothing more", how);
        setText(reward, std::to_string(coinscollected));
        return;
    }
    // Guards the division below. m_paid stays false here, so a later finish can still pay once the
    // value is above 0.
    if (coinsmultiplier <= 0) {
        engine::log().warn("ScoreManager on '{}': coinsmultiplier {} is not a number of points per coin; "
                           "no coins",
                           gameObject().path(), coinsmultiplier);
        return;
    }
    // What the player saw is what is paid; a scene whose total text is not a number pays the banked
    // total instead.
    const int shown = shownAmount(TotalScoreText, *this, "TotalScoreText").value_or(TotalScoreCounter);
    // Whole coins only: 1250 points at 100 per coin pay 12, and the remaining 50 points are not
    // paid.
    coinscollected = shown / coinsmultiplier;
    m_paid = true;
    setText(reward, std::to_string(coinscollected));
    // The amount goes to the wallet after m_paid is set, so a further call to complete or fail
    // takes the early return above.
    Wallet::pay(keys::coins, coinscollected);
}

} // namespace game
