#pragma once
// The city's road grid as its content file gives it (the parameters of the "RoadGrid" call on
// env_game): where the roads run, how wide they are, and what the blocks between them measure.
// Everything that is laid out by the grid (roads, blocks, street lights) is computed from this.
#include <optional>
#include <vector>

namespace engine::content {
class Params;
}

namespace scenes::gameplay {

struct CityLayout {
    std::vector<float> roads; ///< centre lines of the roads, the same both ways, west/south first
    float roadHalfWidth = 0.0f;
    float laneOffset = 0.0f; ///< a lane's centre from the road's centre line
    float pavement = 0.0f;   ///< pavement width round every block
    float kerb = 0.0f;       ///< height of the pavements and blocks
    float groundHalf = 0.0f; ///< the ground reaches this far from the centre

    float gridMin() const { return roads.front(); }
    float gridMax() const { return roads.back(); }
    /// Length of a road from end to end, over the outer crossings.
    float span() const { return gridMax() - gridMin() + 2.0f * roadHalfWidth; }
    /// Centres of the blocks along one axis (midway between neighbouring roads).
    std::vector<float> blockCentres() const;
    /// Side of a (square) block between two roads.
    float blockSize() const;

    /// Reads the grid's parameters (firstRoad, roadSpacing, roadCount, roadWidth, laneOffset,
    /// pavement, kerb, groundHalf: all required). Null, with each problem reported through
    /// `params`, when one is missing or makes no grid (fewer than two roads, roads that overlap).
    static std::optional<CityLayout> read(const engine::content::Params& params);
};

} // namespace scenes::gameplay
