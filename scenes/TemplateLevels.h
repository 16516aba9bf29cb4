#pragma once
// The levels of the template driving scene "VT_Gameplay": stunt courses laid by the "StuntCourse"
// generator with its template layout (StuntLevels.h), one level per file in
// assets/levels/template, "01.json" to "36.json". File k defines the prefab "Level k" with the
// course option "template": true and "mission": k - 1; the last is the endless run, ending in an
// "Infinite_Mode" gate (the piece "endless") instead of a finish.
#include "scenes/StuntLevels.h"

#include <vector>

namespace scenes::vtplay {

/// The folder of the template level files, under the content root.
inline constexpr const char* kTemplateLevelFolder = "levels/template";
/// The prefab names start with this, followed by the level's number (1 for the first).
inline constexpr const char* kTemplateLevelPrefix = "Level ";

/// The template levels in file order, each file's prefab registered. A file with problems, or one
/// whose course is not laid with the template layout, is left out, logged when it is read.
std::vector<gameplay::StuntLevel> templateLevels();

/// How many of them are stunt levels a player picks from a list: all but the last, the endless
/// run (0 when there is none besides it).
int templateStuntLevelCount();

} // namespace scenes::vtplay
