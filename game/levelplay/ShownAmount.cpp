/*
 * Turns the text of a result widget back into an int, or into nothing after a logged warning, so a
 * caller can tell a shown zero from an unreadable amount.
 */
#include "game/levelplay/ShownAmount.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <charconv>

namespace game {

std::optional<int> shownAmount(const engine::Ref<engine::Text>& text, const engine::Component& owner,
                               std::string_view field) {
    if (!text) {
        engine::log().warn("{} on '{}': {} is not set; no amount to read", owner.typeInfo().name(),
                           owner.gameObject().path(), field);
        return std::nullopt;
    }
    const std::string& shown = text->text;
    int value = 0;
    const char* end = shown.data() + shown.size();
    auto [ptr, ec] = std::from_chars(shown.data(), end, value);
    // The whole text must be consumed: "340" gives 340, while "12 coins" stops after 12 and is
    // refused, as is a number too large for an int.
    if (shown.empty() || ec != std::errc() || ptr != end) {
        engine::log().warn("{} on '{}': {} shows '{}', not an amount; nothing paid", owner.typeInfo().name(),
                           owner.gameObject().path(), field, shown);
        return std::nullopt;
    }
    return value;
}

} // namespace game
