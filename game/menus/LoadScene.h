#pragma once
// The loading screen: loads the scene named in SceneName in the background, shows its progress, and
// opens it as soon as it is ready.
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>

namespace game {

/// Starts loading SceneName when it starts (once in its life) and opens the new scene as soon as the
/// load is ready; the continue button shows an interstitial and lets it open sooner.
class LoadScene : public engine::Component {
    ENGINE_COMPONENT(LoadScene, engine::Component)

    /// Name of the next scene; written by whoever starts a transition, kept until overwritten.
    /// Empty at every launch.
    static std::string SceneName;

    engine::Ref<engine::Image> loadingslider;       ///< progress bar (fill amount)
    engine::Ref<engine::GameObject> ContinueButton; ///< set in the scene, never shown or hidden here
    engine::Ref<engine::GameObject> Loadingtext;    ///< carries the percentage text
    int loadingvalue = 0;                           ///< last percentage written
    std::shared_ptr<engine::AsyncLoad> asyncLoad;   ///< the running load of SceneName

    void start() override;
    /// The loading routine: starts the held load and follows it frame by frame until it is done.
    engine::Routine LoadYourAsyncScene();
    /// Continue button: an interstitial (network A first) when an ad manager exists, then the
    /// pending scene may open.
    void ContinueLoadScene();

    /// Progress of asyncLoad, 0..1, or -1 when there is none (for the dump and the driver).
    float asyncLoadProgress() const;

private:
    void setAsyncLoadProgress(float);
    void startLoadYourAsyncScene();
    void writeText(const std::string& text);
};

} // namespace game
