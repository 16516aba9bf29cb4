/*
 * Checks the save-data singleton as a thin layer over the preferences: its properties read and
 * write named keys directly, and some setters also tell others about the change. Setting coins
 * runs the cash listeners, and setting the sound volume calls a hook. Listeners and hook are
 * static, so a test that adds them must remove them before its locals go out of scope. Only
 * preference values outlive a relaunch.
 */
#include "game/state/VT_SaveData.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Preferences;
using game::VT_SaveData;
using testing_support::TestWorld;

TEST(VT_SaveData, FreshInstallReadsTheDefaults) {
    TestWorld w;
    auto& save = VT_SaveData::Instance();
    EXPECT_EQ(save.Coins(), 0);
    EXPECT_EQ(save.Gems(), 0);
    EXPECT_EQ(save.Level(), 1);
    EXPECT_EQ(save.ModeID(), 1);
    EXPECT_EQ(save.finalPlayer(), 0);
    EXPECT_FLOAT_EQ(save.soundVolume(), 1.0f);
    EXPECT_EQ(save.CurrentLevel, 0);
}

TEST(VT_SaveData, PropertiesWriteTheirOwnKeysAndReadAfresh) {
    TestWorld w;
    auto& save = VT_SaveData::Instance();
    // Each property gets a different value, so a setter that wrote to another's key would show.
    // Two keys differ from their property names: ModeID is kept under "playMode" and finalPlayer
    // under "selectedPlayer".
    save.setCoins(120);
    save.setGems(7);
    save.setLevel(4);
    save.setModeID(3);
    save.setfinalPlayer(2);
    EXPECT_EQ(Preferences::getInt("coins"), 120);
    EXPECT_EQ(Preferences::getInt("gems"), 7);
    EXPECT_EQ(Preferences::getInt("Level"), 4);
    EXPECT_EQ(Preferences::getInt("playMode"), 3);
    EXPECT_EQ(Preferences::getInt("selectedPlayer"), 2);
    // Nothing is cached: a direct write is what the next read returns.
    Preferences::setInt("coins", 5);
    EXPECT_EQ(save.Coins(), 5);
    // The other wallets are untouched.
    EXPECT_FALSE(Preferences::hasKey("GoldAmount"));
    EXPECT_FALSE(Preferences::hasKey("Cash"));
}

TEST(VT_SaveData, CashListenersRunInOrderInsideTheSetterAndTwiceWhenAddedTwice) {
    TestWorld w;
    auto& save = VT_SaveData::Instance();
    std::vector<std::string> calls;
    auto first = [&] { calls.push_back("first:" + std::to_string(save.Coins())); };
    const int a = VT_SaveData::allCashUpdate().add(first);
    const int b = VT_SaveData::allCashUpdate().add([&] { calls.push_back("second"); });
    // The same callable added again is a second entry with its own id, so it runs twice and has to
    // be removed twice.
    const int c = VT_SaveData::allCashUpdate().add(first);
    save.setCoins(50);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:50", "second", "first:50"}));
    // Gems do not raise the cash notification.
    calls.clear();
    save.setGems(3);
    EXPECT_TRUE(calls.empty());
    VT_SaveData::allCashUpdate().remove(b);
    save.setCoins(60);
    // Removing the middle listener leaves the other two in place, and their ids remain valid.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:60", "first:60"}));
    VT_SaveData::allCashUpdate().remove(a);
    VT_SaveData::allCashUpdate().remove(c);
}

TEST(VT_SaveData, SoundVolumeSetsTheMasterVolumeToTheStoredValue) {
    TestWorld w;
    float master = -1.0f;
    VT_SaveData::setMasterVolumeHook([&](float v) { master = v; });
    VT_SaveData::Instance().setsoundVolume(0.25f);
    EXPECT_FLOAT_EQ(master, 0.25f);
    EXPECT_FLOAT_EQ(Preferences::getFloat("SoundVolume"), 0.25f);
    // The hook captures a local by reference and must not outlive it.
    VT_SaveData::setMasterVolumeHook(nullptr);
}

TEST(VT_SaveData, ValuesSurviveARelaunchButCurrentLevelDoesNot) {
    TestWorld w;
    VT_SaveData::Instance().setCoins(999);
    VT_SaveData::Instance().CurrentLevel = 3;
    w.step();
    w.relaunch();
    // Clears what is held in memory, so 999 has to come back from the preferences while
    // CurrentLevel, which has no key, returns to 0.
    engine::ProcessState::resetAll();
    EXPECT_EQ(VT_SaveData::Instance().Coins(), 999);
    EXPECT_EQ(VT_SaveData::Instance().CurrentLevel, 0);
}
