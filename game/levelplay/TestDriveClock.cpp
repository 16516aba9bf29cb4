/*
 * Counts a test drive down and makes sure the borrowed car is handed back once. The update loop
 * ends in timeUp, which returns the car and loads the next scene; onDestroy covers an earlier
 * exit, unless keepCarForRestart was called first.
 */
#include "game/levelplay/TestDriveClock.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Preferences;

ENGINE_REFLECT(TestDriveClock) {
    r.field("seconds", &TestDriveClock::seconds);
    r.field("remaining", &TestDriveClock::remaining);
    r.field("label", &TestDriveClock::label);
    r.field("returnScene", &TestDriveClock::returnScene);
    r.op("giveBack", &TestDriveClock::giveBack);
    r.op("timeUp", &TestDriveClock::timeUp);
}

void TestDriveClock::onEnable() {
    // Enabling again restarts the count, but a finished drive stays at zero.
    if (!m_over) {
        remaining = seconds;
    }
    show();
}

void TestDriveClock::update() {
    if (m_over) {
        return;
    }
    remaining -= engine::Time::deltaTime();
    show();
    if (remaining <= 0.0f) {
        timeUp();
    }
}

void TestDriveClock::giveBack() {
    if (m_givenBack) {
        return;
    }
    // timeUp gives the car back and onDestroy then asks again; this flag makes the second request
    // do nothing.
    m_givenBack = true;
    const int own = Preferences::getInt(keys::precar, 0);
    engine::log().info("test drive over: car {} given back for car {}", own,
                       Preferences::getInt(keys::carnum));
    Preferences::setInt(keys::carnum, own);
}

void TestDriveClock::timeUp() {
    if (m_over) {
        return;
    }
    // Set before the rest, so neither update nor a repeated call can load the scene twice.
    m_over = true;
    remaining = 0.0f;
    show();
    giveBack();
    // A clock that ran out while the game was slowed must not leave the garage slowed.
    world().setTimeScale(1.0f);
    LoadScene::SceneName = returnScene;
    world().loadScene("LoadingScene");
}

void TestDriveClock::keepCarForRestart() {
    m_keepCar = true;
}

void TestDriveClock::onDestroy() {
    if (!m_keepCar) {
        giveBack();
    }
}

void TestDriveClock::show() {
    if (label) {
        label->text = std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f))));
    }
}

} // namespace game
