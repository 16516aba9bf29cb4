#pragma once
// The cars of the driving scene: the five player cars of the main game's car shop, and the prefabs
// of the police, the thief, city traffic and the save-point sparkle.
#include "engine/vehicle/CarSetup.h"
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

/// The driving figures of player car `index` (0..4: the shop's hatch, sedan, coupe, wagon and
/// racer), "PlayerCar<index>": what the driving scene builds it from and the garage rates it by.
engine::CarSetup playerRecipe(int index);
/// The five player cars (police_cars 0..4) at the spawn point, hidden, sharing one body paint.
void buildPlayerCars(Parts& p);
/// Registers the police, thief, traffic and sparkle prefabs (once per process; the builders find
/// the interface they hang their labels on by path when they run).
void registerCarPrefabs();
/// A police car under `parent` with its health bar (a label under `markers`; null looks the
/// interface up by path), siren, flashing lights and pursuit driver. The prefab builds the same car.
engine::GameObject* buildPoliceCar(engine::World& world, engine::GameObject* markers,
                                   engine::GameObject* parent);

} // namespace scenes::gameplay
