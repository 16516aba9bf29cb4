#pragma once
// A holder for a native advertisement; registers itself with the ad manager, which loads nothing.
#include "engine/core/Component.h"

namespace game {

/// When it starts it registers its own object with the ad manager as the native-ad holder and asks
/// for a native ad; the manager only checks the device, so the holder stays as the scene built it.
class NativeAd : public engine::Component {
    ENGINE_COMPONENT(NativeAd, engine::Component)
public:
    void start() override;
};

} // namespace game
