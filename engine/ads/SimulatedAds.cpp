/*
 * Plays both ad networks inside the process. Loads wait in lists until tick() has counted down
 * their latency, then a draw against the fill rate decides each outcome. Both networks share one
 * full-screen slot, m_showing, which stays taken until finishShowing(), skipShowing() or
 * closeShowing() frees it. Answers to the game are posted rather than called directly, so state
 * such as m_initializedB changes at delivery, not at the request. scriptCommand() drives the same
 * controls from text.
 */
#include "engine/ads/SimulatedAds.h"

#include "engine/ads/AdNetworks.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace engine {
namespace {

// Slot of the network in the fillRate and initCompletes settings; the literal 0 and 1 used
// elsewhere in this code must agree with it.
int index(AdNetwork network) {
    return network == AdNetwork::A ? 0 : 1;
}

int index(AdKind kind) {
    return static_cast<int>(kind);
}

// Exact and case-sensitive: "A" is accepted, "a" is not.
std::optional<AdNetwork> parseNetwork(std::string_view text) {
    if (text == "A") {
        return AdNetwork::A;
    }
    if (text == "B") {
        return AdNetwork::B;
    }
    return std::nullopt;
}

const AdError kNoFill{3, "No fill"};

} // namespace

// The seed is read from m_settings because the parameter has been moved from by then, so
// m_settings must be declared before m_rng.
SimulatedAds::SimulatedAds(AdsSettings settings) : m_settings(std::move(settings)), m_rng(m_settings.seed) {}

SimulatedAds::~SimulatedAds() = default;

// ---- network A ----

void SimulatedAds::initialize(std::function<void()> onInitComplete) {
    log().info("ads: network A initialising");
    // Queued even when it completes at once, so both cases share completeInitA(). Otherwise it
    // waits for setInitCompletes() or setSettings().
    m_waitingInitA.push_back(std::move(onInitComplete));
    if (m_settings.initCompletes[0]) {
        completeInitA();
    }
}

void SimulatedAds::completeInitA() {
    for (auto& done : m_waitingInitA) {
        post([done = std::move(done)] {
            log().info("ads: network A initialisation complete");
            if (done) {
                done();
            }
        });
    }
    // The callbacks were moved out above; leaving them here would post empty ones at the next
    // completion.
    m_waitingInitA.clear();
}

void SimulatedAds::loadAd(NetworkAAd& ad, const AdRequest&) {
    // The latency is fixed at the request, so a later setLatency() does not touch waiting loads.
    // With 0.5 s and ticks of 0.2 s, 0.3, 0.1 and -0.1 remain, so the third tick answers. With 0 s
    // the next tick does.
    m_loadsA.push_back({ad.weak_from_this(), m_settings.latencySeconds});
}

void SimulatedAds::finishLoadA(const LoadA& load) {
    const auto ad = load.ad.lock();
    if (!ad || ad->state() != NetworkAAd::State::Loading) {
        return; // destroyed or reloaded meanwhile
    }
    // Drawn only after the check above, so an abandoned load uses up no random number.
    if (!draw(AdNetwork::A)) {
        log().info("ads: network A '{}' did not fill", ad->unitId());
        postLoadFailed(*ad, kNoFill);
        return;
    }
    postLoaded(*ad);
    if (ad->format() == AdFormat::Banner) {
        // The network shows a banner as soon as it has loaded; it counts once it is on screen.
        m_banners.push_back(ad);
        // Posted after postLoaded(), whose function sets Loaded. A banner destroyed before
        // delivery fails the test and is not counted.
        post([this, weak = std::weak_ptr<NetworkAAd>(ad)] {
            if (const auto a = weak.lock(); a && a->isLoaded()) {
                ++m_shown[index(AdKind::ABanner)];
            }
        });
    }
}

void SimulatedAds::showAd(NetworkAAd& ad) {
    // The ad is already in state Showing when it gets here, so a refusal has to close it or it
    // would stay there. It earns no reward and is not counted.
    if (m_showing) {
        log().warn("ads: network A '{}' cannot show while another ad is on screen; closed", ad.unitId());
        postClosed(ad);
        return;
    }
    Showing s;
    // Banners do not arrive here, since NetworkAAd::show() turns them away; whatever is not
    // rewarded is an interstitial.
    s.ad.kind = ad.format() == AdFormat::Rewarded ? AdKind::ARewarded : AdKind::AInterstitial;
    s.ad.unit = ad.unitId();
    s.ad.length = s.ad.rewarded() ? m_settings.rewardedSeconds : m_settings.interstitialSeconds;
    s.adA = ad.weak_from_this();
    m_showing = std::move(s);
    ++m_shown[index(m_showing->ad.kind)];
    log().info("ads: showing {} '{}'", adKindName(m_showing->ad.kind), ad.unitId());
}

// ---- network B ----

void SimulatedAds::initialize(const std::string& gameId, bool testMode, NetworkBInitListener listener) {
    m_gameIdB = gameId;
    m_testModeB = testMode;
    log().info("ads: network B initialising with game '{}'{}", printableForLog(gameId),
               testMode ? " in test mode" : "");
    // An empty identifier fails even while initialisation is set to hold, and leaves
    // m_initializedB as it was.
    if (gameId.empty()) {
        post([listener = std::move(listener)] {
            if (listener.onInitializationFailed) {
                listener.onInitializationFailed(NetworkBInitError::InvalidArgument, "empty game identifier");
            }
        });
        return;
    }
    if (m_settings.initCompletes[1]) {
        completeInitB(std::move(listener));
    } else {
        m_waitingInitB.push_back(std::move(listener));
    }
}

void SimulatedAds::completeInitB(NetworkBInitListener listener) {
    post([this, listener = std::move(listener)] {
        // Set before the listener runs, so the listener may call load() at once. A load made
        // between initialize() and this delivery still fails with Initialization.
        m_initializedB = true;
        log().info("ads: network B initialisation complete");
        if (listener.onInitializationComplete) {
            listener.onInitializationComplete();
        }
    });
}

void SimulatedAds::load(const std::string& placement, NetworkBLoadListener listener) {
    // Moves the listener into the posted function, so it may run once per call and each use is
    // followed by a return. The placement is copied because the caller's string may be gone by
    // delivery.
    const auto fail = [&](NetworkBLoadError error, std::string message) {
        post([placement, listener = std::move(listener), error, message = std::move(message)] {
            if (listener.onFailedToLoad) {
                listener.onFailedToLoad(placement, error, message);
            }
        });
    };
    if (!m_initializedB) {
        fail(NetworkBLoadError::Initialization, "network B is not initialised");
        return;
    }
    if (placement.empty()) {
        fail(NetworkBLoadError::InvalidArgument, "empty placement");
        return;
    }
    m_loadsB.push_back({placement, std::move(listener), m_settings.latencySeconds});
}

void SimulatedAds::finishLoadB(LoadB load) {
    // The outcome is drawn during the tick, but the placement counts as loaded only when the
    // posted function runs.
    const bool filled = draw(AdNetwork::B);
    post([this, load = std::move(load), filled] {
        if (filled) {
            m_loadedPlacements.insert(load.placement);
            if (load.listener.onAdLoaded) {
                load.listener.onAdLoaded(load.placement);
            }
        } else {
            log().info("ads: network B '{}' did not fill", load.placement);
            if (load.listener.onFailedToLoad) {
                load.listener.onFailedToLoad(load.placement, NetworkBLoadError::NoFill, "No fill");
            }
        }
        // Shows asked for while this placement was loading go on now.
        for (NetworkBWaitingShow& w : takeWaitingShows(m_waitingShowsB, load.placement)) {
            show(w.placement, std::move(w.listener));
        }
    });
}

void SimulatedAds::show(const std::string& placement, NetworkBShowListener listener) {
    const auto fail = [&](NetworkBShowError error, std::string message) {
        log().info("ads: network B '{}' not shown: {}", placement, message);
        post([placement, listener = std::move(listener), error, message = std::move(message)] {
            if (listener.onShowFailure) {
                listener.onShowFailure(placement, error, message);
            }
        });
    };
    // The order of these checks matters: a show refused here, by showFailsB or by a busy screen
    // returns before the erase below, so the placement stays loaded for another try.
    if (!m_initializedB) {
        fail(NetworkBShowError::NotInitialized, "network B is not initialised");
        return;
    }
    if (m_settings.showFailsB) {
        fail(NetworkBShowError::Internal, "simulated show failure");
        return;
    }
    if (m_showing) {
        fail(NetworkBShowError::AlreadyShowing, "another ad is on screen");
        return;
    }
    // Erasing is what uses up the load; a second show needs a new one.
    if (m_loadedPlacements.erase(placement) > 0) {
        startShowB(placement, std::move(listener));
        return;
    }
    const bool loading = std::any_of(m_loadsB.begin(), m_loadsB.end(),
                                     [&](const LoadB& l) { return l.placement == placement; });
    if (loading) {
        // No answer yet: finishLoadB() calls show() again with this listener once the load has
        // been answered.
        m_waitingShowsB.push_back({placement, std::move(listener)});
        return;
    }
    fail(NetworkBShowError::NotReady, "placement not loaded");
}

void SimulatedAds::startShowB(const std::string& placement, NetworkBShowListener listener) {
    Showing s;
    // A network B show names only its placement, so the settings decide whether it is rewarded.
    s.ad.kind = m_settings.isRewardedPlacement(placement) ? AdKind::BRewarded : AdKind::BInterstitial;
    s.ad.unit = placement;
    s.ad.length = s.ad.rewarded() ? m_settings.rewardedSeconds : m_settings.interstitialSeconds;
    s.listenerB = std::move(listener);
    m_showing = std::move(s);
    ++m_shown[index(m_showing->ad.kind)];
    log().info("ads: showing {} '{}'", adKindName(m_showing->ad.kind), placement);
    // Copies the start callback, because the ad may be ended and m_showing emptied before
    // delivery. The rest of the listener stays in m_showing for endShowing().
    post([placement, start = m_showing->listenerB.onShowStart] {
        if (start) {
            start(placement);
        }
    });
}

void SimulatedAds::setMetaData(const NetworkBMetaData& data) {
    // Replaces the whole record: entries of an earlier one in the same category are not merged in.
    m_metaData[data.category] = data;
    for (const auto& [key, value] : data.entries) {
        log().info("ads: network B metadata {}.{} = {}", printableForLog(data.category), printableForLog(key),
                   printableForLog(value));
    }
}

// The result points into m_metaData: a later record of the same category changes what it shows,
// and reset() leaves it dangling.
const NetworkBMetaData* SimulatedAds::metaData(const std::string& category) const {
    const auto it = m_metaData.find(category);
    return it == m_metaData.end() ? nullptr : &it->second;
}

// ---- time ----

void SimulatedAds::tick(double realSeconds) {
    // Written as a negated test so that NaN becomes 0 too; a NaN step would turn the remaining
    // times into NaN, and those loads would never finish.
    if (!(realSeconds >= 0.0)) {
        realSeconds = 0.0;
    }
    // Answer in request order; answers posted here are delivered by the frame's drain.
    std::vector<LoadA> doneA;
    // Finished loads are moved out first and answered after the loop, so the list is not in use
    // while answers are worked out.
    for (auto it = m_loadsA.begin(); it != m_loadsA.end();) {
        it->remaining -= realSeconds;
        if (it->remaining <= 0.0) {
            doneA.push_back(std::move(*it));
            it = m_loadsA.erase(it);
        } else {
            ++it;
        }
    }
    for (const LoadA& l : doneA) {
        finishLoadA(l);
    }
    // Network B comes second, so when loads of both finish in one tick, A takes its random numbers
    // first.
    std::vector<LoadB> doneB;
    for (auto it = m_loadsB.begin(); it != m_loadsB.end();) {
        it->remaining -= realSeconds;
        if (it->remaining <= 0.0) {
            doneB.push_back(std::move(*it));
            it = m_loadsB.erase(it);
        } else {
            ++it;
        }
    }
    for (LoadB& l : doneB) {
        finishLoadB(std::move(l));
    }

    if (m_showing) {
        ShowingAd& ad = m_showing->ad;
        ad.elapsed += realSeconds;
        // The flag makes the reward a single event, however many ticks follow. The ad stays on
        // screen after its end until a control ends it.
        if (ad.rewarded() && ad.finished() && !ad.rewardEarned) {
            ad.rewardEarned = true;
            log().info("ads: {} '{}' watched to its end", adKindName(ad.kind), ad.unit);
            // Empty for a network B ad, which has no separate reward event; its listener learns
            // the result from the completion state in endShowing().
            if (const auto a = m_showing->adA.lock()) {
                postEarned(*a);
            }
        }
    }
    std::erase_if(m_banners, [](const std::weak_ptr<NetworkAAd>& w) {
        const auto a = w.lock();
        return !a || a->isDestroyed();
    });
}

// Both networks draw from one generator. Rates of 1 and 0 return without touching it, so they do
// not shift the sequence for the other network. At a rate of 0.7, a draw of 0.65 fills and one of
// 0.7 does not.
bool SimulatedAds::draw(AdNetwork network) {
    const double rate = m_settings.fillRate[index(network)];
    if (rate >= 1.0) {
        return true;
    }
    if (rate <= 0.0) {
        return false;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < rate;
}

std::vector<SimulatedAds::VisibleBanner> SimulatedAds::visibleBanners() const {
    std::vector<VisibleBanner> out;
    for (const auto& w : m_banners) {
        // A banner enters m_banners before its Loaded state is delivered, and may be loading again
        // later; it is left out in both cases.
        if (const auto a = w.lock(); a && a->isLoaded()) {
            out.push_back({a->serial(), a->unitId(), a->bannerSize(), a->bannerPosition()});
        }
    }
    return out;
}

// ---- controls ----

void SimulatedAds::reset() {
    // Queued answers hold this object and would write old results, such as m_initializedB, into
    // the cleared state. Network B's answers go through the same post(), so one discard covers
    // both networks.
    AdNetworks::discard(static_cast<NetworkAService*>(this));
    // Restarts the random sequence, so the same requests get the same fills again. The settings
    // themselves are kept.
    m_rng.seed(m_settings.seed);
    m_waitingInitA.clear();
    m_waitingInitB.clear();
    m_initializedB = false;
    m_gameIdB.clear();
    m_testModeB = false;
    m_loadsA.clear();
    m_loadsB.clear();
    m_waitingShowsB.clear();
    m_loadedPlacements.clear();
    m_banners.clear();
    m_showing.reset();
    m_shown.fill(0);
    m_metaData.clear();
}

// Restarts the random sequence and releases initialisations held so far if the new settings let
// them complete. Loads already waiting keep their old latency.
void SimulatedAds::setSettings(AdsSettings settings) {
    m_settings = std::move(settings);
    m_rng.seed(m_settings.seed);
    if (m_settings.initCompletes[0]) {
        completeInitA();
    }
    if (m_settings.initCompletes[1]) {
        // Goes through the setter because completeInitB() takes one listener, and the setter
        // empties the waiting list.
        setInitCompletes(AdNetwork::B, true);
    }
}

void SimulatedAds::setFill(AdNetwork network, bool fills) {
    m_settings.fillRate[index(network)] = fills ? 1.0 : 0.0;
}

void SimulatedAds::setFillRate(AdNetwork network, double rate) {
    // Out-of-range rates are pulled in: 1.5 becomes 1 and -0.2 becomes 0.
    m_settings.fillRate[index(network)] = std::clamp(rate, 0.0, 1.0);
}

void SimulatedAds::setLatency(double seconds) {
    // Negative values and NaN both fail the comparison and become 0.
    m_settings.latencySeconds = seconds > 0.0 ? seconds : 0.0;
}

void SimulatedAds::setInitCompletes(AdNetwork network, bool completes) {
    m_settings.initCompletes[index(network)] = completes;
    // Switching off only holds later initialisations; a completion already posted or delivered
    // stands.
    if (!completes) {
        return;
    }
    if (network == AdNetwork::A) {
        completeInitA();
        return;
    }
    std::vector<NetworkBInitListener> waiting;
    waiting.swap(m_waitingInitB);
    for (NetworkBInitListener& l : waiting) {
        completeInitB(std::move(l));
    }
}

bool SimulatedAds::finishShowing() {
    if (!m_showing) {
        log().warn("ads: finish: no ad on screen");
        return false;
    }
    ShowingAd& ad = m_showing->ad;
    // Brings the time up to the full length but keeps a longer time already reached.
    ad.elapsed = std::max(ad.elapsed, ad.length);
    // tick() may have paid the reward already. When it is paid here, it is posted ahead of the
    // closing that endShowing() posts.
    if (ad.rewarded() && !ad.rewardEarned) {
        ad.rewardEarned = true;
        if (const auto a = m_showing->adA.lock()) {
            postEarned(*a);
        }
    }
    return endShowing("finished", true);
}

bool SimulatedAds::skipShowing() {
    if (!m_showing) {
        log().warn("ads: skip: no ad on screen");
        return false;
    }
    // An ad that has already run its full length counts as completed even when skipped, so network
    // B hears Completed.
    return endShowing("skipped", m_showing->ad.finished());
}

bool SimulatedAds::closeShowing() {
    if (!m_showing) {
        log().warn("ads: close: no ad on screen");
        return false;
    }
    return endShowing("closed", m_showing->ad.finished());
}

bool SimulatedAds::endShowing(const char* how, bool watchedToEnd) {
    // Callers must have checked that an ad is on screen, since an empty optional may not be
    // dereferenced. The slot is freed before anything is posted, so a new show can start before
    // the closing event is delivered.
    Showing s = std::move(*m_showing);
    m_showing.reset();
    log().info("ads: {} '{}' {}{}", adKindName(s.ad.kind), s.ad.unit, how,
               s.ad.rewarded() && !s.ad.rewardEarned ? " before its end: no reward" : "");
    if (s.ad.kind == AdKind::AInterstitial || s.ad.kind == AdKind::ARewarded) {
        // If the holder has let go of the ad there is nobody to tell, but the show still ends and
        // the result is true.
        if (const auto a = s.adA.lock()) {
            postClosed(*a);
        }
        return true;
    }
    const NetworkBCompletion state =
        watchedToEnd ? NetworkBCompletion::Completed : NetworkBCompletion::Skipped;
    post([placement = s.ad.unit, done = std::move(s.listenerB.onShowComplete), state] {
        if (done) {
            done(placement, state);
        }
    });
    return true;
}

int SimulatedAds::shownCount(AdKind kind) const {
    return m_shown[index(kind)];
}

// False means a usage error, no ad to end, or an unmet expectation; message is filled in either
// way. Words are split at white space, so extra spaces do not matter.
bool SimulatedAds::scriptCommand(std::string_view command, std::string& message) {
    std::istringstream in{std::string(command)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    const auto usage = [&](const char* text) {
        message = text;
        return false;
    };
    if (words.empty()) {
        return usage("ads: expected fill, latency, init, finish, skip, close or expect");
    }
    const std::string& verb = words[0];
    if (verb == "fill" || verb == "init") {
        bool on = false;
        // The network is parsed only when there are three words, which makes words[2] below valid
        // to read. "fill A off" passes; "fill A" ends in the usage text.
        const auto network = words.size() == 3 ? parseNetwork(words[1]) : std::nullopt;
        if (!network || !parseOnOff(words[2], on)) {
            return usage(verb == "fill" ? "ads fill: expected 'fill A|B on|off'"
                                        : "ads init: expected 'init A|B on|off'");
        }
        if (verb == "fill") {
            setFill(*network, on);
        } else {
            setInitCompletes(*network, on);
        }
        message = fmt::format("ads {} {} {}", verb, words[1], on ? "on" : "off");
        return true;
    }
    if (verb == "latency") {
        double seconds = -1.0;
        if (words.size() == 2) {
            const std::string& t = words[1];
            char* end = nullptr;
            seconds = std::strtod(t.c_str(), &end);
            // The number must take up the whole word: "1.5" is accepted, while "2s" stops at the s
            // and goes back to the invalid -1.
            if (end != t.c_str() + t.size()) {
                seconds = -1.0;
            }
        }
        // The negated range test also turns away NaN, which strtod accepts as text.
        if (!(seconds >= 0.0 && seconds <= 3600.0)) {
            return usage("ads latency: expected seconds from 0 to 3600");
        }
        setLatency(seconds);
        message = fmt::format("ads latency {}", seconds);
        return true;
    }
    if (verb == "finish" || verb == "skip" || verb == "close") {
        if (words.size() != 1) {
            return usage("ads finish|skip|close take no argument");
        }
        const bool done = verb == "finish" ? finishShowing()
                          : verb == "skip" ? skipShowing()
                                           : closeShowing();
        message = done ? "ads " + verb : "ads " + verb + ": no ad on screen";
        return done;
    }
    if (verb == "expect") {
        const auto kind = words.size() == 3 ? parseAdKind(words[1]) : std::nullopt;
        int expected = -1;
        if (kind) {
            const std::string& t = words[2];
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), expected);
            // Rejects numbers that overflow int, trailing text such as "3x", and negatives; -1
            // then marks the count as invalid.
            if (ec != std::errc() || end != t.data() + t.size() || expected < 0) {
                expected = -1;
            }
        }
        if (!kind || expected < 0) {
            return usage("ads expect: expected 'expect "
                         "A.interstitial|A.rewarded|A.banner|B.interstitial|B.rewarded N'");
        }
        const int actual = shownCount(*kind);
        message = fmt::format("ads expect {}: shown {} time(s), expected {}", words[1], actual, expected);
        // The match is exact, counting shows since the last reset(): two shown against an expected
        // 1 fails.
        return actual == expected;
    }
    return usage("ads: expected fill, latency, init, finish, skip, close or expect");
}

} // namespace engine
