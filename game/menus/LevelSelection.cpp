/*
 * Opens the buttons of the unlocked stunt levels once at start and stores the level a button asks
 * for. Both steps read the unlocked level from the preferences themselves, so a request is checked
 * against the value at that moment, not the one the buttons were opened with. Choosing a level
 * hides the panel and loads nothing here.
 */
#include "game/menus/LevelSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/state/Keys.h"

namespace game {

ENGINE_REFLECT(LevelSelection) {
    r.field("levels", &LevelSelection::levels);
    r.field("Lock_Images", &LevelSelection::Lock_Images);
    r.field("UI", &LevelSelection::UI);
    r.field("LoadingScreen", &LevelSelection::LoadingScreen);
    r.field("lvlno", &LevelSelection::lvlno);
    r.field("i", &LevelSelection::i);
    r.op("OpenLevel", &LevelSelection::OpenLevel);
    r.op("Back", &LevelSelection::Back);
}

void LevelSelection::start() {
    const int unlocked = engine::Preferences::getInt(keys::unlockedStuntLevel, 0);
    // The shorter list sets the limit: with 4 unlocked, five buttons and three lock pictures, the
    // loop ends after index 2.
    for (size_t k = 0; static_cast<int>(k) <= unlocked && k < levels.size() && k < Lock_Images.size(); ++k) {
        if (Lock_Images[k]) {
            Lock_Images[k]->setActive(false);
        }
        engine::Button* button = levels[k] ? levels[k]->getComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            engine::log().warn("stunt level list: level {} has no button", k);
            // Only this level is passed over; its lock is already hidden and the later levels
            // still get opened.
            continue;
        }
        button->setEnabled(true);
        button->interactable = true;
    }
}

void LevelSelection::OpenLevel(int a) {
    // Written ahead of the checks, so lvlno can hold a refused level that "stuntLevels" never
    // received.
    lvlno = a;
    engine::log().info("level");
    const int unlocked = engine::Preferences::getInt(keys::unlockedStuntLevel, 0);
    if (a > unlocked) {
        return;
    }
    if (a < 0) {
        // No button passes this; a stored negative level would send the driving scene off its list.
        engine::log().warn("stunt level list: level {} does not exist; nothing chosen", a);
        return;
    }
    engine::log().info("{}", unlocked);
    engine::Preferences::setInt(keys::stuntLevels, a);
    if (UI) {
        UI->setActive(false);
    }
}

void LevelSelection::Back() {
    world().loadScene(0);
}

} // namespace game
