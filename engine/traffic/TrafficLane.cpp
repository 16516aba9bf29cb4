/*
 * Turns a lane's points into positions, lengths and distances, and keeps one shared list of
 * enabled lanes. The geometry methods start from worldPoints(), built afresh on each call, so they
 * follow a moved lane or marker at the cost of a new vector. Enabling and disabling a lane edits
 * the shared list, where lanes of different worlds sit side by side.
 */
#include "engine/traffic/TrafficLane.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(TrafficLane) {
    r.field("points", &TrafficLane::points);
    r.field("loop", &TrafficLane::loop);
    r.field("speedLimit", &TrafficLane::speedLimit);
}

namespace {

std::vector<TrafficLane*>& lanes() {
    static std::vector<TrafficLane*> list;
    return list;
}

} // namespace

const std::vector<TrafficLane*>& TrafficLane::enabledLanes() {
    return lanes();
}

void TrafficLane::onEnable() {
    if (std::find(lanes().begin(), lanes().end(), this) == lanes().end()) {
        lanes().push_back(this);
    }
}

void TrafficLane::onDisable() {
    std::erase(lanes(), this);
}

// The list holds raw pointers, so a lane must leave it before its memory goes; erasing an absent
// entry does nothing.
TrafficLane::~TrafficLane() {
    std::erase(lanes(), this);
}

std::vector<Vec3> TrafficLane::worldPoints() const {
    std::vector<Vec3> out;
    const Transform& t = transform();
    if (!points.empty()) {
        out.reserve(points.size());
        for (const Vec3& p : points) {
            out.push_back(t.transformPoint(p));
        }
        return out;
    }
    for (const GameObject* child : gameObject().children()) {
        out.push_back(child->transform().position());
    }
    return out;
}

float TrafficLane::length() const {
    const std::vector<Vec3> pts = worldPoints();
    float total = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i) {
        total += glm::length(pts[i] - pts[i - 1]);
    }
    if (loop && pts.size() > 2) {
        total += glm::length(pts.front() - pts.back());
    }
    return total;
}

// Walks the segments, using up `distance` until it falls inside one. On a looped square with 10 m
// sides, -5 wraps to 35, three sides take 30, and the result is the middle of the closing side,
// with `segment` 0. With fewer than two points, `direction` and `segment` are left unwritten.
Vec3 TrafficLane::pointAt(float distance, Vec3* direction, int* segment) const {
    const std::vector<Vec3> pts = worldPoints();
    if (pts.empty()) {
        return transform().position();
    }
    if (pts.size() == 1) {
        return pts.front();
    }
    const size_t n = pts.size();
    const size_t segments = loop ? n : n - 1;
    const float total = length();
    if (loop && total > 0.0f) {
        distance = std::fmod(distance, total);
        if (distance < 0.0f) {
            distance += total;
        }
    }
    distance = std::max(distance, 0.0f);
    for (size_t s = 0; s < segments; ++s) {
        const Vec3& a = pts[s];
        const Vec3& b = pts[(s + 1) % n];
        const float len = glm::length(b - a);
        // The last segment takes whatever is left and t stops at 1, so overshooting an open lane
        // gives its last point.
        if (distance <= len || s + 1 == segments) {
            const float t = len > 1e-6f ? std::min(distance / len, 1.0f) : 0.0f;
            if (direction) {
                *direction = len > 1e-6f ? (b - a) / len : kForward;
            }
            if (segment) {
                *segment = static_cast<int>((s + 1) % n);
            }
            return a + (b - a) * t;
        }
        distance -= len;
    }
    return pts.back();
}

float TrafficLane::distanceTo(const Vec3& p) const {
    const std::vector<Vec3> pts = worldPoints();
    if (pts.empty()) {
        // A huge distance instead of zero, so a lane without points loses any search for the
        // nearest one.
        return 1e30f;
    }
    const size_t n = pts.size();
    const size_t segments = n < 2 ? 0 : (loop ? n : n - 1);
    auto flat = [](Vec3 v) { return Vec3(v.x, 0.0f, v.z); };
    float best = glm::length(flat(p - pts.front()));
    for (size_t s = 0; s < segments; ++s) {
        const Vec3 a = flat(pts[s]);
        const Vec3 b = flat(pts[(s + 1) % n]);
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-8f ? std::clamp(glm::dot(flat(p) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(flat(p) - (a + ab * t)));
    }
    return best;
}

} // namespace engine
