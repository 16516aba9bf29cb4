/*
 * Runs the shop for colours, tyres and spoilers on the car that the live showroom reports. A
 * choice button previews an index and remembers it, and the matching buy button later charges for
 * that remembered index, so a preview has to come before a purchase. Free and owned choices are
 * stored at preview time, others once paid. Ownership lives in the preferences, and the button
 * labels are rebuilt from there. Leaving through the back button repaints and refits what is
 * stored, and disabling the screen hands the camera back to the showroom.
 */
#include "game/garage/VT_Customization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/CustomizationShowroom.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/StoredLook.h"
#include "game/garage/VT_PlayerSelection.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"
#include "game/state/Wallet.h"

#include <algorithm>

namespace game {

using engine::Preferences;

ENGINE_REFLECT_RECORD(playerStats) {
    r.field("playerMat", &playerStats::playerMat);
}

ENGINE_REFLECT(VT_Customization) {
    r.field("defaultColor", &VT_Customization::defaultColor);
    r.field("allColors", &VT_Customization::allColors);
    r.field("UI_ColorsObj", &VT_Customization::UI_ColorsObj);
    r.field("UI_TyresObj", &VT_Customization::UI_TyresObj);
    r.field("UI_SpoilerObj", &VT_Customization::UI_SpoilerObj);
    r.field("allSpoilers", &VT_Customization::allSpoilers);
    r.field("Players", &VT_Customization::Players);
    r.field("insufficentCash", &VT_Customization::insufficentCash);
    r.field("successfullyPurchased", &VT_Customization::successfullyPurchased);
    r.field("buyColorsBtn", &VT_Customization::buyColorsBtn);
    r.field("buyTyresBtn", &VT_Customization::buyTyresBtn);
    r.field("buySpoilerBtn", &VT_Customization::buySpoilerBtn);
    r.field("colorBar", &VT_Customization::colorBar);
    r.field("tyreBar", &VT_Customization::tyreBar);
    r.field("cameraColorPosition", &VT_Customization::cameraColorPosition);
    r.field("cameraTyrePosition", &VT_Customization::cameraTyrePosition);
    r.field("cameraEnginePosition", &VT_Customization::cameraEnginePosition);
    r.field("colorPosition", &VT_Customization::colorPosition);
    r.field("tyrePosition", &VT_Customization::tyrePosition);
    r.field("spoilerPosition", &VT_Customization::spoilerPosition);
    r.field("activeColorID", &VT_Customization::activeColorID);
    r.field("activeSpoilerID", &VT_Customization::activeSpoilerID);
    r.op("colors", &VT_Customization::colors);
    r.op("tyres", &VT_Customization::tyres);
    r.op("spoiler", &VT_Customization::spoiler);
    r.op("engines", &VT_Customization::engines);
    r.op("updateColor", &VT_Customization::updateColor);
    r.op("updateTyres", &VT_Customization::updateTyres);
    r.op("updateSpoiler", &VT_Customization::updateSpoiler);
    r.op("buyColor", &VT_Customization::buyColor);
    r.op("buyTyres", &VT_Customization::buyTyres);
    r.op("buySpoiler", &VT_Customization::buySpoiler);
    r.op("backBtn", &VT_Customization::backBtn);
    r.op("playBtnSound", &VT_Customization::playBtnSound);
    r.op("isColorPurchased", &VT_Customization::isColorPurchased);
    r.op("isTyrePurchased", &VT_Customization::isTyrePurchased);
    r.op("isSpoilerPurchased", &VT_Customization::isSpoilerPurchased);
    r.op("checkSpolier", &VT_Customization::checkSpolier);
    r.op("allBuyBtns", &VT_Customization::allBuyBtns);
    r.op("onStart", &VT_Customization::onStart);
}

namespace {

// Tolerates null, so a scene may leave a button or panel unassigned.
void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) {
        object->setActive(on);
    }
}

// The value 2 means bought, the same number the buy methods write; a missing key reads as 0 and
// counts as not owned. The purchase keys are built from the choice index without a car id, so a
// colour or spoiler bought for one car is free to use on the others.
bool owned(const std::string& key) {
    return Preferences::getInt(key, 0) == 2;
}

/// Writes the owned / price label into child 0 of each button.
template <class KeyOf> void label(const std::vector<engine::Ref<engine::GameObject>>& buttons, KeyOf keyOf) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A null button, or one whose child 0 is null or has no Text, is skipped without shifting
        // the index that the following buttons use for their keys.
        engine::GameObject* button = buttons[i].get();
        engine::GameObject* holder = button ? button->child(0) : nullptr;
        engine::Text* text = holder ? holder->getComponent<engine::Text>() : nullptr;
        if (text != nullptr) {
            // Choice 0 (the car's own colour, stock tyres, no spoiler) is never sold: it must not
            // read as if it cost 100.
            text->text = i == 0 ? "Free" : owned(keyOf(static_cast<int>(i))) ? "Purchased" : "Price:100";
        }
    }
}

// With six entries, 0 to 5 pass while -1 and 6 fail; an empty list refuses every index.
bool inRange(int index, size_t size) {
    return index >= 0 && index < static_cast<int>(size);
}

/// The template car selection screen in the showroom role.
class SelectionShowroom final : public CustomizationShowroom {
public:
    // Not owned. liveShowroom() sets it again on each call before handing this adapter out.
    VT_PlayerSelection* screen = nullptr;

    int currentCar() const override { return screen->current; }
    engine::GameObject* currentCarObject() const override {
        // The screen's index is checked here because it can lie outside the list, for instance
        // when there are no cars; callers then get null.
        return inRange(screen->current, screen->Players.size())
                   ? screen->Players[static_cast<size_t>(screen->current)].PlayerObject.get()
                   : nullptr;
    }
    engine::GameObject* showroomCamera() const override { return screen->mainCamera.get(); }
    void backtoPlayerSelection() override { screen->backtoPlayerSelection.raise(); }
    // Setting the flag lets the selection screen's update() ease the camera back to its rest
    // position.
    void customizationClosed() override { screen->defaultPosition = true; }
};

/// The showroom being customized: the live car selection screen, else whoever joined the role.
CustomizationShowroom* liveShowroom() {
    // One adapter is reused for all calls, so callers never free it. It is fetched anew for each
    // use, since the selection screen behind it may have gone or been replaced in the meantime.
    static SelectionShowroom selection;
    if (VT_PlayerSelection* screen = VT_PlayerSelection::instance.get()) {
        selection.screen = screen;
        return &selection;
    }
    return CustomizationShowroom::live();
}

} // namespace

// Starts from the shared table so that indices mean the same colours here as in the driving scene;
// onEnable() then replaces entry 0.
VT_Customization::VT_Customization() : allColors(StoredLook::palette()) {}

playerStats* VT_Customization::currentRecord() {
    const CustomizationShowroom* showroom = liveShowroom();
    // Without a showroom, record 0 is used. The returned pointer refers into Players and holds
    // only until that list is changed.
    const int index = showroom ? showroom->currentCar() : 0;
    if (!inRange(index, Players.size())) {
        engine::log().warn("customization: car {} has no record ({} listed); nothing painted", index,
                           Players.size());
        return nullptr;
    }
    return &Players[static_cast<size_t>(index)];
}

// Looks for the component on the car on show first and falls back to the global instance, which
// may be null, so callers have to check the result.
PlayerCustomization* VT_Customization::currentCar() const {
    if (const CustomizationShowroom* showroom = liveShowroom()) {
        if (engine::GameObject* car = showroom->currentCarObject()) {
            if (auto* found = car->getComponentInChildren<PlayerCustomization>(true)) {
                return found;
            }
        }
    }
    return PlayerCustomization::instance.get();
}

// Stored looks are keyed by the car's playerID, which need not equal its place in the selection
// list. The list index serves as the id only when no customization component is found, and 0 when
// there is no showroom either.
int VT_Customization::currentCarId() const {
    if (const PlayerCustomization* car = currentCar()) {
        return car->playerID;
    }
    const CustomizationShowroom* showroom = liveShowroom();
    return showroom ? showroom->currentCar() : 0;
}

// Changes the shared materials without storing anything, which is what makes a preview possible.
// An index outside the colour list does nothing.
void VT_Customization::paintCurrent(int colourIndex) {
    engine::Vec4 colour;
    if (!StoredLook::colorAt(allColors, colourIndex, colour)) {
        return;
    }
    if (const playerStats* record = currentRecord()) {
        StoredLook::paint(record->playerMat, colour);
    }
}

// Takes the price or shows the notice, and reports which. Exactly 100 coins are enough and leave
// 0, while 99 leave the balance untouched. Callers must check range and ownership first, because
// this charges without knowing what is being bought.
bool VT_Customization::pay() {
    VT_SaveData& save = VT_SaveData::Instance();
    const int coins = save.Coins();
    if (coins < kPrice) {
        show(insufficentCash, true);
        return false;
    }
    save.setCoins(Wallet::saturatingAdd(coins, -kPrice));
    return true;
}

void VT_Customization::onEnable() {
    colors();
    if (const PlayerCustomization* car = currentCar()) {
        if (engine::Image* image = defaultColor.get()) {
            image->color = car->defaultColor;
        }
        // An empty list still gets an entry, so that index 0 remains a valid choice for this car.
        if (allColors.empty()) {
            allColors.push_back(car->defaultColor);
        } else {
            allColors.front() = car->defaultColor;
        }
    }
    show(buyColorsBtn, false);
    show(buyTyresBtn, false);
    // The labels read ownership from the preferences, so they are rebuilt on each opening.
    isColorPurchased();
    isTyrePurchased();
    // The spoiler buttons too: one bought in an earlier visit must not read as for sale.
    isSpoilerPurchased();
    onStart();
    checkSpolier();
}

void VT_Customization::onDisable() {
    if (CustomizationShowroom* showroom = liveShowroom()) {
        showroom->customizationClosed();
    }
}

void VT_Customization::update() {
    CustomizationShowroom* showroom = liveShowroom();
    engine::GameObject* camera = showroom ? showroom->showroomCamera() : nullptr;
    // The last operand is a temporary, so the whole conditional yields a copy of the chosen
    // reference, which the const reference keeps alive until the method ends. If more than one
    // flag were set, colour would win over tyres and tyres over spoiler.
    const engine::Ref<engine::GameObject>& target = colorPosition     ? cameraColorPosition
                                                    : tyrePosition    ? cameraTyrePosition
                                                    : spoilerPosition ? cameraEnginePosition
                                                                      : engine::Ref<engine::GameObject>();
    if (camera == nullptr || !target) {
        return;
    }
    // A share of the remaining way per update, not a speed. At time scale 1 a gap of 8 units
    // becomes 4, then 2; at scale 0 the camera stands still. The clamp keeps a scale above 2 from
    // overshooting the target.
    const float t = std::clamp(0.5f * engine::Time::timeScale(), 0.0f, 1.0f);
    engine::Transform& from = camera->transform();
    const engine::Transform& to = target->transform();
    from.setPosition(engine::lerp(from.position(), to.position(), t));
    from.setRotation(engine::slerp(from.rotation(), to.rotation(), t));
}

// Sets the three flags together, so switching tabs cannot leave two views active. The colour and
// tyre buy buttons are hidden because they belong to a preview made before the switch.
void VT_Customization::setView(bool color, bool tyre, bool spoilerView) {
    colorPosition = color;
    tyrePosition = tyre;
    spoilerPosition = spoilerView;
    show(buyColorsBtn, false);
    show(buyTyresBtn, false);
}

void VT_Customization::colors() {
    setView(true, false, false);
}

void VT_Customization::tyres() {
    setView(false, true, false);
}

void VT_Customization::spoiler() {
    setView(false, false, true);
}

// Shares the spoiler view's flags and therefore its camera position.
void VT_Customization::engines() {
    setView(false, false, true);
}

void VT_Customization::updateColor(int id) {
    playBtnSound();
    // Checked before any state changes, so a refused id leaves the previous preview and its buy
    // button as they were.
    if (!inRange(id, allColors.size())) {
        engine::log().warn("customization: colour {} is not on sale ({} colours)", id, allColors.size());
        return;
    }
    const bool free = id == 0 || owned(keys::colorPurchased(id));
    show(buyColorsBtn, !free);
    // An unowned colour is painted but not stored, which lets backBtn() return to the stored one.
    if (free) {
        StoredLook::storeColor(currentCarId(), id);
    }
    paintCurrent(id);
    // buyColor() takes no argument and charges for this index.
    activeColorID = id;
}

void VT_Customization::buyColor() {
    if (!inRange(activeColorID, allColors.size())) {
        engine::log().warn("customization: colour {} is not on sale", activeColorID);
        return;
    }
    // The own colour and bought colours are never charged for again.
    const bool free = activeColorID == 0 || owned(keys::colorPurchased(activeColorID));
    // The free test comes first, so pay() is not even called for an owned colour. With 250 coins
    // and unowned colour 3, payment leaves 150, index 3 is stored for the car and its purchase key
    // becomes 2.
    if (!free && !pay()) {
        return;
    }
    paintCurrent(activeColorID);
    StoredLook::storeColor(currentCarId(), activeColorID);
    if (!free) {
        Preferences::setInt(keys::colorPurchased(activeColorID), 2);
    }
    // Runs after the purchase key is written, otherwise the button would still show the price.
    isColorPurchased();
    show(buyColorsBtn, false);
}

void VT_Customization::updateTyres(int id) {
    playBtnSound();
    PlayerCustomization* car = currentCar();
    if (car == nullptr) {
        engine::log().warn("customization: no car to fit tyres to");
        return;
    }
    // The limit comes from the car's own tyre models, so the same id may fit one car and not
    // another.
    if (!inRange(id, car->tyresModels.size())) {
        engine::log().warn("customization: tyre set {} does not fit car {}", id, car->playerID);
        return;
    }
    // The choice is put on the car before updateTyres() is called, because that call passes no
    // index. It also stays there for buyTyres() to pick up.
    car->defaultTyres = id == 0;
    car->activeTyresID = id;
    car->updateTyres();
    const bool free = id == 0 || owned(keys::tyrePurchased(id));
    show(buyTyresBtn, !free);
    if (free) {
        StoredLook::storeTyres(car->playerID, id);
    }
}

void VT_Customization::buyTyres() {
    PlayerCustomization* car = currentCar();
    if (car == nullptr || !inRange(car->activeTyresID, car->tyresModels.size())) {
        engine::log().warn("customization: no tyre set on show to buy");
        return;
    }
    // The preview index is read back from the car, since this screen keeps no tyre index of its
    // own.
    const int id = car->activeTyresID;
    const bool free = id == 0 || owned(keys::tyrePurchased(id));
    if (!free && !pay()) {
        return;
    }
    // An owned set is stored and fitted here. A newly paid one goes to the car's own buyTyres(),
    // and this method writes no purchase key itself.
    if (free) {
        StoredLook::storeTyres(car->playerID, id);
        car->updateTyres();
    } else {
        car->buyTyres();
    }
    isTyrePurchased();
    show(buyTyresBtn, false);
}

void VT_Customization::updateSpoiler(int id) {
    playBtnSound();
    if (!inRange(id, allSpoilers.size())) {
        engine::log().warn("customization: spoiler {} is not on sale ({} spoilers)", id, allSpoilers.size());
        return;
    }
    // Clears the buy buttons of the other categories first, so at most the spoiler's button is
    // visible afterwards.
    allBuyBtns();
    const bool free = id == 0 || owned(keys::spoilerPurchased(id));
    show(buySpoilerBtn, !free);
    if (free) {
        StoredLook::storeSpoiler(currentCarId(), id);
    }
    StoredLook::showOnly(allSpoilers, id, "spoiler");
    // Kept for buySpoiler(), which charges for this index.
    activeSpoilerID = id;
}

void VT_Customization::buySpoiler() {
    if (!inRange(activeSpoilerID, allSpoilers.size())) {
        engine::log().warn("customization: spoiler {} is not on sale", activeSpoilerID);
        return;
    }
    const bool free = activeSpoilerID == 0 || owned(keys::spoilerPurchased(activeSpoilerID));
    if (!free && !pay()) {
        return;
    }
    // The part needs no refresh here, as updateSpoiler() already put it on show during the
    // preview.
    StoredLook::storeSpoiler(currentCarId(), activeSpoilerID);
    if (!free) {
        Preferences::setInt(keys::spoilerPurchased(activeSpoilerID), 2);
    }
    isSpoilerPurchased();
    show(buySpoilerBtn, false);
}

void VT_Customization::backBtn() {
    playBtnSound();
    const int carId = currentCarId();
    const int stored = StoredLook::colorOf(carId);
    // A preview has changed shared materials, so the stored colour must be painted again or the
    // unpaid one would remain. With six colours, a stored 7 paints entry 0 instead.
    paintCurrent(inRange(stored, allColors.size()) ? stored : 0);
    if (CustomizationShowroom* showroom = liveShowroom()) {
        showroom->backtoPlayerSelection();
    }
    // Tyres and spoiler are restored from their own checks, as repainting affects colour alone.
    if (PlayerCustomization* car = currentCar()) {
        car->checkTyres();
    }
    checkSpolier();
}

void VT_Customization::playBtnSound() {
    VT_SoundManager::playClick();
}

void VT_Customization::isColorPurchased() {
    label(UI_ColorsObj, keys::colorPurchased);
}

void VT_Customization::isTyrePurchased() {
    label(UI_TyresObj, keys::tyrePurchased);
}

void VT_Customization::isSpoilerPurchased() {
    label(UI_SpoilerObj, keys::spoilerPurchased);
}

// A stored index beyond the spoiler list shows part 0 and leaves the stored value as it is.
void VT_Customization::checkSpolier() {
    StoredLook::showOnly(allSpoilers, StoredLook::spoilerOf(currentCarId()), "spoiler");
}

void VT_Customization::allBuyBtns() {
    show(buyColorsBtn, false);
    show(buyTyresBtn, false);
    show(buySpoilerBtn, false);
}

void VT_Customization::onStart() {
    show(colorBar, true);
}

} // namespace game
