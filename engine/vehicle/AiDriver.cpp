/*
 * Turns a goal (a route, a fixed point or a moving object) into the four inputs of the
 * CarController on the same object, once per physics step. fixedUpdate asks aimPoint for a spot to
 * steer at and a speed limit, lowers that limit by the gap ahead, and converts both into pedals
 * and wheel. An overturned car is handled before anything else, while backing out of trouble
 * overrides the computed pedals at the end. Timers, the last ray result and the target's last
 * position carry over between steps, and a reported obstacle must arrive before the step that uses
 * it.
 */
#include "engine/vehicle/AiDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kKmh = 3.6f;

Vec3 flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

float flatLength(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

/// Degrees between two directions on the ground plane (0..180).
float turnAngle(const Vec3& a, const Vec3& b) {
    const float la = flatLength(a);
    const float lb = flatLength(b);
    // Two waypoints on one spot give a direction without length. It counts as 0 degrees, which
    // asks for no slowing and avoids dividing by zero.
    if (la < 1e-4f || lb < 1e-4f) {
        return 0.0f;
    }
    // Rounding can push the cosine of parallel directions just past 1, where acos would return NaN
    // and spoil the speed limit.
    const float c = std::clamp((a.x * b.x + a.z * b.z) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

} // namespace

// Only public settings and state are registered by name; the private timers and caches are left
// out.
ENGINE_REFLECT(AiDriver) {
    r.field("mode", &AiDriver::mode);
    r.field("waypoints", &AiDriver::waypoints);
    r.field("loopWaypoints", &AiDriver::loopWaypoints);
    r.field("currentWaypoint", &AiDriver::currentWaypoint);
    r.field("targetPoint", &AiDriver::targetPoint);
    r.field("targetObject", &AiDriver::targetObject);
    r.field("cruiseSpeed", &AiDriver::cruiseSpeed);
    r.field("cornerSpeed", &AiDriver::cornerSpeed);
    r.field("arriveDistance", &AiDriver::arriveDistance);
    r.field("stopAtTarget", &AiDriver::stopAtTarget);
    r.field("waypointRadius", &AiDriver::waypointRadius);
    r.field("stopDistance", &AiDriver::stopDistance);
    r.field("followDeceleration", &AiDriver::followDeceleration);
    r.field("sensorEnabled", &AiDriver::sensorEnabled);
    r.field("sensorRange", &AiDriver::sensorRange);
    r.field("sensorInterval", &AiDriver::sensorInterval);
    r.field("sensorOffset", &AiDriver::sensorOffset);
    r.field("stuckTime", &AiDriver::stuckTime);
    r.field("reverseTime", &AiDriver::reverseTime);
    r.field("flipTime", &AiDriver::flipTime);
    r.field("reachedTarget", &AiDriver::reachedTarget);
    r.field("obstacleDistance", &AiDriver::obstacleDistance);
    r.field("recoveries", &AiDriver::recoveries);
    r.op("SetTargetObject", &AiDriver::setTargetObject);
    r.op("Stop", &AiDriver::stop);
}

// The reference is cached and looked up again once it is empty, so a missing car costs a component
// search on each call.
CarController* AiDriver::car() const {
    CarController* c = m_car.get();
    if (c == nullptr) {
        c = gameObject().getComponent<CarController>();
        m_car = c;
    }
    return c;
}

void AiDriver::setWaypoints(std::vector<Vec3> points, bool loop, int startAt) {
    waypoints = std::move(points);
    loopWaypoints = loop;
    reachedTarget = false;
    mode = waypoints.empty() ? Mode::Idle : Mode::Waypoints;
    if (waypoints.size() == 1) {
        // One point is a destination, not a road.
        setTargetPoint(waypoints.front());
        return;
    }
    // A start index outside the list, such as the default -1, defers the choice to aimPoint, so
    // the nearest segment is judged from where the car is when it first drives the route.
    if (startAt >= 0 && startAt < static_cast<int>(waypoints.size())) {
        currentWaypoint = startAt;
        m_needStart = false;
    } else {
        m_needStart = true;
    }
}

void AiDriver::setTargetPoint(const Vec3& point) {
    targetPoint = point;
    mode = Mode::TargetPoint;
    reachedTarget = false;
}

// Null means Idle. Forgetting the last position keeps the jump from the old target to the new one
// from being read as a huge speed.
void AiDriver::setTargetObject(GameObject* object) {
    targetObject = object;
    m_hasLastTarget = false;
    mode = object ? Mode::TargetObject : Mode::Idle;
    reachedTarget = false;
}

void AiDriver::stop() {
    mode = Mode::Idle;
}

void AiDriver::reportObstacle(float distance) {
    // Several reports may come in for one step; the nearest wins, and fixedUpdate sets the value
    // back to 1e9 once it has used it.
    m_reported = std::min(m_reported, distance);
}

void AiDriver::startAtNearestWaypoint() {
    m_needStart = false;
    const size_t n = waypoints.size();
    if (n < 2) {
        return;
    }
    const Vec3 p = transform().position();
    const Vec3 fwd = transform().forward();
    // The segment nearest the car, preferring those that run the way the car faces.
    float best = 1e30f;
    size_t bestEnd = 1;
    // A loop has one extra segment, from the last waypoint back to the first.
    const size_t segments = loopWaypoints ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Vec3& a = waypoints[s];
        const Vec3& b = waypoints[(s + 1) % n];
        const Vec3 ab = flat(b - a);
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-8f ? std::clamp(glm::dot(flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
        float d = flatLength(p - (a + (b - a) * t));
        // A segment running against the car's heading is handicapped by 20 m: one 5 m away counts
        // as 25 and loses to one 12 m away that runs the right way.
        if (glm::dot(ab, flat(fwd)) < 0.0f) {
            d += 20.0f;
        }
        if (d < best) {
            best = d;
            // The segment's end is stored, not its start, since currentWaypoint is the point being
            // driven to.
            bestEnd = (s + 1) % n;
        }
    }
    currentWaypoint = static_cast<int>(bestEnd);
}

bool AiDriver::aimPoint(const Vec3& position, float lookahead, Vec3& aim, float& speedLimit) {
    speedLimit = cruiseSpeed;
    if (mode == Mode::TargetPoint || mode == Mode::TargetObject) {
        GameObject* t = targetObject.get();
        // The chased object is gone: the driver drops to Idle for good, and the caller then pulls
        // the handbrake.
        if (mode == Mode::TargetObject && t == nullptr) {
            mode = Mode::Idle;
            return false;
        }
        aim = mode == Mode::TargetObject ? t->transform().position() : targetPoint;
        // A moving target's speed away from the car: the car may close in on top of it.
        float away = 0.0f;
        if (mode == Mode::TargetObject) {
            if (m_hasLastTarget) {
                // Movement over one step times the steps per second is the target's velocity in
                // m/s. Only its part pointing away from the car counts; a target coming closer
                // gives 0.
                const Vec3 moved = (aim - m_lastTarget) * static_cast<float>(World::kStepsPerSecond);
                const Vec3 line = flat(aim - position);
                const float len = flatLength(line);
                away = len > 1e-3f ? std::max(glm::dot(flat(moved), line) / len, 0.0f) : 0.0f;
            }
            m_lastTarget = aim;
            m_hasLastTarget = true;
        }
        const float d = flatLength(aim - position);
        if (d <= arriveDistance) {
            reachedTarget = true;
        }
        if (stopAtTarget) {
            // Slow so the car can stop at the arrival ring (about 4 m/s² of braking).
            const float room = std::max(d - arriveDistance * 0.5f, 0.0f);
            // The speed from which 4 m/s² stops the car within room, plus the target's own
            // retreat. With 20 m to go and an arriveDistance of 5, room is 17.5 and the limit
            // about 42.6 km/h for a target at rest.
            speedLimit = std::min(speedLimit, (away + std::sqrt(2.0f * 4.0f * room)) * kKmh);
            if (d <= arriveDistance * 0.5f) {
                speedLimit = std::min(speedLimit, away * kKmh);
            }
        }
        return true;
    }
    const int n = static_cast<int>(waypoints.size());
    if (mode != Mode::Waypoints || n < 2) {
        return false;
    }
    if (m_needStart) {
        startAtNearestWaypoint();
    }
    currentWaypoint = std::clamp(currentWaypoint, 0, n - 1);
    // On an open route the first waypoint is its own predecessor. Its segment then has no length,
    // so it can only be passed by coming within waypointRadius, never by the projection test.
    auto prevIndex = [&](int i) { return i == 0 ? (loopWaypoints ? n - 1 : 0) : i - 1; };
    // Pass waypoints that are reached or behind the car's projection on their segment.
    for (int guard = 0; guard < n; ++guard) {
        // At most n waypoints are skipped per call, which ends the search even when a small loop
        // lies wholly within waypointRadius.
        const Vec3& a = waypoints[static_cast<size_t>(prevIndex(currentWaypoint))];
        const Vec3& b = waypoints[static_cast<size_t>(currentWaypoint)];
        const Vec3 ab = flat(b - a);
        const bool passed = glm::dot(ab, flat(position - b)) > 0.0f;
        if (flatLength(b - position) > waypointRadius && !passed) {
            break;
        }
        // The end of an open route: the index stays on the last waypoint rather than wrapping, and
        // the aim stays there too.
        if (currentWaypoint == n - 1 && !loopWaypoints) {
            reachedTarget = true;
            if (stopAtTarget || flatLength(b - position) <= arriveDistance) {
                speedLimit = 0.0f;
            }
            aim = b;
            return true;
        }
        currentWaypoint = (currentWaypoint + 1) % n;
    }
    // Project onto the current segment, then walk `lookahead` metres along the path.
    const int i = currentWaypoint;
    const Vec3& a = waypoints[static_cast<size_t>(prevIndex(i))];
    const Vec3& b = waypoints[static_cast<size_t>(i)];
    const Vec3 ab = b - a;
    const float len2 = glm::dot(flat(ab), flat(ab));
    // A segment without length takes t = 1, so the walk starts at the waypoint itself.
    const float t =
        len2 > 1e-8f ? std::clamp(glm::dot(flat(position - a), flat(ab)) / len2, 0.0f, 1.0f) : 1.0f;
    Vec3 from = a + ab * t;
    float left = lookahead;
    int next = i;
    aim = b;
    for (int guard = 0; guard < n; ++guard) {
        const Vec3& to = waypoints[static_cast<size_t>(next)];
        const float seg = flatLength(to - from);
        // With 10 m of lookahead and 6 m left on this segment, the first pass uses up 6 and the
        // second puts the aim 4 m into the next segment. An open route that runs out leaves the
        // aim on its last point.
        if (seg >= left) {
            aim = from + (to - from) * (left / std::max(seg, 1e-4f));
            break;
        }
        left -= seg;
        from = to;
        aim = to;
        if (next == n - 1 && !loopWaypoints) {
            break;
        }
        next = (next + 1) % n;
    }
    // Slow for the sharpest corner within braking reach.
    const float speedMs = cruiseSpeed / kKmh;
    // Corners are searched as far as 3 m/s² needs to stop from cruise speed, plus 10 m: at 60 km/h
    // that is about 56 m.
    const float reach = speedMs * speedMs / (2.0f * 3.0f) + 10.0f;
    float travelled = flatLength(b - position);
    int k = i;
    Vec3 inDir = b - a;
    for (int guard = 0; guard < n && travelled < reach; ++guard) {
        const int after = k + 1 < n ? k + 1 : (loopWaypoints ? 0 : -1);
        if (after < 0) {
            break;
        }
        const Vec3 outDir = waypoints[static_cast<size_t>(after)] - waypoints[static_cast<size_t>(k)];
        const float angle = turnAngle(inDir, outDir);
        // The limit falls linearly with the turn: with 60 and 25 km/h, a 45 degree corner gives
        // 42.5, and 90 degrees or sharper gives 25.
        const float limit = cruiseSpeed + (cornerSpeed - cruiseSpeed) * std::clamp(angle / 90.0f, 0.0f, 1.0f);
        // Nearer corners bind harder: allow what braking can shed on the way.
        const float allowed =
            std::sqrt(std::pow(limit / kKmh, 2.0f) + 2.0f * 3.0f * std::max(travelled - 4.0f, 0.0f)) * kKmh;
        // The strictest corner wins. A 25 km/h corner 30 m away allows about 51 km/h now, and from
        // 4 m onwards just the 25.
        speedLimit = std::min(speedLimit, allowed);
        travelled += flatLength(outDir);
        inDir = outDir;
        k = after;
    }
    return true;
}

float AiDriver::sense(const CarController& c) {
    if (!sensorEnabled || sensorInterval <= 0) {
        return 1e9f;
    }
    // Rays are staggered over the steps so many cars do not all look on the same one.
    if ((m_stepCounter + static_cast<int>(gameObject().id() % static_cast<uint64_t>(sensorInterval))) %
            sensorInterval !=
        0) {
        return m_sensed;
    }
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (physics == nullptr) {
        return 1e9f;
    }
    const Transform& t = c.transform();
    const Vec3 origin = t.transformPoint(sensorOffset);
    // Look along the way the front wheels point.
    const Vec3 dir = glm::angleAxis(glm::radians(c.steerAngle() * 0.5f), t.up()) * t.forward();
    RaycastHit hit;
    // Cleared before the cast, so a miss reads as open road instead of repeating the previous
    // obstacle.
    m_sensed = 1e9f;
    if (physics->raycast(origin, dir, sensorRange, hit, &gameObject())) {
        // Surfaces sloping less than about 45 degrees count as road, so a hill ahead does not stop
        // the car. The chased object is no obstacle either, or the driver could never close in on
        // it.
        const bool ground = hit.normal.y > 0.7f;
        GameObject* hitBody = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject();
        const bool isTarget = mode == Mode::TargetObject && targetObject && hitBody == targetObject.get();
        if (!ground && !isTarget) {
            m_sensed = hit.distance;
        }
    }
    return m_sensed;
}

void AiDriver::recoverFlip(CarController& c) {
    Rigidbody* rb = c.rigidbody();
    if (rb == nullptr) {
        return;
    }
    const Transform& t = c.transform();
    Vec3 heading = flat(t.forward());
    if (flatLength(heading) < 0.1f) {
        heading = flat(t.up()); // nose up or down: the roof points where the car was going
    }
    if (flatLength(heading) < 1e-3f) {
        heading = kForward;
    }
    rb->setVelocity(Vec3(0.0f));
    rb->setAngularVelocity(Vec3(0.0f));
    // Lifted 1.5 m so the car comes down on its wheels rather than being turned while in the
    // ground; the speeds are zeroed first so it does not tumble on.
    rb->setPosition(t.position() + kUp * 1.5f);
    rb->setRotation(lookRotation(glm::normalize(heading), kUp));
    ++recoveries;
    m_flippedFor = 0.0f;
    m_stuckFor = 0.0f;
}

void AiDriver::fixedUpdate() {
    CarController* c = car();
    if (c == nullptr) {
        return;
    }
    ++m_stepCounter;
    const float dt = world().fixedDeltaTime();
    const Transform& t = c->transform();
    const Vec3 position = t.position();
    const float speed = c->speed();
    const float forward = c->forwardSpeed();

    // On its side or roof: wait a little (it may fall back), then put it right.
    if (t.up().y < 0.3f) {
        m_flippedFor += dt;
        if (m_flippedFor >= flipTime) {
            recoverFlip(*c);
        }
        c->throttleInput = c->brakeInput = c->steerInput = 0.0f;
        c->handbrakeInput = 0.0f;
        return;
    }
    m_flippedFor = 0.0f;

    Vec3 aim;
    float speedLimit = 0.0f;
    // The aim moves out with speed, which keeps steering calm when fast and tight when slow: 60
    // km/h looks about 17.3 m ahead.
    const float lookahead = std::clamp(speed / kKmh * 0.8f + 4.0f, 5.0f, 20.0f);
    const bool driving = mode != Mode::Idle && aimPoint(position, lookahead, aim, speedLimit);
    if (!driving) {
        c->throttleInput = c->brakeInput = c->steerInput = 0.0f;
        // The handbrake holds the car, because a foot brake held at a standstill makes
        // CarController reverse.
        c->handbrakeInput = 1.0f;
        m_reported = 1e9f;
        return;
    }

    // Pure pursuit: the arc through the aim point sets the wheel angle.
    const Vec3 local = glm::inverse(t.rotation()) * (aim - position);
    const float alpha = std::atan2(local.x, local.z);
    const float reach = std::max(flatLength(local), 1.0f);
    // For a 2.6 m wheelbase and an aim 10 m away at 30 degrees, this gives about 14.6 degrees.
    // Dividing by the present maximum undoes the scaling that CarController applies to steerInput.
    const float wheelAngle = glm::degrees(std::atan(2.0f * c->wheelbase() * std::sin(alpha) / reach));
    float steer = std::clamp(wheelAngle / std::max(c->maxSteerAngleNow(), 1.0f), -1.0f, 1.0f);
    // Towards 180 degrees the sine shrinks to 0 and pursuit would steer almost straight, away from
    // the aim.
    if (std::abs(alpha) > glm::radians(100.0f)) {
        steer = alpha > 0.0f ? 1.0f : -1.0f; // behind: turn round on full lock
        speedLimit = std::min(speedLimit, 25.0f);
    }

    // The gap ahead: the traffic's report for this step and the driver's own ray.
    obstacleDistance = std::min(m_reported, sense(*c));
    m_reported = 1e9f;
    float wanted = speedLimit;
    const float room = obstacleDistance - stopDistance;
    const bool blocked = room <= 0.0f;
    if (blocked) {
        wanted = 0.0f;
    } else if (obstacleDistance < 1e8f) {
        // The speed that followDeceleration can shed before stopDistance: a gap of 20 m with 6 to
        // keep leaves 14, so about 35.6 km/h.
        wanted = std::min(wanted, std::sqrt(2.0f * followDeceleration * room) * kKmh);
    }

    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    const float error = wanted - forward;
    if (wanted <= 0.5f) {
        // Hold still: the foot brake would reverse at a standstill, so the handbrake holds.
        if (forward > 3.0f) {
            brake = 1.0f;
        } else {
            handbrake = 1.0f;
        }
    } else if (error > 0.0f) {
        throttle = std::clamp(error * 0.15f, 0.0f, 1.0f);
    } else if (error < -4.0f) {
        brake = std::clamp(-error * 0.05f, 0.0f, 1.0f);
    }

    // Stuck: pushing against something without moving. Back off with the wheels turned one way,
    // then drive off turned the other way before aiming again.
    if (m_reversingFor > 0.0f) {
        m_reversingFor -= dt;
        c->throttleInput = 0.0f;
        // Brake without throttle is how CarController is asked to reverse. Returning here also
        // keeps the detour timer from running until the backing is done.
        c->brakeInput = 1.0f;
        c->handbrakeInput = 0.0f;
        c->steerInput = -m_side;
        return;
    }
    if (m_detourFor > 0.0f) {
        m_detourFor -= dt;
        c->throttleInput = 0.6f;
        c->brakeInput = 0.0f;
        c->handbrakeInput = 0.0f;
        c->steerInput = m_side;
        return;
    }
    // Waiting behind an obstacle or at a stop does not count as stuck; the driver must be asking
    // for real speed and throttle while moving below 2 km/h.
    if (!blocked && wanted > 5.0f && throttle > 0.3f && std::abs(forward) < 2.0f) {
        m_stuckFor += dt;
        if (m_stuckFor >= stuckTime) {
            m_stuckFor = 0.0f;
            m_reversingFor = reverseTime;
            m_detourFor = reverseTime;
            // Keep turning the way it wanted; facing straight on, try the sides in turn.
            m_side = std::abs(steer) > 0.2f ? (steer > 0.0f ? 1.0f : -1.0f) : (recoveries % 2 ? -1.0f : 1.0f);
            ++recoveries;
        }
    } else {
        m_stuckFor = 0.0f;
    }
    c->throttleInput = throttle;
    c->brakeInput = brake;
    c->handbrakeInput = handbrake;
    c->steerInput = steer;
}

void AiDriver::onDisable() {
    if (CarController* c = car()) {
        // The handbrake is released as well, so the car is free to roll or to be driven by
        // something else.
        c->throttleInput = c->brakeInput = c->steerInput = c->handbrakeInput = 0.0f;
    }
}

} // namespace engine
