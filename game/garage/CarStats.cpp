/*
 * Registers the six fields of a car record by name, so that reflection can reach them.
 */
#include "game/garage/CarStats.h"

namespace game {

ENGINE_REFLECT_RECORD(CarStats) {
    r.field("CarModel", &CarStats::CarModel);
    r.field("Acceleration", &CarStats::Acceleration);
    r.field("Handling", &CarStats::Handling);
    r.field("Grip", &CarStats::Grip);
    r.field("TopSpeed", &CarStats::TopSpeed);
    r.field("Price", &CarStats::Price);
}

} // namespace game
