#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Tuned for a phone-class GPU at the low end and a desktop at the top: the surfaces' shading, the
// shadow map and the render scale carry most of the cost, particle counts the rest. The budgets
// each level is held to are in docs/ARCHITECTURE.md (the render section).
const std::array<QualityLevel, 6>& levels() {
    // name, render scale, shadows, shadow map, effect detail, post effects, point lights, depth
    // pass, simple shading. The depth pass pays off where the pixels are many; at the low levels'
    // reduced size drawing everything twice costs more than the overdraw it saves.
    static const std::array<QualityLevel, 6> table{{
        {"Very Low", 0.5f, false, 512, 0.25f, false, 1, false, true},
        {"Low", 0.7f, false, 512, 0.5f, false, 2, false, true},
        {"Medium", 0.85f, true, 1024, 0.75f, true, 4, true, false},
        {"High", 1.0f, true, 1024, 1.0f, true, 6, true, false},
        {"Very High", 1.0f, true, 2048, 1.0f, true, 8, true, false},
        {"Ultra", 1.0f, true, 2048, 1.0f, true, 8, true, false},
    }};
    return table;
}

int g_level = 5;
unsigned g_changes = 0;

} // namespace

int QualitySettings::levelCount() {
    return static_cast<int>(levels().size());
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& l : levels()) {
        out.push_back(l.name);
    }
    return out;
}

int QualitySettings::qualityLevel() {
    return g_level;
}

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    (void)applyExpensiveChanges;
    if (index < 0 || index >= levelCount()) {
        log().warn("quality: there is no level {} (0..{}); staying at {}", index, levelCount() - 1, g_level);
        return;
    }
    if (index != g_level) {
        g_level = index;
        ++g_changes;
        log().info("quality: level {} ({})", index, levels()[size_t(index)].name);
    }
}

const QualityLevel& QualitySettings::current() {
    return levels()[size_t(g_level)];
}

const QualityLevel& QualitySettings::level(int index) {
    return levels()[size_t(std::clamp(index, 0, levelCount() - 1))];
}

unsigned QualitySettings::changeCount() {
    return g_changes;
}

} // namespace engine
