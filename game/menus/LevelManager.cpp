/*
 * Keeps the level list in step with two stored numbers, the highest open level and the chosen one.
 * Enabling the object puts out the highlights, chooses the highest open level and then takes off
 * the locks. Button presses go through the same selection step. Starting play only loads the
 * scene, because the choice is stored by then.
 */
#include "game/menus/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"

namespace game {

using engine::Preferences;

namespace {

void setShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

// A missing key counts as 0, so level 0 is open before anything has been unlocked.
int unlockedLevel() {
    return Preferences::getInt(keys::unlockedLevel, 0);
}

} // namespace

ENGINE_REFLECT(LevelManager) {
    r.field("levels", &LevelManager::levels);
    r.field("lockImages", &LevelManager::lockImages);
    r.field("selected", &LevelManager::selected);
    r.field("loadingPanel", &LevelManager::loadingPanel);
    r.op("selectLevel", &LevelManager::selectLevel);
    r.op("levelCheck", &LevelManager::levelCheck);
    r.op("gotoGameplay", &LevelManager::gotoGameplay);
}

void LevelManager::onEnable() {
    for (const auto& highlight : selected) {
        setShown(highlight, false);
    }
    // Replaces any earlier choice: a player who picked level 1 with level 3 open finds 3 chosen
    // when the list is enabled again.
    selectLevel(unlockedLevel());
    levelCheck();
}

void LevelManager::start() {
    GamePlayDataManager::updateCashOf(world(), "level list");
}

void LevelManager::selectLevel(int LevelNumber) {
    if (LevelNumber > unlockedLevel()) {
        return;
    }
    if (LevelNumber < 0) {
        // No button passes this; a stored negative level would send the driving scene off its list.
        engine::log().warn("level list: level {} does not exist; nothing chosen", LevelNumber);
        return;
    }
    for (const auto& highlight : selected) {
        setShown(highlight, false);
    }
    // Stored before the highlight is looked up, so a level past the end of `selected` is still
    // chosen, only without a mark.
    Preferences::setInt(keys::LevelSelected, LevelNumber);
    const auto index = static_cast<size_t>(LevelNumber);
    if (index < selected.size()) {
        setShown(selected[index], true);
    } else {
        engine::log().warn("level list: level {} has no highlight (the list has {})", LevelNumber,
                           selected.size());
    }
}

void LevelManager::levelCheck() {
    const int unlocked = unlockedLevel();
    // With 2 stored and five locks, locks 0, 1 and 2 are hidden while 3 and 4 keep their state.
    for (size_t i = 0; i < lockImages.size() && static_cast<int>(i) <= unlocked; ++i) {
        setShown(lockImages[i], false);
    }
}

void LevelManager::gotoGameplay() {
    setShown(loadingPanel, true);
    world().loadScene(kGameplayScene);
}

} // namespace game
