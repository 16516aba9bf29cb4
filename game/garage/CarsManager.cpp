/*
 * Runs a car shop whose current car is the index vehicleNum, a static that outlives the component.
 * carSelectionBtn is the way round the list: it moves and wraps the index, has placeCar swap the
 * model in the scene, and has carCheck draw the bars, the price and the buy button. carBuy takes
 * the cash, sets the ownership flag, redraws, and opens the show room until a timed call goes back
 * to the shop. An empty car list ends selection and purchase early, before an entry is read.
 */
#include "game/garage/CarsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "game/menus/MainMenu.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"

#include <algorithm>
#include <string>

namespace game {

using engine::Preferences;

int CarsManager::vehicleNum = 0;

namespace {

// Initialising this constant is what registers the reset; its value is not read. vehicleNum
// belongs to no instance, so destroying a CarsManager does not bring it back to 0.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { CarsManager::vehicleNum = 0; });
    return true;
}();

void setShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

void fill(const engine::Ref<engine::Image>& bar, float value) {
    if (bar) {
        bar->setFillAmount(value);
    }
}

} // namespace

ENGINE_REFLECT(CarsManager) {
    r.staticField("vehicleNum", &CarsManager::vehicleNum);
    r.field("_mainMenu", &CarsManager::_mainMenu);
    r.field("carsStatsValue", &CarsManager::carsStatsValue);
    r.field("Acceleration", &CarsManager::Acceleration);
    r.field("Handling", &CarsManager::Handling);
    r.field("Grip", &CarsManager::Grip);
    r.field("TopSpeed", &CarsManager::TopSpeed);
    r.field("Price", &CarsManager::Price);
    r.field("buyButton", &CarsManager::buyButton);
    r.field("carShowRoom", &CarsManager::carShowRoom);
    r.field("carSelectionCanvas", &CarsManager::carSelectionCanvas);
    r.field("carSuccessed", &CarsManager::carSuccessed);
    r.field("dontEnoughCash", &CarsManager::dontEnoughCash);
    r.field("carPoint", &CarsManager::carPoint);
    r.field("parentObject", &CarsManager::parentObject);
    r.field("newCar", &CarsManager::newCar);
    r.op("carSelectionBtn", &CarsManager::carSelectionBtn);
    r.op("carCheck", &CarsManager::carCheck);
    r.op("checkCar", &CarsManager::checkCar);
    r.op("carBuy", &CarsManager::carBuy);
    r.op("changeScreen", &CarsManager::changeScreen);
    r.op("backtoCarSelection", &CarsManager::backtoCarSelection);
}

bool CarsManager::owned(int index) {
    return Preferences::getInt(keys::unlockedCar(index), 0) == 1;
}

void CarsManager::awake() {
    engine::Time::setTimeScale(kShopTimeScale);
    vehicleNum = Preferences::getInt(keys::Car, 0);
    // Step 0 moves nothing, but it brings a stored index into range, builds the model and draws
    // the panel.
    carSelectionBtn(0);
    Preferences::setInt(keys::unlockedCar(0), 1);
    // The selection call above drew the panel before car 0 was marked as owned, so on a first run
    // it would still offer car 0 for sale; this second pass puts that right.
    carCheck();
}

void CarsManager::start() {
    GamePlayDataManager::updateCashOf(world(), "level-list car shop");
}

// Gives null instead of reading outside the list. The pointer goes into carsStatsValue and holds
// while that list is not resized.
const CarStats* CarsManager::shown() const {
    if (vehicleNum < 0 || static_cast<size_t>(vehicleNum) >= carsStatsValue.size()) {
        return nullptr;
    }
    return &carsStatsValue[static_cast<size_t>(vehicleNum)];
}

void CarsManager::carSelectionBtn(int step) {
    if (carsStatsValue.empty()) {
        engine::log().warn("level-list car shop: no cars to show");
        return;
    }
    const int last = static_cast<int>(carsStatsValue.size()) - 1;
    vehicleNum += step;
    // Wraps at both ends: with five cars, 4 plus 1 gives 0, and 0 minus 1 gives 4. A stored index
    // of 9 also lands on 0.
    if (vehicleNum > last) {
        vehicleNum = 0;
    } else if (vehicleNum < 0) {
        vehicleNum = last;
    }
    vehicleNum = std::clamp(vehicleNum, 0, last);
    placeCar();
    carCheck();
    checkCar();
    Preferences::setInt(keys::Car, vehicleNum);
}

void CarsManager::placeCar() {
    if (newCar) {
        world().destroy(newCar.get());
        // Cleared right away, because the returns below can leave without a new model.
        newCar = nullptr;
    }
    const CarStats& car = carsStatsValue[static_cast<size_t>(vehicleNum)];
    const engine::Prefab prefab = engine::PrefabRegistry::find(car.CarModel);
    if (!prefab.valid()) {
        engine::log().warn("level-list car shop: car {} names no prefab \"{}\"; nothing shown", vehicleNum,
                           car.CarModel);
        return;
    }
    engine::Vec3 position(0.0f);
    engine::Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (carPoint) {
        position = carPoint->transform().position();
        rotation = carPoint->transform().rotation();
    }
    engine::GameObject* copy = world().instantiate(prefab, position, rotation, parentObject.get());
    if (copy == nullptr) {
        return;
    }
    if (auto* body = copy->getComponent<engine::Rigidbody>()) {
        body->constraints = engine::RigidbodyConstraints::FreezePositionZ;
    }
    newCar = copy;
}

void CarsManager::carCheck() {
    const CarStats* car = shown();
    if (car == nullptr) {
        return;
    }
    // Hiding the parent takes the price and whatever surrounds it away together. The text itself
    // is refreshed just for a car still on sale.
    engine::GameObject* frame = Price ? Price->gameObject().parent() : nullptr;
    if (owned(vehicleNum)) {
        setShown(buyButton, false);
        if (frame != nullptr) {
            frame->setActive(false);
        }
    } else {
        setShown(buyButton, true);
        if (frame != nullptr) {
            frame->setActive(true);
        }
        if (Price) {
            Price->text = "Price : " + std::to_string(car->Price);
        }
    }
    fill(Acceleration, car->Acceleration);
    fill(Handling, car->Handling);
    fill(Grip, car->Grip);
    fill(TopSpeed, car->TopSpeed);
}

void CarsManager::checkCar() {
    if (owned(vehicleNum)) {
        Preferences::setInt(keys::Car, vehicleNum);
    }
}

void CarsManager::carBuy() {
    const CarStats* car = shown();
    if (car == nullptr) {
        engine::log().warn("level-list car shop: car {} does not exist; nothing bought", vehicleNum);
        return;
    }
    if (owned(vehicleNum)) {
        // Its buy button is hidden, but the operation stays open: an owned car is never charged twice.
        return;
    }
    const int cash = Preferences::getInt(keys::Cash, 0);
    if (cash < car->Price) {
        setShown(dontEnoughCash, true);
        return;
    }
    // The new balance is stored before updateCashOf and the ownership flag before carCheck, so
    // that each refresh comes after the change it has to show.
    Preferences::setInt(keys::Cash, cash - car->Price);
    GamePlayDataManager::updateCashOf(world(), "level-list car shop");
    Preferences::setInt(keys::unlockedCar(vehicleNum), 1);
    carCheck();
    // The purchase is already complete here; without a show room object the shop simply stays on
    // screen.
    if (carShowRoom) {
        carShowRoom->setActive(true);
        setShown(carSelectionCanvas, false);
        setShown(carSuccessed, true);
        invoke("backtoCarSelection", kShowRoomSeconds, &CarsManager::backtoCarSelection);
    }
}

void CarsManager::changeScreen(int screen) {
    if (_mainMenu) {
        _mainMenu->goToNextBackScreen(screen);
    } else {
        engine::log().warn("level-list car shop: no menu to change screen on");
    }
}

// Undoes the three switches made in carBuy, whose timer calls it. It sets fixed states, so running
// it a second time changes nothing more.
void CarsManager::backtoCarSelection() {
    setShown(carShowRoom, false);
    setShown(carSelectionCanvas, true);
    setShown(carSuccessed, false);
}

} // namespace game
