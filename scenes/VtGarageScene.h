#pragma once
// The stunt garage "VT_PlayerSelection": one stage with a turntable and two showrooms over it.
//   Selection      the car list (VT_PlayerSelection): every garage car with its bars and its price in
//                  coins, gems or an ad; CUSTOMIZE opens the paint, tyre and spoiler shop
//                  (VT_Customization), TEST DRIVES opens the stunt showroom.
//   StuntShowroom  the coins-only showroom (garageset) with its arrows, captions and the rewarded
//                  test drive; while it is open the list's cars step off the stage and it shows its
//                  own copy of the car on show.
// Both list the same cars in the same order (scenes/TemplateCars.h), so the car picked in either is
// the "carnum" the driving scene spawns. The stage's camera views are in template/garage.json.
#include "engine/core/World.h"

namespace scenes {

void buildVtPlayerSelection(engine::SceneBuild& build);

} // namespace scenes
