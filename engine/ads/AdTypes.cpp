/*
 * Turns the ad value types into names and back, and sorts waiting network B shows out of a list.
 * One table serves both directions of the kind names, so text from adKindName reads back through
 * parseAdKind as the same kind. The enum switches let one enumerator break out to the final
 * return, which also answers for a value outside the enum.
 */
#include "engine/ads/AdTypes.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A kind without an entry here still compiles, but its name becomes "unknown", a text that
// parseAdKind refuses.
constexpr std::array<std::pair<AdKind, std::string_view>, 5> kKindNames = {{
    {AdKind::AInterstitial, "A.interstitial"},
    {AdKind::ARewarded, "A.rewarded"},
    {AdKind::ABanner, "A.banner"},
    {AdKind::BInterstitial, "B.interstitial"},
    {AdKind::BRewarded, "B.rewarded"},
}};

} // namespace

std::string_view adKindName(AdKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) {
            return name;
        }
    }
    return "unknown";
}

std::optional<AdKind> parseAdKind(std::string_view name) {
    for (const auto& [k, text] : kKindNames) {
        if (text == name) {
            return k;
        }
    }
    return std::nullopt;
}

// The result refers to a member of this object, so it must not outlive the object, and it changes
// when that unit is set again.
const std::string& NetworkATestUnits::forFormat(AdFormat format) const {
    switch (format) {
    case AdFormat::Interstitial:
        return interstitial;
    case AdFormat::Rewarded:
        return rewarded;
    case AdFormat::Banner:
        break;
    }
    return banner;
}

NetworkBMetaData NetworkBMetaData::consent(bool given) {
    NetworkBMetaData data;
    data.category = "gdpr";
    data.set("consent", given ? "true" : "false");
    return data;
}

std::string_view completionName(NetworkBCompletion state) {
    switch (state) {
    case NetworkBCompletion::Completed:
        return "completed";
    case NetworkBCompletion::Skipped:
        return "skipped";
    case NetworkBCompletion::Failed:
        break;
    }
    return "failed";
}

std::string_view errorName(NetworkBInitError error) {
    switch (error) {
    case NetworkBInitError::InternalError:
        return "internal error";
    case NetworkBInitError::InvalidArgument:
        return "invalid argument";
    case NetworkBInitError::Unknown:
        break;
    }
    return "unknown";
}

std::string_view errorName(NetworkBLoadError error) {
    switch (error) {
    case NetworkBLoadError::Initialization:
        return "not initialised";
    case NetworkBLoadError::NoFill:
        return "no fill";
    case NetworkBLoadError::InvalidArgument:
        return "invalid argument";
    case NetworkBLoadError::Internal:
        return "internal error";
    case NetworkBLoadError::Unknown:
        break;
    }
    return "unknown";
}

std::string_view errorName(NetworkBShowError error) {
    switch (error) {
    case NetworkBShowError::NotInitialized:
        return "not initialised";
    case NetworkBShowError::NotReady:
        return "not ready";
    case NetworkBShowError::AlreadyShowing:
        return "already showing";
    case NetworkBShowError::Internal:
        return "internal error";
    case NetworkBShowError::Unknown:
        break;
    }
    return "unknown";
}

// The iterator advances only when nothing was erased, because erase() already returns the next
// element. Waiting shows for P, Q, P with `placement` P give both P shows in order and leave Q.
// `placement` must not refer to a string inside `waiting`, whose elements are moved during the
// loop.
std::vector<NetworkBWaitingShow> takeWaitingShows(std::vector<NetworkBWaitingShow>& waiting,
                                                  const std::string& placement) {
    std::vector<NetworkBWaitingShow> taken;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->placement == placement) {
            taken.push_back(std::move(*it));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

} // namespace engine
