/*
 * Bends the pitch of the AudioSource on the same object to follow a speed. awake() sees to it that
 * there is a source with a clip, and update() moves the source's pitch part of the way to
 * targetPitch(). The source's own lateUpdate() then passes the pitch on to the mixer.
 */
#include "engine/audio/EngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(EngineSound) {
    r.field("idlePitch", &EngineSound::idlePitch);
    r.field("maxPitch", &EngineSound::maxPitch);
    r.field("topSpeed", &EngineSound::topSpeed);
    r.field("response", &EngineSound::response);
    r.op("SetSpeed", &EngineSound::setSpeed);
}

float EngineSound::targetPitch() const {
    // A topSpeed of zero or less gives the idle pitch instead of a division by zero. With the
    // defaults, 90 km/h gives t = 0.5 and a pitch of 0.8 + 1.4 x 0.5 = 1.5.
    const float t = topSpeed > 0.0f ? std::clamp(m_speed / topSpeed, 0.0f, 1.0f) : 0.0f;
    return idlePitch + (maxPitch - idlePitch) * t;
}

void EngineSound::awake() {
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) {
        source = gameObject().addComponent<AudioSource>();
    }
    if (!source->clip) {
        source->clip = ClipSynth::engineLoop();
        source->loop = true;
        source->playOnAwake = true;
        source->pitch = idlePitch;
        // A source added just now may already have been enabled, before it had the clip.
        if (source->isActiveAndEnabled() && !source->isPlaying()) {
            source->play();
        }
    }
}

void EngineSound::update() {
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) {
        return;
    }
    // Frame-rate independent easing towards the target.
    const float k = 1.0f - std::exp(-response * std::max(0.0f, world().deltaTime()));
    // With response 8 and a 0.02 s frame, k is about 0.15, so 15 % of the gap closes.
    source->pitch += (targetPitch() - source->pitch) * k;
}

} // namespace engine
