/*
 * Keeps a free-cash button on a cooldown measured from a stored press time. Pressing saves the
 * time, requests the ad and disables the button; enabling the panel compares the saved time with
 * the clock and sets the button to match. The check runs only on enable, so the minutes shown do
 * not count down while the panel stays open.
 */
#include "game/ads/Store_Panel.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/DateTimeText.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCalls.h"
#include "game/state/Keys.h"

#include <chrono>

namespace game {

ENGINE_REFLECT(Store_Panel) {
    r.field("button", &Store_Panel::button);
    r.op("addCoins", &Store_Panel::addCoins);
}

namespace {

// Yields null both for an unset or destroyed object and for one without a Button, so callers need
// a single check.
engine::Button* buttonOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->getComponent<engine::Button>() : nullptr;
}

} // namespace

void Store_Panel::onEnable() {
    const std::string stored = engine::Preferences::getString(keys::datetimeold1);
    if (stored.empty()) {
        return; // never pressed: the button keeps its scene state
    }
    const auto pressed = engine::decodeDateTime(stored);
    if (!pressed) {
        return; // unreadable (logged by the decoder): treated as never pressed
    }
    const auto now = engine::DeviceServices::current().now();
    // The cast drops the seconds. A press 12 min 40 s ago counts as 12 and shows 30 - 12 = 18; at
    // 29 min 59 s the label still says 1, and at 30 min the button opens.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - *pressed).count();
    engine::Button* b = buttonOf(button);
    if (b == nullptr) {
        engine::log().warn("Store_Panel on '{}': no button", gameObject().path());
        return;
    }
    if (minutes < kCooldownMinutes) {
        // A missing child or Text only loses the label; the button is still disabled below.
        engine::GameObject* label = button->childCount() > 0 ? button->child(0) : nullptr;
        if (engine::Text* text = label ? label->getComponent<engine::Text>() : nullptr) {
            text->text = std::to_string(kCooldownMinutes - minutes);
        }
        b->interactable = false;
    } else {
        b->interactable = true;
    }
}

void Store_Panel::addCoins() {
    // Saved before the ad is requested, so the cooldown starts whatever comes of the request.
    engine::Preferences::setString(keys::datetimeold1,
                                   engine::encodeDateTime(engine::DeviceServices::current().now()));
    if (AdCalls* manager = AdCalls::instance.get()) {
        manager->RewardVideo("CASH 2000");
    } else {
        engine::log().info("Store_Panel: no ad manager; no free-cash ad");
    }
    if (engine::Button* b = buttonOf(button)) {
        b->interactable = false;
    }
}

} // namespace game
