/*
 * Builds two hidden reward screens out of style helpers and wires their buttons to the game
 * components that do the claiming. Each builder puts a dimmer and a card on the screen object,
 * adds the reward component to that same object, then fills the component's fields with the
 * buttons and notices it is to drive. Taps reach the components as bound method calls, while
 * opening and closing a screen only switches its object on or off. Buttons enter the components'
 * lists in day or step order, which must match the method tables.
 */
#include "scenes/RewardPanels.h"

#include "game/ads/Store_Panel.h"
#include "game/ads/daily_reward.h"
#include "game/ads/daily_reward1.h"
#include "game/state/CashUpdate.h"
#include "scenes/ButtonCalls.h"
#include "scenes/MenuStyle.h"

#include <array>
#include <string>

namespace scenes {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::TextAlign;
namespace st = style;

namespace {

// Holds a Ref and tests it at the tap, not when the button is made, so a button that outlives its
// screen does nothing instead of touching a dead object.
std::function<void()> showing(GameObject* object, bool shown) {
    return [o = Ref<GameObject>(object), shown] {
        if (o) {
            o->setActive(shown);
        }
    };
}

// Made not to catch taps, so shapes laid over a button, such as the calendar's highlight and
// claimed mark, leave the button beneath them pressable.
engine::Image* decoration(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                          engine::Vec4 colour, float corner) {
    engine::Image* i = engine::makePanel(w, parent, std::move(name), r, colour);
    i->cornerRadius = corner;
    i->raycastTarget = false;
    return i;
}

/// The heading row of a reward screen: title, the coins it pays into, and a close button.
void header(engine::World& w, engine::Image* card, GameObject* screen, const char* title) {
    // Places the right-hand items from the card's edge: on a card 1100 wide the pill runs from x
    // 720 to 960 and the close button from 1000 to 1060.
    const float width = card->rect().w;
    st::heading(w, card, "Heading", {44, 26, 560, 64}, title, 50);
    engine::Image* pill = decoration(w, card, "Coins", {width - 380, 28, 240, 56}, {0, 0, 0, 0.45f}, 28);
    st::body(w, pill, "Word", {22, 0, 90, 56}, "COINS", 18, st::kMuted);
    engine::Text* amount = st::heading(w, pill, "Amount", {100, 0, 124, 56}, "0", 28, engine::kWhite);
    // The "0" above is a starting text; this component is given the text object so that it can
    // write the balance there.
    auto* display = amount->gameObject().addComponent<game::CashUpdate>();
    display->CashText = amount;
    display->cash = true;
    st::button(w, card, "Close", {width - 100, 26, 60, 60}, "X", st::kSlate, showing(screen, false), 30);
}

/// A notice line on a card, hidden until its panel shows it for a moment.
GameObject* notice(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                   std::string text) {
    // A corner radius of half the height gives round ends: a notice 50 high gets 25.
    engine::Image* n = decoration(w, parent, std::move(name), r, {0.45f, 0.10f, 0.10f, 0.95f}, r.h * 0.5f);
    st::heading(w, n, "Text", {0, 0, r.w, r.h}, std::move(text), 24, engine::kWhite, TextAlign::Center);
    n->gameObject().setActive(false);
    return &n->gameObject();
}

struct DayLook {
    const char* amount;
    const char* unit;
};
// Labels only: no amount here is passed to the calendar, so editing one changes what the player
// reads and not what a claim pays. The last entry must stay the car, since the tile loop picks the
// car's look by position.
constexpr std::array<DayLook, 7> kDayLooks = {{
    {"1000", "COINS"},
    {"2500", "COINS"},
    {"5000", "COINS"},
    {"15000", "COINS"},
    {"25000", "COINS"},
    {"35000", "COINS"},
    {"CAR", "or 50000 coins"},
}};

void buildCalendar(engine::World& w, GameObject* screen) {
    st::dimmer(w, screen, "Shade");
    engine::Image* card = st::card(w, screen, "Card", {90, 70, 1100, 520});
    header(w, card, screen, "DAILY REWARD");
    auto* calendar = screen->addComponent<game::daily_reward1>();
    using Op = void (game::daily_reward1::*)();
    // Indexed together with kDayLooks, so both need the same length and order. The method names
    // run one behind the days: day 1 calls button, day 2 calls button1 and day 7 calls button6.
    constexpr std::array<Op, 7> kOps = {&game::daily_reward1::button,  &game::daily_reward1::button1,
                                        &game::daily_reward1::button2, &game::daily_reward1::button3,
                                        &game::daily_reward1::button4, &game::daily_reward1::button5,
                                        &game::daily_reward1::button6};
    constexpr float kTileW = 136.0f;
    constexpr float kTileH = 230.0f;
    for (size_t k = 0; k < kDayLooks.size(); ++k) {
        const std::string day = std::to_string(k + 1);
        // A step of 148 leaves 12 between tiles 136 wide. The seventh starts at 46 + 148 * 6 = 934
        // and ends at 1070, inside the card's 1100.
        const Rect r{46.0f + 148.0f * static_cast<float>(k), 116, kTileW, kTileH};
        // The tile carries the labels; the button over it is a clear hit area whose two children are
        // the claimable highlight and the claimed mark, drawn over the labels.
        const bool car = k + 1 == kDayLooks.size();
        engine::Image* tile = decoration(w, card, "Tile " + day, r,
                                         car ? engine::Vec4{0.30f, 0.20f, 0.05f, 1} : st::kSlate, 18);
        st::heading(w, tile, "Day", {0, 14, kTileW, 32}, "DAY " + day, 26, engine::kWhite, TextAlign::Center);
        st::heading(w, tile, "Amount", {0, 66, kTileW, 50}, kDayLooks[k].amount, car ? 40 : 34, st::kGold,
                    TextAlign::Center);
        st::body(w, tile, "Unit", {0, 118, kTileW, 28}, kDayLooks[k].unit, 18, st::kMuted, TextAlign::Center);

        engine::Button* b = st::button(w, card, "Day " + day, r, "", st::kClear, call(calendar, kOps[k]));
        // Every day starts disabled, so a visible disabled colour would cover the labels of the
        // tile underneath.
        b->disabledColor = st::kClear;
        b->pressedColor = {1, 1, 1, 0.15f};
        b->normalColor = st::kClear;
        // A strip along the tile's foot, from y 174 to 230. It is made before the claimed mark, so
        // that the mark draws over it.
        engine::Image* highlight =
            decoration(w, b, "Highlight", {0, kTileH - 56, kTileW, 56}, st::kOrange, 18);
        st::heading(w, highlight, "Text", {0, 0, kTileW, 56}, "WATCH AD", 22, st::kInk, TextAlign::Center);
        highlight->gameObject().setActive(false);
        engine::Image* claimed =
            decoration(w, b, "Claimed", {0, 0, kTileW, kTileH}, {0.02f, 0.03f, 0.06f, 0.86f}, 18);
        st::heading(w, claimed, "Text", {0, 160, kTileW, 50}, "CLAIMED", 24, st::kGreen, TextAlign::Center);
        claimed->gameObject().setActive(false);
        // Nothing in this builder enables a day again; that is left to the calendar, which
        // receives the buttons with day 1 at index 0.
        b->interactable = false;
        calendar->buttons.emplace_back(b);
    }
    // Both notices share one place, between the tiles, which end at y 346, and the note at 430. If
    // both were shown, the later one would cover the earlier.
    calendar->you_have =
        notice(w, card, "YouHave", {190, 364, 720, 50}, "You already own the car: 50000 coins instead!");
    calendar->adsunavilable =
        notice(w, card, "AdsUnavailable", {190, 364, 720, 50}, "No ad available right now. Try again soon.");
    st::body(w, card, "Note", {0, 430, 1100, 34},
             "Watch an ad to claim a day. The next day opens 24 hours later.", 22, st::kMuted,
             TextAlign::Center);
    st::body(w, card, "Note2", {0, 464, 1100, 34}, "Day 7 gives a super car.", 22, st::kMuted,
             TextAlign::Center);
    screen->setActive(false);
}

/// One offer of the hourly screen: a small card with its title, its amount and a button.
engine::Button* offer(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                      const char* title, const char* amount, const char* note, const char* label,
                      engine::Vec4 colour, std::function<void()> action) {
    engine::Image* c = st::card(w, parent, std::move(name), r, {0.11f, 0.15f, 0.25f, 1.0f});
    st::heading(w, c, "Title", {0, 14, r.w, 32}, title, 24, st::kMuted, TextAlign::Center);
    st::heading(w, c, "Amount", {0, 46, r.w, 50}, amount, 44, st::kGold, TextAlign::Center);
    st::body(w, c, "Note", {0, 96, r.w, 26}, note, 18, st::kMuted, TextAlign::Center);
    // Centres a button 220 wide: on a card 380 wide it starts at (380 - 220) / 2 = 80.
    return st::button(w, c, "Claim", {(r.w - 220) * 0.5f, 128, 220, 56}, label, colour, std::move(action), 26,
                      st::kInk);
}

void buildHourly(engine::World& w, GameObject* screen) {
    st::dimmer(w, screen, "Shade");
    engine::Image* card = st::card(w, screen, "Card", {90, 40, 1100, 580});
    header(w, card, screen, "HOURLY COINS");
    auto* hourly = screen->addComponent<game::daily_reward>();

    // The string made by to_string lives until offer returns. That is long enough, because the
    // heading inside takes a std::string and so copies the characters.
    engine::Button* free =
        offer(w, card, "FreeCash", {150, 108, 380, 200}, "FREE COINS",
              std::to_string(game::daily_reward::kFreeCash).c_str(), "then locked for 60 minutes", "CLAIM",
              st::kOrange, call(hourly, &game::daily_reward::button));
    hourly->buttton = &free->gameObject();

    // The store's free-coins ad sits beside it, on its own 30-minute wait.
    engine::Image* storeCard =
        st::card(w, card, "StoreOffer", {570, 108, 380, 200}, {0.11f, 0.15f, 0.25f, 1.0f});
    // Laid out by hand to match offer, because the component sits on the card itself and must
    // exist before the button's action can be bound to it.
    auto* store = storeCard->gameObject().addComponent<game::Store_Panel>();
    st::heading(w, storeCard, "Title", {0, 14, 380, 32}, "WATCH AN AD", 24, st::kMuted, TextAlign::Center);
    // A typed figure, unlike the free offer's, which comes from kFreeCash and follows it when it
    // changes.
    st::heading(w, storeCard, "Amount", {0, 46, 380, 50}, "2000", 44, st::kGold, TextAlign::Center);
    st::body(w, storeCard, "Note", {0, 96, 380, 26}, "every 30 minutes", 18, st::kMuted, TextAlign::Center);
    engine::Button* storeButton =
        st::button(w, storeCard, "Claim", {80, 128, 220, 56}, "WATCH AD", st::kGreen,
                   call(store, &game::Store_Panel::addCoins), 26, st::kInk);
    store->button = &storeButton->gameObject();

    st::heading(w, card, "LadderHeading", {0, 330, 1100, 36}, "AD LADDER", 28, engine::kWhite,
                TextAlign::Center);
    using Op = void (game::daily_reward::*)();
    // Starts at button1 because the plain button method serves the free claim. Step k uses entry k
    // of both this table and kAmounts, so reorder them together.
    constexpr std::array<Op, 5> kOps = {&game::daily_reward::button1, &game::daily_reward::button2,
                                        &game::daily_reward::button3, &game::daily_reward::button4,
                                        &game::daily_reward::button5};
    constexpr std::array<const char*, 5> kAmounts = {"5000", "10000", "15000", "20000", "30000"};
    constexpr float kStepW = 186.0f;
    constexpr float kStepH = 120.0f;
    for (size_t k = 0; k < kOps.size(); ++k) {
        // The fifth step starts at 70 + 198 * 4 = 862 and ends at 1048. The row's foot is y 494,
        // clear of the notice at 504.
        const Rect r{70.0f + 198.0f * static_cast<float>(k), 374, kStepW, kStepH};
        // Children: the amount (the label), then the countdown, then the small word.
        engine::Button* b = st::button(w, card, "Step " + std::to_string(k + 1), r, kAmounts[k], st::kGreen,
                                       call(hourly, kOps[k]), 38, st::kInk);
        // Moves the amount to y 30 to 78, leaving room for the small word above it and the
        // countdown below.
        engine::labelOf(b)->setLocalRect({0, 30, kStepW, 48});
        // Made before the word although it sits lower, which keeps the child order given above.
        engine::Text* countdown =
            st::heading(w, b, "Countdown", {0, 78, kStepW, 36}, "", 28, engine::kWhite, TextAlign::Center);
        countdown->gameObject().setActive(false);
        st::heading(w, b, "Word", {0, 8, kStepW, 24}, "AD " + std::to_string(k + 1), 18, st::kInk,
                    TextAlign::Center);
        // Only the first step can be pressed at the start; the other four wait for the component
        // to open them.
        b->interactable = k == 0;
        hourly->buttons.emplace_back(b);
    }
    hourly->inconvenience =
        notice(w, card, "Inconvenience", {240, 504, 620, 46}, "No ad available right now.");
    st::body(w, card, "Note", {0, 508, 1100, 34}, "Each ad opens the next one 29 seconds later.", 22,
             st::kMuted, TextAlign::Center);
    screen->setActive(false);
}

} // namespace

// Both objects must exist and be empty: the builders add children and components without clearing
// earlier ones, so a second call would double them.
RewardPanels buildRewardPanels(engine::World& w, GameObject* calendar, GameObject* hourly) {
    buildCalendar(w, calendar);
    buildHourly(w, hourly);
    return {calendar, hourly};
}

// Takes the pair returned by buildRewardPanels. Opening one screen does not close the other.
void rewardButtons(engine::World& w, engine::UiParent parent, const Rect& dailyRect, const Rect& hourlyRect,
                   const RewardPanels& panels) {
    st::button(w, parent, "DailyReward", dailyRect, "DAILY REWARD", st::kGold, showing(panels.calendar, true),
               24, st::kInk);
    st::button(w, parent, "HourlyReward", hourlyRect, "HOURLY COINS", st::kGreen,
               showing(panels.hourly, true), 24, st::kInk);
}

} // namespace scenes
