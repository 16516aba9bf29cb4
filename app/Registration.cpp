/*
 * Calls each layer's registration functions in one fixed sequence: the engine's kinds and hooks,
 * then the game's kinds and hooks, then the content generators of the scenes.
 */
#include "app/Registration.h"

#include "engine/audio/AudioKinds.h"
#include "engine/core/CoreKinds.h"
#include "engine/physics/PhysicsKinds.h"
#include "engine/render/RenderKinds.h"
#include "engine/traffic/TrafficKinds.h"
#include "engine/ui/UiKinds.h"
#include "engine/vehicle/VehicleKinds.h"
#include "game/GameKinds.h"
#include "scenes/CityBuilder.h"
#include "scenes/LevelListCourse.h"
#include "scenes/LevelListEndless.h"
#include "scenes/StuntLevels.h"
#include "scenes/TemplateCars.h"

namespace app {

// Nothing registers itself, so a new set of kinds or a new generator stays unknown to the program
// until its call is added to this list.
void registerAll() {
    engine::registerCoreKinds();
    engine::registerAudioKinds();
    engine::registerPhysicsKinds();
    engine::registerUiKinds();
    engine::registerRenderKinds();
    engine::registerVehicleKinds();
    engine::registerTrafficKinds();
    engine::installUiHooks();
    game::registerGameKinds();
    game::installGameHooks();
    // Before any content file is read: documents check the generators they call.
    scenes::gameplay::registerStuntCourse();
    scenes::gameplay::registerCityGenerators();
    scenes::vt::registerTemplateCar();
    scenes::levellist::registerCourse();
    scenes::levellist::registerEndlessRoad();
}

} // namespace app
