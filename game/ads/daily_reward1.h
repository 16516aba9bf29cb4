#pragma once
// The seven-day calendar: one rewarded ad a day for rising amounts of coins, and a car on day 7.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Seven day buttons, of which at most one is claimable at a time: day 1 on the first opening, then
/// the next day 24 hours after the previous claim (counted from the claim itself, not from midnight).
/// A day is used as soon as its ad starts; the reward comes later from the reward dispatch. Child 0
/// of a day button is its claimable highlight, child 1 its claimed mark.
///
/// Progress is "date" (time of the last claim) and "current_button" (1-based day to claim next, 1
/// again after day 7); the buttons are rebuilt from them every time the panel is shown, so a day
/// claimed in this scene's lifetime opens again once the week comes round to it.
class daily_reward1 : public engine::Component {
    ENGINE_COMPONENT(daily_reward1, engine::Component)
public:
    static constexpr int kDays = 7;
    /// How long the notices stay up, in game seconds.
    static constexpr float kNoticeSeconds = 1.5f;
    /// The identifier of the day-7 car ("UnlockedPlayer10" is "Purchased" when it is owned).
    static constexpr int kDaySevenCar = 10;

    // ---- set in the scene ----
    std::vector<engine::Ref<engine::Button>> buttons; ///< day 1 to day 7
    engine::Ref<engine::GameObject> you_have;         ///< notice: the day-7 car is already owned
    engine::Ref<engine::GameObject> adsunavilable;    ///< notice: no ad to show
    int khan = 0;                                     ///< not used
    int price = 0;                                    ///< not used

    // ---- run time ----
    int current_button = 0; ///< 0-based day to claim next (stored value minus 1)
    std::chrono::system_clock::time_point currentDate{};
    std::chrono::system_clock::time_point oldDate{};

    /// The reward string of day `index` (0-based) before the day-7 ownership check; empty outside 0..6.
    static std::string_view rewardOfDay(int index);
    /// "current_button" written after claiming day `index` (0-based): the next day, 1 after day 7.
    static int nextDayAfter(int index);

    /// Rebuilds the seven buttons from the stored progress and opens the claimable day, if any.
    void onEnable() override;
    void button();  ///< day 1
    void button1(); ///< day 2
    void button2(); ///< day 3
    void button3(); ///< day 4
    void button4(); ///< day 5
    void button5(); ///< day 6
    void button6(); ///< day 7: the car, or 50000 coins when it is owned
    void myfunc();  ///< hides you_have
    void myfunc2(); ///< hides adsunavilable

    /// The date-times in their stored text form (for the dump and the driver).
    std::string currentDateText() const;
    void setCurrentDateText(std::string text);
    std::string oldDateText() const;
    void setOldDateText(std::string text);

private:
    void claim(int index);
    engine::Button* dayButton(int index) const;
};

} // namespace game
