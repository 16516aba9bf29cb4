// The static front: forwards to the current store, and is harmless without one.
#include "engine/prefs/Preferences.h"

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

// Checks the static front in both of its states, with no store attached and with one attached
// through a process-wide pointer. Because that pointer outlives a single test, the fixture clears
// it before and after each one, and it empties the captured log first so that message counts start
// from zero.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearLogLines();
        Preferences::setCurrent(nullptr);
    }
    // A test's local store is already destroyed when this runs, so a pointer left attached would
    // dangle into the next test.
    void TearDown() override { Preferences::setCurrent(nullptr); }
    testing_support::TempFolder m_temp{"prefs"};
};

TEST_F(PreferencesTest, WithoutAStoreGettersGiveDefaultsAndSettersLogOnce) {
    EXPECT_EQ(Preferences::current(), nullptr);
    Preferences::setInt("GoldAmount", 300);
    Preferences::setFloat("volume", 0.5f);
    Preferences::setString("player", "Ana");
    Preferences::deleteKey("mode");
    Preferences::deleteAll();
    // The fallbacks differ from the values just written (7 against 300), so a setter that kept its
    // value would show up here.
    EXPECT_EQ(Preferences::getInt("GoldAmount", 7), 7);
    EXPECT_EQ(Preferences::getFloat("volume", 0.25f), 0.25f);
    EXPECT_EQ(Preferences::getString("player", "none"), "none");
    EXPECT_FALSE(Preferences::hasKey("GoldAmount"));
    // Five writes and deletes plus four reads must add up to one message.
    EXPECT_EQ(prefs_test::logCount("no store is open"), 1);
    EXPECT_TRUE(logContains("GoldAmount"));
}

TEST_F(PreferencesTest, ForwardsToTheCurrentStore) {
    PreferenceStore store(m_temp.path());
    // Written before attaching, so reading 2 through the front proves it consults this store.
    store.setInt("mode", 2);
    Preferences::setCurrent(&store);
    EXPECT_EQ(Preferences::current(), &store);
    EXPECT_EQ(Preferences::getInt("mode"), 2);

    Preferences::setInt("GoldAmount", 300);
    Preferences::setFloat("volume", 0.5f);
    Preferences::setString("player", "Ana");
    EXPECT_EQ(store.getInt("GoldAmount"), 300);
    EXPECT_EQ(Preferences::getFloat("volume"), 0.5f);
    EXPECT_EQ(Preferences::getString("player"), "Ana");
    EXPECT_TRUE(Preferences::hasKey("player"));

    Preferences::deleteKey("player");
    EXPECT_FALSE(store.hasKey("player"));
    Preferences::deleteAll();
    EXPECT_FALSE(store.hasKey("GoldAmount"));
    EXPECT_FALSE(logContains("no store is open"));

    // Detached again: the store keeps its state, the front goes back to defaults.
    store.setInt("mode", 3);
    Preferences::setCurrent(nullptr);
    // The fallback -1 matches neither stored value, 2 or 3.
    EXPECT_EQ(Preferences::getInt("mode", -1), -1);
    EXPECT_EQ(store.getInt("mode"), 3);
}

} // namespace
} // namespace engine
