/*
 * Plays the intro as a chain of delayed calls: start() shows the first camera and schedules the
 * next step, and each camera step hides its shot, shows the following one and schedules its
 * successor, until cameraend() starts the level through Custom::stuntmode1(). The overlays are
 * borrowed from the live Custom, so its instance has to be set before start() runs. Skipping sets
 * a flag instead of cancelling, and the camera steps and the ending check it before going on.
 */
#include "game/levelplay/animcontroller.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Links.h"

namespace game {
namespace {

/// Each shot lasts 3 s; the fade overlay comes 0.1 s into it.
constexpr float kShotSeconds = 3.0f;
constexpr float kFadeAfter = 0.1f;

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { animcontroller::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<animcontroller> animcontroller::instance;

ENGINE_REFLECT(animcontroller) {
    r.staticField("instance", &animcontroller::instance);
    r.field("camera1", &animcontroller::camera1);
    r.field("camera2", &animcontroller::camera2);
    r.field("camera3", &animcontroller::camera3);
    r.field("uibuttons", &animcontroller::uibuttons);
    r.field("upsdown", &animcontroller::upsdown);
    r.field("fadeobj", &animcontroller::fadeobj);
    r.field("skipanim", &animcontroller::skipanim);
    r.op("fade", &animcontroller::fade);
    r.op("camera2shift", &animcontroller::camera2shift);
    r.op("camera3shift", &animcontroller::camera3shift);
    r.op("cameraend", &animcontroller::cameraend);
    r.op("skipanimation", &animcontroller::skipanimation);
}

void animcontroller::onDestroy() {
    // A newer intro may hold instance by now; only the current holder clears it.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void animcontroller::start() {
    instance = this;
    // skipanim is a reflected field, so a stored true would otherwise end the chain at the first
    // cut.
    skipanim = false;
    if (Custom* stunt = Custom::instance.get()) {
        fadeobj = stunt->fadeobj;
        upsdown = stunt->upsdown;
        uibuttons = stunt->uibuttons;
    } else {
        engine::log().warn("animcontroller on '{}': no stunt controller; the intro has no overlays and hands "
                           "over to nobody",
                           gameObject().path());
    }
    show(upsdown, true, "upsdown");
    show(uibuttons, false, "uibuttons");
    show(camera1, true, "camera1");
    // Counted from start(), the fades come at 0.1, 3.1 and 6.1 s, the cuts at 3 and 6 s and the
    // ending at 9 s.
    invoke("fade", kFadeAfter, &animcontroller::fade);
    invoke("camera2shift", kShotSeconds, &animcontroller::camera2shift);
}

void animcontroller::fade() {
    show(fadeobj, true, "fadeobj");
}

void animcontroller::camera2shift() {
    show(camera1, false, "camera1");
    show(fadeobj, false, "fadeobj");
    // After a skip the pending call still hides its objects but schedules nothing more, so the
    // chain ends here.
    if (!skipanim) {
        show(camera2, true, "camera2");
        invoke("fade", kFadeAfter, &animcontroller::fade);
        invoke("camera3shift", kShotSeconds, &animcontroller::camera3shift);
    }
}

void animcontroller::camera3shift() {
    show(camera2, false, "camera2");
    show(fadeobj, false, "fadeobj");
    if (!skipanim) {
        show(camera3, true, "camera3");
        invoke("fade", kFadeAfter, &animcontroller::fade);
        invoke("cameraend", kShotSeconds, &animcontroller::cameraend);
    }
}

void animcontroller::cameraend() {
    show(fadeobj, false, "fadeobj");
    show(camera3, false, "camera3");
    show(upsdown, false, "upsdown");
    if (!skipanim) {
        // Looked up again, as the controller seen in start() may be gone by now; with none, the
        // intro just ends.
        if (Custom* stunt = Custom::instance.get()) {
            stunt->stuntmode1();
        }
    }
}

void animcontroller::skipanimation() {
    skipanim = true;
    show(camera1, false, "camera1");
    show(camera2, false, "camera2");
    show(fadeobj, false, "fadeobj");
    show(camera3, false, "camera3");
    show(upsdown, false, "upsdown");
}

void animcontroller::show(const engine::Ref<engine::GameObject>& object, bool shown, const char* field) {
    links::setShown(object, shown, *this, field);
}

} // namespace game
