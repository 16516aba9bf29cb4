/*
 * Entering a trigger tagged speedcheck copies the car's speed and that camera's threshold into
 * this component, and WaitAndPrint() chooses a panel from those two fields. A pass stops world
 * time and swaps the views, and the game stays that way until Continue() reverses it and pays the
 * reward. The measured speed also goes back to the SpeedCapture for its own display.
 */
#include "game/world/SpeedCamera.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"
#include "game/world/SpeedCapture.h"

namespace game {

ENGINE_REFLECT(SpeedCamera) {
    r.field("car", &SpeedCamera::car);
    r.field("car_speed", &SpeedCamera::car_speed);
    r.field("requiredspeed", &SpeedCamera::requiredspeed);
    r.field("high", &SpeedCamera::high);
    r.field("slow", &SpeedCamera::slow);
    r.field("_currentspeed", &SpeedCamera::_currentspeed);
    r.field("req_speed", &SpeedCamera::req_speed);
    r.field("main_cam", &SpeedCamera::main_cam);
    r.field("front_cam", &SpeedCamera::front_cam);
    r.field("controlsCanvas", &SpeedCamera::controlsCanvas);
    r.op("WaitAndPrint", &SpeedCamera::WaitAndPrint);
    r.op("Continue", &SpeedCamera::Continue);
}

void SpeedCamera::start() {
    world().setTimeScale(1.0f);
    car = gameObject().getComponent<engine::CarController>();
    if (!car) {
        engine::log().warn("SpeedCamera on '{}': no car controller; cameras read 0 km/h",
                           gameObject().path());
    }
}

void SpeedCamera::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& camera = links::objectOf(other);
    if (!camera.compareTag("speedcheck")) {
        return;
    }
    auto* capture = camera.getComponent<SpeedCapture>();
    if (capture == nullptr) {
        engine::log().warn("SpeedCamera: '{}' is tagged speedcheck but has no speed camera", camera.path());
        return;
    }
    // Without a controller the reading is 0, which cannot beat a threshold of 0 or more, so the
    // too-slow panel shows.
    car_speed = car ? car->speed() : 0.0f;
    requiredspeed = capture->RequiredSpeed;
    // Stored before UpdateSpeedValue(), which writes the display from this field. WaitAndPrint()
    // likewise takes no arguments and needs both speeds set first.
    capture->CapturedSpeed = car_speed;
    WaitAndPrint();
    capture->UpdateSpeedValue();
    // A passed camera is done; a failed one waits for another try.
    camera.setActive(!(car_speed > requiredspeed));
}

void SpeedCamera::WaitAndPrint() {
    // The test is strict: against 80, a speed of 80 fails and 80.5 passes. onTriggerEnter()
    // repeats it to switch the camera off, so the two must stay the same.
    if (car_speed > requiredspeed) {
        world().setTimeScale(0.0f);
        links::setShown(high, true, *this, "high");
        links::setShown(main_cam, false, *this, "main_cam");
        links::setShown(front_cam, true, *this, "front_cam");
        links::setShown(controlsCanvas, false, *this, "controlsCanvas");
        if (_currentspeed) {
            // Keeps the fraction, so a narrow pass reads 80.5 here while the camera's own display
            // shows 80.
            _currentspeed->text = SpeedCapture::speedText(car_speed);
        }
    } else {
        // Time, views and controls are left as they are, so the player drives on.
        links::setShown(slow, true, *this, "slow");
        if (req_speed) {
            req_speed->text = SpeedCapture::speedText(requiredspeed);
        }
    }
}

void SpeedCamera::Continue() {
    // Undoes the pass branch of WaitAndPrint() step by step; anything more hidden or shown there
    // needs its opposite here.
    world().setTimeScale(1.0f);
    links::setShown(high, false, *this, "high");
    links::setShown(main_cam, true, *this, "main_cam");
    links::setShown(front_cam, false, *this, "front_cam");
    links::setShown(controlsCanvas, true, *this, "controlsCanvas");
    Wallet::pay(keys::GoldAmount, kReward);
}

} // namespace game
