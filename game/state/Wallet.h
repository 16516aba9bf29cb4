#pragma once
// The one way cash goes into a wallet ("GoldAmount", "Cash", "coins", "gems"): every reward, bonus
// and gift pays through here, so a full wallet stays full instead of wrapping round to a debt.
#include "game/state/Notification.h"

#include <cstdint>
#include <string>

namespace game {

/// Paying into the stored wallets. Main thread only (it reads and writes the store).
class Wallet {
public:
    /// `balance` + `amount` held within the range an int wallet can store (INT_MIN..INT_MAX).
    static int saturatingAdd(int balance, int64_t amount);

    /// Adds `amount` to the int stored under `key` (missing reads 0), stopping at INT_MAX, and
    /// returns the new balance. "coins" and "gems" are written through VT_SaveData, so their
    /// displays hear the change. A negative amount takes nothing away: it is logged and refused.
    static int pay(const char* key, int64_t amount);

    /// Raised inside pay() after every payment that added something, with the wallet's key and the
    /// amount the balance actually rose by (a full wallet raises nothing). The cash toasts listen.
    static Notification<const std::string&, int>& paid();
};

} // namespace game
