/*
 * Runs the boost as a small state machine on nos, the held flag, and the fill of the gauge image.
 * mouseDown() and mouseUp() set the flag and switch the sound, ambient light, screen effects and
 * trails; update() does the work of each frame, spending or refilling the gauge, holding the
 * throttle and pushing the car. When the gauge runs out, update() itself calls mouseUp(), so both
 * endings share one cleanup. A missing linked object skips just its own effect, but without a
 * gauge image update() does nothing.
 */
#include "game/levelplay/noscontroller.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Gamplay.h"

namespace game {
namespace {

/// Ambient light while the button is held, and after.
constexpr engine::Vec4 kBoostAmbient{149.0f / 255.0f, 148.0f / 255.0f, 183.0f / 255.0f, 0.0f};
constexpr engine::Vec4 kNormalAmbient{197.0f / 255.0f, 197.0f / 255.0f, 197.0f / 255.0f, 0.0f};

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { noscontroller::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<noscontroller> noscontroller::instance;

ENGINE_REFLECT(noscontroller) {
    r.staticField("instance", &noscontroller::instance);
    r.field("nos_button", &noscontroller::nos_button);
    r.field("nos_button1", &noscontroller::nos_button1);
    r.field("_img", &noscontroller::_img);
    r.field("_gas", &noscontroller::_gas);
    r.field("_drvCam", &noscontroller::_drvCam);
    r.field("nosaudio", &noscontroller::nosaudio);
    r.property("nosaudio1", &noscontroller::clipName, &noscontroller::setClipName);
    r.field("vol", &noscontroller::vol);
    r.field("trails", &noscontroller::trails);
    r.field("trails1", &noscontroller::trails1);
    r.field("fireparticles", &noscontroller::fireparticles);
    r.field("cameraObject", &noscontroller::cameraObject);
    r.field("burnFlames", &noscontroller::burnFlames);
    r.field("nos", &noscontroller::nos);
    r.field("stop", &noscontroller::stop);
    r.op("mouseDown", &noscontroller::mouseDown);
    r.op("mouseUp", &noscontroller::mouseUp);
    r.op("newwfunc", &noscontroller::newwfunc);
}

// An unknown name leaves the current clip in place instead of clearing it.
void noscontroller::setClipName(std::string name) {
    if (auto clip = engine::ClipSynth::byName(name)) {
        nosaudio1 = std::move(clip);
    }
}

void noscontroller::awake() {
    instance = this;
}

void noscontroller::onDestroy() {
    if (instance.get() == this) {
        instance = nullptr;
    }
}

engine::Image* noscontroller::gauge() const {
    return _img ? _img->getComponent<engine::Image>() : nullptr;
}

engine::Rigidbody* noscontroller::carBody() const {
    // The template driving scene: the stunt controller's player car.
    if (const Custom* stunt = Custom::instance.get(); stunt && stunt->corolla_car) {
        return stunt->corolla_car.get();
    }
    // The main driving scene has no stunt controller: the boost drives the level controller's car.
    if (!m_level) {
        // The result is kept, so the scene is searched only until a controller is found, not on
        // each frame of a boost.
        m_level = world().findObjectOfType<Gamplay>();
    }
    return m_level ? m_level->HondaCar.get() : nullptr;
}

void noscontroller::update() {
    engine::Image* fuel = gauge();
    if (fuel == nullptr) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    // Three cases: held with fuel burns, held on empty waits, released refills. The middle one
    // keeps a held button from refilling and firing in short bursts.
    if (fuel->fillAmount() > 0.0f && nos) {
        if (engine::CarController* car = engine::CarController::current()) {
            car->boost(dt);
        }
        holdThrottle(true);
        setBurning(true);
        // A quarter per second: a fill of 1 lasts 4 s, and the refill of 0.1 per second needs 10 s
        // to bring it back.
        fuel->setFillAmount(fuel->fillAmount() - dt * 0.25f);
        if (engine::Rigidbody* body = carBody()) {
            // Read in the car's own frame: along its nose when this object is unturned.
            body->addRelativeForce(transform().forward() * 0.1f, engine::ForceMode::VelocityChange);
        }
        // Compares with exactly 0, so the ending depends on setFillAmount() stopping at 0 and not
        // going below.
        if (fuel->fillAmount() == 0.0f) {
            if (nos_button1) {
                nos_button1->setActive(false);
            }
            if (nos_button) {
                nos_button->setActive(false);
            }
            // Clears nos too, so from the next frame the gauge refills even if the pointer is
            // still down; another boost needs a new press.
            mouseUp();
            setBurning(false);
            startRoutine("closing", closing());
            // Has to follow mouseUp(), which clears stop; the other way round the mark of a dry
            // gauge would be lost.
            stop = true;
            holdThrottle(false);
            zoomOut();
        }
    } else if (fuel->fillAmount() == 0.0f && nos) {
        // Held on an empty gauge: nothing happens until the button is let go.
    } else {
        fuel->setFillAmount(fuel->fillAmount() + dt * 0.1f);
    }
}

void noscontroller::onDisable() {
    // Comes before the early return, so the flames go out even when no live instance is left.
    setBurning(false);
    if (!instance) {
        return;
    }
    if (_drvCam) {
        zoomOut();
    }
    if (_gas) {
        holdThrottle(false);
    }
}

void noscontroller::mouseDown() {
    if (nosaudio) {
        nosaudio->gameObject().setActive(true);
    }
    // Set even on an empty gauge: the sound object and ambient light still switch, while effects,
    // trails and flames need fuel.
    nos = true;
    const engine::Image* fuel = gauge();
    if (fuel && fuel->fillAmount() > 0.0f) {
        setEffects(true);
        setTrails(true);
        setBurning(true);
        if (!fireparticles.empty() && fireparticles[0]) {
            engine::GameObject& fire = *fireparticles[0];
            // The burst lights at most two children, and offfire() puts the same ones out 0.25 s
            // later.
            for (size_t i = 0; i < 2 && i < fire.childCount(); ++i) {
                fire.child(i)->setActive(true);
            }
            startRoutine("offfire", offfire());
        }
        if (nosaudio && nosaudio1) {
            nosaudio->playOneShot(nosaudio1);
        }
    }
    engine::RenderSettings::setAmbientLight(kBoostAmbient);
}

void noscontroller::mouseUp() {
    if (nos_button) {
        nos_button->setActive(true);
    }
    if (nos_button1) {
        nos_button1->setActive(false);
    }
    if (nosaudio) {
        nosaudio->gameObject().setActive(false);
    }
    nos = false;
    setEffects(false);
    setTrails(false);
    setBurning(false);
    engine::RenderSettings::setAmbientLight(kNormalAmbient);
    zoomOut();
    holdThrottle(false);
    stop = false;
}

void noscontroller::newwfunc() {
    if (auto* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr) {
        camera->fieldOfView = 90.0f;
    }
}

engine::Routine noscontroller::offfire() {
    co_await engine::wait_seconds(0.25f);
    // Checked again after the wait, as the list or its object may have changed in the meantime.
    if (!fireparticles.empty() && fireparticles[0]) {
        engine::GameObject& fire = *fireparticles[0];
        for (size_t i = 0; i < 2 && i < fire.childCount(); ++i) {
            fire.child(i)->setActive(false);
        }
    }
}

engine::Routine noscontroller::closing() {
    co_await engine::wait_seconds(0.5f);
    if (nos_button) {
        nos_button->setActive(true);
    }
}

void noscontroller::setEffects(bool boosting) {
    if (!vol || !vol->profile) {
        return;
    }
    engine::PostProcessProfile& p = *vol->profile;
    if (p.chromaticAberration) {
        p.chromaticAberration->intensity = boosting ? 1.0f : 0.0f;
    }
    if (p.ambientOcclusion) {
        p.ambientOcclusion->intensity = boosting ? 0.8f : 0.0f;
    }
    if (p.vignette) {
        p.vignette->intensity = boosting ? 0.45f : 0.0f;
    }
    if (p.lensDistortion) {
        p.lensDistortion->intensity = boosting ? -31.0f : 0.0f;
    }
}

void noscontroller::setTrails(bool emitting) {
    for (size_t i = 0; i < trails.size(); ++i) {
        // Trails switch in pairs by index: with 3 in trails and 2 in trails1, the first two pairs
        // switch, then the warning ends the loop and the third stays as it was. Extra entries in
        // trails1 are left alone.
        if (i >= trails1.size()) {
            engine::log().warn("noscontroller: trails1 holds fewer trails than trails ({} < {})",
                               trails1.size(), trails.size());
            return;
        }
        for (const auto* list : {&trails, &trails1}) {
            if (engine::GameObject* o = (*list)[i].get()) {
                if (auto* trail = o->getComponent<engine::TrailRenderer>()) {
                    trail->emitting = emitting;
                }
            }
        }
    }
}

void noscontroller::setBurning(bool burning) {
    for (const engine::Ref<engine::GameObject>& flame : burnFlames) {
        // update() calls this on every burning frame, so only flames in the wrong state are
        // touched.
        if (flame && flame->activeSelf() != burning) {
            flame->setActive(burning);
        }
    }
}

// A boost presses the throttle by code, so each way out of it, mouseUp(), a dry gauge and
// onDisable(), has to let go again.
void noscontroller::holdThrottle(bool held) {
    if (auto* button = _gas ? _gas->getComponent<engine::Button>() : nullptr) {
        button->setForcedPressed(held);
    }
}

void noscontroller::zoomOut() {
    if (auto* animation = _drvCam ? _drvCam->getComponent<engine::Animation>() : nullptr) {
        animation->setTrigger("zoomOut");
    }
}

} // namespace game
