/*
 * Keeps one text equal to a balance in VT_SaveData. Start, the subscribed notification and each
 * frame's update all end in refresh(), which reads the balance again, so no route depends on
 * another having run.
 */
#include "game/state/CashUpdate.h"

#include "game/state/VT_SaveData.h"

#include <string>

namespace game {

ENGINE_REFLECT(CashUpdate) {
    r.field("CashText", &CashUpdate::CashText);
    r.field("GemsText", &CashUpdate::GemsText);
    r.field("cash", &CashUpdate::cash);
    r.field("gems", &CashUpdate::gems);
    r.op("refresh", &CashUpdate::refresh);
}

void CashUpdate::awake() {
    m_save = &VT_SaveData::Instance();
}

void CashUpdate::onEnable() {
    if (cash) {
        m_subscription = VT_SaveData::allCashUpdate().add([this] { refresh(); });
        m_subscribedToCash = true;
    } else if (gems) {
        m_subscription = VT_SaveData::allGemsUpdate().add([this] { refresh(); });
        m_subscribedToCash = false;
    }
}

void CashUpdate::onDisable() {
    // Zero stands for no subscription, since add() hands out ids from 1; an instance enabled with
    // neither flag set has nothing to remove.
    if (m_subscription == 0) {
        return;
    }
    // Remove exactly the subscription made on enable, even if the flags changed since.
    (m_subscribedToCash ? VT_SaveData::allCashUpdate() : VT_SaveData::allGemsUpdate()).remove(m_subscription);
    m_subscription = 0;
}

void CashUpdate::start() {
    refresh();
}

void CashUpdate::update() {
    refresh();
}

void CashUpdate::refresh() {
    // refresh() is also a reflected operation, so it does not rely on awake() having set the
    // pointer.
    if (m_save == nullptr) {
        m_save = &VT_SaveData::Instance();
    }
    if (cash) {
        if (CashText) {
            CashText->text = std::to_string(m_save->Coins());
        }
    } else if (gems) {
        if (GemsText) {
            GemsText->text = std::to_string(m_save->Gems());
        }
    }
}

} // namespace game
