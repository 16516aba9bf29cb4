#pragma once
// What the daily calendar and the hourly panel share: asking for the rewarded ad a claim needs, and
// the stored text of a claim time.
#include <chrono>
#include <string>
#include <string_view>

namespace game::reward_panel {

/// Asks the ad manager for the rewarded ad of `reward`; true when one started. Without a manager
/// nothing can start (logged as `panel`'s).
bool requestAd(std::string_view reward, std::string_view panel);

/// The stored text of a claim time: empty for none (the default time point, never claimed).
std::string timeText(std::chrono::system_clock::time_point t);
/// Sets `out` from a stored text; a text that is no date leaves it as it was.
void readTime(std::string_view text, std::chrono::system_clock::time_point& out);

} // namespace game::reward_panel
