#pragma once
// What the simulated networks put on screen: the full-screen ad with its countdown, close and skip
// controls, and the banner strips. Made of interface widgets on a canvas above everything else.
#include "engine/ads/SimulatedAds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {

class World;

/// The simulated ads' overlay in one world. AdsSystem owns it and calls sync() every frame (also
/// while the world is paused), so its countdown and controls never depend on components running.
/// The canvas is made on first need, kept across scene loads, and made again if something destroyed
/// it (a relaunch). Main thread only.
class AdOverlay {
public:
    /// Draw order of the overlay's canvas: above every game canvas.
    static constexpr int kSortOrder = 10000;
    /// Height of a banner strip and width of a standard one, canvas pixels.
    static constexpr float kBannerHeight = 60.0f;
    /// Width of a standard banner strip, canvas pixels (full-width strips span the screen).
    static constexpr float kStandardBannerWidth = 468.0f;

    /// Brings the widgets in step with what `ads` has on screen; the close and skip controls call
    /// back into `ads`. `ads` must outlive the overlay or the next sync with another one.
    void sync(World& world, SimulatedAds& ads);

    /// The canvas object, or null before anything was shown.
    GameObject* root() const { return m_root.get(); }
    /// The full-screen panel (shown only while a full-screen ad is on screen), or null.
    GameObject* fullScreen() const { return m_fullScreen.get(); }
    /// "Advertisement" on the full-screen panel (null before it is built).
    Text* title() const { return m_title.get(); }
    /// "Close in N" / "Reward in N" / "Reward earned".
    Text* countdown() const { return m_countdown.get(); }
    /// Which network, format and unit is on screen.
    Text* subtitle() const { return m_subtitle.get(); }
    /// Shown once the countdown is over; closes the ad (SimulatedAds::closeShowing).
    Button* closeButton() const { return m_close.get(); }
    /// Shown on a rewarded ad until its end; skips it without reward (SimulatedAds::skipShowing).
    Button* skipButton() const { return m_skip.get(); }
    /// One shown strip per banner on screen, in the order SimulatedAds lists them.
    std::vector<GameObject*> bannerStrips() const;

private:
    void build(World& world);
    void syncFullScreen(const SimulatedAds::ShowingAd* showing);
    void syncBanners(World& world, const std::vector<SimulatedAds::VisibleBanner>& banners);

    SimulatedAds* m_ads = nullptr;
    Ref<GameObject> m_root;
    Ref<GameObject> m_bannerLayer;
    Ref<GameObject> m_fullScreen;
    Ref<Image> m_creative;
    Ref<Text> m_title;
    Ref<Text> m_subtitle;
    Ref<Text> m_countdown;
    Ref<Button> m_close;
    Ref<Button> m_skip;
    std::vector<SimulatedAds::VisibleBanner> m_banners;
    std::vector<Ref<GameObject>> m_strips;
};

} // namespace engine
