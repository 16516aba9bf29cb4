#pragma once
// The hourly panel: free coins once an hour, and a ladder of five rewarded ads that open one after
// another.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The free-cash button `buttton` pays 5000 coins straight away and then locks for 60 minutes (its
/// caption, child 0, shows the whole minutes left, refreshed when the panel is shown, and its own
/// caption again once the lock is over; the lock is "datetimeold"). The ad ladder: one of the five `buttons`
/// is open at a time; once its ad starts, the next one opens after a countdown of `kCountdownSeconds` - 1
/// seconds, shown in the next button's child 1. The ladder is not stored: every showing of the panel starts
/// it again at the first button.
class daily_reward : public engine::Component {
    ENGINE_COMPONENT(daily_reward, engine::Component)
public:
    static constexpr int kLadderSteps = 5;
    static constexpr int kFreeCash = 5000;
    static constexpr int kLockMinutes = 60;
    /// What `timee` starts from; the first tick comes at once, so the next step opens one second
    /// sooner.
    static constexpr int kCountdownSeconds = 30;
    /// How long the no-ad notice stays up, in game seconds.
    static constexpr float kNoticeSeconds = 1.0f;

    // ---- set in the scene ----
    engine::Ref<engine::GameObject> buttton;          ///< the free-cash button; child 0 its caption
    std::vector<engine::Ref<engine::Button>> buttons; ///< the ad ladder; child 1 of each its countdown
    engine::Ref<engine::GameObject> inconvenience;    ///< notice: no ad to show
    int khan = 0;                                     ///< not used
    int price = 0;                                    ///< not used

    // ---- run time ----
    int timee = kCountdownSeconds; ///< countdown seconds left
    bool timeeactive = false;      ///< a ladder countdown is running
    int buttonnum = 0;             ///< the ladder button being counted down to
    std::chrono::system_clock::time_point currentDate{};
    std::chrono::system_clock::time_point oldDate{};

    /// The reward string of ladder step `index`; empty outside 0..4.
    static std::string_view rewardOfStep(int index);

    /// Remembers the free-cash caption the scene gave, to show again once the lock is over.
    void awake() override;
    /// Resets the ladder to its first button and shows the free-cash lock as it stands now.
    void onEnable() override;
    /// Free cash: stores now in "datetimeold", pays kFreeCash into the coins and locks the button.
    void button();
    void button1(); ///< ladder step 1
    void button2(); ///< ladder step 2
    void button3(); ///< ladder step 3
    void button4(); ///< ladder step 4
    void button5(); ///< ladder step 5
    /// Runs the countdown: one tick at once, then one every second.
    void continueif();
    /// One countdown tick; at zero the counted-down button opens and the countdown stops.
    void second11();
    /// Hides the no-ad notice.
    void attheend();

    /// The date-times in their stored text form (for the dump and the driver).
    std::string currentDateText() const;
    void setCurrentDateText(std::string text);
    std::string oldDateText() const;
    void setOldDateText(std::string text);

private:
    void ladder(int index);
    engine::Button* ladderButton(int index) const;
    engine::Button* freeCashButton() const;

    std::string m_readyCaption; ///< the free-cash caption as built, shown while it can be claimed
};

} // namespace game
