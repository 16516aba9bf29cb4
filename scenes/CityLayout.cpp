/*
 * Turns the road grid's parameters from the city file into a checked CityLayout and derives the
 * block measures from its road list. read either gives a layout of 2 to 64 evenly spaced roads or
 * reports why it cannot and gives null.
 */
#include "scenes/CityLayout.h"

#include "engine/content/ContentParams.h"

#include <string>

namespace scenes::gameplay {

std::vector<float> CityLayout::blockCentres() const {
    std::vector<float> out;
    // Each pair of neighbours gives one centre, so n roads give n - 1 blocks; writing k + 1 <
    // size() keeps an empty list from wrapping the unsigned size.
    for (size_t k = 0; k + 1 < roads.size(); ++k) {
        out.push_back(0.5f * (roads[k] + roads[k + 1]));
    }
    return out;
}

float CityLayout::blockSize() const {
    return roads.size() < 2 ? 0.0f : roads[1] - roads[0] - 2.0f * roadHalfWidth;
}

std::optional<CityLayout> CityLayout::read(const engine::content::Params& params) {
    bool complete = true;
    // Only notes the miss, so one read reports all missing keys before giving null.
    auto present = [&](const char* key) {
        if (params.has(key)) {
            return true;
        }
        params.problem(std::string("missing \"") + key + "\"");
        complete = false;
        return false;
    };
    auto need = [&](const char* key) { return present(key) ? params.number(key, 0.0f) : 0.0f; };
    const float first = need("firstRoad");
    const float spacing = need("roadSpacing");
    const int count = present("roadCount") ? params.integer("roadCount", 0) : 0;
    CityLayout layout;
    layout.roadHalfWidth = 0.5f * need("roadWidth");
    layout.laneOffset = need("laneOffset");
    layout.pavement = need("pavement");
    layout.kerb = need("kerb");
    layout.groundHalf = need("groundHalf");
    if (!complete) {
        return std::nullopt;
    }
    if (count < 2 || count > 64) {
        params.problem("roadCount must be 2 to 64");
        return std::nullopt;
    }
    // The negated comparisons also refuse NaN.
    if (!(spacing > 2.0f * layout.roadHalfWidth + 2.0f * layout.pavement) || !(layout.roadHalfWidth > 0.0f)) {
        params.problem("roadSpacing must leave room for a block between two roads of roadWidth");
        return std::nullopt;
    }
    for (int k = 0; k < count; ++k) {
        layout.roads.push_back(first + spacing * static_cast<float>(k));
    }
    return layout;
}

} // namespace scenes::gameplay
