/*
 * Runs a showroom with one car model on a stand and keeps captions, price, buttons and stat bars
 * in step with the index currentcar. Opening a car and stepping with an arrow follow one path:
 * freeze the arrows, set the index, refresh the widgets, replace the model, then wait for a
 * delayed carfunc to release the arrows. Ownership is read back from the preferences on each
 * refresh, so a purchase has to be stored before the widgets are redrawn. Choosing a car or being
 * granted a test drive passes the list index on through preferences.
 */
#include "game/garage/garageset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/Preferences.h"
#include "engine/vehicle/CarController.h"
#include "game/ads/AdCalls.h"
#include "game/garage/Showroom.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <algorithm>

namespace game {

using engine::Preferences;

engine::Ref<garageset> garageset::instance;

namespace {

// The flag exists only so that its initialiser runs at program start and registers the hook; the
// hook then drops the static reference on a process reset.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { garageset::instance = nullptr; });
    return true;
}();

void setInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) {
        button->interactable = on;
    }
}

} // namespace

ENGINE_REFLECT_RECORD(PlayerAttributes11) {
    r.field("playerID", &PlayerAttributes11::playerID);
    r.field("PlayerObject", &PlayerAttributes11::PlayerObject);
    r.field("Speed", &PlayerAttributes11::Speed);
    r.field("Health", &PlayerAttributes11::Health);
    r.field("Acceleration", &PlayerAttributes11::Acceleration);
    r.field("Grip", &PlayerAttributes11::Grip);
    r.field("Locked", &PlayerAttributes11::Locked);
    r.field("selected", &PlayerAttributes11::selected);
    r.field("UnlockThroughCoins", &PlayerAttributes11::UnlockThroughCoins);
    r.field("CoinsPrice", &PlayerAttributes11::CoinsPrice);
}

ENGINE_REFLECT_RECORD(Selection_Elements11) {
    r.field("LoadingScreen", &Selection_Elements11::LoadingScreen);
    r.field("NextScene", &Selection_Elements11::NextScene);
    r.field("Speed_Bar", &Selection_Elements11::Speed_Bar);
    r.field("Grip_Bar", &Selection_Elements11::Grip_Bar);
    r.field("Handling_Bar", &Selection_Elements11::Handling_Bar);
    r.field("Acceleration_Bar", &Selection_Elements11::Acceleration_Bar);
    r.field("PlayBtn", &Selection_Elements11::PlayBtn);
    r.field("NextBtn", &Selection_Elements11::NextBtn);
    r.field("PrevBtn", &Selection_Elements11::PrevBtn);
    r.field("BuyButton", &Selection_Elements11::BuyButton);
    r.field("Select", &Selection_Elements11::Select);
    r.field("testdrive", &Selection_Elements11::testdrive);
    r.field("playerPrice", &Selection_Elements11::playerPrice);
    r.field("priceObject", &Selection_Elements11::priceObject);
}

// The quoted names are independent of the C++ identifiers, so renaming a member does not rename
// its entry. The private m_ flags are deliberately absent from the list and stay internal to a
// visit.
ENGINE_REFLECT(garageset) {
    r.staticField("instance", &garageset::instance);
    r.field("limotext", &garageset::limotext);
    r.field("carname", &garageset::carname);
    r.field("currentcar", &garageset::currentcar);
    r.field("notenough", &garageset::notenough);
    r.field("button1", &garageset::button1);
    r.field("prebutton", &garageset::prebutton);
    r.field("lastcar", &garageset::lastcar);
    r.field("firstcar", &garageset::firstcar);
    r.field("iscarfound", &garageset::iscarfound);
    r.field("LoadingScreen", &garageset::LoadingScreen);
    r.field("Selection_UI", &garageset::Selection_UI);
    r.field("Players", &garageset::Players);
    r.field("Point", &garageset::Point);
    r.field("currentcar1", &garageset::currentcar1);
    r.op("GetPlayerInfo", &garageset::GetPlayerInfo);
    r.op("nextcar", &garageset::nextcar);
    r.op("previouscar", &garageset::previouscar);
    r.op("carfunc", &garageset::carfunc);
    r.op("checkPlayerPurchasing", &garageset::checkPlayerPurchasing);
    r.op("buycoins", &garageset::buycoins);
    r.op("CarSelection1", &garageset::CarSelection1);
    r.op("testdrive", &garageset::testdrive);
    r.op("testdrive1", &garageset::testdrive1);
}

// The showroom is a test-drive reward target from here until onDestroy; onDisable does not leave,
// so hiding the screen keeps it joined.
void garageset::awake() {
    instance = this;
    RewardTargets<TestDriveReward>::join(*this, *this);
}

void garageset::onDestroy() {
    RewardTargets<TestDriveReward>::leave(*this);
}

// Signed arithmetic matters for an empty list: 12 cars give 9, 4 cars give 3, and none give -1,
// which keeps nextcar from stepping.
int garageset::lastArrowCar() const {
    return std::min(kLastArrowCar, static_cast<int>(Players.size()) - 1);
}

void garageset::start() {
    // While startgame holds 3, later starts leave precar alone; any other value, including a
    // missing one, resets it to 0 once.
    if (Preferences::getInt(keys::startgame, 0) != 3) {
        Preferences::setInt(keys::precar, 0);
        Preferences::setInt(keys::startgame, 3);
    }
    instance = this;
    setInteractable(prebutton, false);
    setInteractable(button1, true);
    if (Players.empty()) {
        engine::log().warn("garageset: no cars in the list; nothing shown");
        setInteractable(button1, false);
        return;
    }
    int open = 0;
    iscarfound = false;
    // Searching from the end opens the owned car with the highest index: with cars 0, 2 and 5
    // owned, car 5 is shown. If none is stored as owned, car 0 opens and iscarfound stays false.
    for (int k = static_cast<int>(Players.size()) - 1; k >= 0; --k) {
        if (Showroom::owned(Players[static_cast<size_t>(k)].playerID)) {
            open = k;
            iscarfound = true;
            break;
        }
    }
    firstcar = open == 0;
    lastcar = open >= lastArrowCar();
    // Set only once a car has been chosen, so onEnable does nothing before start has run or when
    // the list was empty.
    m_started = true;
    openCar(open);
}

void garageset::onEnable() {
    if (m_started && currentcar >= 0 && static_cast<size_t>(currentcar) < Players.size()) {
        openCar(currentcar);
    }
}

void garageset::onDisable() {
    // The name must match the one given to invoke. With the delayed carfunc cancelled nobody else
    // would clear m_stepping, so it is cleared here; the arrow buttons themselves stay disabled
    // until onEnable opens the car again.
    cancelInvoke("carfunc");
    m_stepping = false;
    if (currentcar1) {
        world().destroy(currentcar1.get());
        currentcar1 = nullptr;
    }
}

// The index must already be valid, because placeModel reads the list without a range check; start
// and onEnable both ensure that.
void garageset::openCar(int index) {
    freezeArrows();
    currentcar = index;
    GetPlayerInfo();
    placeModel();
    invoke("carfunc", kNextDelay, &garageset::carfunc);
}

// Blocks a step in two ways: the buttons stop reacting, and m_stepping turns away calls that reach
// nextcar or previouscar by another route. Only carfunc or onDisable lifts the flag.
void garageset::freezeArrows() {
    setInteractable(button1, false);
    setInteractable(prebutton, false);
    m_stepping = true;
}

// The old model goes first, so a car whose prefab is not found leaves the stand empty instead of
// showing the previous car under the new caption.
void garageset::placeModel() {
    if (currentcar1) {
        world().destroy(currentcar1.get());
        currentcar1 = nullptr;
    }
    const PlayerAttributes11& car = Players[static_cast<size_t>(currentcar)];
    const engine::Prefab prefab = engine::PrefabRegistry::find(car.PlayerObject);
    if (!prefab.valid()) {
        engine::log().warn("garageset: car {} has no model '{}'; none shown", currentcar, car.PlayerObject);
        return;
    }
    const engine::Vec3 at = Point ? Point->transform().position() : engine::Vec3(0.0f);
    const engine::Quat facing = Point ? Point->transform().rotation() : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject* model = world().instantiate(prefab, at, facing);
    currentcar1 = model;
    if (model == nullptr) {
        return;
    }
    // The prefab carries its driving parts, so the display copy has its controls switched off and
    // its audio object deactivated. Its rigidbody is left as it is until carfunc makes it
    // kinematic.
    if (auto* controller = model->getComponentInChildren<engine::CarController>(true)) {
        controller->canControl = false;
    }
    if (engine::GameObject* audio = model->findChild("All Audio Sources")) {
        audio->setActive(false);
    }
}

void garageset::update() {
    if (currentcar < 0 || static_cast<size_t>(currentcar) >= Players.size()) {
        return;
    }
    const PlayerAttributes11& car = Players[static_cast<size_t>(currentcar)];
    // The easing step follows the time scale: 0.3 per frame at normal speed, 0.15 at half speed
    // and 0 when paused, so the bars stand still then.
    const float factor = 0.3f * engine::Time::timeScale();
    Showroom::easeBar(Selection_UI.Speed_Bar, car.Speed, factor);
    Showroom::easeBar(Selection_UI.Handling_Bar, car.Health, factor);
    Showroom::easeBar(Selection_UI.Acceleration_Bar, car.Acceleration, factor);
    Showroom::easeBar(Selection_UI.Grip_Bar, car.Grip, factor);
}

void garageset::GetPlayerInfo() {
    if (currentcar < 0 || static_cast<size_t>(currentcar) >= Players.size()) {
        engine::log().warn("garageset: car {} is not in the list of {}; nothing shown", currentcar,
                           Players.size());
        return;
    }
    PlayerAttributes11& car = Players[static_cast<size_t>(currentcar)];
    engine::GameObject* frames = carname ? carname->gameObject().parent() : nullptr;
    // Does nothing when the caption has no parent or the parent has too few children, so a scene
    // without the frames still works.
    auto frame = [frames](size_t k, bool shown) {
        if (frames && k < frames->childCount()) {
            frames->child(k)->setActive(shown);
        }
    };
    // The arrows stop at index 9, so this caption appears when the screen itself opens on car 10,
    // for example as the highest owned car.
    if (currentcar == kSpecialCaptionCar) {
        Showroom::setShown(limotext, true);
        if (carname) {
            carname->text = "Cadillac DTS\n Sedan 2009 ";
        }
        frame(0, false);
        frame(1, true);
    } else {
        Showroom::setShown(limotext, false);
        frame(1, false);
        frame(0, true);
        if (carname) {
            carname->text = "Rolls Royce\n" + car.PlayerObject;
        }
    }
    // Must come before the button logic: car is a reference into Players, so the Locked and
    // UnlockThroughCoins values tested below are the ones refreshed here.
    checkPlayerPurchasing();
    engine::Ref<engine::GameObject> priceText;
    if (Selection_UI.playerPrice) {
        priceText = &Selection_UI.playerPrice->gameObject();
    }
    if (car.UnlockThroughCoins) {
        Showroom::setShown(Selection_UI.BuyButton, true);
        Showroom::setShown(Selection_UI.testdrive, true);
        Showroom::setShown(priceText, true);
        if (Selection_UI.playerPrice) {
            Selection_UI.playerPrice->text = "Price: " + std::to_string(car.CoinsPrice);
        }
    } else {
        Showroom::setShown(Selection_UI.testdrive, false);
        Showroom::setShown(Selection_UI.BuyButton, false);
        Showroom::setShown(priceText, false);
    }
    // Runs last and overrides the choices above. An owned car 10 first gets limotext shown and
    // then hidden here, and a locked car gets its buy button even if it is not for sale for coins.
    if (car.Locked) {
        Showroom::setShown(Selection_UI.BuyButton, true);
        Showroom::setShown(Selection_UI.PlayBtn, false);
        Showroom::setShown(Selection_UI.priceObject, true);
    } else {
        Showroom::setShown(limotext, false);
        Showroom::setShown(Selection_UI.PlayBtn, true);
        Showroom::setShown(Selection_UI.BuyButton, false);
        Showroom::setShown(Selection_UI.priceObject, false);
    }
}

void garageset::nextcar() {
    // Only the arrows' own limits: the screen may open on a car past the last arrow car (car 10).
    if (m_stepping || currentcar >= lastArrowCar()) {
        return;
    }
    freezeArrows();
    ++currentcar;
    GetPlayerInfo();
    // Holds only during the step, since carfunc clears both end flags.
    lastcar = currentcar >= lastArrowCar();
    placeModel();
    invoke("carfunc", kNextDelay, &garageset::carfunc);
}

// From car 12 of 15, the smaller of 11 and 9 is taken, so one press lands on car 9; from car 5 it
// is simply car 4.
void garageset::previouscar() {
    if (m_stepping || currentcar <= 0) {
        return;
    }
    freezeArrows();
    // From a car past the last arrow car, the previous arrow lands back inside the arrows' range.
    currentcar = std::min(currentcar - 1, lastArrowCar());
    GetPlayerInfo();
    firstcar = currentcar == 0;
    placeModel();
    invoke("carfunc", kPreviousDelay, &garageset::carfunc);
}

// Ends a step. With a single car both arrows stay off, and on car 0 of a longer list only the next
// arrow comes on.
void garageset::carfunc() {
    m_stepping = false;
    // Each arrow acts exactly while it has a car to step to, whatever car the screen opened on.
    setInteractable(button1, currentcar < lastArrowCar());
    setInteractable(prebutton, currentcar > 0);
    lastcar = false;
    firstcar = false;
    if (currentcar1) {
        if (auto* body = currentcar1->getComponentInChildren<engine::Rigidbody>(true)) {
            body->setKinematic(true);
        }
    }
}

void garageset::checkPlayerPurchasing() {
    // Starts at 1, so car 0 keeps the flags it was set up with, while those of later cars are
    // overwritten on each call.
    for (size_t k = 1; k < Players.size(); ++k) {
        PlayerAttributes11& car = Players[k];
        car.Locked = !Showroom::owned(car.playerID);
        car.UnlockThroughCoins = car.Locked;
    }
}

void garageset::buycoins() {
    if (currentcar < 0 || static_cast<size_t>(currentcar) >= Players.size()) {
        return;
    }
    // Refreshing first means a car already stored as owned fails the next test and is not charged
    // again.
    checkPlayerPurchasing();
    PlayerAttributes11& car = Players[static_cast<size_t>(currentcar)];
    if (!car.UnlockThroughCoins || !car.Locked) {
        return;
    }
    // A negative price would pass the balance check and add coins: at -50, a balance of 100 would
    // become 150.
    if (car.CoinsPrice < 0) {
        engine::log().warn("garageset: car {} has the negative price {}; nothing bought", car.playerID,
                           car.CoinsPrice);
        return;
    }
    VT_SaveData& save = VT_SaveData::Instance();
    // A balance equal to the price is enough: 500 coins buy a car costing 500 and leave 0.
    if (save.Coins() < car.CoinsPrice) {
        Showroom::setShown(notenough, true);
        engine::DeviceServices::current().vibrate();
        invoke("hideNotEnough", kNotEnoughSeconds, [this] { Showroom::setShown(notenough, false); });
        return;
    }
    save.setCoins(save.Coins() - car.CoinsPrice);
    // Has to be stored before GetPlayerInfo, whose refresh would otherwise lock the car again.
    // Clearing Locked by hand matters for car 0, which that refresh skips.
    Preferences::setString(keys::UnlockedPlayer(car.playerID), keys::Purchased);
    car.Locked = false;
    GetPlayerInfo();
}

void garageset::showLoading() {
    // The component's own loading screen takes precedence; the one in Selection_UI is the
    // fallback.
    Showroom::setShown(LoadingScreen ? LoadingScreen : Selection_UI.LoadingScreen, true);
}

void garageset::CarSelection1() {
    // Stores the list position, not playerID, which may differ from it.
    Preferences::setInt(keys::carnum, currentcar);
    showLoading();
    LoadScene::SceneName = Selection_UI.NextScene;
    if (!world().loadScene(Selection_UI.NextScene)) {
        engine::log().warn("garageset: no scene '{}' to play", Selection_UI.NextScene);
    }
}

void garageset::testdrive() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("test_drive");
    }
}

// Unlike CarSelection1, this only sets the scene name and shows the loading screen, without
// calling loadScene. With car 2 stored and car 5 on show, precar becomes 2 and carnum 5; a second
// grant on car 6 changes carnum to 6 and keeps precar at 2.
void garageset::testdrive1() {
    // A second grant in the same visit would store the test car as the car to return to, and the
    // player's own car would be lost when the test drive ends.
    if (!m_testDriveSet) {
        // Must read carnum before it is overwritten below; a player with no stored car returns to
        // car 0.
        Preferences::setInt(keys::precar, Preferences::getInt(keys::carnum, 0));
        m_testDriveSet = true;
    }
    Preferences::setInt(keys::modes, 4);
    Preferences::setInt(keys::carnum, currentcar);
    LoadScene::SceneName = "VT_Gameplay";
    showLoading();
}

} // namespace game
