#pragma once
// The button-click sound player. It lives on an object kept across scene loads; the newest one made
// is the live one.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace game {

class VT_SoundManager : public engine::Component {
    ENGINE_COMPONENT(VT_SoundManager, engine::Component)

    /// The live manager (the newest one created), or null.
    static engine::Ref<VT_SoundManager> instance;

    std::shared_ptr<engine::AudioClip> buttonMainSound; ///< the click
    engine::Ref<engine::AudioSource> soundSource;       ///< plays it

    /// Becomes the live manager (no check for an earlier one) and keeps its object across loads.
    void awake() override;
    /// Plays `clip` once on soundSource.
    void onButtonClickSound(std::shared_ptr<engine::AudioClip> clip);
    /// The click of the menus: buttonMainSound once on the live manager; nothing without one.
    static void playClick();

    /// buttonMainSound by name (a built-in clip name; empty without one), for the scene dump and the
    /// driver.
    std::string buttonMainSoundName() const;
    void setButtonMainSoundName(std::string name);

private:
    void onButtonClickSoundNamed(const std::string& clipName);
};

} // namespace game
