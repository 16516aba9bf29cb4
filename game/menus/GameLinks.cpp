/*
 * Passes a menu link on to the current device's service.
 */
#include "game/menus/GameLinks.h"

#include "engine/platform/DeviceServices.h"

namespace game {

bool GameLinks::open(const std::string& link) {
    return engine::DeviceServices::current().openUrl(link);
}

} // namespace game
