#pragma once
// The client of ad network B: initialisation with a game identifier, placements, consent metadata.
#include "engine/ads/AdTypes.h"

#include <string>

namespace engine {

/// Ad network B as the game sees it. Implementations: SimulatedAds (desktop) and FakeAdNetworks
/// (tests). The game reaches the process's one through AdNetworks::b(). Main thread only.
///
/// Listener functions are copied and run later, on the main thread, from the frame's callback drain
/// (AdNetworks::deliver), never inside the call that caused them.
class NetworkBService {
public:
    NetworkBService() = default;
    virtual ~NetworkBService() = default;
    NetworkBService(const NetworkBService&) = delete;
    NetworkBService& operator=(const NetworkBService&) = delete;

    /// Starts the network for `gameId` (test ads only with `testMode`); `listener` hears the outcome.
    virtual void initialize(const std::string& gameId, bool testMode, NetworkBInitListener listener) = 0;
    /// True once initialisation completed (from the delivery of onInitializationComplete on).
    virtual bool isInitialized() const = 0;
    /// Loads `placement`; `listener` hears whether it loaded.
    virtual void load(const std::string& placement, NetworkBLoadListener listener) = 0;
    /// Shows a loaded `placement` (one being loaded shows as soon as it has); `listener` hears its
    /// start and how it ended, or why it could not show. A show uses up the load.
    virtual void show(const std::string& placement, NetworkBShowListener listener) = 0;
    /// Sends a metadata record (the consent record); a later record of the same category replaces it.
    virtual void setMetaData(const NetworkBMetaData& data) = 0;
};

} // namespace engine
