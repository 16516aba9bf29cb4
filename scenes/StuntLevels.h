#pragma once
// The stunt levels of the driving scene: the generator "StuntCourse" that lays an elevated course
// over the sea from a track written piece by piece in a level file, and the level list read from
// those files (assets/levels/stunt, one level per file, in file-name order).
//
// A level file defines one prefab, the level, built by the generator:
//
//   "prefabs": [ { "name": "StuntLevel 01", "generate": "StuntCourse", "params": {
//       "start": [0, 30, -110], "width": 12,
//       "track": [ {"platform": {"length": 130, "rails": true}}, {"bottles": {"back": 40}},
//                  {"ramp": {"rise": 1.6}}, {"gap": {"length": 8, "drop": 2.6}}, {"savePoint": {}},
//                  {"platform": 105}, {"finish": {}} ] } } ]
//
// Course keys: start (required: the track's first point, on its top surface; the track runs north
// from there), width (required, metres, at least 4), hazardDepth (default 18, at least 16: how far
// below the course's lowest point the hazard volume lies; the sea is 6 m under it), beacon
// (default true), track (the pieces in order). A piece is one key naming its kind; the short form
// {"kind": number} sets its main value (marked *):
//   platform  length*, rails (false)     a flat slab; long ones stand on a pillar
//   ramp      rise*, length (10)         a wedge up to a lip
//   gap       length*, drop (0)          nothing for `length` metres, landing `drop` lower
//   turn      degrees*                   a square pad turning the track, positive to the right
//   descent   length*, drop, pull (15)   a slope down with a down-force zone of `pull`
//   savePoint                            the arch a failed car is put back at
//   bottles   back*, rows (3), side      a pyramid `back` m before the end of the platform just
//             ("right" or "left")        laid, near that side's edge
//   width     width*                     the width of every piece after it
//   finish    length (30)                the railed finish pad, its arch and finish volume; last
//   coins     count*, spacing (8),       a row of spinning coins (trigger volumes tagged "coin")
//             back (the row centred)     on the centre line of the platform just laid, the last
//                                        `back` m before its end
//   stop      back*, length (6), side    a striped pad (a volume tagged "stop": a car on it is held
//             ("right" or "left")        fast) on the platform just laid, its middle `back` m
//                                        before the end, from that side's edge to 1.9 m off the
//                                        centre line (the lane a car keeps stays clear)
//   endless   length (30)                the end of an endless run instead of a finish: a railed
//                                        pad with a glowing gate over a volume "Infinite_Mode"
// The first piece is a platform of at least 20 m: the car starts 10 m into it on its centre line.
// When the finish is laid the track closes: the hazard volume and the sea go under all of it,
// reaching as far round as a car flies off it at top speed.
//
// The course option "template": true (with "mission": n) lays the template driving scene's level
// layout (assets/levels/template, TemplateLevels.h):
//   - the first object is "Start Point": where the car stands, turned to the start heading;
//   - the finish is an object "Finish" over the line: its child 0 "Finish Line" holds the arch and
//     the volume tagged "Finish", children 1 and 2 ("Celebration 1", "Celebration 2") are hidden
//     confetti effects; an endless gate ("Endless Gate") is laid the same way over its
//     "Infinite_Mode" volume. Near either pad's end a "Run-out" volume tagged "stop" holds the car;
//   - under the hazard volume, at the sea, a volume "Water" tagged "Water";
//   - "Mission " + n over the lip of the highest ramp, with an empty child "ramp" there;
//   - three hidden cameras "IntroCamera 1".."3" for the level's intro: high behind the start over
//     the course, beside the highest ramp's lip, and low in front of the car looking back at it.
// A template course needs a ramp.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace scenes::gameplay {

/// The generator's name in level files.
inline constexpr const char* kStuntCourseGenerator = "StuntCourse";
/// The folder of the level files, under the content root.
inline constexpr const char* kStuntLevelFolder = "levels/stunt";

/// One level of the list: the prefab its file defines (registered) and where the car starts it.
struct StuntLevel {
    std::string prefab;
    engine::Vec3 start{0.0f}; ///< a car standing on the start platform
    std::string file;
    bool templateLayout = false; ///< laid with the course option "template"
};

/// The stunt levels in file order, each file's prefab registered. A file with problems (it does not
/// parse, is not one StuntCourse prefab, or its course has a problem) is left out, logged when it is
/// read. Files are checked once per read of the content library.
std::vector<StuntLevel> stuntLevels();

/// The same for the level files of any folder under the content root (the template levels' too).
std::vector<StuntLevel> courseLevels(const std::string& folder);

/// Where a car stands on the start platform of a course whose track starts at `courseStart`.
engine::Vec3 stuntStartOn(engine::Vec3 courseStart);

/// Registers the generator "StuntCourse" (at start-up, before level files are read).
void registerStuntCourse();

} // namespace scenes::gameplay
