/*
 * Plays one-shot interface sounds through whichever manager woke last. awake publishes the object
 * in the static instance, and playClick reads that reference and hands the manager's own clip to
 * onButtonClickSound. Reflection reaches the same method by clip name, which ClipSynth resolves
 * first.
 */
#include "game/menus/VT_SoundManager.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {
namespace {

// Registered during static initialisation. A process reset has to empty the static reference,
// because no method of the class clears it.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { VT_SoundManager::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<VT_SoundManager> VT_SoundManager::instance;

ENGINE_REFLECT(VT_SoundManager) {
    r.staticField("instance", &VT_SoundManager::instance);
    r.property("buttonMainSound", &VT_SoundManager::buttonMainSoundName,
               &VT_SoundManager::setButtonMainSoundName);
    r.field("soundSource", &VT_SoundManager::soundSource);
    r.op("onButtonClickSound", &VT_SoundManager::onButtonClickSoundNamed);
}

void VT_SoundManager::awake() {
    instance = this;
    world().keepOnLoad(&gameObject());
}

void VT_SoundManager::onButtonClickSound(std::shared_ptr<engine::AudioClip> clip) {
    if (!soundSource) {
        engine::log().warn("VT_SoundManager has no audio source to play on");
        return;
    }
    soundSource->playOneShot(std::move(clip));
}

void VT_SoundManager::onButtonClickSoundNamed(const std::string& clipName) {
    onButtonClickSound(engine::ClipSynth::byName(clipName));
}

void VT_SoundManager::playClick() {
    if (VT_SoundManager* live = instance.get()) {
        live->onButtonClickSound(live->buttonMainSound);
    }
}

std::string VT_SoundManager::buttonMainSoundName() const {
    return buttonMainSound ? buttonMainSound->name() : "";
}

void VT_SoundManager::setButtonMainSoundName(std::string name) {
    // When byName yields no clip, the current one stays in place, so an unknown name does not
    // silence the click.
    if (auto clip = engine::ClipSynth::byName(name)) {
        buttonMainSound = std::move(clip);
    }
}

} // namespace game
