/*
 * Keeps a moving object's recent positions as a queue in time order: each lateUpdate() drops
 * expired points from the front and may add one at the back.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

ENGINE_REFLECT(TrailRenderer) {
    r.field("emitting", &TrailRenderer::emitting);
    r.field("time", &TrailRenderer::time);
    r.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    r.field("startWidth", &TrailRenderer::startWidth);
    r.field("endWidth", &TrailRenderer::endWidth);
    r.field("startColor", &TrailRenderer::startColor);
    r.field("endColor", &TrailRenderer::endColor);
    r.field("additive", &TrailRenderer::additive);
    r.op("Clear", &TrailRenderer::clear);
}

void TrailRenderer::sample(const Vec3& position, float now) {
    m_now = now;
    // The oldest point is at the front, so the loop can stop at the first one still young enough.
    // It runs before the emitting test so that a stopped trail still runs out.
    while (!m_points.empty() && now - m_points.front().born > time) {
        m_points.pop_front();
    }
    if (!emitting) {
        return;
    }
    // Lower effect detail keeps points farther apart: fewer quads for the same ribbon.
    const float detail = std::max(0.25f, QualitySettings::current().effectDetail);
    // With 0.2 m and a detail of 0.5 the spacing is 0.4 m; the floor of 0.25 caps it at four times
    // minVertexDistance.
    const float spacing = minVertexDistance / detail;
    if (m_points.empty() || glm::distance(m_points.back().position, position) >= spacing) {
        m_points.push_back({position, now});
    }
}

void TrailRenderer::lateUpdate() {
    sample(transform().position(), static_cast<float>(world().time()));
}

} // namespace engine
