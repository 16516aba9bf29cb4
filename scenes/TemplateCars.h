#pragma once
// The cars of the stunt garage: one prefab per car, defined in the content file template/cars.json
// (the "TemplateCar" generator builds each), and what the garage shows of them: caption, identifier,
// bars and price. The garage's screens and the template driving scene list them in the same order,
// so a car's place in the list is the "carnum" the garage stores and the driving scene spawns.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace scenes::vt {

inline constexpr const char* kTemplateCarsFile = "template/cars.json";
inline constexpr const char* kTemplateCarGenerator = "TemplateCar";

/// How a garage car is paid for.
enum class CarPrice {
    Owned, ///< the starter car: owned from the first launch
    Coins,
    Gems,
    Ad, ///< unlocked by watching a rewarded advertisement
};

/// What the garage shows of one car.
struct TemplateCar {
    std::string prefab; ///< the prefab's name, also the car's caption
    int playerID = 0;   ///< ownership and look keys ("UnlockedPlayer" + id, "PlayerColor" + id ...)
    int speed = 0, handling = 0, acceleration = 0, grip = 0; ///< bars, percent
    CarPrice pay = CarPrice::Owned;
    int price = 0; ///< in coins or gems
    /// What the stunt showroom, which takes coins only, asks for the car: `price` for a car sold
    /// for coins, the file's "showroom_coins" for one sold for gems or by an ad.
    int showroomCoins = 0;
};

/// The tyre sets and spoilers every garage car can be fitted with; index 0 is the car's own.
inline constexpr int kTyreSets = 4;
inline constexpr int kSpoilers = 4;
inline constexpr const char* kTyreSetNames[kTyreSets] = {"STOCK", "SPORT", "RALLY", "CHROME"};
inline constexpr const char* kSpoilerNames[kSpoilers] = {"NONE", "LIP", "WING", "GT WING"};

/// The garage's cars in list order, their prefabs registered. Read from the content file once per
/// change of it; a file with problems (logged) gives the cars of its last good read, or none.
const std::vector<TemplateCar>& templateCars();

/// A copy of car `index` of the list under `parent` (a root when null), or null (logged) when there
/// is no such car. Its PlayerCustomization shows the stored look when it is shown.
engine::GameObject* spawnTemplateCar(engine::World& world, int index, engine::GameObject* parent = nullptr);

/// Registers the "TemplateCar" generator (once, at start-up).
void registerTemplateCar();

} // namespace scenes::vt
