#pragma once
// The endless drive "EndlessMode": a four-lane ring road round two long straights over open country,
// with traffic both ways, the distance driven as the score, and the pause panel's way back to the
// menu. The road and its traffic are assets/levels/endless.json, laid by the generator
// "EndlessRoad":
//
//   { "name": "EndlessRoad", "generate": "EndlessRoad",
//     "params": { "straight": 1400, "radius": 140, "laneWidth": 4, "speedLimit": 80 } }
//
// Keys: straight (metres, at least 200: each long side), radius (metres, at least 60: the bends),
// laneWidth (metres, 3 to 6; two lanes each way), speedLimit (km/h, the traffic's). Under the road
// object the generator puts the four TrafficLane objects ("Lane +1", "Lane +2" the player's way,
// "Lane -1", "Lane -2" against it) and "EndlessPosition", where the car starts, facing north on the
// east straight in the inner lane of its way.
namespace engine {
class SceneBuild;
} // namespace engine

namespace scenes {

/// The content file of the endless drive, under the content root.
inline constexpr const char* kEndlessFile = "levels/endless.json";

/// Builds "EndlessMode".
void buildLevelListEndless(engine::SceneBuild& build);

namespace levellist {
/// Registers the generator "EndlessRoad" (at start-up, before content files are read).
void registerEndlessRoad();
} // namespace levellist

} // namespace scenes
