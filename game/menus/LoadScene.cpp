#include "game/menus/LoadScene.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCalls.h"

#include <fmt/core.h>

namespace game {
namespace {

/// The engine holds a load at 0.9 until activation is allowed.
constexpr float kHeldProgress = 0.9f;
/// The engine's held progress (0.9 × steps / steps in single precision) can come out one rounding
/// step below 0.9 for some step counts; a load sitting there is held all the same.
constexpr float kHeldTolerance = 1e-6f;

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { LoadScene::SceneName.clear(); });
    return true;
}();

} // namespace

std::string LoadScene::SceneName;

ENGINE_REFLECT(LoadScene) {
    r.staticField("SceneName", &LoadScene::SceneName);
    r.field("loadingslider", &LoadScene::loadingslider);
    r.field("ContinueButton", &LoadScene::ContinueButton);
    r.field("Loadingtext", &LoadScene::Loadingtext);
    r.field("loadingvalue", &LoadScene::loadingvalue);
    r.property("asyncLoad", &LoadScene::asyncLoadProgress, &LoadScene::setAsyncLoadProgress);
    r.op("LoadYourAsyncScene", &LoadScene::startLoadYourAsyncScene);
    r.op("ContinueLoadScene", &LoadScene::ContinueLoadScene);
}

void LoadScene::start() {
    startLoadYourAsyncScene();
}

void LoadScene::startLoadYourAsyncScene() {
    startRoutine("LoadYourAsyncScene", LoadYourAsyncScene());
}

engine::Routine LoadScene::LoadYourAsyncScene() {
    engine::log().info("{}", SceneName);
    asyncLoad = world().loadSceneAsync(SceneName);
    if (!asyncLoad) {
        // The world has logged the unknown name; the player stays on the loading screen rather than
        // being sent somewhere nobody asked for.
        co_return;
    }
    asyncLoad->allowSceneActivation = false;
    // Hold our own reference: the field may be overwritten by the driver meanwhile.
    const std::shared_ptr<engine::AsyncLoad> load = asyncLoad;
    while (!load->isDone()) {
        const float progress = load->progress();
        if (loadingslider) {
            loadingslider->setFillAmount(engine::clamp01(progress / kHeldProgress));
            // Widened before scaling, so the held 0.9 (0.89999998 in single precision) reads 89.
            loadingvalue = static_cast<int>(static_cast<double>(progress) * 100.0);
            writeText(fmt::format("{}%", loadingvalue));
        }
        if (progress >= kHeldProgress - kHeldTolerance) {
            writeText(fmt::format("{}%", 100));
            load->allowSceneActivation = true;
        }
        co_await engine::next_frame();
    }
}

void LoadScene::ContinueLoadScene() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->Korva_Tessen();
    }
    if (asyncLoad) {
        asyncLoad->allowSceneActivation = true;
    }
}

float LoadScene::asyncLoadProgress() const {
    return asyncLoad ? asyncLoad->progress() : -1.0f;
}

void LoadScene::setAsyncLoadProgress(float) {
    engine::log().warn("LoadScene.asyncLoad follows the engine's load and cannot be set");
}

void LoadScene::writeText(const std::string& text) {
    engine::Text* widget = Loadingtext ? Loadingtext->getComponent<engine::Text>() : nullptr;
    if (widget == nullptr) {
        return;
    }
    widget->text = text;
}

} // namespace game
