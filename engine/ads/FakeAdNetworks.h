#pragma once
// A scriptable test double of both ad networks: every call is recorded, every answer is chosen by
// the test, and nothing happens on its own (no time, no overlay).
#include "engine/ads/NetworkAService.h"
#include "engine/ads/NetworkBService.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Both ad networks for tests. Answers still go through AdNetworks::post, so they arrive at the next
/// AdsSystem drain exactly as the real ones do, never inside the call. Main thread only.
///
/// By default initialisation completes and loads fill (answered at the next drain); a test may make
/// either fail or hold until it answers by hand. A full-screen show stays on screen until the test
/// ends it (finishShowing, skipShowing, closeShowing).
class FakeAdNetworks final : public NetworkAService, public NetworkBService {
public:
    /// How the fake answers a request.
    enum class Answer {
        Succeed, ///< answered at the next drain with success
        Fail,    ///< answered at the next drain with failure
        Hold,    ///< not answered until the test calls completeInit / answerLoads
    };

    /// Answers everything with success until told otherwise; owns nothing the game holds.
    FakeAdNetworks();
    /// Drops its queued answers; objects still held ignore their calls from then on.
    ~FakeAdNetworks() override;

    // ---- network A and B, as their interfaces say; every call is recorded ----
    /// Answers by setInitAnswer(A).
    void initialize(std::function<void()> onInitComplete) override;
    /// The default test units ("a-test/...").
    const NetworkATestUnits& testUnits() const override { return m_testUnits; }
    /// Answers by setInitAnswer(B); records the game identifier and test flag.
    void initialize(const std::string& gameId, bool testMode, NetworkBInitListener listener) override;
    /// True from the delivery of a successful initialisation.
    bool isInitialized() const override { return m_initializedB; }
    /// Answers by setLoadAnswer(B); fails before initialisation.
    void load(const std::string& placement, NetworkBLoadListener listener) override;
    /// Starts a loaded placement (one still loading starts once loaded); it stays on screen until
    /// the test ends it.
    void show(const std::string& placement, NetworkBShowListener listener) override;
    /// Records the record by category.
    void setMetaData(const NetworkBMetaData& data) override;

    // ---- scripting ----
    /// How later initialisations of `network` are answered.
    void setInitAnswer(AdNetwork network, Answer answer) { m_initAnswer[slot(network)] = answer; }
    /// How later loads of `network` are answered.
    void setLoadAnswer(AdNetwork network, Answer answer) { m_loadAnswer[slot(network)] = answer; }
    /// Network B shows fail (Internal) instead of starting while set.
    void setShowFailsB(bool fails) { m_showFailsB = fails; }
    /// Answers initialisations held for `network` (success, or failure for B when !ok).
    void completeInit(AdNetwork network, bool ok = true);
    /// Answers every load held for `network`: filled or not.
    void answerLoads(AdNetwork network, bool filled);
    /// The next call to either network (initialise, create, load, show, metadata) throws
    /// std::runtime_error with `message`, as a failing network library would.
    void throwOnNextCall(std::string message) { m_throwMessage = std::move(message); }

    /// The full-screen ad on screen ends: watched to its end (a rewarded ad pays), skipped or closed
    /// early (no reward). False when nothing is on screen.
    bool finishShowing();
    /// See finishShowing().
    bool skipShowing();
    /// See finishShowing().
    bool closeShowing();
    /// True while a full-screen ad is on screen; its kind and unit or placement.
    bool showingFullScreen() const { return m_showing.has_value(); }
    /// See showingFullScreen().
    std::optional<AdKind> showingKind() const;

    // ---- records ----
    /// Initialisations asked of `network`.
    int initCalls(AdNetwork network) const { return m_initCalls[slot(network)]; }
    /// Game identifier and test flag of the last network B initialisation.
    const std::string& lastGameId() const { return m_gameId; }
    /// See lastGameId().
    bool lastTestMode() const { return m_testMode; }
    /// The last record of `category`, or null.
    const NetworkBMetaData* metaData(const std::string& category) const;
    /// Units (network A) or placements (network B) asked to load, in order, by kind.
    const std::vector<std::string>& loads(AdKind kind) const { return m_loads[static_cast<size_t>(kind)]; }
    /// Units or placements shown (banners: appeared), in order, by kind.
    const std::vector<std::string>& shows(AdKind kind) const { return m_shows[static_cast<size_t>(kind)]; }
    /// Number of shows(kind).
    int shownCount(AdKind kind) const { return static_cast<int>(shows(kind).size()); }
    /// Network A objects made, in order (also destroyed ones).
    const std::vector<std::weak_ptr<NetworkAAd>>& created() const { return m_created; }
    /// Banners loaded and not destroyed.
    std::vector<std::shared_ptr<NetworkAAd>> liveBanners() const;

protected:
    void adCreated(NetworkAAd& ad) override;
    void loadAd(NetworkAAd& ad, const AdRequest& request) override;
    void showAd(NetworkAAd& ad) override;

private:
    struct HeldLoadB {
        std::string placement;
        NetworkBLoadListener listener;
    };
    struct Showing {
        AdKind kind;
        std::string unit;
        std::weak_ptr<NetworkAAd> adA;
        NetworkBShowListener listenerB;
    };

    static size_t slot(AdNetwork n) { return n == AdNetwork::A ? 0 : 1; }
    void maybeThrow();
    void answerLoadA(NetworkAAd& ad, bool filled);
    void answerLoadB(HeldLoadB load, bool filled);
    void answerInitB(NetworkBInitListener listener, bool ok);
    bool end(bool watchedToEnd);

    NetworkATestUnits m_testUnits;
    std::array<Answer, 2> m_initAnswer{Answer::Succeed, Answer::Succeed};
    std::array<Answer, 2> m_loadAnswer{Answer::Succeed, Answer::Succeed};
    bool m_showFailsB = false;
    std::string m_throwMessage;
    std::array<int, 2> m_initCalls{};
    std::string m_gameId;
    bool m_testMode = false;
    bool m_initializedB = false;
    std::vector<std::function<void()>> m_heldInitA;
    std::vector<NetworkBInitListener> m_heldInitB;
    std::vector<std::weak_ptr<NetworkAAd>> m_heldLoadsA;
    std::vector<HeldLoadB> m_heldLoadsB;
    std::vector<std::string> m_loadedPlacements;
    std::vector<std::string> m_pendingPlacementsB; ///< loads asked for and not yet delivered
    std::vector<NetworkBWaitingShow> m_waitingShowsB;
    std::array<std::vector<std::string>, 5> m_loads;
    std::array<std::vector<std::string>, 5> m_shows;
    std::vector<std::weak_ptr<NetworkAAd>> m_created;
    std::optional<Showing> m_showing;
    std::map<std::string, NetworkBMetaData> m_metaData;
};

} // namespace engine
