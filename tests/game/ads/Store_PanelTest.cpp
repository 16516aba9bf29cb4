// The store panel's free-cash button on its 30-minute cooldown, with the device clock moved by hand.
#include "game/ads/Store_Panel.h"
#include "engine/prefs/DateTimeText.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/AdsTestFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using game::Store_Panel;

// Fixture holding one panel with its free-cash button and the Store_Panel component on that panel.
// Tests either call addCoins() directly, which works here while the panel is hidden, or go through
// open(), where the minutes left are worked out from the stored press time.
class Store_PanelTest : public testing_support::AdsTestFixture {
protected:
    Store_PanelTest() {
        manager = makeManager();
        tw.build([&] {
            engine::Canvas* canvas = engine::makeCanvas(tw.world(), "Canvas");
            panel = engine::makePanel(tw.world(), canvas, "StorePanel", {0, 0, 600, 400}, {0, 0, 0, 1})
                        ->gameObject()
                        .getComponent<engine::Image>();
            button =
                engine::makeButton(tw.world(), panel, "FreeCash", {20, 20, 200, 80}, "FREE", {0, 1, 0, 1});
            store = panel->gameObject().addComponent<Store_Panel>();
            store->button = &button->gameObject();
        });
        labelText = engine::labelOf(button);
        panel->gameObject().setActive(false);
    }
    // Hides the panel before showing it, so that a panel already on screen also goes through a
    // real inactive-to-active change. Without that a second open() would leave the old text
    // standing.
    void open() {
        panel->gameObject().setActive(false);
        panel->gameObject().setActive(true);
    }
    const std::string& label() { return labelText->text; }

    game::AdCalls* manager = nullptr;
    engine::Image* panel = nullptr;
    engine::Button* button = nullptr;
    Store_Panel* store = nullptr;
    engine::Text* labelText = nullptr;
};

TEST_F(Store_PanelTest, PressingStartsTheCooldownAndAsksForTheAd) {
    store->addCoins();
    EXPECT_EQ(manager->reward, "CASH 2000");
    EXPECT_TRUE(game::AdCalls::isadactivated);
    EXPECT_FALSE(button->interactable);
    const auto stored = engine::decodeDateTime(engine::Preferences::getString("datetimeold1"));
    ASSERT_TRUE(stored.has_value());
    // Compared within a second, not exactly, so the check does not depend on how finely the stored
    // text keeps the time.
    EXPECT_LT(std::chrono::abs(*stored - tw.device().now()), 1s);

    // Watched: 2000 paid. The cooldown does not depend on the ad.
    fake.finishShowing();
    tw.step(2);
    EXPECT_EQ(engine::Preferences::getInt("coins"), 2000);
}

TEST_F(Store_PanelTest, TheCooldownStartsEvenWhenNoAdCouldBeShown) {
    // Hold is set before the loaded ad is dropped, so a load asked of network A afterwards does
    // not fill rewardedAd again.
    fake.setLoadAnswer(engine::AdNetwork::A, engine::FakeAdNetworks::Answer::Hold);
    manager->rewardedAd.reset();
    tw.device().setSystemMemoryMB(900); // network A only, and nothing loaded
    store->addCoins();
    EXPECT_FALSE(game::AdCalls::isadactivated);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(engine::Preferences::getString("datetimeold1").empty());
}

TEST_F(Store_PanelTest, OpeningThePanelShowsTheMinutesLeft) {
    struct Case {
        std::chrono::seconds sincePress;
        const char* text; // null: the text is left as it was
        bool interactable;
    };
    // The text is 30 minus the whole minutes since the press: 10 min 59 s counts as 10 and shows
    // 20, 29 min 59 s counts as 29 and shows 1. Exactly 30 minutes already unlocks.
    const Case cases[] = {
        {0s, "30", false},      {10min, "20", false},   {10min + 59s, "20", false}, {29min + 59s, "1", false},
        {30min, nullptr, true}, {45min, nullptr, true}, {-5min, "35", false}, // clock set back: longer wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sincePress.count()) + " s");
        // Each row starts from the same time, otherwise the advances of earlier rows would add up.
        tw.device().setNow(engine::FakeDevice::kStartTime);
        engine::Preferences::setString("datetimeold1", engine::encodeDateTime(tw.device().now()));
        tw.device().advance(c.sincePress);
        labelText->text = "FREE";
        // Starts from the opposite of the expected state, so the row passes only if opening the
        // panel really sets the flag.
        button->interactable = !c.interactable;
        open();
        EXPECT_EQ(label(), c.text ? c.text : "FREE");
        EXPECT_EQ(button->interactable, c.interactable);
    }
}

TEST_F(Store_PanelTest, NeverPressedOrUnreadableLeavesTheButtonAsBuilt) {
    for (const char* stored : {"", "yesterday"}) {
        SCOPED_TRACE(stored);
        engine::Preferences::setString("datetimeold1", stored);
        // Locked beforehand, so a panel that took a missing or unreadable time for a finished
        // cooldown would be caught unlocking it.
        button->interactable = false;
        open();
        EXPECT_FALSE(button->interactable);
        EXPECT_EQ(label(), "FREE");
    }
}

TEST_F(Store_PanelTest, TheTextIsNotRefreshedWhileThePanelStaysOpen) {
    engine::Preferences::setString("datetimeold1", engine::encodeDateTime(tw.device().now()));
    tw.device().advance(10min);
    open();
    EXPECT_EQ(label(), "20");
    // 35 minutes after the press the cooldown is over, yet neither text nor lock changes until the
    // panel is opened again.
    tw.device().advance(25min);
    tw.step(10);
    EXPECT_EQ(label(), "20");
    EXPECT_FALSE(button->interactable);
    open();
    EXPECT_TRUE(button->interactable);
}

} // namespace
