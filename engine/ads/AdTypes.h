#pragma once
// The small value types both ad networks' clients speak in: formats, banner sizes and positions,
// requests, errors, rewards, network B's listeners and its consent record. They are plain values
// kept together here because every client, simulator and test double passes them around.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The two advertising networks the game talks to.
enum class AdNetwork {
    A, ///< serves banners, interstitials and rewarded ads by unit identifier
    B, ///< serves interstitial and rewarded placements after initialising with a game identifier
};

/// The formats network A serves.
enum class AdFormat {
    Interstitial, ///< a full-screen ad between screens
    Rewarded,     ///< a full-screen ad that pays a reward when watched to its end
    Banner,       ///< a strip that stays on screen
};

/// What was shown, for counting shows: a network and a format.
enum class AdKind {
    AInterstitial, ///< "A.interstitial"
    ARewarded,     ///< "A.rewarded"
    ABanner,       ///< "A.banner"
    BInterstitial, ///< "B.interstitial"
    BRewarded,     ///< "B.rewarded"
};

/// The name of `kind` as scripts write it ("A.interstitial", "B.rewarded", ...).
std::string_view adKindName(AdKind kind);
/// The kind a script names, or nullopt for any other text (exact, case-sensitive).
std::optional<AdKind> parseAdKind(std::string_view name);

/// Network A banner sizes.
enum class BannerSize {
    Standard,  ///< the network's standard strip (468 x 60 on the reference canvas)
    FullWidth, ///< as wide as the screen
};

/// Where network A anchors a banner on screen.
enum class BannerPosition {
    Top,         ///< centred along the top edge
    Bottom,      ///< centred along the bottom edge
    TopLeft,     ///< top-left corner
    TopRight,    ///< top-right corner
    BottomLeft,  ///< bottom-left corner
    BottomRight, ///< bottom-right corner
    Center,      ///< the middle of the screen
};

/// A network A load request. The game always sends the default one; keywords are passed through.
struct AdRequest {
    /// Targeting words passed to the network as they are.
    std::vector<std::string> keywords;
};

/// Why network A could not load an ad.
struct AdError {
    int code = 0;        ///< the network's error number (3: no fill)
    std::string message; ///< the network's text, for the log
};

/// What a network A rewarded ad pays, as the network reports it (the game pays by its own string).
struct AdReward {
    std::string type = "reward"; ///< the network's name for the reward
    int amount = 1;              ///< the network's amount (not what the game pays)
};

/// Network A's published test units: units that always serve test ads, one per format.
struct NetworkATestUnits {
    std::string interstitial = "a-test/interstitial"; ///< test interstitial unit
    std::string rewarded = "a-test/rewarded";         ///< test rewarded unit
    std::string banner = "a-test/banner";             ///< test banner unit
    /// The unit for `format`.
    const std::string& forFormat(AdFormat format) const;
};

// ---- network B ----

/// Why network B did not initialise.
enum class NetworkBInitError {
    Unknown,         ///< the network gave no reason
    InternalError,   ///< the network itself failed
    InvalidArgument, ///< an empty or unknown game identifier
};

/// Why network B did not load a placement.
enum class NetworkBLoadError {
    Unknown,         ///< the network gave no reason
    Initialization,  ///< the network is not initialised
    NoFill,          ///< no ad to serve now
    InvalidArgument, ///< an empty placement
    Internal,        ///< the network itself failed
};

/// Why network B did not show a placement.
enum class NetworkBShowError {
    Unknown,        ///< the network gave no reason
    NotInitialized, ///< the network is not initialised
    NotReady,       ///< the placement was not loaded
    AlreadyShowing, ///< another full-screen ad is on screen
    Internal,       ///< the network itself failed
};

/// How a network B show ended.
enum class NetworkBCompletion {
    Completed, ///< watched to its end
    Skipped,   ///< closed or skipped before its end
    Failed,    ///< the player did not see it through for another reason
};

/// The network's text for a completion state: "completed", "skipped" or "failed".
std::string_view completionName(NetworkBCompletion state);
/// Short log texts of network B's errors ("no fill", "not ready").
std::string_view errorName(NetworkBInitError error);
/// See errorName(NetworkBInitError).
std::string_view errorName(NetworkBLoadError error);
/// See errorName(NetworkBInitError).
std::string_view errorName(NetworkBShowError error);

/// Receives the outcome of NetworkBService::initialize. Empty functions are skipped.
struct NetworkBInitListener {
    std::function<void()> onInitializationComplete; ///< the network is ready
    std::function<void(NetworkBInitError, const std::string& message)>
        onInitializationFailed; ///< it will not be
};

/// Receives the outcome of NetworkBService::load, with the placement it concerns.
struct NetworkBLoadListener {
    std::function<void(const std::string& placement)> onAdLoaded; ///< ready to show
    std::function<void(const std::string& placement, NetworkBLoadError, const std::string& message)>
        onFailedToLoad; ///< not loaded, and why
};

/// Receives the course of NetworkBService::show, with the placement it concerns.
struct NetworkBShowListener {
    std::function<void(const std::string& placement)> onShowStart;                        ///< on screen
    std::function<void(const std::string& placement, NetworkBCompletion)> onShowComplete; ///< closed, and how
    std::function<void(const std::string& placement, NetworkBShowError, const std::string& message)>
        onShowFailure; ///< never shown, and why
};

/// A network B show asked for while its placement was still loading; it goes on once the load ends.
struct NetworkBWaitingShow {
    std::string placement;
    NetworkBShowListener listener;
};

/// Removes from `waiting` the shows of `placement` and returns them, in the order they were asked.
std::vector<NetworkBWaitingShow> takeWaitingShows(std::vector<NetworkBWaitingShow>& waiting,
                                                  const std::string& placement);

/// A metadata record sent to network B: a category ("gdpr") and its entries ("consent" = "true").
struct NetworkBMetaData {
    std::string category;                       ///< "gdpr" for consent
    std::map<std::string, std::string> entries; ///< key to value ("consent" = "true")
    /// Sets one entry, replacing an earlier value.
    void set(const std::string& key, const std::string& value) { entries[key] = value; }
    /// The consent record: category "gdpr", entry "consent" = "true" (or "false").
    static NetworkBMetaData consent(bool given);
};

} // namespace engine
