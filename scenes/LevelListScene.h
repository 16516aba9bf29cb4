#pragma once
// The level-list driving scene "GamePlay": the 19 levels of assets/levels/levellist, each laid
// hidden with its start pose, one of them shown by the GameManager with the chosen car at its start;
// the celebration, the coin effect and the end-of-level camera; the driving screen and panels.
namespace engine {
class SceneBuild;
} // namespace engine

namespace scenes {

/// Builds "GamePlay".
void buildLevelListGameplay(engine::SceneBuild& build);

} // namespace scenes
