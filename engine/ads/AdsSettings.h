#pragma once
// The simulated networks' settings: fill, latency, initialisation, show lengths, test units.
#include "engine/ads/AdTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How the simulated ad networks behave. Read from a small settings file (assets/ads/networks.conf)
/// and adjusted by command-line flags and script commands. Each line of the file is `key = value`;
/// `#` starts a comment. Keys (A/B name the network):
///
///   fill.A, fill.B           on | off | a rate 0..1: the share of loads that succeed
///   init.A, init.B           on | off: whether initialisation completes
///   showfail.B               on | off: network B shows fail instead of starting
///   latency                  seconds a load takes (real time, >= 0)
///   interstitial.seconds     countdown before an interstitial can be closed (> 0)
///   rewarded.seconds         how long a rewarded ad must be watched to earn (> 0)
///   test.interstitial, test.rewarded, test.banner    network A's published test units
///   rewarded.placements      network B placements that are rewarded (space separated)
///   seed                     seed of the fill-rate draws
///
/// Bad lines are logged (with the file and line) and leave the setting as it was.
struct AdsSettings {
    double fillRate[2] = {1.0, 1.0};      ///< by AdNetwork: share of loads that succeed
    bool initCompletes[2] = {true, true}; ///< by AdNetwork: whether initialising completes
    bool showFailsB = false;              ///< network B shows fail instead of starting
    double latencySeconds = 1.0;          ///< real seconds a load takes
    double interstitialSeconds = 5.0;     ///< countdown before an interstitial can be closed
    double rewardedSeconds = 8.0;         ///< watching needed to earn a reward
    NetworkATestUnits testUnits;          ///< network A's published test units
    std::vector<std::string> rewardedPlacements{"Rewarded_Android",
                                                "Rewarded_iOS"}; ///< rewarded B placements
    uint64_t seed = 1;                                           ///< seed of the fill-rate draws

    /// Applies one setting; logs and returns false for an unknown key or a bad value.
    bool set(std::string_view key, std::string_view value);
    /// Reads a settings file over these values. A missing or unreadable file, or something that is
    /// not a regular file (a folder, a pipe), is logged and changes nothing; returns false then.
    bool loadFile(const std::filesystem::path& file);
    /// Applies a command-line flag `--ads-KEY=VALUE` (e.g. `--ads-fill.A=off`, `--ads-latency=2`) and
    /// returns true; returns false, changing nothing, for any other argument or a bad value (logged).
    /// `problem`, when given, then says which: "unknown flag ..." for an argument that names no
    /// setting, "bad value 'V' for --ads-KEY: ..." for a known setting with a value it cannot take.
    bool applyFlag(std::string_view flag, std::string* problem = nullptr);
    /// The shipped settings file: assets/ads/networks.conf of the source tree (the TARMAC_SOURCE_DIR
    /// environment variable, else the tree the program was built from).
    static std::filesystem::path defaultFile();
    /// True when `placement` is one of rewardedPlacements.
    bool isRewardedPlacement(std::string_view placement) const;
};

/// Parses on/off (also true/false, 1/0, yes/no) into `out`; false for anything else.
bool parseOnOff(std::string_view text, bool& out);

} // namespace engine
