#pragma once
// Starts network B for the running platform when its scene object is created.
#include "engine/core/Component.h"

#include <string>

namespace game {

/// Initialises network B with the running platform's game identifier (`_iOSGameId` on iOS,
/// `_androidGameId` otherwise) and `_testMode` when created, and logs the outcome.
class AdsInitializer : public engine::Component {
    ENGINE_COMPONENT(AdsInitializer, engine::Component)
public:
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = false;
    /// Run time: the identifier used.
    std::string _gameId;

    void InitializeAds();

    void awake() override;
};

} // namespace game
