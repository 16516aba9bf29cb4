/*
 * Mirrors the state of SimulatedAds into UI widgets: one full-screen panel for the ad being shown
 * and one strip per visible banner. sync() drives it all: it builds the canvas the first time
 * there is something to draw, then brings strips and panel into line with what the ads report.
 * Control flows back through the Close and Skip buttons, which call the SimulatedAds given to the
 * latest sync(); the widgets follow at the next sync(). If the root object is gone, sync() builds
 * the whole tree again once an ad or banner needs it.
 */
#include "engine/ads/AdOverlay.h"

#include "engine/core/World.h"
#include "engine/ui/UiBuilder.h"

#include <cmath>

namespace engine {
namespace {

constexpr Vec4 kBackdrop{0.05f, 0.06f, 0.09f, 1.0f};
constexpr Vec4 kCreative{0.14f, 0.3f, 0.6f, 1.0f};
constexpr Vec4 kBannerColour{0.12f, 0.16f, 0.24f, 0.95f};
constexpr Vec4 kCloseColour{0.75f, 0.2f, 0.2f, 1.0f};
constexpr Vec4 kSkipColour{0.3f, 0.3f, 0.35f, 1.0f};
constexpr Vec4 kDim{0.75f, 0.78f, 0.85f, 1.0f};

std::string kindLabel(AdKind kind) {
    switch (kind) {
    case AdKind::AInterstitial:
        return "Network A - interstitial";
    case AdKind::ARewarded:
        return "Network A - rewarded";
    case AdKind::ABanner:
        return "Network A - banner";
    case AdKind::BInterstitial:
        return "Network B - interstitial";
    case AdKind::BRewarded:
        break;
    }
    // BRewarded leaves the switch to land here, so the function returns a label on every path.
    return "Network B - rewarded";
}

// In the reference layout; the widgets keep to the screen's edges from there (Widget).
Rect bannerRect(const SimulatedAds::VisibleBanner& b) {
    const Rect reference = Canvas::referenceRect();
    // A full-width banner makes both centreX and right 0, so the left, centre and right variants
    // of a row coincide.
    const float w = b.size == BannerSize::FullWidth ? reference.w : AdOverlay::kStandardBannerWidth;
    const float h = AdOverlay::kBannerHeight;
    const float centreX = (reference.w - w) * 0.5f;
    const float left = 0.0f;
    const float right = reference.w - w;
    const float top = 0.0f;
    const float bottom = reference.h - h;
    switch (b.position) {
    case BannerPosition::Top:
        return {centreX, top, w, h};
    case BannerPosition::TopLeft:
        return {left, top, w, h};
    case BannerPosition::TopRight:
        return {right, top, w, h};
    case BannerPosition::BottomLeft:
        return {left, bottom, w, h};
    case BannerPosition::BottomRight:
        return {right, bottom, w, h};
    case BannerPosition::Center:
        return {centreX, (reference.h - h) * 0.5f, w, h};
    case BannerPosition::Bottom:
        break;
    }
    return {centreX, bottom, w, h};
}

} // namespace

void AdOverlay::sync(World& world, SimulatedAds& ads) {
    // Stored before the early return below, so the buttons act on the latest object passed in. It
    // is not owned and must stay alive while the buttons can be clicked.
    m_ads = &ads;
    const SimulatedAds::ShowingAd* showing = ads.showing();
    std::vector<SimulatedAds::VisibleBanner> banners = ads.visibleBanners();
    if (!m_root) {
        if (showing == nullptr && banners.empty()) {
            return; // nothing to draw yet: no canvas in worlds that never show an ad
        }
        build(world);
    }
    syncBanners(world, banners);
    syncFullScreen(showing);
}

void AdOverlay::build(World& world) {
    World::ConstructionScope scope(world);
    Canvas* canvas = makeCanvas(world, "AdOverlay", kSortOrder);
    m_root = &canvas->gameObject();
    world.keepOnLoad(m_root.get());
    m_bannerLayer = world.createObject("Banners", m_root.get());
    // Strips of an earlier tree went with their root. Forgetting the old list too makes the
    // syncBanners() that follows see a difference and recreate them.
    m_banners.clear();
    m_strips.clear();

    // Built over the whole reference canvas, so the backdrop stretches to the screen and the buttons
    // keep to its corners.
    Image* backdrop = makePanel(world, canvas, "FullScreenAd", Canvas::referenceRect(), kBackdrop);
    // Card, texts and buttons are all children of the backdrop, so switching this one object shows
    // or hides the whole ad.
    m_fullScreen = &backdrop->gameObject();
    // The "ad" itself: a card the title and countdown sit on.
    Image* creative = makePanel(world, backdrop, "Creative", {260.0f, 180.0f, 760.0f, 320.0f}, kCreative);
    creative->cornerRadius = 24.0f;
    creative->raycastTarget = false;
    m_creative = creative;
    // The card is centred at 260 + 760 / 2 = 640, the middle of these 1280-wide text boxes, and
    // its height, 180 to 500, encloses all three.
    m_title = makeText(world, backdrop, "Title", {0.0f, 220.0f, 1280.0f, 100.0f}, "Advertisement", 72);
    m_subtitle = makeText(world, backdrop, "Subtitle", {0.0f, 320.0f, 1280.0f, 50.0f}, "", 28, kDim);
    m_countdown = makeText(world, backdrop, "Countdown", {0.0f, 400.0f, 1280.0f, 60.0f}, "", 36);
    m_close = makeButton(world, backdrop, "Close", {1080.0f, 24.0f, 176.0f, 64.0f}, "Close", kCloseColour);
    m_skip = makeButton(world, backdrop, "Skip", {1080.0f, 632.0f, 176.0f, 64.0f}, "Skip", kSkipColour);
    // The buttons act through the system's sync target, never a component: the world is paused
    // while they are on screen.
    m_close->onClick.addListener([this] {
        if (m_ads) {
            m_ads->closeShowing();
        }
    });
    m_skip->onClick.addListener([this] {
        if (m_ads) {
            m_ads->skipShowing();
        }
    });
    // Starts hidden, as a banner alone can cause the build; syncFullScreen() turns it on in the
    // same sync() if an ad is showing.
    m_fullScreen->setActive(false);
}

void AdOverlay::syncFullScreen(const SimulatedAds::ShowingAd* showing) {
    if (!m_fullScreen) {
        return;
    }
    if (showing == nullptr) {
        if (m_fullScreen->activeSelf()) {
            m_fullScreen->setActive(false);
        }
        return;
    }
    m_subtitle->text = kindLabel(showing->kind) + " - " + showing->unit;
    // Rounds up, so 4.2 s left reads 5. The small subtraction keeps rounding noise from adding a
    // second: 3.0000001 reads 3, not 4.
    const int seconds = static_cast<int>(std::ceil(showing->remaining() - 1e-6));
    if (showing->rewarded()) {
        m_countdown->text = showing->finished() ? "Reward earned" : "Reward in " + std::to_string(seconds);
    } else {
        m_countdown->text = showing->finished() ? "" : "Close in " + std::to_string(seconds);
    }
    // Interstitials: close once the countdown is over. Rewarded: skip (no reward) until the end,
    // then close.
    const bool closable = showing->finished();
    const bool skippable = showing->rewarded() && !showing->finished();
    if (m_close->gameObject().activeSelf() != closable) {
        m_close->gameObject().setActive(closable);
    }
    if (m_skip->gameObject().activeSelf() != skippable) {
        m_skip->gameObject().setActive(skippable);
    }
    // Shown last, once texts and buttons are set, so the panel never appears with the previous
    // ad's contents.
    if (!m_fullScreen->activeSelf()) {
        m_fullScreen->setActive(true);
    }
}

void AdOverlay::syncBanners(World& world, const std::vector<SimulatedAds::VisibleBanner>& banners) {
    bool stripsAlive = true;
    for (const auto& s : m_strips) {
        stripsAlive = stripsAlive && s.get() != nullptr;
    }
    // Strips are kept only while the list is equal, order included, and each strip's object still
    // exists; otherwise all are replaced.
    if (banners == m_banners && stripsAlive) {
        return;
    }
    for (const auto& s : m_strips) {
        world.destroy(s.get());
    }
    m_strips.clear();
    m_banners = banners;
    World::ConstructionScope scope(world);
    for (const auto& b : banners) {
        Image* strip =
            makePanel(world, m_bannerLayer.get(), "Banner " + b.unit, bannerRect(b), kBannerColour);
        makeText(world, strip, "Label", {0.0f, 0.0f, strip->size.x, kBannerHeight}, "Advertisement", 26);
        m_strips.push_back(&strip->gameObject());
    }
}

std::vector<GameObject*> AdOverlay::bannerStrips() const {
    std::vector<GameObject*> out;
    for (const auto& s : m_strips) {
        // Leaves out strips already marked for destruction, which still resolve to an object until
        // they are really removed.
        if (GameObject* o = s.get(); o && !o->destroyPending()) {
            out.push_back(o);
        }
    }
    return out;
}

} // namespace engine
