#include "support/CourseDriver.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace testing_support {

using engine::Vec3;

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

std::vector<RoutePoint> routeOf(const engine::GameObject& level) {
    constexpr float kCruise = 150.0f;
    constexpr float kSlope = 75.0f;
    std::vector<RoutePoint> route;
    const engine::GameObject* lastTurn = nullptr;
    for (const engine::GameObject* piece : level.children()) {
        const std::string& name = piece->name();
        const engine::Transform& t = piece->transform();
        const Vec3 ahead = t.rotation() * engine::kForward;
        if (name == "Turn") {
            // A turn is two pads on one centre: the heading in, and the heading out.
            if (lastTurn != nullptr &&
                glm::distance(lastTurn->transform().position(), t.position()) < 0.01f) {
                const Vec3 in = lastTurn->transform().rotation() * engine::kForward;
                const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(in, ahead), -1.0f, 1.0f)));
                route.push_back({t.position(), std::clamp(55.0f - 0.45f * degrees, 22.0f, 45.0f)});
            }
            lastTurn = piece;
            continue;
        }
        float half = 0.0f;
        if (name == "Platform") {
            half = piece->getComponent<engine::BoxCollider>()->size().z * 0.5f;
        } else if (name == "Ramp" || name == "Descent") {
            const auto& mesh = piece->getComponent<engine::MeshRenderer>()->mesh;
            half = (mesh->boundsMax().z - mesh->boundsMin().z) * 0.5f;
        } else {
            continue;
        }
        Vec3 a = t.position() - ahead * half;
        Vec3 b = t.position() + ahead * half;
        // A slope is laid turned round: its first end is the one nearer where the route has got to.
        if (!route.empty() &&
            glm::distance(flat(b), flat(route.back().at)) < glm::distance(flat(a), flat(route.back().at))) {
            std::swap(a, b);
        }
        // A slab that reaches back under the piece before it starts, for the driver, where that
        // piece ends: a point behind the car would turn it round.
        if (!route.empty() && glm::dot(flat(a - route.back().at), flat(b - a)) < -0.25f) {
            route.push_back({b, kCruise});
            continue;
        }
        // Over the top of a slope steadily, so the car follows it down instead of flying off it.
        route.push_back({a, name == "Descent" ? kSlope : kCruise});
        route.push_back({b, kCruise});
    }
    return route;
}

std::string RouteDriver::controls(const engine::CarController& car) {
    const Vec3 at = flat(car.gameObject().transform().position());
    // Move on along the route past the segments the car has left behind.
    while (m_next + 1 < m_route.size() && along(m_next, at) >= 1.0f) {
        ++m_next;
    }
    const Vec3 target = pointAhead(at, std::clamp(car.speed() / 3.6f * 0.45f, 3.5f, 12.0f));
    const Vec3 ahead = flat(car.gameObject().transform().forward());
    const Vec3 to = target - at;
    const float off = std::atan2(glm::cross(ahead, to).y, glm::dot(ahead, to));
    float steer = std::clamp(off / 0.4f, -1.0f, 1.0f);

    float kmh = m_route[m_next].kmh;
    const size_t coming = std::min(m_next + 1, m_route.size() - 1);
    float metres = glm::length(flat(m_route[coming].at) - at);
    for (size_t k = coming; k < m_route.size(); ++k) {
        if (k > coming) {
            metres += glm::length(flat(m_route[k].at - m_route[k - 1].at));
        }
        const float v = m_route[k].kmh / 3.6f;
        kmh = std::min(kmh, 3.6f * std::sqrt(v * v + 2.0f * 2.5f * std::max(metres - 10.0f, 0.0f)));
        if (metres > 200.0f) {
            break;
        }
    }
    float throttle = car.speed() < kmh ? 1.0f : 0.0f;
    float brake = car.speed() > kmh + 5.0f ? 1.0f : 0.0f;
    m_stuck = m_backOffWhenStuck && car.speed() < 3.0f && m_reversing == 0 ? m_stuck + 1 : 0;
    if (m_stuck > 60) {
        m_reversing = 60;
    }
    if (m_reversing > 0) {
        --m_reversing;
        throttle = -1.0f;
        brake = 0.0f;
        steer = -steer;
    }
    return fmt::format("drive {:.3f} {:.3f} {:.3f}\n", throttle, steer, brake);
}

float RouteDriver::along(size_t k, Vec3 at) const {
    const Vec3 a = flat(m_route[k].at);
    const Vec3 d = flat(m_route[k + 1].at) - a;
    const float length2 = glm::dot(d, d);
    return length2 < 1e-4f ? 1.0f : glm::dot(at - a, d) / length2;
}

Vec3 RouteDriver::pointAhead(Vec3 at, float lead) const {
    if (m_next + 1 >= m_route.size()) {
        return flat(m_route.back().at);
    }
    const Vec3 a = flat(m_route[m_next].at);
    const Vec3 b = flat(m_route[m_next + 1].at);
    Vec3 from = a + (b - a) * std::clamp(along(m_next, at), 0.0f, 1.0f);
    for (size_t k = m_next + 1; k < m_route.size(); ++k) {
        const Vec3 to = flat(m_route[k].at);
        const float left = glm::length(to - from);
        if (left >= lead) {
            return from + (to - from) * (lead / left);
        }
        lead -= left;
        from = to;
    }
    // Past the last point: straight on along the last stretch.
    const Vec3 last = flat(m_route.back().at) - flat(m_route[m_route.size() - 2].at);
    return from + glm::normalize(last) * lead;
}

} // namespace testing_support
