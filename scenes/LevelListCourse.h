#pragma once
// The levels of the level-list driving scene "GamePlay": the generator "LevelListCourse" that lays a
// raised road over open ground from a track written piece by piece in a level file, with the pads
// the car's PlayerDetection reacts to, and the level list read from those files
// (assets/levels/levellist, one level per file, in file-name order).
//
// A level file defines one prefab, the level, built by the generator:
//
//   "prefabs": [ { "name": "LevelList 01", "generate": "LevelListCourse", "params": {
//       "start": [0, 12, 0], "width": 14,
//       "track": [ {"platform": 120}, {"coins": {"count": 3, "back": 90}}, {"checkpoint": {}},
//                  {"turn": 30}, {"platform": 80}, {"finish": {}} ] } } ]
//
// Course keys: start (required: the track's first point, on its top surface; the track runs north
// from there), width (required, metres, at least 5), track (the pieces in order). A piece is one key
// naming its kind; the short form {"kind": number} sets its main value (marked *):
//   platform    length*, rails (false)      a flat slab on a pillar
//   ramp        rise*, length (10)          a wedge up to a lip
//   gap         length*, drop (0)           nothing for `length` metres, landing `drop` lower
//   turn        degrees*                    a square pad turning the track, positive to the right
//   width       width*                      the width of every piece after it
//   coins       count*, back, spacing (6),  a row of "Coin"s on the platform just laid, the first
//               side (0)                    `back` m before its end (default: 10 m in), `side` m
//                                           right of the centre line
//   checkpoint                              an arch tagged "checkpoint" over the track here
//   hurdle      back*, side (0)             a loose barrier tagged "hurdle" on the platform just laid
//   failPad     back*, length (10),         a red "GameFail" pad along one edge of the platform just
//               side ("right" or "left")    laid, a quarter of its width
//   finish      length (45)                 the railed finish pad: "LevelComplete" over its line,
//                                           "finishRotate" (the end camera) and "carStop" after it;
//                                           last
// The first piece is a platform of at least 20 m: the car starts 10 m into it on its centre line.
// Under the whole course lies a volume tagged "GameFail": a car that falls off ends the level.
// Every course has a child "EndCameraPoint", where the end-of-level camera stands, looking at the
// finish line.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace scenes::levellist {

/// The generator's name in level files.
inline constexpr const char* kCourseGenerator = "LevelListCourse";
/// The folder of the level files, under the content root.
inline constexpr const char* kLevelFolder = "levels/levellist";
/// The levels the list is made for: "LevelSelected" runs 0 to 18.
inline constexpr int kListLevels = 19;

/// One level of the list: the prefab its file defines (registered) and where the car starts it.
struct Level {
    std::string prefab;
    engine::Vec3 start{0.0f}; ///< a car standing on the start platform, facing north
    std::string file;
};

/// The levels in file order, each file's prefab registered. A file with problems is left out,
/// logged when it is read. Files are checked once per read of the content library.
std::vector<Level> levels();

/// Registers the generator "LevelListCourse" (at start-up, before level files are read).
void registerCourse();

} // namespace scenes::levellist
