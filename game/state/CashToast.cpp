/*
 * Turns wallet payments into a timed note. The subscription made on enable calls show(), which
 * sets the text and the remaining time; update() runs that time down and hides the card. A
 * remaining time above zero is what marks a note as up.
 */
#include "game/state/CashToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

#include <algorithm>
#include <limits>

namespace game {

ENGINE_REFLECT(CashToast) {
    r.field("card", &CashToast::card);
    r.field("label", &CashToast::label);
    r.field("seconds", &CashToast::seconds);
}

std::string CashToast::noteFor(const std::string& key, int amount) {
    std::string word = key;
    if (key == keys::GoldAmount || key == keys::Cash) {
        word = "CASH";
    } else if (key == keys::coins) {
        word = "COINS";
    } else if (key == keys::gems) {
        word = "GEMS";
    }
    return "+" + std::to_string(amount) + " " + word;
}

void CashToast::awake() {
    if (card) {
        card->setActive(false);
    }
}

void CashToast::onEnable() {
    // The listener captures this, so onDisable() has to remove it before the component goes away.
    m_subscription = Wallet::paid().add([this](const std::string& key, int amount) { show(key, amount); });
}

void CashToast::onDisable() {
    Wallet::paid().remove(m_subscription);
    m_subscription = 0;
    // A screen left with a note up opens again without it.
    m_left = 0.0f;
    if (card) {
        card->setActive(false);
    }
}

void CashToast::show(const std::string& key, int amount) {
    if (amount <= 0) {
        return;
    }
    const bool adding = m_left > 0.0f && key == m_key;
    // Summed in 64 bits so the addition cannot overflow, then capped at the int maximum. 100 and
    // then 50 paid into the same key while the note is up gives 150, with the time started afresh.
    const int64_t total = (adding ? int64_t{m_total} : 0) + amount;
    m_total = static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
    m_key = key;
    m_left = seconds;
    if (label) {
        label->text = noteFor(m_key, m_total);
    }
    if (card) {
        card->setActive(true);
    }
}

void CashToast::update() {
    if (m_left <= 0.0f) {
        return;
    }
    // Real time, so a note paid while the game clock stands still (a photo, a result) still goes.
    m_left -= engine::Time::unscaledDeltaTime();
    if (m_left <= 0.0f && card) {
        card->setActive(false);
    }
}

} // namespace game
