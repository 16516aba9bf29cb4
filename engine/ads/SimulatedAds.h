#pragma once
// Both ad networks simulated on the desktop, with no network traffic: loads answer after a latency
// with the configured fill, full-screen ads run a countdown until closed, banners appear when loaded.
#include "engine/ads/AdsSettings.h"
#include "engine/ads/NetworkAService.h"
#include "engine/ads/NetworkBService.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Serves network A and network B on the desktop and in headless runs. Time moves only through
/// tick(), which AdsSystem calls once per frame with the frame's real duration; AdsSystem also draws
/// what is on screen (AdOverlay) and pauses the world under a full-screen ad. Main thread only.
///
/// What a player (and a script) can reach: a load that fills or fails (fill), one that takes a while
/// (latency), a network that never finishes initialising (init), a show closed early (close, skip:
/// no reward) or watched to its end (finish, or waiting out the countdown).
class SimulatedAds final : public NetworkAService, public NetworkBService {
public:
    /// A full-screen ad on screen.
    struct ShowingAd {
        AdKind kind = AdKind::AInterstitial;
        std::string unit;     ///< network A unit or network B placement
        double elapsed = 0.0; ///< real seconds on screen
        double length = 0.0;  ///< countdown length in seconds
        bool rewardEarned = false;
        bool rewarded() const { return kind == AdKind::ARewarded || kind == AdKind::BRewarded; }
        /// Countdown over: an interstitial may be closed, a rewarded ad has paid. Frame durations
        /// arrive as floats, so a microsecond short of the length counts as over.
        bool finished() const { return elapsed + 1e-6 >= length; }
        double remaining() const { return finished() ? 0.0 : length - elapsed; }
    };
    /// A banner on screen.
    struct VisibleBanner {
        uint64_t serial = 0;
        std::string unit;
        BannerSize size = BannerSize::Standard;
        BannerPosition position = BannerPosition::Bottom;
        bool operator==(const VisibleBanner&) const = default;
    };

    /// Simulates with `settings`; nothing happens until tick().
    explicit SimulatedAds(AdsSettings settings = {});
    /// Drops its queued answers; objects still held ignore their calls from then on.
    ~SimulatedAds() override;

    // ---- network A ----
    /// Completes at the next drain when init.A is on; otherwise waits for setInitCompletes(A, true).
    void initialize(std::function<void()> onInitComplete) override;
    /// The test units of the settings.
    const NetworkATestUnits& testUnits() const override { return m_settings.testUnits; }

    // ---- network B ----
    /// Completes at the next drain when init.B is on (fails for an empty game identifier).
    void initialize(const std::string& gameId, bool testMode, NetworkBInitListener listener) override;
    /// True from the delivery of a completed initialisation.
    bool isInitialized() const override { return m_initializedB; }
    /// Answers after the latency with the fill of network B; fails before initialisation.
    void load(const std::string& placement, NetworkBLoadListener listener) override;
    /// Puts a loaded placement on screen (rewarded when listed in rewarded.placements).
    void show(const std::string& placement, NetworkBShowListener listener) override;
    /// Keeps the record by category and logs it.
    void setMetaData(const NetworkBMetaData& data) override;

    // ---- settings and the script's controls ----
    /// The settings in force (changed by the controls below).
    const AdsSettings& settings() const { return m_settings; }
    /// Forgets everything but the settings, as a new launch: loads, shows, initialisations, counts,
    /// metadata. The built-in simulation (AdNetworks::builtIn) does this on every relaunch.
    void reset();
    /// Replaces every setting; loads under way keep the time they had left.
    void setSettings(AdsSettings settings);
    /// Whether loads of `network` succeed from now on (decided when each load finishes).
    void setFill(AdNetwork network, bool fills);
    /// The share (0..1, clamped) of loads of `network` that succeed.
    void setFillRate(AdNetwork network, double rate);
    /// Seconds (real time, >= 0; negatives are taken as 0) that later loads take.
    void setLatency(double seconds);
    /// Whether initialising `network` completes. Turning it on completes initialisations waiting.
    void setInitCompletes(AdNetwork network, bool completes);
    /// The ad on screen is watched to its end (a rewarded ad pays) and closed. False (logged) with
    /// nothing on screen.
    bool finishShowing();
    /// The skip control: closes the ad on screen; a rewarded ad not yet watched to its end pays nothing.
    bool skipShowing();
    /// The close control: closes the ad on screen now; before the end of a rewarded ad it pays nothing.
    bool closeShowing();
    /// Full-screen ads started, and banners that appeared, of `kind` since this object was made.
    int shownCount(AdKind kind) const;
    /// Runs one `ads` script command, without the word "ads": `fill A|B on|off`, `latency SECONDS`,
    /// `init A|B on|off`, `finish`, `skip`, `close`, `expect KIND N`. Returns false with the reason in
    /// `message` when the command is malformed, has nothing to act on, or (expect) the count differs.
    bool scriptCommand(std::string_view command, std::string& message);

    // ---- for AdsSystem and the overlay ----
    /// Moves the simulation on by `realSeconds`: finished loads answer, the countdown runs, a
    /// rewarded ad watched to its end pays.
    void tick(double realSeconds);
    /// The full-screen ad on screen, or null.
    const ShowingAd* showing() const { return m_showing ? &m_showing->ad : nullptr; }
    /// Banners on screen, oldest first.
    std::vector<VisibleBanner> visibleBanners() const;
    /// The last metadata record of `category` network B received, or null.
    const NetworkBMetaData* metaData(const std::string& category) const;
    /// Game identifier and test flag of the last network B initialisation.
    const std::string& gameIdB() const { return m_gameIdB; }
    /// See gameIdB().
    bool testModeB() const { return m_testModeB; }

protected:
    void loadAd(NetworkAAd& ad, const AdRequest& request) override;
    void showAd(NetworkAAd& ad) override;

private:
    struct LoadA {
        std::weak_ptr<NetworkAAd> ad;
        double remaining = 0.0;
    };
    struct LoadB {
        std::string placement;
        NetworkBLoadListener listener;
        double remaining = 0.0;
    };
    struct Showing {
        ShowingAd ad;
        std::weak_ptr<NetworkAAd> adA;  ///< network A shows
        NetworkBShowListener listenerB; ///< network B shows
    };

    bool draw(AdNetwork network);
    void finishLoadA(const LoadA& load);
    void finishLoadB(LoadB load);
    void startShowB(const std::string& placement, NetworkBShowListener listener);
    bool endShowing(const char* how, bool watchedToEnd);
    void completeInitA();
    void completeInitB(NetworkBInitListener listener);

    AdsSettings m_settings;
    std::mt19937_64 m_rng;
    std::vector<std::function<void()>> m_waitingInitA;
    std::vector<NetworkBInitListener> m_waitingInitB;
    bool m_initializedB = false;
    std::string m_gameIdB;
    bool m_testModeB = false;
    std::vector<LoadA> m_loadsA;
    std::vector<LoadB> m_loadsB;
    std::vector<NetworkBWaitingShow> m_waitingShowsB;
    std::set<std::string> m_loadedPlacements;
    std::vector<std::weak_ptr<NetworkAAd>> m_banners;
    std::optional<Showing> m_showing;
    std::array<int, 5> m_shown{};
    std::map<std::string, NetworkBMetaData> m_metaData;
};

} // namespace engine
