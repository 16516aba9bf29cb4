#pragma once
// The network B placements a menu scene holds for the ad manager: an interstitial and a rewarded
// video, on one object "NetworkB" the manager finds by name.
#include "engine/core/World.h"

namespace scenes {

/// Creates "NetworkB" with its interstitial and rewarded-video placements; returns it.
engine::GameObject* buildNetworkB(engine::World& world);

} // namespace scenes
