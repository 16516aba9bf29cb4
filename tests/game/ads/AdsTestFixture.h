#pragma once
// A world for the ad components: the scriptable networks as the current ones, their callbacks
// drained every frame, and helpers for the three device classes the manager tells apart.
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/FakeAdNetworks.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testing_support {

/// The device classes of the ad manager's gate.
enum class DeviceClass {
    Invalid, ///< 1536 MB, "Android OS 8.1.0 ...": no advertising at all
    Small,   ///< 900 MB: network A only
    Large,   ///< 3072 MB: both networks
};

class AdsTestFixture : public ::testing::Test {
protected:
    AdsTestFixture() {
        engine::AdNetworks::setCurrent(&fake, &fake);
        tw->addSystem(std::make_unique<engine::AdsSystem>());
        setDevice(DeviceClass::Large);
        // A launch after the player accepted the privacy policy: the manager starts its networks.
        engine::Preferences::setInt("PolicyAgreed", 1);
    }
    ~AdsTestFixture() override { engine::AdNetworks::setCurrent(nullptr, nullptr); }

    void setDevice(DeviceClass c) {
        switch (c) {
        case DeviceClass::Invalid:
            tw.device().setSystemMemoryMB(1536);
            tw.device().setOperatingSystem("Android OS 8.1.0 / API-27 (OPM1.171019.011)");
            break;
        case DeviceClass::Small:
            tw.device().setSystemMemoryMB(900);
            tw.device().setOperatingSystem("Android OS 9 / API-28");
            break;
        case DeviceClass::Large:
            tw.device().setSystemMemoryMB(3072);
            tw.device().setOperatingSystem("Android OS 10 / API-29");
            break;
        }
    }

    /// A started ad manager with the units of a typical scene; `configure` may change its fields
    /// before it awakes. Runs the frames of its start-up (initialisation, first loads).
    game::AdCalls* makeManager(const std::function<void(game::AdCalls&)>& configure = {},
                               const char* name = "AdManager") {
        game::AdCalls* m = nullptr;
        tw.build([&] {
            m = tw.make(name)->addComponent<game::AdCalls>();
            m->TessenIdAndroid = "tessen-game";
            m->Korva_Interstitial_Android = "korva-interstitial";
            m->Korva_Banner_Android1 = "korva-banner-1";
            m->Korva_Banner_Android2 = "korva-banner-2";
            m->Korva_Rewarded_Android = "korva-rewarded";
            m->Tessen_Interstitial_Android = "Tessen_Placement";
            if (configure) {
                configure(*m);
            }
        });
        tw.step(3);
        return m;
    }

    TestWorld tw;
    engine::FakeAdNetworks fake;
};

} // namespace testing_support
