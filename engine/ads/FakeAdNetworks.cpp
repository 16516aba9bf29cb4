/*
 * Plays both ad networks from a script: loads and initialisations are recorded, then succeed, fail
 * or are held for a later answer, as set for each network. Outcomes reach the game through posted
 * callbacks. Both networks share one full-screen slot, m_showing, which stays taken until
 * finishShowing, skipShowing or closeShowing frees it. Network B must be initialised before it
 * loads and loaded before it shows, though a show asked for during a load waits for that load's
 * answer.
 */
#include "engine/ads/FakeAdNetworks.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// The enumerator's value is the index, so m_loads and m_shows need a slot for every AdKind.
size_t kindSlot(AdKind kind) {
    return static_cast<size_t>(kind);
}

AdKind kindOf(const NetworkAAd& ad) {
    switch (ad.format()) {
    case AdFormat::Interstitial:
        return AdKind::AInterstitial;
    case AdFormat::Rewarded:
        return AdKind::ARewarded;
    case AdFormat::Banner:
        break;
    }
    return AdKind::ABanner;
}

// Placements are told apart by name, as the game names them ("Rewarded_Android").
AdKind kindOfPlacement(const std::string& placement) {
    // The search is case-sensitive and matches anywhere in the name: "Rewarded_Android" is
    // rewarded, "rewarded_android" counts as an interstitial.
    return placement.find("Rewarded") != std::string::npos ? AdKind::BRewarded : AdKind::BInterstitial;
}

} // namespace

FakeAdNetworks::FakeAdNetworks() = default;
FakeAdNetworks::~FakeAdNetworks() = default;

// Throws once per stored message: the swap empties it first, so the next call goes through. The
// request methods call this before anything else, so a call that throws is neither counted nor
// recorded.
void FakeAdNetworks::maybeThrow() {
    if (!m_throwMessage.empty()) {
        std::string message;
        message.swap(m_throwMessage);
        throw std::runtime_error(message);
    }
}

// ---- network A ----

void FakeAdNetworks::initialize(std::function<void()> onInitComplete) {
    maybeThrow();
    // In the per-network arrays, index 0 is network A and index 1 is network B.
    ++m_initCalls[0];
    switch (m_initAnswer[0]) {
    case Answer::Succeed:
        post(std::move(onInitComplete));
        break;
    case Answer::Hold:
        m_heldInitA.push_back(std::move(onInitComplete));
        break;
    case Answer::Fail:
        break; // network A reports nothing when it cannot start
    }
}

void FakeAdNetworks::adCreated(NetworkAAd& ad) {
    maybeThrow();
    // A weak reference keeps the list from prolonging an ad's life; liveBanners passes over the
    // ones that are gone.
    m_created.push_back(ad.weak_from_this());
}

void FakeAdNetworks::loadAd(NetworkAAd& ad, const AdRequest&) {
    maybeThrow();
    // The load is recorded whatever the answer turns out to be, including one that is held.
    m_loads[kindSlot(kindOf(ad))].push_back(ad.unitId());
    switch (m_loadAnswer[0]) {
    case Answer::Succeed:
        answerLoadA(ad, true);
        break;
    case Answer::Fail:
        answerLoadA(ad, false);
        break;
    case Answer::Hold:
        m_heldLoadsA.push_back(ad.weak_from_this());
        break;
    }
}

void FakeAdNetworks::answerLoadA(NetworkAAd& ad, bool filled) {
    if (!filled) {
        postLoadFailed(ad, {3, "No fill"});
        return;
    }
    postLoaded(ad);
    // No showAd call is needed for a banner: it counts as shown once it has loaded. The check is
    // posted after the load result and tests the ad again, so a banner destroyed in between is not
    // counted.
    if (ad.format() == AdFormat::Banner) {
        post([this, weak = ad.weak_from_this()] {
            if (const auto a = weak.lock(); a && a->isLoaded()) {
                m_shows[kindSlot(AdKind::ABanner)].push_back(a->unitId());
            }
        });
    }
}

void FakeAdNetworks::showAd(NetworkAAd& ad) {
    maybeThrow();
    // With the screen taken, the second ad is just told that it closed. No show is recorded and
    // the ad on screen stays.
    if (m_showing) {
        postClosed(ad);
        return;
    }
    m_showing = Showing{kindOf(ad), ad.unitId(), ad.weak_from_this(), {}};
    m_shows[kindSlot(m_showing->kind)].push_back(ad.unitId());
}

// ---- network B ----

void FakeAdNetworks::initialize(const std::string& gameId, bool testMode, NetworkBInitListener listener) {
    maybeThrow();
    ++m_initCalls[1];
    m_gameId = gameId;
    m_testMode = testMode;
    switch (m_initAnswer[1]) {
    case Answer::Succeed:
        answerInitB(std::move(listener), true);
        break;
    case Answer::Fail:
        answerInitB(std::move(listener), false);
        break;
    case Answer::Hold:
        m_heldInitB.push_back(std::move(listener));
        break;
    }
}

void FakeAdNetworks::answerInitB(NetworkBInitListener listener, bool ok) {
    // The flag changes when the posted callback runs, not during initialize(), so a load() made
    // before then fails as not initialised. It is set ahead of the listener, which can therefore
    // load at once.
    post([this, listener = std::move(listener), ok] {
        if (ok) {
            m_initializedB = true;
            if (listener.onInitializationComplete) {
                listener.onInitializationComplete();
            }
        } else if (listener.onInitializationFailed) {
            listener.onInitializationFailed(NetworkBInitError::InternalError, "initialisation failed");
        }
    });
}

void FakeAdNetworks::load(const std::string& placement, NetworkBLoadListener listener) {
    maybeThrow();
    m_loads[kindSlot(kindOfPlacement(placement))].push_back(placement);
    HeldLoadB held{placement, std::move(listener)};
    if (!m_initializedB) {
        post([held = std::move(held)] {
            if (held.listener.onFailedToLoad) {
                held.listener.onFailedToLoad(held.placement, NetworkBLoadError::Initialization,
                                             "not initialised");
            }
        });
        return;
    }
    // Entered before the answer is chosen, so show() sees the placement as loading even while the
    // answer is held. Loading it twice makes two entries, and each answer removes one.
    m_pendingPlacementsB.push_back(placement);
    switch (m_loadAnswer[1]) {
    case Answer::Succeed:
        answerLoadB(std::move(held), true);
        break;
    case Answer::Fail:
        answerLoadB(std::move(held), false);
        break;
    case Answer::Hold:
        m_heldLoadsB.push_back(std::move(held));
        break;
    }
}

void FakeAdNetworks::answerLoadB(HeldLoadB load, bool filled) {
    post([this, load = std::move(load), filled] {
        const auto pending =
            std::find(m_pendingPlacementsB.begin(), m_pendingPlacementsB.end(), load.placement);
        if (pending != m_pendingPlacementsB.end()) {
            m_pendingPlacementsB.erase(pending);
        }
        if (filled) {
            // Marked as loaded before the listener runs, so the listener can show the placement
            // straight away.
            m_loadedPlacements.push_back(load.placement);
            if (load.listener.onAdLoaded) {
                load.listener.onAdLoaded(load.placement);
            }
        } else if (load.listener.onFailedToLoad) {
            load.listener.onFailedToLoad(load.placement, NetworkBLoadError::NoFill, "No fill");
        }
        // Shows asked for while this placement was loading go on now (or fail as not ready).
        for (NetworkBWaitingShow& w : takeWaitingShows(m_waitingShowsB, load.placement)) {
            // The waiting shows are already off the list, so one that has to wait again, because
            // another load of the placement is pending, can be queued anew. With two waiting
            // shows, one filled load and a free screen, the first takes the screen and the second
            // fails as already showing.
            show(w.placement, std::move(w.listener));
        }
    });
}

void FakeAdNetworks::show(const std::string& placement, NetworkBShowListener listener) {
    maybeThrow();
    // Moves the listener out, so it may run only once per show; each use below is followed by a
    // return.
    const auto fail = [&](NetworkBShowError error, const char* message) {
        post([placement, listener = std::move(listener), error, message] {
            if (listener.onShowFailure) {
                listener.onShowFailure(placement, error, message);
            }
        });
    };
    if (!m_initializedB) {
        fail(NetworkBShowError::NotInitialized, "not initialised");
        return;
    }
    // These tests come before the loaded list is touched, so a show that fails here leaves the
    // loaded placement ready for another try.
    if (m_showFailsB) {
        fail(NetworkBShowError::Internal, "show failed");
        return;
    }
    if (m_showing) {
        fail(NetworkBShowError::AlreadyShowing, "another ad is on screen");
        return;
    }
    const auto loaded = std::find(m_loadedPlacements.begin(), m_loadedPlacements.end(), placement);
    if (loaded == m_loadedPlacements.end()) {
        // A placement still loading shows once it has, as the simulated network does.
        if (std::find(m_pendingPlacementsB.begin(), m_pendingPlacementsB.end(), placement) !=
            m_pendingPlacementsB.end()) {
            m_waitingShowsB.push_back({placement, std::move(listener)});
            return;
        }
        fail(NetworkBShowError::NotReady, "placement not loaded");
        return;
    }
    // Removes one entry, so each load pays for one show. A placement loaded twice can be shown
    // twice.
    m_loadedPlacements.erase(loaded);
    const AdKind kind = kindOfPlacement(placement);
    // The listener is copied because onShowStart is still needed below, while end() later takes
    // onShowComplete from the stored copy.
    m_showing = Showing{kind, placement, {}, listener};
    m_shows[kindSlot(kind)].push_back(placement);
    post([placement, start = listener.onShowStart] {
        if (start) {
            start(placement);
        }
    });
}

void FakeAdNetworks::setMetaData(const NetworkBMetaData& data) {
    maybeThrow();
    // Replaces the whole record of that category; entries of the earlier one are not merged in.
    m_metaData[data.category] = data;
}

// Returns null for a category that was not sent. The pointer leads into the map, so a later record
// of the same category changes what it shows.
const NetworkBMetaData* FakeAdNetworks::metaData(const std::string& category) const {
    const auto it = m_metaData.find(category);
    return it == m_metaData.end() ? nullptr : &it->second;
}

// ---- scripting ----

void FakeAdNetworks::completeInit(AdNetwork network, bool ok) {
    if (network == AdNetwork::A) {
        // When `ok` is false the held callbacks are dropped without a call, the same silence as a
        // failing answer in initialize().
        for (auto& done : m_heldInitA) {
            if (ok) {
                post(std::move(done));
            }
        }
        m_heldInitA.clear();
        return;
    }
    std::vector<NetworkBInitListener> held;
    held.swap(m_heldInitB);
    for (auto& l : held) {
        answerInitB(std::move(l), ok);
    }
}

void FakeAdNetworks::answerLoads(AdNetwork network, bool filled) {
    if (network == AdNetwork::A) {
        std::vector<std::weak_ptr<NetworkAAd>> held;
        // Swapping empties the member first, so each held load is taken up once.
        held.swap(m_heldLoadsA);
        for (const auto& w : held) {
            // An ad that was destroyed or has left the loading state since then gets no answer.
            if (const auto a = w.lock(); a && a->state() == NetworkAAd::State::Loading) {
                answerLoadA(*a, filled);
            }
        }
        return;
    }
    std::vector<HeldLoadB> held;
    held.swap(m_heldLoadsB);
    for (auto& l : held) {
        answerLoadB(std::move(l), filled);
    }
}

std::optional<AdKind> FakeAdNetworks::showingKind() const {
    if (!m_showing) {
        return std::nullopt;
    }
    return m_showing->kind;
}

bool FakeAdNetworks::finishShowing() {
    if (!m_showing) {
        return false;
    }
    // The reward is posted ahead of the close that end() posts. Network B needs no such step, as
    // its completion state tells whether the ad was watched.
    if (m_showing->kind == AdKind::ARewarded) {
        if (const auto a = m_showing->adA.lock()) {
            postEarned(*a);
        }
    }
    return end(true);
}

// Has the same effect as closeShowing: network A hears a close without a reward, network B hears
// Skipped. Both return false when nothing is on screen.
bool FakeAdNetworks::skipShowing() {
    return m_showing && end(false);
}

bool FakeAdNetworks::closeShowing() {
    return m_showing && end(false);
}

// Needs an ad in m_showing, which its callers test first. The slot is freed before anything is
// posted, so a callback can start the next show. It is freed too when the network A ad no longer
// exists, and then nobody is told.
bool FakeAdNetworks::end(bool watchedToEnd) {
    Showing s = std::move(*m_showing);
    m_showing.reset();
    if (s.kind == AdKind::AInterstitial || s.kind == AdKind::ARewarded) {
        if (const auto a = s.adA.lock()) {
            postClosed(*a);
        }
        return true;
    }
    const NetworkBCompletion state =
        watchedToEnd ? NetworkBCompletion::Completed : NetworkBCompletion::Skipped;
    post([placement = s.unit, done = s.listenerB.onShowComplete, state] {
        if (done) {
            done(placement, state);
        }
    });
    return true;
}

// Lists loaded banners in the order they were created. The shared pointers keep those ads alive
// for as long as the caller holds the result.
std::vector<std::shared_ptr<NetworkAAd>> FakeAdNetworks::liveBanners() const {
    std::vector<std::shared_ptr<NetworkAAd>> out;
    for (const auto& w : m_created) {
        if (const auto a = w.lock(); a && a->format() == AdFormat::Banner && a->isLoaded()) {
            out.push_back(a);
        }
    }
    return out;
}

} // namespace engine
