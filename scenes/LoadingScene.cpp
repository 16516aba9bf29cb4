/*
 * Builds a plain camera, a backdrop, an empty progress bar with its percentage, and a continue
 * button, then hands the bar, the label and the button to the loader component. The loader is
 * added last because it needs those widgets, so the button gets its action afterwards.
 */
#include "scenes/LoadingScene.h"

#include "engine/render/Camera.h"
#include "game/ads/InterstitialAdExample.h"
#include "game/menus/LoadScene.h"
#include "scenes/MenuStyle.h"

namespace scenes {

using engine::TextAlign;
namespace st = style;

void buildLoadingScene(engine::SceneBuild& build) {
    engine::World& w = build.world();
    engine::GameObject* cameraObject = w.createObject("LoadingCamera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->backgroundColor = st::kNight;
    // The continue button's interstitial tries network B through this scene's placement.
    w.createObject("NetworkB")->addComponent<game::InterstitialAdExample>();

    engine::Canvas* canvas = engine::makeCanvas(w, "LoadingCanvas", 0);
    engine::Image* back =
        engine::makePanel(w, canvas, "Backdrop", engine::Canvas::referenceRect(), st::kNight);
    // The backdrop fills the screen but takes no taps.
    back->raycastTarget = false;
    st::road(w, back, 470);
    st::heading(w, canvas, "Heading", {0, 150, 1280, 80}, "LOADING", 64, engine::kWhite, TextAlign::Center);
    st::body(w, canvas, "Tip", {0, 240, 1280, 40}, "Tip: drag the garage floor to look around your car.", 26,
             st::kMuted, TextAlign::Center);

    engine::Image* track =
        engine::makePanel(w, canvas, "Bar", {240, 340, 800, 30}, {0.14f, 0.17f, 0.26f, 1.0f});
    track->cornerRadius = 15.0f;
    // A child of the track, so its position counts from the track's corner; the full width is cut
    // down by the fill amount, which starts at 0.
    engine::Image* fill = engine::makePanel(w, track, "Fill", {0, 0, 800, 30}, st::kOrange);
    fill->cornerRadius = 15.0f;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->setFillAmount(0.0f);
    engine::Text* percent =
        st::heading(w, canvas, "Percent", {0, 390, 1280, 60}, "0%", 40, st::kGold, TextAlign::Center);

    engine::Button* next = st::button(w, canvas, "Continue", {490, st::kAdBannerTop - 100, 300, 60},
                                      "CONTINUE", st::kSlate, {}, 26);

    auto* loader = canvas->gameObject().addComponent<game::LoadScene>();
    loader->loadingslider = fill;
    loader->Loadingtext = &percent->gameObject();
    loader->ContinueButton = &next->gameObject();
    // The reference is checked at tap time, so a tap after the loader is gone does nothing.
    st::onTap(next, [l = engine::Ref<game::LoadScene>(loader)] {
        if (l) {
            l->ContinueLoadScene();
        }
    });
}

} // namespace scenes
