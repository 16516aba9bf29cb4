#include "scenes/SplashScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/render/Camera.h"
#include "game/ads/AdCalls.h"
#include "game/ads/CrossPromoSettings.h"
#include "game/ads/cpManager.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/menus/SplashPanel.h"
#include "game/menus/VT_SoundManager.h"
#include "game/menus/checkok.h"
#include "game/menus/firsttime.h"
#include "game/settings/StoredSound.h"
#include "scenes/AdPlacements.h"
#include "scenes/MenuStyle.h"

namespace scenes {

using engine::Rect;
using engine::TextAlign;
namespace st = style;

namespace {

/// The managers that outlive this scene. Each keeps its own object across loads. A back button can
/// return here: a second ad manager then removes itself, and the sound and cross-promotion managers
/// are made only when none is live, so kept copies do not pile up.
void buildManagers(engine::World& w) {
    if (!game::VT_SoundManager::instance) {
        engine::GameObject* sound = w.createObject("SoundManager");
        auto* source = sound->addComponent<engine::AudioSource>();
        source->playOnAwake = false;
        auto* manager = sound->addComponent<game::VT_SoundManager>();
        manager->soundSource = source;
        manager->buttonMainSound = engine::ClipSynth::click();
    }

    engine::GameObject* adsObject = w.createObject("AdManager");
    auto* ads = adsObject->addComponent<game::AdCalls>();
    ads->TessenIdAndroid = "5318846";
    ads->Korva_Interstitial_Android = "tarmac/interstitial";
    ads->Korva_Banner_Android1 = "tarmac/banner-bottom";
    ads->Korva_Banner_Android2 = "tarmac/banner-top";
    ads->Korva_Rewarded_Android = "tarmac/rewarded";
    ads->Tessen_Interstitial_Android = "Interstitial_Android";
    // Test units until the game is published under its own.
    ads->TestAds = true;

    if (!game::cpManager::instance) {
        engine::GameObject* promo = w.createObject("CrossPromoManager");
        const game::CrossPromoSettings settings =
            game::CrossPromoSettings::load(game::CrossPromoSettings::defaultFile());
        settings.allowStoreSchemes();
        promo->addComponent<game::cpManager>()->_links = settings.links;
    }
}

void buildBackdrop(engine::World& w, engine::Canvas* canvas) {
    engine::Image* back =
        engine::makePanel(w, canvas, "Backdrop", engine::Canvas::referenceRect(), st::kNight);
    back->raycastTarget = false;
    st::road(w, back, 470);
    st::heading(w, back, "Title", {0, 130, 1280, 140}, "TARMAC", 132, st::kOrange, TextAlign::Center);
    st::body(w, back, "Tagline", {0, 270, 1280, 40}, "STREET  \xC2\xB7  CHASE  \xC2\xB7  STUNT", 30,
             st::kMuted, TextAlign::Center);
}

/// The splash proper: revealed by the consent panel, it checks the network and moves on.
engine::GameObject* buildGame(engine::World& w, engine::Canvas* canvas) {
    engine::GameObject* game = engine::makeUiObject(w, canvas, "Game");
    // Above the ad banner, which can come up while the splash waits.
    st::body(w, game, "Starting", {0, st::kAdBannerTop - 80, 1280, 40}, "Starting engines...", 26, st::kMuted,
             TextAlign::Center);

    engine::Image* offline = st::dimmer(w, canvas, "NoInternet");
    engine::Image* c = st::card(w, offline, "Card", {290, 170, 700, 380});
    st::heading(w, c, "Heading", {0, 36, 700, 60}, "No internet connection", 44, engine::kWhite,
                TextAlign::Center);
    st::body(w, c, "Body", {0, 116, 700, 80},
             "Tarmac needs a connection to start.\nCheck your Wi-Fi or mobile data, then retry.", 26,
             st::kMuted, TextAlign::Center);
    engine::Text* note =
        st::body(w, c, "StillOffline", {0, 200, 700, 34}, "Still offline. Try again in a moment.", 22,
                 {1.0f, 0.55f, 0.45f, 1.0f}, TextAlign::Center);
    note->gameObject().setActive(false);
    auto* splash = game->addComponent<game::SplashPanel>();
    st::button(
        w, c, "Retry", {200, 250, 300, 80}, "RETRY", st::kOrange,
        [s = engine::Ref<game::SplashPanel>(splash),
         n = engine::Ref<engine::GameObject>(&note->gameObject())] {
            if (n) {
                // Hidden for the moment of the check, so a failed retry shows it afresh.
                n->setActive(false);
            }
            if (s) {
                s->retry();
            }
        },
        32, st::kInk);
    offline->gameObject().setActive(false);

    splash->nointernet_panel = &offline->gameObject();
    splash->retryNote = &note->gameObject();
    game->setActive(false);
    return game;
}

void buildConsent(engine::World& w, engine::Canvas* canvas, engine::GameObject* game) {
    engine::Image* panel = st::dimmer(w, canvas, "Privacy");
    auto* policy = panel->gameObject().addComponent<game::PrivacyPolicy>();
    policy->Game = game;

    engine::Image* c = st::card(w, panel, "Card", {240, 110, 800, 500});
    st::heading(w, c, "Heading", {50, 36, 700, 60}, "Before you drive", 46);
    st::body(w, c, "Body", {50, 110, 700, 110},
             "Tarmac is free and shows ads. Our ad partners may use your\n"
             "device's advertising identifier to choose them.\n"
             "Please read and accept our Privacy Policy to play.",
             24);
    engine::Button* read = st::button(w, c, "PolicyLink", {50, 232, 330, 50}, "Read the Privacy Policy",
                                      {0.12f, 0.20f, 0.36f, 1.0f}, {}, 22, {0.55f, 0.75f, 1.0f, 1.0f});
    st::onTap(read, [p = engine::Ref<game::PrivacyPolicy>(policy)] {
        if (p) {
            p->OnClickPrivayButton();
        }
    });

    engine::Toggle* agree =
        engine::makeToggle(w, c, "Agree", {50, 310, 52, 52}, false, {0.16f, 0.20f, 0.30f, 1.0f}, st::kGreen);
    agree->gameObject().getComponent<engine::Image>()->cornerRadius = 10.0f;
    st::body(w, c, "AgreeLabel", {120, 310, 620, 52}, "I have read and accept the Privacy Policy", 26,
             engine::kWhite);

    engine::Button* quit = st::button(w, c, "Quit", {50, 400, 300, 70}, "QUIT", st::kSlate, {}, 30);
    engine::Button* accept =
        st::button(w, c, "Accept", {450, 400, 300, 70}, "ACCEPT", st::kOrange, {}, 32, st::kInk);
    accept->interactable = false;
    st::onTap(quit, [p = engine::Ref<game::PrivacyPolicy>(policy)] {
        if (p) {
            p->OnClickQuitButton();
        }
    });
    st::onTap(accept, [p = engine::Ref<game::PrivacyPolicy>(policy)] {
        if (p) {
            p->OnClickContinueButton();
        }
    });
    agree->gameObject().addComponent<game::checkok>()->button1 = &accept->gameObject();

    // The first-run marker shows this same panel: it is up by default, so a player who quit at the
    // consent on the first run meets it again.
    engine::GameObject* first = w.createObject("FirstRun");
    first->addComponent<game::firsttime>()->privacypolicy = &panel->gameObject();
}

} // namespace

void buildSplash(engine::SceneBuild& build) {
    engine::World& w = build.world();
    engine::GameObject* cameraObject = w.createObject("SplashCamera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->backgroundColor = st::kNight;

    buildManagers(w);
    buildNetworkB(w);
    // The player's sound choice holds from the first frame of a launch.
    w.createObject("StoredSound")->addComponent<game::StoredSound>();
    engine::Canvas* canvas = engine::makeCanvas(w, "SplashCanvas", 0);
    buildBackdrop(w, canvas);
    engine::GameObject* game = buildGame(w, canvas);
    buildConsent(w, canvas, game);
}

} // namespace scenes
