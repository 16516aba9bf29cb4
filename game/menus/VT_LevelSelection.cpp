/*
 * Runs the template's mode and level choice. start builds a sorted list of level buttons and
 * AutoPlay preselects the open level; a press then goes to PlayLevel, which moves the highlight
 * and stores the index. playMode either opens the level list or, for the modes without one, picks
 * level 0 and shows the loading picture. LevelButtons and m_pressListeners run in parallel, and a
 * level is a position in that list, counted from 0. The next scene's name is passed on through
 * LoadScene::SceneName.
 */
#include "game/menus/VT_LevelSelection.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCalls.h"
#include "game/menus/LoadScene.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace game {

using engine::Preferences;

namespace {

const bool kResetRegistered = [] {
    // Clears the static reference on a process-state reset, so that no screen from before it is
    // found afterwards.
    engine::ProcessState::onReset([] { VT_LevelSelection::instance = nullptr; });
    return true;
}();

/// The level screen's limit once it is on screen.
constexpr int kPlayableLevels = 35;
/// Child of a level button that holds its caption.
constexpr int kCaptionChild = 4;

void setShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

/// The level number a button's object is named with, or nothing for a name that is not one.
std::optional<int> levelNumber(const std::string& name) {
    int value = 0;
    const char* end = name.data() + name.size();
    // from_chars skips no spaces and stops at the first character that is not part of the number,
    // so "12" gives 12 while "12b" leaves ptr short of end and " 7" fails outright. A number too
    // large for int is reported through ec.
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    if (name.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Without an ad manager the request is dropped silently.
void rewardVideo(const std::string& reward) {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo(reward);
    }
}

} // namespace

engine::Ref<VT_LevelSelection> VT_LevelSelection::instance;

ENGINE_REFLECT(VT_LevelSelection) {
    r.staticField("instance", &VT_LevelSelection::instance);
    r.field("PreviousScene", &VT_LevelSelection::PreviousScene);
    r.field("NextScene", &VT_LevelSelection::NextScene);
    r.field("Locked", &VT_LevelSelection::Locked);
    r.field("PlayableLevels", &VT_LevelSelection::PlayableLevels);
    r.field("LoadingScreen", &VT_LevelSelection::LoadingScreen);
    r.field("LevelsPanel", &VT_LevelSelection::LevelsPanel);
    r.field("ModeSelection", &VT_LevelSelection::ModeSelection);
    r.field("LevelSelection", &VT_LevelSelection::LevelSelection);
    r.field("mode3Locked", &VT_LevelSelection::mode3Locked);
    r.field("mode4locked", &VT_LevelSelection::mode4locked);
    r.field("loadingscreen1", &VT_LevelSelection::loadingscreen1);
    r.field("LevelButtons", &VT_LevelSelection::LevelButtons);
    r.property("async", &VT_LevelSelection::asyncProgress, &VT_LevelSelection::setAsyncProgress);
    r.field("isselect", &VT_LevelSelection::isselect);
    r.field("lastlevel", &VT_LevelSelection::lastlevel);
    r.field("currentmode", &VT_LevelSelection::currentmode);
    r.op("CacheButtons", &VT_LevelSelection::CacheButtons);
    r.op("AutoPlay", &VT_LevelSelection::AutoPlay);
    r.op("PlayLevel", &VT_LevelSelection::PlayLevel);
    r.op("selectlevel", &VT_LevelSelection::selectlevel);
    r.op("playMode", &VT_LevelSelection::playMode);
    r.op("BackBtn", &VT_LevelSelection::BackBtn);
    r.op("mode3Unlocked", &VT_LevelSelection::mode3Unlocked);
    r.op("mode4Unlocked", &VT_LevelSelection::mode4Unlocked);
    r.op("unlockMode", &VT_LevelSelection::unlockMode);
    r.op("LevelsInit", &VT_LevelSelection::LevelsInit);
    r.op("LevelStart", &VT_LevelSelection::startLevelStart);
}

void VT_LevelSelection::awake() {
    // ModeSelection looks this up to hand over the chosen mode, so it has to be set before that
    // chooser runs.
    instance = this;
    RewardTargets<ModeUnlockReward>::join(*this, *this);
}

void VT_LevelSelection::onDestroy() {
    RewardTargets<ModeUnlockReward>::leave(*this);
    // Buttons that outlive the screen must not call into it.
    forgetButtons();
}

void VT_LevelSelection::start() {
    // Replaces whatever value the scene gave the field; LevelsInit reads it as the upper limit.
    PlayableLevels = kPlayableLevels;
    isselect = false;
    engine::Time::setTimeScale(1.0f);
    engine::AudioListener::setPause(false);
    setShown(LoadingScreen, false);
    // The list has to exist before AutoPlay, which checks the stored level against its size and
    // lights one of its buttons.
    CacheButtons();
    AutoPlay();
    // 2 is the value unlockMode stores for an opened mode; anything else leaves the lock as the
    // scene has it.
    if (Preferences::getInt(keys::UnlockMode3, 0) == 2) {
        setShown(mode3Locked, false);
    }
    if (Preferences::getInt(keys::UnlockMode4, 0) == 2) {
        setShown(mode4locked, false);
    }
}

void VT_LevelSelection::CacheButtons() {
    // A second call rebuilds the list; the old handlers go first so a press chooses one level.
    forgetButtons();
    if (!LevelsPanel) {
        engine::log().warn("level selection: no LevelsPanel; the level list is empty");
        return;
    }
    // Hidden buttons count: the level panel usually starts hidden behind the mode panel.
    struct Numbered {
        int number;
        engine::Button* button;
    };
    std::vector<Numbered> found;
    for (engine::Button* button : LevelsPanel->getComponentsInChildren<engine::Button>(true)) {
        const std::string& name = button->gameObject().name();
        if (auto number = levelNumber(name)) {
            found.push_back({*number, button});
        } else {
            engine::log().warn("level selection: button '{}' is not named with a level number; left out",
                               name);
        }
    }
    // Sorting by number puts 2 before 10, which sorting by name would not. Buttons with equal
    // numbers keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    for (size_t k = 0; k < found.size(); ++k) {
        engine::Button* button = found[k].button;
        engine::GameObject& object = button->gameObject();
        if (engine::GameObject* highlight = object.childCount() > 0 ? object.child(0) : nullptr) {
            // All highlights start off, so that the one AutoPlay lights is the only one.
            highlight->setActive(false);
        }
        // The caption is the fifth child; a button with fewer children, or without a Text there,
        // keeps its look and still works.
        engine::GameObject* captionObject =
            object.childCount() > kCaptionChild ? object.child(kCaptionChild) : nullptr;
        if (engine::Text* caption = captionObject ? captionObject->getComponent<engine::Text>() : nullptr) {
            caption->text = "Level " + object.name();
        }
        LevelButtons.emplace_back(button);
        // The level is the place in the sorted list, not the number in the name: buttons "1", "2"
        // and "3" choose levels 0, 1 and 2. A gap closes up, so with "1", "2" and "4" the last one
        // also chooses level 2.
        const int level = static_cast<int>(k);
        // level is captured by value, giving each button its own. The listener id is pushed
        // together with the button so that forgetButtons can pair them by index.
        m_pressListeners.push_back(button->onClick.addListener([this, level] { PlayLevel(level); }));
    }
}

void VT_LevelSelection::forgetButtons() {
    for (size_t k = 0; k < LevelButtons.size() && k < m_pressListeners.size(); ++k) {
        // A button destroyed in the meantime leaves an empty reference, and there is nothing to
        // remove from it.
        if (LevelButtons[k]) {
            LevelButtons[k]->onClick.removeListener(m_pressListeners[k]);
        }
    }
    LevelButtons.clear();
    m_pressListeners.clear();
}

// Returns null for an index outside the list, a button that is gone or one without children, so
// callers can pass a level unchecked and just test the result.
engine::GameObject* VT_LevelSelection::highlightOf(int level) const {
    if (level < 0 || level >= static_cast<int>(LevelButtons.size()) || !LevelButtons[level]) {
        return nullptr;
    }
    engine::GameObject& object = LevelButtons[level]->gameObject();
    return object.childCount() > 0 ? object.child(0) : nullptr;
}

void VT_LevelSelection::AutoPlay() {
    int level = Preferences::getInt(keys::unlockedStuntLevel, 0);
    const int count = static_cast<int>(LevelButtons.size());
    // With an empty list the stored level is kept as it is; this also keeps clamp from getting an
    // upper bound of -1. With 20 buttons, a stored 25 becomes 19 and a stored -1 becomes 0.
    if (count > 0 && (level < 0 || level >= count)) {
        // More levels open than the list shows (or a broken key): the last one listed is the
        // highest the player can reach from here.
        const int kept = std::clamp(level, 0, count - 1);
        engine::log().warn("level selection: open level {} is not in the list of {}; choosing {}", level,
                           count, kept);
        level = kept;
    }
    lastlevel = level;
    isselect = true;
    // Stored at once, so a player who presses play without touching the list still has a level
    // chosen.
    Preferences::setInt(keys::stuntLevels, level);
    if (engine::GameObject* highlight = highlightOf(level)) {
        highlight->setActive(true);
    }
}

// Only negative levels are refused. A level past the end of the list is still stored and simply
// has no highlight, which lets playMode choose level 0 even when the list is empty.
void VT_LevelSelection::PlayLevel(int level) {
    if (level < 0) {
        engine::log().warn("level selection: level {} does not exist; nothing chosen", level);
        return;
    }
    // Has to use lastlevel before it is overwritten. Turning the old one off first also keeps the
    // highlight lit when the same level is pressed twice.
    if (engine::GameObject* old = highlightOf(lastlevel)) {
        old->setActive(false);
    }
    isselect = true;
    lastlevel = level;
    Preferences::setInt(keys::stuntLevels, level);
    if (engine::GameObject* highlight = highlightOf(level)) {
        highlight->setActive(true);
    }
}

void VT_LevelSelection::selectlevel() {
    // isselect is false until AutoPlay or PlayLevel has stored a level.
    if (!isselect) {
        return;
    }
    setShown(LoadingScreen, true);
    VT_SaveData::Instance().showAd();
    LoadScene::SceneName = std::string(sceneName(NextScene));
}

void VT_LevelSelection::playMode() {
    engine::log().info("here");
    // The mode goes to both the save data and the preferences, even when the switch below has no
    // case for it.
    VT_SaveData::Instance().setModeID(currentmode);
    Preferences::setInt(keys::modes, currentmode);
    switch (currentmode) {
    // Mode 1 has a level list, so no scene is named yet; selectlevel does that once the player has
    // chosen.
    case 1:
        engine::log().info("here1");
        setShown(ModeSelection, false);
        setShown(LevelSelection, true);
        break;
    case 2:
    case 3:
        engine::log().info("here{}", currentmode);
        setShown(ModeSelection, false);
        LoadScene::SceneName = std::string(sceneName(NextScene));
        setShown(LoadingScreen, true);
        // These modes offer no level choice, so level 0 replaces the one AutoPlay or an earlier
        // press stored.
        PlayLevel(0);
        break;
    case 4:
        // The garage's test drive has named the scene already.
        setShown(ModeSelection, false);
        setShown(LoadingScreen, true);
        PlayLevel(0);
        break;
    default:
        break;
    }
    VT_SoundManager::playClick();
}

void VT_LevelSelection::BackBtn() {
    setShown(loadingscreen1, true);
    // Going back loads the scene directly and leaves LoadScene::SceneName untouched.
    world().loadScene(sceneName(PreviousScene));
}

// Only asks for the ad; the overlay and the stored key change in unlockMode.
void VT_LevelSelection::mode3Unlocked() {
    rewardVideo("Mode3");
}

void VT_LevelSelection::mode4Unlocked() {
    if (AdCalls::instance.get() == nullptr) {
        return;
    }
    rewardVideo("Mode4");
    unlockMode(4);
}

// Hides the lock now and stores the 2 that start looks for, so the mode is open on later visits
// too. Numbers other than 3 and 4 change nothing.
void VT_LevelSelection::unlockMode(int modeNumber) {
    if (modeNumber == 4) {
        setShown(mode4locked, false);
        Preferences::setInt(keys::UnlockMode4, 2);
    } else if (modeNumber == 3) {
        setShown(mode3Locked, false);
        Preferences::setInt(keys::UnlockMode3, 2);
    }
}

void VT_LevelSelection::LevelsInit() {
    setShown(ModeSelection, true);
    setShown(LevelSelection, false);
    for (size_t k = 0; k < LevelButtons.size(); ++k) {
        engine::Button* button = LevelButtons[k].get();
        // Skipped rather than removed, so the later buttons keep their level index.
        if (button == nullptr) {
            continue;
        }
        const int a = static_cast<int>(k);
        bool open = false;
        if (Locked) {
            // Both limits count levels while a starts at 0: with Level() at 3, the buttons 0, 1
            // and 2 are open.
            open = a < VT_SaveData::Instance().Level() && a < PlayableLevels;
        } else {
            open = a <= PlayableLevels;
        }
        button->interactable = open;
        // Locked: child 0 marks a closed level; not locked: it is shown on every open one.
        engine::GameObject* mark = highlightOf(a);
        if (mark && (Locked || open)) {
            mark->setActive(Locked ? !open : true);
        }
    }
}

void VT_LevelSelection::startLevelStart() {
    startRoutine("LevelStart", LevelStart());
}

engine::Routine VT_LevelSelection::LevelStart() {
    async = world().loadSceneAsync(sceneName(NextScene));
    // No load was started, so there is nothing to wait for and asyncProgress reports -1.
    if (!async) {
        co_return;
    }
    // The routine holds its own share of the load, so it stays valid across the waits even if the
    // operation is started again and async is replaced.
    const std::shared_ptr<engine::AsyncLoad> load = async;
    while (!load->isDone()) {
        co_await engine::next_frame();
    }
}

float VT_LevelSelection::asyncProgress() const {
    // -1 tells "no load yet" apart from a load that stands at 0.
    return async ? async->progress() : -1.0f;
}

void VT_LevelSelection::setAsyncProgress(float) {
    // Read only: the load belongs to the engine.
}

} // namespace game
