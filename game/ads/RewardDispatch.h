#pragma once
// Turns the reward string of a watched rewarded ad into what its button promised.
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The table of reward strings and their grants. Strings are compared exactly (case-sensitive, no
/// trimming); an unknown string grants nothing. Entries that pay into a screen do so through the
/// screen's live instance (RewardTargets) and do nothing when that screen is gone.
class RewardDispatch {
public:
    /// Grants `reward`. Returns true when something was granted (for "police", "bomb" and "stunt" the
    /// grant is the manager's OnRewardCompleted notification, which the mode panel listens to, so
    /// they count as granted too).
    static bool grant(const std::string& reward);
    /// Every string the table knows, in table order (for tests and the log).
    static std::vector<std::string_view> strings();
};

} // namespace game
