#pragma once
// Reading back an amount a result screen shows. The template's result screens double what they
// show, so the number on the text widget is the one value both the first payment and the doubling
// agree on. A text that is not a plain decimal number (a scene that left a caption there) is a
// content fault: it is logged with the component and field, and the caller pays nothing.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string_view>

namespace game {

/// The whole number `text` shows ("-12", "340"; no spaces, signs other than a leading '-', or
/// grouping), or nothing with a log line naming `owner` and `field` when the text is unset or holds
/// something else.
std::optional<int> shownAmount(const engine::Ref<engine::Text>& text, const engine::Component& owner,
                               std::string_view field);

} // namespace game
