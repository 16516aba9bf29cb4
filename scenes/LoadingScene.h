#pragma once
// The loading screen scene "LoadingScene": progress bar, percentage and continue button around the
// loader that opens the scene named in LoadScene::SceneName.
#include "engine/core/World.h"

namespace scenes {

/// Builds the loading screen into the scene being loaded.
void buildLoadingScene(engine::SceneBuild& build);

} // namespace scenes
