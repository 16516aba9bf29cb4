#pragma once
// The template screen set's level selection "VT_LevelSelection": the mode cards (stunt levels, drift
// free ride, endless run and the test drive) with the rewarded-ad locks of the last two, the stunt
// level list, and the in-scene loading panel that starts the drive.
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

namespace game {
class VT_LevelSelection;
}

namespace scenes {

/// Seconds of the test drive the fourth mode card starts; the driving scene times it.
inline constexpr int kTestDriveSeconds = 50;

/// The part of the level panel the level buttons share (canvas pixels): below the heading, above
/// the play button and the ad banner.
inline constexpr engine::Rect kLevelListArea{40.0f, 108.0f, 1200.0f, 428.0f};

/// Builds the level selection into the scene being loaded, one level button per stunt level.
void buildVtLevelSelection(engine::SceneBuild& build);

/// What the open test-drive card does: keeps the car the player has picked ("carnum") as the car the
/// drive hands back when it ends ("precar"), names the driving scene for the loading panel and plays
/// mode 4 on `screen`.
void startTestDrive(game::VT_LevelSelection& screen);

/// Where level button `index` (0-based) of `count` sits on the level panel (canvas pixels): square
/// buttons in rows of at least eight inside kLevelListArea, as large as the list lets them be.
engine::Rect levelButtonRect(int index, int count);

} // namespace scenes
